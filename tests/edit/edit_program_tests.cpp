// The editor program run as installed, with a script for the runner's editor that changes the
// copy (and counts its calls): a change written back, a bad line refused and mended, a quit,
// another program writing meanwhile, a link, the import record, line ends, --check, --sort.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/replay_run.h"

namespace sm {
namespace {

namespace fs = std::filesystem;
using testing::fileBytes;
using testing::writeFile;

constexpr const char* kYear =
    "T, 3  5 26 6.2  45  30 \r\n"
    "R, 4  12 26 3.1  19  48 \r\n";

struct EditRun {
    int exitCode = -1;
    std::string out;
    std::string errors;
};

// A scratch root holding the year folder, the editor's script (as bin/NAME) and TMPDIR.
class EditProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        root = testing::scratchFolder("edit");
        years = root / "years";
        fs::create_directories(years);
        fs::create_directories(root / "bin");
        fs::create_directories(root / "tmp");
    }

    // The editor: `body` runs with $copy the file it is given and $n its call from 1; the
    // arguments of each call are added to the file args.
    void editor(const std::string& body, const std::string& name = "vi") {
        editorPath = root / "bin" / name;
        writeFile(editorPath, "#!/bin/sh\nroot='" + root.string() +
                                  "'\nn=$(($(cat \"$root/calls\" 2>/dev/null || echo 0) + 1))\n"
                                  "echo $n > \"$root/calls\"\necho \"$*\" >> \"$root/args\"\n"
                                  "for copy; do :; done\n" +
                                  body + "\n");
        fs::permissions(editorPath, fs::perms::owner_all);
    }

    // `answers` on standard input; with `answersWait`, an input that never gives one (a pipe
    // held open), as a runner who has not answered yet.
    EditRun run(const std::string& arguments, const std::string& answers = "",
                bool answersWait = false) {
        writeFile(root / "answers", answers);
        std::string input = " < '" + (root / "answers").string() + "'";
        if (answersWait) {
            fs::remove(root / "waiting");
            ::mkfifo((root / "waiting").c_str(), 0600);
            input = " 0<> '" + (root / "waiting").string() + "'";
        }
        const std::string command = "cd '" + years.string() + "' && " + limits +
                                    "env -u VISUAL EDITOR='" + editorPath.string() + "' TMPDIR='" +
                                    (root / "tmp").string() + "' TZ=UTC '" + SM_EDIT_PATH + "' " +
                                    arguments + input + " > '" + (root / "out").string() +
                                    "' 2> '" + (root / "err").string() + "'";
        const int status = std::system(command.c_str());
        EditRun done;
        done.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        done.out = fileBytes(root / "out");
        done.errors = fileBytes(root / "err");
        return done;
    }

