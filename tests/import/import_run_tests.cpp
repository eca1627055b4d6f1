// The importer at work on a folder of year files: added and skipped lines, the dry run, files
// that are refused, a full disk, a lock held by another program, the cap, and the read-back.
#include "import/import_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <new>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "data/year_file.h"
#include "data/year_file_access.h"
#include "import/activity_entry.h"
#include "import/import_record.h"
#include "support/program_run.h"
#include "support/replay_run.h"
#include "support/year_files.h"

namespace sm {
namespace {

using testing::fileBytes;
using testing::writeFile;

// A stand-in for the real readers: "RUNS" (or "RUNS typed LINE", which appends LINE to 26.DAT
// as another program would while the file is read) then one activity a line, as words "utc=N",
// "s=SECONDS", "m=METERS", "kind=R", "fault=TEXT" (one word), "where=TEXT"; "BAD" is a file
// that reads with a fault; "RUNS hungry" a file whose read runs out of memory.
ActivityFile readRuns(std::span<const std::uint8_t> bytes) {
    ActivityFile file;
    std::istringstream lines(std::string(bytes.begin(), bytes.end()));
    std::string line;
    std::getline(lines, line);
    if (line == "BAD") file.fault = "ends early";
    if (line == "RUNS hungry") throw std::bad_alloc();
    if (line.starts_with("RUNS typed ")) {
        // Another program (the entry form) adds this line to 26.DAT while the file is read.
        std::FILE* year = std::fopen("26.DAT", "ab");
        std::fputs((line.substr(11) + "\r\n").c_str(), year);
        std::fclose(year);
    }
    while (std::getline(lines, line)) {
        Activity activity;
        std::istringstream words(line);
        for (std::string word; words >> word;) {
            const std::string value = word.substr(word.find('=') + 1);
            if (word.starts_with("utc=")) activity.startUtc = std::stoll(value);
            if (word.starts_with("s=")) activity.seconds = std::stod(value);
            if (word.starts_with("m=")) activity.meters = std::stod(value);
            if (word.starts_with("kind=")) activity.kind = value[0];
            if (word.starts_with("fault=")) activity.fault = value;
            if (word.starts_with("where=")) activity.where = value;
        }
        file.activities.push_back(activity);
    }
    return file;
}

bool looksLikeRuns(std::span<const std::uint8_t> bytes) {
    const std::string start(bytes.begin(),
                            bytes.begin() + std::min<std::ptrdiff_t>(4, std::ssize(bytes)));
    return start == "RUNS" || start == "BAD\n";
}

const ActivityFormat kRunsFormat[] = {{looksLikeRuns, readRuns}};

constexpr std::int64_t kMarch5 = 1772719200;  // 2026-03-05 14:00 UTC, 09:00 in New York
constexpr std::int64_t kDay = 86400;

// 6.21 mi in 45:30 on March 5, 2026.
const std::string kMarch5Run = "RUNS\nutc=1772719200 s=2730 m=9994.03\n";
const std::string kMarch5Line = "T, 3  5 26 6.21  45  30 \r\n";

std::string runAt(std::int64_t utc, double seconds, double meters) {
    std::ostringstream text;
    text << "RUNS\nutc=" << utc << " s=" << seconds << " m=" << meters << "\n";
    return text.str();
}

using testing::readStream;

struct ImportResult {
    int status;
    std::string out;
    std::string errors;
};

class Import : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = testing::scratchFolder("import");
        years = folder / "years";
        std::filesystem::create_directory(years);
        if (const char* tz = std::getenv("TZ")) oldTz_ = tz;
        ::setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
        ::tzset();
    }
    void TearDown() override {
        clearFileFaults();
        setYearFileLockWait(kYearFileLockWait);
        if (oldTz_) {
            ::setenv("TZ", oldTz_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

    // Imports the named files of the folder into its "years" folder.
    ImportResult import(const std::vector<std::string>& names, bool dryRun = false,
                        bool errIsTerminal = false,
                        std::chrono::milliseconds progressAfter = std::chrono::seconds(1)) {
        ImportCommand command;
        command.dryRun = dryRun;
        command.folder = years.string();
        for (const std::string& name : names)
            command.files.push_back((folder / name).string());
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        const int status =
            runImport(command, kRunsFormat, {out, err, errIsTerminal, progressAfter});
        return {status, shortened(readStream(out)), shortened(readStream(err))};
    }

    // Output with the folder's path taken out, so the lines read as a runner sees them.
    std::string shortened(std::string text) const {
        const std::string prefix = folder.string() + "/";
        for (std::size_t at; (at = text.find(prefix)) != std::string::npos;)
            text.erase(at, prefix.size());
        return text;
    }

    std::filesystem::path folder;
    std::filesystem::path years;

  private:
    std::optional<std::string> oldTz_;
};

TEST_F(Import, addsNewRunsAndSkipsThoseTheYearHoldsWhateverTheirKind) {
    // The same run, as a race typed with more digits than an import keeps.
    writeFile(years / "26.DAT", "R, 3  5 26 6.214  45  29.6 \r\n");
    writeFile(folder / "a.run", kMarch5Run);
    writeFile(folder / "b.run",
              "RUNS\nutc=1772805600 s=1800 m=5000 where=track_1\n"
              "utc=1772805600 s=1800 m=5000 where=track_2\n");
    const ImportResult first = import({"a.run", "b.run"});
    EXPECT_EQ(first.status, 0) << first.errors;
    EXPECT_EQ(first.out,
              "skipped 2026-03-05  6.21 mi  45:30  already in 26.DAT  (a.run)\n"
              "added 2026-03-06  3.11 mi  30:00  to 26.DAT  (b.run, track_1)\n"
              "skipped 2026-03-06  3.11 mi  30:00  already in 26.DAT from b.run  (b.run, track_2)\n"
              "1 added, 2 skipped, 0 passed over, 0 refused\n");
    EXPECT_EQ(fileBytes(years / "26.DAT"),
              "R, 3  5 26 6.214  45  29.6 \r\nT, 3  6 26 3.11  30  0 \r\n");

    const ImportResult again = import({"a.run", "b.run"});
    EXPECT_EQ(again.out.substr(again.out.rfind('\n', again.out.size() - 2) + 1),
              "0 added, 3 skipped, 0 passed over, 0 refused\n");
    EXPECT_EQ(fileBytes(years / "26.DAT"),
              "R, 3  5 26 6.214  45  29.6 \r\nT, 3  6 26 3.11  30  0 \r\n");
}

// The check of each run is made against the year file as it stands under its lock: a line
// the entry form added while the import read its files counts.
TEST_F(Import, linesAnotherProgramAddedMeanwhileCount) {
    writeFile(folder / "a.run", kMarch5Run);
    writeFile(folder / "b.run", "RUNS typed T, 3  6 26 3.11  30  0 \nutc=" +
                                    std::to_string(kMarch5 + kDay) + " s=1800 m=5000\n");
    const ImportResult run = import({"a.run", "b.run"});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.out,
              "added 2026-03-05  6.21 mi  45:30  to 26.DAT  (a.run)\n"
              "skipped 2026-03-06  3.11 mi  30:00  already in 26.DAT  (b.run)\n"
              "1 added, 1 skipped, 0 passed over, 0 refused\n");
    EXPECT_EQ(fileBytes(years / "26.DAT"), "T, 3  6 26 3.11  30  0 \r\n" + kMarch5Line);
}

TEST_F(Import, aDryRunWritesNothingAndCreatesNoFile) {
    writeFile(folder / "a.run", kMarch5Run + "utc=1772719200 s=2730 m=9994.03\n");
    const ImportResult run = import({"a.run"}, true);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.out,
              "would add 2026-03-05  6.21 mi  45:30  to 26.DAT  (a.run)\n"
              "skipped 2026-03-05  6.21 mi  45:30  already in 26.DAT from a.run  (a.run)\n"
              "1 would be added, 1 skipped, 0 passed over, 0 refused\n");
    EXPECT_FALSE(std::filesystem::exists(years / "26.DAT"));
    EXPECT_FALSE(std::filesystem::exists(years / "imports.csv"));
}

TEST_F(Import, goesToTheYearFileOnDiskWhateverTheCaseOfItsName) {
    writeFile(years / "26.dat", "");
    writeFile(folder / "a.run", kMarch5Run + "utc=" + std::to_string(kMarch5 - kDay * 21 * 365) +
                                    " s=1200 m=3000\n");  // 2005
    const ImportResult run = import({"a.run"});
    EXPECT_EQ(run.out,
              "added 2005-03-10  1.86 mi  20:00  to 05.DAT  (a.run)\n"
              "added 2026-03-05  6.21 mi  45:30  to 26.dat  (a.run)\n"
              "2 added, 0 skipped, 0 passed over, 0 refused\n");
    EXPECT_EQ(fileBytes(years / "26.dat"), kMarch5Line);
    EXPECT_FALSE(std::filesystem::exists(years / "26.DAT"));
    EXPECT_EQ(fileBytes(years / "05.DAT"), "T, 3  10 05 1.86  20  0 \r\n");
}

TEST_F(Import, refusesWhatItCannotReadAndImportsTheRest) {
    writeFile(folder / "a.run", kMarch5Run);
    writeFile(folder / "notes.txt", "hello\n");
    writeFile(folder / "broken.run", "BAD\n");
    writeFile(folder / "hungry.run", "RUNS hungry\nutc=1772719200 s=2730 m=9994.03\n");
    writeFile(folder / "faults.run",
              "RUNS\nutc=1772719200 s=60 fault=no_points where=track_1\n"
              "utc=1772719200 m=1000 where=track_2\n"
              "fault=line_4:_bad_date where=line_4\n");
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    {
        // Past the largest file read, without the disk space.
        std::FILE* big = std::fopen((folder / "big.run").c_str(), "w");
        ASSERT_EQ(::ftruncate(::fileno(big), (off_t{64} << 20) + 1), 0);
        std::fclose(big);
    }
    const ImportResult run =
        import({"notes.txt", "broken.run", "faults.run", "pipe", "big.run", "missing.run",
                "../../../../../../dev/zero", "hungry.run", "a.run"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors,
              "stridemonitor-import: notes.txt: not GPX, TCX or FIT\n"
              "stridemonitor-import: broken.run: ends early\n"
              "stridemonitor-import: faults.run, track_1: no_points\n"
              "stridemonitor-import: faults.run: line_4:_bad_date\n"
              "stridemonitor-import: pipe: not a regular file\n"
              "stridemonitor-import: big.run: larger than 64 MiB\n"
              "stridemonitor-import: missing.run: No such file or directory\n"
              "stridemonitor-import: ../../../../../../dev/zero: not a regular file\n"
              "stridemonitor-import: hungry.run: not enough memory to read it\n"
              // Read whole first: what has a start is said among the runs, by its start.
              "stridemonitor-import: faults.run, track_2: no time\n");
    EXPECT_EQ(run.out,
              "added 2026-03-05  6.21 mi  45:30  to 26.DAT  (a.run)\n"
              "1 added, 0 skipped, 0 passed over, 10 refused\n");
}

TEST_F(Import, aFolderGivesItsFilesAndSubfoldersInPathOrderAndNeverWaitsOnAFifo) {
    const std::filesystem::path runs = folder / "runs";
    std::filesystem::create_directories(runs / "inner");
    writeFile(runs / "b.run", runAt(kMarch5 + kDay, 1800, 5000));
    writeFile(runs / "a.run", kMarch5Run);
    writeFile(runs / "inner" / "c.run", runAt(kMarch5 + 2 * kDay, 1800, 5000));
    // Every subfolder is read (the order is the sources' tests' to show); a link to a folder
    // is not followed, so the folder that holds itself is read once.
    std::filesystem::create_directories(runs / "b");
    writeFile(runs / "b" / "d.run", runAt(kMarch5 + 3 * kDay, 1800, 5000));
    std::filesystem::create_directory_symlink(runs, runs / "inner" / "again");
    ASSERT_EQ(::mkfifo((runs / "waits-for-a-writer").c_str(), 0600), 0);
    const ImportResult run = import({"runs"});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.out,
              "added 2026-03-05  6.21 mi  45:30  to 26.DAT  (runs/a.run)\n"
              "added 2026-03-06  3.11 mi  30:00  to 26.DAT  (runs/b.run)\n"
              "added 2026-03-07  3.11 mi  30:00  to 26.DAT  (runs/inner/c.run)\n"
              "added 2026-03-08  3.11 mi  30:00  to 26.DAT  (runs/b/d.run)\n"
              "4 added, 0 skipped, 0 passed over, 0 refused\n");
}

// A year's runs go in with one write: a full disk refuses them all and leaves no part of a
// line. Their record lines, written first, stand for nothing without the entries, so the
// next import adds the runs.
TEST_F(Import, aFullDiskRefusesTheRunsAndLeavesNoPartOfTheirLines) {
    const std::string typed = "T, 1  1 26 3  30  0 \r\n";
    writeFile(years / "26.DAT", typed);
    writeFile(folder / "a.run", kMarch5Run);
    writeFile(folder / "b.run", runAt(kMarch5 + kDay, 1800, 5000));
    injectFileFault({FileOp::Write, ENOSPC, 1});  // the record's write goes through
    const ImportResult run = import({"b.run", "a.run"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "0 added, 0 skipped, 0 passed over, 2 refused\n");
    EXPECT_EQ(run.errors,
              "stridemonitor-import: a.run: year file 26.DAT: disk full\n"
              "stridemonitor-import: b.run: year file 26.DAT: disk full\n");
    EXPECT_EQ(fileBytes(years / "26.DAT"), typed);
    const ImportResult again = import({"a.run", "b.run"});
    EXPECT_EQ(again.status, 0) << again.errors;
    EXPECT_EQ(fileBytes(years / "26.DAT"), typed + kMarch5Line + "T, 3  6 26 3.11  30  0 \r\n");
}

TEST_F(Import, aFullYearFileTakesNoMoreEntries) {
    writeFile(years / "26.DAT", testing::generatedYear(kMostEntries));
    writeFile(folder / "a.run", kMarch5Run);
    const ImportResult run = import({"a.run"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "stridemonitor-import: a.run: year file 26.DAT full\n");
    EXPECT_EQ(fileBytes(years / "26.DAT").size(), testing::generatedYear(kMostEntries).size());
}

TEST_F(Import, aYearFileThatDoesNotLoadTakesNothing) {
    struct Case {
        std::string bytes;
        const char* error;
    };
    const std::string first = "T, 1  1 26 3  30  0 \r\n";
    const Case cases[] = {
        {first + "T, 3\r\n",
         "stridemonitor-import: a.run: 26.DAT does not load: error 62 at 102, IN 26.DAT, LINE "
         "2\n"},
        // Never cut here: the program asks the runner first.
        {first + "T, 3  5 26 .",
         "stridemonitor-import: a.run: the last line of 26.DAT (line 2) is cut short: open the "
         "year in stridemonitor, which offers to cut it off\n"},
        {first + std::string(20, '\0'),
         "stridemonitor-import: a.run: the last line of 26.DAT (line 2) is cut short: open the "
         "year in stridemonitor, which offers to cut it off\n"},
        // Perhaps cut inside its seconds: the runner decides at the program's screen.
        {first + "T, 3  5 26 6.2  45  3",
         "stridemonitor-import: a.run: the last line of 26.DAT (line 2) may be cut short: open "
         "the year in stridemonitor, which asks whether to keep it\n"},
    };
    for (const Case& c : cases) {
        writeFile(years / "26.DAT", c.bytes);
        writeFile(folder / "a.run", kMarch5Run);
        const ImportResult run = import({"a.run"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.errors, c.error);
        EXPECT_EQ(fileBytes(years / "26.DAT"), c.bytes);
        EXPECT_FALSE(std::filesystem::exists(years / "26.DAT.cut"));
    }
}

// Blank lines hold no entry, and a year kept under its full number is the one added to.
TEST_F(Import, findsTheRunsAndTheFileOfAYearAsTheProgramDoes) {
    writeFile(years / "2026.DAT", "\r\n" + kMarch5Line + "   \r\n\r\n");
    writeFile(folder / "a.run",
              kMarch5Run + "utc=" + std::to_string(kMarch5 + kDay) + " s=1800 m=5000\n");
    const ImportResult run = import({"a.run"});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(fileBytes(years / "2026.DAT"),
              "\r\n" + kMarch5Line + "   \r\n\r\nT, 3  6 26 3.11  30  0 \r\n");
    EXPECT_FALSE(std::filesystem::exists(years / "26.DAT"));
    // With both there the year is refused, until the runner joins them; once joined, the
    // record's lines that name 2026.DAT stand for the entries of 26.DAT.
    const std::string joined = fileBytes(years / "2026.DAT");
    writeFile(years / "26.DAT", "");
    const ImportResult both = import({"a.run"});
    EXPECT_EQ(both.status, 1);
    EXPECT_EQ(both.errors,
              "stridemonitor-import: a.run: 26.DAT and 2026.DAT hold one year: join them (cat "
              "2026.DAT >> 26.DAT), then remove 2026.DAT\n"
              "stridemonitor-import: a.run: 26.DAT and 2026.DAT hold one year: join them (cat "
              "2026.DAT >> 26.DAT), then remove 2026.DAT\n");
    EXPECT_EQ(fileBytes(years / "26.DAT"), "");
    writeFile(years / "26.DAT", joined);
    std::filesystem::remove(years / "2026.DAT");
    const ImportResult again = import({"a.run"});
    EXPECT_EQ(again.status, 0) << again.errors;
    EXPECT_EQ(fileBytes(years / "26.DAT"), joined);
}

// Another program holding the year file's lock: a child that takes it and keeps it until told.
class LockHolder {
  public:
    explicit LockHolder(const std::filesystem::path& path) {
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) std::abort();
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0644);
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
            char byte = 'L';
            if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
            while (::read(release[0], &byte, 1) > 0) {
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        char byte = 0;
        if (::read(ready[0], &byte, 1) != 1) std::abort();
        ::close(ready[0]);
        release_ = release[1];
    }
    ~LockHolder() { letGo(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    void letGo() {
        if (release_ < 0) return;
        ::close(release_);
        release_ = -1;
        int status = 0;
        ::waitpid(child_, &status, 0);
    }

  private:
    pid_t child_ = -1;
    int release_ = -1;
};

TEST_F(Import, aLockHeldPastTheWaitRefusesTheRunWithoutAScreen) {
    writeFile(years / "26.DAT", "");
    writeFile(folder / "a.run", kMarch5Run);
    setYearFileLockWait(std::chrono::milliseconds(100));
    LockHolder holder(years / "26.DAT");
    const ImportResult locked = import({"a.run"});
    EXPECT_EQ(locked.status, 1);
    EXPECT_EQ(locked.errors, "stridemonitor-import: a.run: year file 26.DAT locked\n");
    EXPECT_EQ(fileBytes(years / "26.DAT"), "");
    holder.letGo();
    const ImportResult free = import({"a.run"});
    EXPECT_EQ(free.status, 0) << free.errors;
    EXPECT_EQ(fileBytes(years / "26.DAT"), kMarch5Line);
}

// A year held by another program past the wait refuses its runs, all of them after the one
// wait, and only them: the runs of another year go in.
TEST_F(Import, aLockedYearRefusesItsRunsAndNoOthers) {
    writeFile(years / "26.DAT", "");
    setYearFileLockWait(std::chrono::milliseconds(50));
    LockHolder holder(years / "26.DAT");
    std::vector<std::string> names;
    for (int i = 0; i < 6; ++i) {
        names.push_back("r" + std::to_string(i) + ".run");
        // The odd ones a year earlier, in 2025.
        const std::int64_t start = kMarch5 + i * kDay - std::int64_t{i % 2} * 365 * kDay;
        writeFile(folder / names.back(), runAt(start, 1800, 5000));
    }
    const ImportResult run = import(names);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors,
              "stridemonitor-import: r0.run: year file 26.DAT locked\n"
              "stridemonitor-import: r2.run: year file 26.DAT locked\n"
              "stridemonitor-import: r4.run: year file 26.DAT locked\n");
    EXPECT_EQ(fileBytes(years / "26.DAT"), "");
    EXPECT_EQ(fileBytes(years / "25.DAT"),
              "T, 3  6 25 3.11  30  0 \r\nT, 3  8 25 3.11  30  0 \r\nT, 3  10 25 3.11  30  0 \r\n");
    holder.letGo();
    // The next import finds it free.
    EXPECT_EQ(import(names).status, 0);
    EXPECT_EQ(fileBytes(years / "26.DAT"),
              "T, 3  5 26 3.11  30  0 \r\nT, 3  7 26 3.11  30  0 \r\nT, 3  9 26 3.11  30  0 \r\n");
}

// A record that cannot be written is named as the record, never as the year file: one that
// may not be opened for writing is still read, so the runs it knows are skipped, and a run it
// does not know goes in with the record named.
TEST_F(Import, aRecordThatCannotBeWrittenIsNamedAsTheRecord) {
    writeFile(years / "26.DAT", "T, 1  1 26 3  30  0 \r\n");
    writeFile(folder / "a.run", kMarch5Run);
    writeFile(folder / "b.run", runAt(kMarch5 + kDay, 1800, 5000));
    ASSERT_EQ(import({"b.run"}).status, 0);
    // The first open is the look without the lock; the open for writing is refused.
    injectFileFault({FileOp::Open, EACCES, 1, 1, "imports.csv"});
    const ImportResult run = import({"a.run", "b.run"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors,
              "stridemonitor-import: a.run: added, but not to the record imports.csv: Permission "
              "denied\n");
    EXPECT_NE(run.out.find("skipped 2026-03-06  3.11 mi  30:00  already in 26.DAT from"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(fileBytes(years / "26.DAT"),
              "T, 1  1 26 3  30  0 \r\nT, 3  6 26 3.11  30  0 \r\n" + kMarch5Line);
}

// The record is the importer's own file: a link at its name is never followed, whether its
// target is there or not, and the runs that need it are refused naming the link.
TEST_F(Import, aRecordThatIsALinkIsRefusedAndItsTargetLeftAlone) {
    writeFile(folder / "victim.txt", "#!/bin/sh\n");
    writeFile(folder / "a.run", kMarch5Run);
    for (const char* target : {"../victim.txt", "../nowhere.txt"}) {
        std::filesystem::remove(years / "imports.csv");
        std::filesystem::create_symlink(target, years / "imports.csv");
        const ImportResult run = import({"a.run"});
        EXPECT_EQ(run.status, 1) << target;
        EXPECT_EQ(run.errors,
                  "stridemonitor-import: a.run: record imports.csv is a symbolic link, which is "
                  "not followed\n")
            << target;
        EXPECT_FALSE(std::filesystem::exists(years / "26.DAT")) << target;
    }
    EXPECT_EQ(fileBytes(folder / "victim.txt"), "#!/bin/sh\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "nowhere.txt"));
}

// A record line counts only while its entry stands in its year file, whichever year that is:
// a run near midnight at New Year is 2025-12-31 in New York and 2026-01-01 in UTC. With
// 25.DAT gone the line stands for nothing; with the entry there it stands, in either zone.
// A line marked as changed or removed by hand stands whatever the year file holds.
TEST_F(Import, aRecordLineCountsWhileItsEntryStandsOrItIsMarkedByHand) {
    const std::int64_t newYear = 1767241800;  // 2026-01-01 04:30 UTC
    writeFile(folder / "a.run", runAt(newYear, 1800, 5000));
    ASSERT_EQ(import({"a.run"}).status, 0);
    const std::string entry = "T, 12  31 25 3.11  30  0 \r\n";
    ASSERT_EQ(fileBytes(years / "25.DAT"), entry);
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
    EXPECT_EQ(import({"a.run"}).out.substr(0, 8), "skipped ");
    std::filesystem::remove(years / "25.DAT");
    const ImportResult again = import({"a.run"});
    EXPECT_EQ(again.out.substr(0, 36), "added 2026-01-01  3.11 mi  30:00  to") << again.out;
    EXPECT_EQ(fileBytes(years / "26.DAT"), "T, 1  1 26 3.11  30  0 \r\n");

    for (const char* mark : {" changed by hand", " removed by hand"}) {
        std::filesystem::remove(years / "26.DAT");
        writeFile(years / "imports.csv", std::string(kRecordHeader) +
                                             "\n2026-01-01T04:30:00Z,1800,5000,26.DAT" + mark +
                                             ",a.run\n");
        const ImportResult byHand = import({"a.run"});
        EXPECT_EQ(byHand.out.substr(0, 8), "skipped ") << mark << byHand.out;
        EXPECT_FALSE(std::filesystem::exists(years / "26.DAT")) << mark;
    }
}

// The record keeps the name a year file has on disk, lower case and four digits among them:
// its line stands for the entry in that file, not for one of a year 20 that no file holds.
TEST_F(Import, aRecordLineOfALowerCaseFullYearFileStandsForItsEntry) {
    const std::int64_t newYear = 1767241800;  // 2026-01-01 04:30 UTC, 2025-12-31 in New York
    writeFile(folder / "a.run", runAt(newYear, 1800, 5000));
    writeFile(years / "2025.dat", "T, 12  31 25 3.11  30  0 \r\n");
    writeFile(years / "imports.csv",
              std::string(kRecordHeader) + "\n2026-01-01T04:30:00Z,1800,5000,2025.dat,a.run\n");
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
    const ImportResult run = import({"a.run"});
    EXPECT_EQ(run.out.substr(0, 8), "skipped ") << run.out;
    EXPECT_FALSE(std::filesystem::exists(years / "26.DAT"));
}

// Lines of the record that cannot be read are said once, and the old rule (the entry in the
// year) decides for them; a record with CR line ends alone reads as any other.
TEST_F(Import, unreadableRecordLinesAreSaidOnceAndCrLineEndsRead) {
    writeFile(years / "26.DAT", kMarch5Line);
    writeFile(folder / "a.run", kMarch5Run);
    writeFile(folder / "b.run", runAt(kMarch5 + kDay, 1800, 5000));
    writeFile(years / "imports.csv", std::string(kRecordHeader) + "\n\xff\xfe" +
                                         std::string("2\0", 2) + "0\n" + std::string(10000, 'x') +
                                         "\nnot a line\n");
    const ImportResult run = import({"a.run", "b.run"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors,
              "stridemonitor-import: imports.csv: 3 lines cannot be read; the old rule decides "
              "for them\n");
    EXPECT_EQ(run.out,
              "skipped 2026-03-05  6.21 mi  45:30  already in 26.DAT  (a.run)\n"
              "added 2026-03-06  3.11 mi  30:00  to 26.DAT  (b.run)\n"
              "1 added, 1 skipped, 0 passed over, 0 refused\n");

    // Saved with CR alone: its lines stand, the entry of b.run among them.
    std::filesystem::remove(years / "26.DAT");
    writeFile(years / "26.DAT", kMarch5Line + "T, 3  6 26 3.11  30  0 \r\n");
    writeFile(years / "imports.csv",
              std::string(kRecordHeader) + "\r2026-03-06T14:00:00Z,1800,5000,26.DAT,b.run\r");
    const ImportResult cr = import({"b.run"});
    EXPECT_EQ(cr.status, 0) << cr.errors;
    EXPECT_EQ(cr.out.substr(0, 64),
              "skipped 2026-03-06  3.11 mi  30:00  already in 26.DAT from b.run");

    // A last line torn by a crash (the start of a line of ours) goes, unsaid: its run's entry
    // was never written, as the record line goes first.
    const std::string header = std::string(kRecordHeader) + "\n";
    writeFile(years / "imports.csv", header + "2026-03-06T14:0");
    writeFile(years / "26.DAT", "");
    const ImportResult torn = import({"b.run"});
    EXPECT_EQ(torn.status, 0) << torn.errors;
    EXPECT_EQ(fileBytes(years / "imports.csv"), header + "2026-03-06T14:00:00Z,1800,5000,26.DAT," +
                                                    (folder / "b.run").string() + ",run\n");
}

// Past its wait on a terminal, the import shows one line, written over in place and cleared
// before anything else is written; never where standard error is no terminal, nor before the
// wait.
TEST_F(Import, showsProgressOnATerminalOnceTheImportRunsLong) {
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        names.push_back("r" + std::to_string(i + 10) + ".run");
        writeFile(folder / names.back(), runAt(kMarch5 + i * kDay, 1800, 5000));
    }
    writeFile(folder / "notes.txt", "no run\n");
    names.push_back("notes.txt");
    const ImportResult shown = import(names, true, true, std::chrono::milliseconds(0));
    // The share read is that of the bytes named.
    std::uintmax_t total = 0;
    for (const std::string& name : names)
        total += std::filesystem::file_size(folder / name);
    const auto share = std::filesystem::file_size(folder / names[0]) * 100 / total;
    EXPECT_TRUE(shown.errors.starts_with("\r1 file read (" + std::to_string(share) +
                                         " %): 0 added, 0 skipped, 0 passed over, 0 refused\033[K"))
        << shown.errors;
    // Each time it is written it is cleared again before any other line and before the end:
    // taken out, the progress lines and their clearing leave the refusal's line alone.
    std::string left;
    bool showing = false;
    for (std::size_t at = 0; at < shown.errors.size();) {
        if (shown.errors.compare(at, 4, "\r\033[K") == 0) {
            showing = false;
            at += 4;
        } else if (shown.errors[at] == '\r') {  // written, or written over in place
            showing = true;
            at = shown.errors.find("\033[K", at) + 3;
        } else {
            EXPECT_FALSE(showing) << shown.errors;
            left += shown.errors[at++];
        }
    }
    EXPECT_FALSE(showing) << shown.errors;
    EXPECT_EQ(left, "stridemonitor-import: notes.txt: not GPX, TCX or FIT\n");
    EXPECT_EQ(import(names, true, false, std::chrono::milliseconds(0)).errors,
              "stridemonitor-import: notes.txt: not GPX, TCX or FIT\n");
    EXPECT_EQ(import(names, true, true).errors,
              "stridemonitor-import: notes.txt: not GPX, TCX or FIT\n");
}

TEST_F(Import, everyEntryAddedReadsBackAsTheSameEntry) {
    std::mt19937 random(20261221);
    std::uniform_int_distribution<std::int64_t> start(1767225600, 1798761599);  // 2026 in UTC
    std::uniform_real_distribution<double> seconds(60, 6 * 3600);
    std::uniform_real_distribution<double> secondsPerMile(360, 1200);
    std::string runs = "RUNS\n";
    std::vector<Activity> activities;
    for (int i = 0; i < 300; ++i) {
        Activity activity;
        activity.startUtc = start(random);
        activity.seconds = seconds(random);
        // At least 0.1 mile, at a pace a runner can run.
        activity.meters = std::max(170.0, *activity.seconds / secondsPerMile(random) * 1609.344);
        activities.push_back(activity);
        std::ostringstream line;
        line.precision(17);
        line << "utc=" << *activity.startUtc << " s=" << *activity.seconds
             << " m=" << *activity.meters << "\n";
        runs += line.str();
    }
    writeFile(folder / "many.run", runs);
    const ImportResult run = import({"many.run"});
    ASSERT_EQ(run.status, 0) << run.errors;
    // Written in the order of their starts.
    std::sort(activities.begin(), activities.end(),
              [](const Activity& a, const Activity& b) { return *a.startUtc < *b.startUtc; });
    std::vector<LogEntry> expected;
    for (const Activity& activity : activities) {
        const ImportedEntry imported = entryOfActivity(activity, false);
        if (imported.date.year == 2026) expected.push_back(imported.entry);
    }
    const std::vector<LogEntry> written = readAllEntries(fileBytes(years / "26.DAT"));
    ASSERT_EQ(written.size(), expected.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ(written[i].kind, expected[i].kind) << i;
        EXPECT_EQ(written[i].month, expected[i].month) << i;
        EXPECT_EQ(written[i].day, expected[i].day) << i;
        EXPECT_EQ(written[i].year, expected[i].year) << i;
        EXPECT_EQ(written[i].miles, expected[i].miles) << i;
        EXPECT_EQ(written[i].minutes, expected[i].minutes) << i;
        EXPECT_EQ(written[i].seconds, expected[i].seconds) << i;
    }
}

}  // namespace
}  // namespace sm
