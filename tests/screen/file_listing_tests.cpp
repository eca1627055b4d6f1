// The file listing: path, sorted cells of 18 columns, free space; patterns ignore case.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/file_pattern.h"
#include "support/headless_fixture.h"
#include "support/replay_run.h"

namespace sm {
namespace {

// Checks wildcard matching on a table of names, then lists real files and reads the result back
// from the screen's text rows. The listing tests create files, place the cursor, call listFiles
// and check rows counted from where the cursor started. They depend on the working directory,
// since files are made by bare name and listFiles gets only a pattern.
TEST(FilePattern, starsAndQuestionMarksIgnoringCase) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    // A pattern must cover the whole name, so 88.DATA fails *.DAT. A star may stand for nothing
    // (.DAT) or span a dot (a.b.DAT), but a question mark takes exactly one character.
    const Case cases[] = {
        {"88.DAT", "*.DAT", true},     {"88.dat", "*.DAT", true},  {"88.DATA", "*.DAT", false},
        {"X.DAT.BAK", "*.DAT", false}, {".DAT", "*.DAT", true},    {"8.DAT", "??.DAT", false},
        {"88.DAT", "??.DAT", true},    {"a.b.DAT", "*.DAT", true}, {"notes", "*", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchesPattern(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
}

class FileListingTest : public testing::HeadlessTest {
  protected:
    // The working directory belongs to the whole process, so the old one is saved before the
    // switch for TearDown to restore.
    void SetUp() override {
        HeadlessTest::SetUp();
        previous = std::filesystem::current_path();
        folder = testing::scratchFolder("listing");
        std::filesystem::current_path(folder);
    }
    void TearDown() override {
        std::filesystem::current_path(previous);
        HeadlessTest::TearDown();
    }
    static void touch(const char* name) { std::ofstream(name) << "x"; }

    std::filesystem::path previous;
    std::filesystem::path folder;
};

TEST_F(FileListingTest, listsMatchingFilesFourToARowSortedByName) {
    for (const char* name : {"90.DAT", "88.DAT", "89.dat", "87.DAT", "86.DAT", "notes.txt"})
        touch(name);
    std::filesystem::create_directory("OLD.DAT");
    setCursor(13, 1);
    // Six entries match, the directory included: path on row 13, cells on 14 and 15, free space on
    // 16, cursor left on 17.
    listFiles("*.DAT");
    EXPECT_EQ(textRow(13).substr(0, folder.string().size()), folder.string());
    EXPECT_EQ(textRow(14),
              "86      .DAT      87      .DAT      88      .DAT      89      .dat              ");
    EXPECT_EQ(textRow(15),
              "90      .DAT      OLD     .DAT<DIR>                                             ");
    EXPECT_NE(textRow(16).find(" Bytes free"), std::string::npos);
    EXPECT_EQ(textRow(16).front(), ' ');
    EXPECT_EQ(cursorRow(), 17);
}

TEST_F(FileListingTest, noMatchShowsThePathAndTheFreeSpaceOnly) {
    touch("notes.txt");
    setCursor(1, 1);
    listFiles("*.DAT");
    EXPECT_NE(textRow(2).find("Bytes free"), std::string::npos);
    EXPECT_EQ(cursorRow(), 3);
}

TEST_F(FileListingTest, aLongNameTakesTheCellsItNeeds) {
    touch("ABCDEFGHIJKL.DAT");
    touch("Z.DAT");
    setCursor(1, 1);
    listFiles("*.DAT");
    // The 16-character name takes two cells of 18, so Z starts at offset 36, still on the grid.
    EXPECT_EQ(textRow(2).substr(0, 54), "ABCDEFGHIJKL.DAT                    Z       .DAT      ");
}

// Names on disk are UTF-8: what code page 437 has shows as itself, anything else as '?', and a
// name that is not UTF-8 at all (an overlong '/', a surrogate, Latin-1) as one '?' a byte, so
// that no name shows as another ("B/.DAT").
TEST_F(FileListingTest, namesShowInCodePage437OrAsQuestionMarks) {
    for (const char* name :
         {"88\u00c4.DAT", "A\u20ac.DAT", "B\xC0\xAF.DAT", "C\xED\xA0\x80.DAT", "D\xC4.DAT"})
        touch(name);
    setCursor(1, 1);
    listFiles("*.DAT");
    // The B name is seven bytes, so it shows seven marks, its dot and extension included.
    EXPECT_EQ(
        textRow(2),
        "88\x8e     .DAT      A?      .DAT      ???????           ????????                  ");
    EXPECT_EQ(textRow(3).substr(0, 18), "??????            ");
}

}  // namespace
}  // namespace sm