    int runProgramIn(const std::string& program, const std::string& arguments) {
        const std::string command = "cd '" + years.string() + "' && TZ=UTC '" + program + "' " +
                                    arguments + " > '" + (root / "out").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    bool tmpEmpty() const { return fs::is_empty(root / "tmp"); }

    fs::path root;
    fs::path years;
    fs::path editorPath;
    std::string limits;  // shell words run before the program, such as a ulimit
};

TEST_F(EditProgram, aGoodChangeIsWrittenBackWithTheOldFileKept) {
    writeFile(years / "26.DAT", kYear);
    fs::permissions(years / "26.DAT",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    editor("sed -i 's/6.2  45/7.5  55/' \"$copy\"");
    const EditRun done = run("2026");
    EXPECT_EQ(done.exitCode, 0) << done.errors;
    EXPECT_EQ(done.out, "26.DAT is written; the old one is kept as 26.DAT~.\n");
    EXPECT_EQ(fileBytes(years / "26.DAT"),
              "T, 3  5 26 7.5  55  30 \r\nR, 4  12 26 3.1  19  48 \r\n");
    EXPECT_EQ(fileBytes(years / "26.DAT~"), kYear);
    // The new file has the old one's permissions; the copy and its folder are gone, and no
    // hidden file is left beside the year.
    EXPECT_EQ(fs::status(years / "26.DAT").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_TRUE(tmpEmpty());
    for (const auto& item : fs::directory_iterator(years))
        EXPECT_NE(item.path().filename().string()[0], '.') << item.path();
    // The copy bears the year file's name, in a folder of its own that only the runner enters.
    const std::string args = fileBytes(root / "args");
    EXPECT_NE(args.find("/tmp/stridemonitor-edit-"), std::string::npos) << args;
    EXPECT_TRUE(args.ends_with("/26.DAT\n")) << args;

    // An editor that leaves a backup and a swap file beside the copy (as emacs and nano make
    // 26.DAT~) leaves nothing behind either.
    editor(
        "cp \"$copy\" \"$copy~\"; touch \"$(dirname \"$copy\")/.26.DAT.swp\"\n"
        "sed -i 's/7.5  55/7.5  56/' \"$copy\"");
    EXPECT_EQ(run("26").exitCode, 0);
    EXPECT_TRUE(tmpEmpty());
    editor("sed -i 's/7.5  56/7.5  55/' \"$copy\"");
    EXPECT_EQ(run("26").exitCode, 0);

    // A second edit replaces the older copy with the file it changes.
    editor("sed -i 's/3.1 /3.5 /' \"$copy\"");
    EXPECT_EQ(run("26").exitCode, 0);
    EXPECT_EQ(fileBytes(years / "26.DAT~"),
              "T, 3  5 26 7.5  55  30 \r\nR, 4  12 26 3.1  19  48 \r\n");
}

TEST_F(EditProgram, aBadLineIsNamedWithItsReasonAndTheEditorReopensThereUntilMended) {
    writeFile(years / "26.DAT", kYear);
    // First the runner moves the race to February 30th, then mends it to the 28th.
    editor(
        "case $n in 1) sed -i 's/R, 4  12/R, 2  30/' \"$copy\" ;;\n"
        "2) sed -i 's/R, 2  30/R, 2  28/' \"$copy\" ;; esac");
    const EditRun done = run("26", "x\nE\n");
    EXPECT_EQ(done.exitCode, 0) << done.errors;
    EXPECT_EQ(done.out,
              "line 2: February has no 30th\n"
              "Edit again (E) or quit without saving (Q)? "
              "Edit again (E) or quit without saving (Q)? "
              "26.DAT is written; the old one is kept as 26.DAT~.\n");
    EXPECT_EQ(fileBytes(years / "26.DAT"),
              "T, 3  5 26 6.2  45  30 \r\nR, 2  28 26 3.1  19  48 \r\n");
    // vi is sent to the line to mend; the copy it gets again holds the runner's change.
    const std::string args = fileBytes(root / "args");
    const std::string second = args.substr(args.find('\n') + 1);
    EXPECT_TRUE(second.starts_with("+2 ")) << args;
}

TEST_F(EditProgram, anEditorThatTakesNoLineIsToldTheLineInTheMessage) {
    writeFile(years / "26.DAT", kYear);
    editor(
        "case $n in 1) printf 'T, 3  5 26 6.2  45\\r\\n' > \"$copy\" ;;\n"
        "2) printf 'T, 3  5 26 6.2  45  30\\r\\n' > \"$copy\" ;; esac",
        "code");
    const EditRun done = run("26", "e\n");
    EXPECT_EQ(done.exitCode, 0) << done.errors;
    EXPECT_NE(done.out.find("line 1: the line ends before its entry does"), std::string::npos)
        << done.out;
    EXPECT_NE(done.out.find("The first line to mend is line 1.\n"), std::string::npos) << done.out;
    EXPECT_EQ(fileBytes(root / "args").find('+'), std::string::npos);
}

TEST_F(EditProgram, quittingWithoutSavingWritesNothing) {
    writeFile(years / "26.DAT", kYear);
    editor("printf 'T, 13  5 26 6.2  45  30 \\r\\nT, 3  5 26 0  45  30 \\r\\n' > \"$copy\"");
    // Q, and the end of the answers, both quit.
    for (const char* answers : {"Q\n", ""}) {
        const EditRun done = run("26", answers);
        EXPECT_EQ(done.exitCode, 1) << answers;
        // Every bad line is named, in the order of the lines.
        EXPECT_TRUE(
            done.out.starts_with("line 1: there is no month 13\n"
                                 "line 2: a run of 0 miles has no pace\n"))
            << done.out;
        EXPECT_TRUE(done.out.ends_with("Nothing was written to 26.DAT.\n")) << done.out;
        EXPECT_EQ(fileBytes(years / "26.DAT"), kYear);
        EXPECT_FALSE(fs::exists(years / "26.DAT~"));
        EXPECT_TRUE(tmpEmpty());
    }
}

// Only Q throws an edit away: a signal at the question, or a hang-up or kill while the editor
// runs, writes nothing and keeps the edited copy under a name it gives; an edit with no change
// leaves nothing behind.
TEST_F(EditProgram, aSignalWritesNothingAndKeepsTheEditedCopyNamed) {
    struct Case {
        const char* what;
        std::string editor;
        int status;
        const char* signalName;
        bool kept;
    };
    // Sent by the editor to this program ($PPID): at once, or once the question is asked.
    const std::string atTheQuestion =
        "sed -i 's/R, 4  12/R, 2  30/' \"$copy\"\n"
        "(i=0; while ! grep -q 'quit without saving' \"$root/out\" && [ $i -lt 500 ]; do "
        "sleep 0.02; i=$((i+1)); done; kill -INT $PPID) >/dev/null 2>&1 &";
    const Case cases[] = {
        {"Ctrl-C at the question", atTheQuestion, 130, "Interrupt", true},
        {"killed while editing", "sed -i 's/6.2/7.5/' \"$copy\"; kill -TERM $PPID", 143,
         "Terminated", true},
        {"hung up with no change", "kill -HUP $PPID", 129, "Hangup", false},
        // Whether the signal comes before the wait for the lock or during it, it comes before
        // the lock is given back, so the edit is never written.
        {"Ctrl-C while another program holds the lock",
         "rm -f \"$root/held\"; sed -i 's/6.2/7.5/' \"$copy\"\n"
         "(flock 26.DAT sh -c \"touch '$root/held'; sleep 0.2; kill -INT $PPID\") &\n"
         "while [ ! -e \"$root/held\" ]; do sleep 0.01; done",
         130, "Interrupt", true},
    };
    for (const Case& c : cases) {
        fs::remove_all(root / "tmp");
        fs::create_directories(root / "tmp");
        fs::remove(root / "args");
        writeFile(years / "26.DAT", kYear);
        editor(c.editor);
        const EditRun done = run("26", "", true);
        EXPECT_EQ(done.exitCode, c.status) << c.what << done.errors;
        EXPECT_EQ(fileBytes(years / "26.DAT"), kYear) << c.what;
        EXPECT_FALSE(fs::exists(years / "26.DAT~")) << c.what;
        const std::string args = fileBytes(root / "args");
        const std::string copy =
            args.substr(args.rfind(' ') + 1, args.size() - args.rfind(' ') - 2);
        std::string said = std::string("stridemonitor-edit: stopped by a signal (") + c.signalName +
                           "): nothing was written";
        if (c.kept) said += "; the edited copy is kept as " + copy;
        EXPECT_EQ(done.errors, said + "\n") << c.what;
        EXPECT_EQ(fs::exists(copy), c.kept) << c.what;
        EXPECT_EQ(tmpEmpty(), !c.kept) << c.what;
        if (c.kept) {
            EXPECT_NE(fileBytes(copy), kYear) << c.what;
        }
    }
}

// A size limit below the year file's size fails the copy as a full disk does, instead of
// ending the program half way with a part copy left behind.
TEST_F(EditProgram, aFileSizeLimitFailsTheCopyAndLeavesNothingBehind) {
    std::string year;
    while (year.size() < 4096)
        year += kYear;
    writeFile(years / "26.DAT", year);
    editor("sed -i 's/6.2/7.5/' \"$copy\"");
    limits = "ulimit -f 1; ";
    const EditRun done = run("26");
    EXPECT_EQ(done.exitCode, 1);
    EXPECT_TRUE(done.errors.starts_with("stridemonitor-edit: cannot write the copy "))
        << done.errors;
    EXPECT_TRUE(done.errors.ends_with(": File too large\n")) << done.errors;
    EXPECT_TRUE(tmpEmpty());
    EXPECT_EQ(fileBytes(years / "26.DAT"), year);
}

TEST_F(EditProgram, anUnchangedFileIsNotWritten) {
    writeFile(years / "26.DAT", kYear);
    const auto inode = [&] {
        struct stat info {};
        ::stat((years / "26.DAT").c_str(), &info);
        return info.st_ino;
    };
    const auto before = inode();
    // Saved as it was, or with the line ends the editor chose: the year file reads the same.
    for (const char* body : {"touch \"$copy\"", "sed -i 's/\\r$//' \"$copy\""}) {
        editor(body);
        const EditRun done = run("26");
        EXPECT_EQ(done.exitCode, 0) << body << done.errors;
        EXPECT_EQ(done.out, "26.DAT is unchanged: nothing was written.\n") << body;
        EXPECT_EQ(inode(), before) << body;
        EXPECT_FALSE(fs::exists(years / "26.DAT~")) << body;
        EXPECT_TRUE(tmpEmpty());
    }
}

TEST_F(EditProgram, anotherProgramWritingMeanwhileKeepsTheEditedCopyAndSaysWhatChanged) {
    writeFile(years / "26.DAT", kYear);
    // While the runner edits, the entry form (here, a shell) adds a run to the year file.
    editor("printf 'T, 6  1 26 5  40  0 \\r\\n' >> '" + (years / "26.DAT").string() +
           "'\nsed -i 's/6.2/7.5/' \"$copy\"");
    const EditRun done = run("26");
    EXPECT_EQ(done.exitCode, 1);
    EXPECT_EQ(done.out, "");
    const std::string kept =
        fileBytes(root / "args").substr(0, fileBytes(root / "args").size() - 1);
    EXPECT_EQ(done.errors,
              "stridemonitor-edit: 26.DAT was changed by another program meanwhile, so nothing "
              "was written; the edited copy is kept as " +
                  kept +
                  "\n"
                  "  + line 3: T, 6  1 26 5  40  0\n");
    EXPECT_EQ(fileBytes(years / "26.DAT"), std::string(kYear) + "T, 6  1 26 5  40  0 \r\n");
    EXPECT_FALSE(fs::exists(years / "26.DAT~"));
    EXPECT_EQ(fileBytes(kept), "T, 3  5 26 7.5  45  30 \r\nR, 4  12 26 3.1  19  48 \r\n");
}

// A year file made read-only is not rewritten by an edit or a sort, as the form cannot add
// to it either; the editor is never started. Checked by its mode, so even for root.
TEST_F(EditProgram, aReadOnlyYearFileIsNotRewritten) {
    writeFile(years / "26.DAT", kYear);
    fs::permissions(years / "26.DAT", fs::perms::owner_read | fs::perms::group_read);
    editor("sed -i 's/6.2/7.5/' \"$copy\"");
    for (const char* arguments : {"26", "--sort 26"}) {
        const EditRun done = run(arguments);
        EXPECT_EQ(done.exitCode, 1) << arguments;
        EXPECT_EQ(done.errors,
                  "stridemonitor-edit: 26.DAT is read-only, so it is not rewritten (chmod u+w "
                  "26.DAT makes it writable)\n")
            << arguments;
    }
    EXPECT_EQ(fileBytes(years / "26.DAT"), kYear);
    EXPECT_FALSE(fs::exists(years / "26.DAT~"));
    EXPECT_FALSE(fs::exists(root / "calls"));
    EXPECT_TRUE(tmpEmpty());
    EXPECT_EQ(run("--check 26").exitCode, 0);
}

TEST_F(EditProgram, aYearFileThatIsALinkStaysALinkToTheNewFile) {
    fs::create_directories(root / "sync");
    writeFile(root / "sync" / "running-2026.txt", kYear);
    fs::create_symlink("../sync/running-2026.txt", years / "26.DAT");
    editor("sed -i 's/6.2/7.5/' \"$copy\"");
    const EditRun done = run("26");
    EXPECT_EQ(done.exitCode, 0) << done.errors;
    ASSERT_TRUE(fs::is_symlink(years / "26.DAT"));
    EXPECT_EQ(fs::read_symlink(years / "26.DAT"), "../sync/running-2026.txt");
    EXPECT_EQ(fileBytes(root / "sync" / "running-2026.txt"),
              "T, 3  5 26 7.5  45  30 \r\nR, 4  12 26 3.1  19  48 \r\n");
    // The old file is kept under the name the runner knows, beside the link.
    EXPECT_EQ(fileBytes(years / "26.DAT~"), kYear);
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "sync"), fs::directory_iterator()), 1);
}

// A link at 26.DAT~ is replaced, never followed: the file it points at is left as it is.
TEST_F(EditProgram, aLinkWhereTheOldFileIsKeptIsReplacedNotFollowed) {
    writeFile(years / "26.DAT", kYear);
    writeFile(root / "precious", "mine\n");
    fs::create_symlink(root / "precious", years / "26.DAT~");
    editor("sed -i 's/6.2/7.5/' \"$copy\"");
    EXPECT_EQ(run("26").exitCode, 0);
    EXPECT_EQ(fileBytes(root / "precious"), "mine\n");
    EXPECT_FALSE(fs::is_symlink(years / "26.DAT~"));
    EXPECT_EQ(fileBytes(years / "26.DAT~"), kYear);
}

// Two runs imported, one changed and one taken out by hand: the record says so, and the folder
// imported again adds neither back.
TEST_F(EditProgram, importedRunsChangedAndRemovedAreMarkedSoThatAnImportAddsNothing) {
    const auto track = [](const char* day) {
        return std::string(
                   "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"t\" "
                   "xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><trkseg>\n"
                   "<trkpt lat=\"51.5000\" lon=\"-0.12\"><time>2026-03-") +
               day +
               "T07:00:00Z</time></trkpt>\n<trkpt lat=\"51.5300\" lon=\"-0.12\"><time>2026-03-" +
               day + "T07:20:00Z</time></trkpt>\n</trkseg></trk></gpx>\n";
    };
    fs::create_directories(years / "watch");
    writeFile(years / "watch" / "a.gpx", track("05"));
    writeFile(years / "watch" / "b.gpx", track("07"));
    ASSERT_EQ(runProgramIn(SM_IMPORT_PATH, "watch"), 0) << fileBytes(root / "out");
    const std::string imported = fileBytes(years / "26.DAT");
    ASSERT_EQ(std::count(imported.begin(), imported.end(), '\n'), 2) << imported;

    // The first run's miles mended, the second taken out, and a run typed by hand added.
    editor(
        "sed -i '1s/ 2.07 / 2.5 /;2d' \"$copy\"\nprintf 'T, 3  9 26 4  36  0 \\r\\n' >> "
        "\"$copy\"");
    const EditRun done = run("26");
    EXPECT_EQ(done.exitCode, 0) << done.errors << imported;
    EXPECT_EQ(done.out,
              "26.DAT is written; the old one is kept as 26.DAT~.\n"
              "2 imported runs marked in imports.csv as changed or removed by hand, so that no "
              "import brings them back.\n");
    const std::string record = fileBytes(years / "imports.csv");
    EXPECT_NE(record.find(",26.DAT changed by hand,watch/a.gpx,run\n"), std::string::npos)
        << record;
    EXPECT_NE(record.find(",26.DAT removed by hand,watch/b.gpx,run\n"), std::string::npos)
        << record;

    const std::string edited = fileBytes(years / "26.DAT");
    EXPECT_EQ(runProgramIn(SM_IMPORT_PATH, "watch"), 0) << fileBytes(root / "out");
    EXPECT_NE(fileBytes(root / "out").find("0 added"), std::string::npos)
        << fileBytes(root / "out");
    EXPECT_EQ(fileBytes(years / "26.DAT"), edited);
    // Edited again, nothing more is marked: the lines are marked once.
    editor("sed -i 's/4  36/4  37/' \"$copy\"");
    EXPECT_EQ(run("26").out, "26.DAT is written; the old one is kept as 26.DAT~.\n");
}

// Line ends and closing blanks as the program writes them, whatever the editor saved; blank
// lines are kept.
TEST_F(EditProgram, anEditorsLineEndsAndBlankLinesAreWrittenAsTheProgramWritesThem) {
    writeFile(years / "26.DAT", kYear);
    editor(
        "printf 'T, 3  5 26 6.2  45  30\\n\\n   \\nR, 4  12 26 3.1  19  48    \\nT,4,13,26,5,40,0' "
        "> \"$copy\"");
    const EditRun done = run("26");
    EXPECT_EQ(done.exitCode, 0) << done.errors;
    EXPECT_EQ(fileBytes(years / "26.DAT"),
              "T, 3  5 26 6.2  45  30 \r\n\r\n\r\nR, 4  12 26 3.1  19  48 \r\n"
              "T,4,13,26,5,40,0 \r\n");
}

TEST_F(EditProgram, checkNamesEveryBadLineOfEachYearAndWarnsOfOtherKinds) {
    writeFile(years / "26.DAT",
              "T, 3  5 26 6.2  45  30 \r\n"
              "T, 2  29 26 5  40  0 \r\n"
              "\r\n"
              "race, 4  12 26 3.1  19  48 \r\n"
              "T, 4  31 26 abc  40  0 \r\n"
              "T, 5  1 26 4\r\n");
    writeFile(years / "2024.DAT", "T, 2  29 24 5  40  0 \r\nX, 3  1 24 5  40  0 \r\n");
    const EditRun done = run("--check 26 2024");
    EXPECT_EQ(done.exitCode, 1);
    EXPECT_EQ(done.out,
              "26.DAT line 2: February 2026 has no 29th\n"
              "26.DAT line 4: warning: the kind \"race\" is neither T (a training run) nor R (a "
              "race)\n"
              "26.DAT line 5: a number cannot be read (or a field is longer than 255 "
              "characters)\n"
              "26.DAT line 6: the line ends before its entry does: an entry is a kind, a comma "
              "and six numbers\n"
              "2024.DAT line 2: warning: the kind \"X\" is neither T (a training run) nor R (a "
              "race)\n");
    EXPECT_EQ(done.errors, "");
    // A warning alone passes; a missing year is named; the editor is never started.
    const EditRun warned = run("--check 2024 25");
    EXPECT_EQ(warned.exitCode, 1);
    EXPECT_EQ(warned.errors, "stridemonitor-edit: 25.DAT was not found.\n");
    EXPECT_EQ(run("--check 2024").exitCode, 0);
    EXPECT_FALSE(fs::exists(root / "calls"));
    // With no year, every year file of the folder.
    EXPECT_EQ(run("--check").out, run("--check 2024 26").out);
}

TEST_F(EditProgram, sortPutsAYearImportedOutOfOrderInDateOrder) {
    writeFile(years / "26.DAT",
              "T, 4  12 26 3  20  0 \r\n"
              "T, 3  5 26 6.2  45  30 \r\n"
              "\r\n"
              "R, 4  12 26 3.1  19  48 \r\n"
              "T, 3  5 26 1  8  0\n");
    const std::string before = fileBytes(years / "26.DAT");
    const EditRun done = run("--sort 26");
    EXPECT_EQ(done.exitCode, 0) << done.errors;
    EXPECT_EQ(done.out, "26.DAT is sorted by date; the old one is kept as 26.DAT~.\n");
    // Runs of one day stay in the order they stood.
    EXPECT_EQ(fileBytes(years / "26.DAT"),
              "T, 3  5 26 6.2  45  30 \r\n"
              "T, 3  5 26 1  8  0 \r\n"
              "T, 4  12 26 3  20  0 \r\n"
              "R, 4  12 26 3.1  19  48 \r\n");
    EXPECT_EQ(fileBytes(years / "26.DAT~"), before);
    EXPECT_EQ(run("--sort 26").out, "26.DAT is in date order already: nothing was written.\n");
    // A year with a bad line is not sorted.
    writeFile(years / "25.DAT", "T, 4  31 25 3  20  0 \r\nT, 3  5 25 6.2  45  30 \r\n");
    const EditRun refused = run("--sort 25");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.errors,
              "25.DAT line 1: April has no 31st\n"
              "stridemonitor-edit: 25.DAT is not sorted: mend the lines named first\n");
    EXPECT_FALSE(fs::exists(years / "25.DAT~"));
}

TEST_F(EditProgram, aBadCommandLineIsStatusTwoAndAYearInTwoFilesIsRefused) {
    writeFile(years / "26.DAT", kYear);
    editor("sed -i 's/6.2/7.5/' \"$copy\"");
    for (const char* arguments : {"", "26 27", "--check --sort 26", "--sort", "--fast 26"}) {
        const EditRun done = run(arguments);
        EXPECT_EQ(done.exitCode, 2) << arguments;
        EXPECT_NE(done.errors, "") << arguments;
    }
    writeFile(years / "2026.DAT", kYear);
    const EditRun two = run("26");
    EXPECT_EQ(two.exitCode, 1);
    EXPECT_EQ(two.errors,
              "stridemonitor-edit: 26.DAT and 2026.DAT hold one year: join them (cat 2026.DAT "
              ">> 26.DAT), then remove 2026.DAT\n");
    EXPECT_FALSE(fs::exists(root / "calls"));
    // The check of every year file names that year once.
    const EditRun checked = run("--check");
    EXPECT_EQ(checked.exitCode, 1);
    EXPECT_EQ(checked.errors, two.errors);
}

}  // namespace
}  // namespace sm
