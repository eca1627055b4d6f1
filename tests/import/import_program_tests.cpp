// The import program run as installed: its command line, files it must refuse without waiting
// on them, two imports at once, a kill in the middle, and an output that cannot be written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "import/fit_samples.h"

#include "support/program_run.h"
#include "support/replay_run.h"

namespace sm {
namespace {

using testing::runProgram;
using testing::writeFile;

// Status 2 is kept for the command line itself; a file that is refused gives 1, as the tests
// further down show.
TEST(ImportProgram, aBadCommandLineIsStatusTwo) {
    const auto folder = testing::scratchFolder("import");
    // The content is no activity, which does not matter: the command line is refused before the
    // file counts, so no case may complain about it.
    writeFile(folder / "a.gpx", "x");
    const struct {
        const char* arguments;
        const char* error;  // the first line, after "stridemonitor-import: "
    } cases[] = {
        {"", "no file to import"},
        {"--dry-run", "no file to import"},
        {"--fast a.gpx", "unknown option --fast"},
        {"--dir", "--dir needs a folder"},
        {"--dir missing a.gpx", "cannot use the folder missing: No such file or directory"},
        {"--km --miles a.gpx", "--km and --miles cannot be given together"},
        {"--dir a --dir b a.gpx", "--dir a and --dir b both choose the folder; give one"},
    };
    for (const auto& c : cases) {
        const auto run = runProgram(SM_IMPORT_PATH, c.arguments, folder);
        EXPECT_EQ(run.exitCode, 2) << c.arguments;
        EXPECT_EQ(run.out, "") << c.arguments;
        // Only the first line is compared, up to its line end, so more lines may follow it on the
        // error output.
        EXPECT_TRUE(run.errors.starts_with(std::string("stridemonitor-import: ") + c.error + "\n"))
            << c.arguments << ": " << run.errors;
    }
    // A folder given to --dir that does not exist is refused, not created.
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

// --help and --version answer before anything else is looked at, the folder among them, as
// the main program's do; a fault met before them is still the answer.
TEST(ImportProgram, helpAndVersionEndAtOnceWithStatusZero) {
    const auto folder = testing::scratchFolder("import");
    const struct {
        const char* arguments;
        const char* firstLine;
    } cases[] = {
        {"--help",
         "Usage: stridemonitor-import [--race] [--dir FOLDER | --data] [--dry-run]\n"
         "                            [--km | --miles] FILE...\n"},
        {"-h", "Usage: stridemonitor-import [--race] [--dir FOLDER | --data] [--dry-run]\n"},
        {"--race --dir missing --help --fast", "Usage: stridemonitor-import"},
        {"--version", "STRIDEMONITOR Version 4.1"},
        {"--dir missing --version a.gpx", "STRIDEMONITOR Version 4.1"},
    };
    // In the third case --help stands before --fast and after a missing folder: the unknown option
    // is never reached and the folder never checked, so the status is 0 and the error output
    // empty.
    for (const auto& c : cases) {
        const auto run = runProgram(SM_IMPORT_PATH, c.arguments, folder);
        EXPECT_EQ(run.exitCode, 0) << c.arguments;
        EXPECT_EQ(run.errors, "") << c.arguments;
        EXPECT_TRUE(run.out.starts_with(c.firstLine)) << c.arguments << ": " << run.out;
        EXPECT_TRUE(run.out.ends_with("\n")) << c.arguments;
    }
    // The loop compares only beginnings; here the whole output must be the one line.
    EXPECT_EQ(runProgram(SM_IMPORT_PATH, "--version", folder).out, "STRIDEMONITOR Version 4.1\n");
    EXPECT_EQ(runProgram(SM_IMPORT_PATH, "--help", folder).out,
              runProgram(SM_IMPORT_PATH, "-h", folder).out);
    EXPECT_TRUE(std::filesystem::is_empty(folder));

    // Before them a fault wins; after "--" they are names of files.
    EXPECT_EQ(runProgram(SM_IMPORT_PATH, "--fast --help", folder).exitCode, 2);
    // The status is 1, not 2: the command line is good and only the file it names is not there.
    const auto named = runProgram(SM_IMPORT_PATH, "--dry-run -- --help", folder);
    EXPECT_EQ(named.exitCode, 1);
    EXPECT_EQ(named.errors, "stridemonitor-import: --help: No such file or directory\n");
}

TEST(ImportProgram, refusesAFifoAndAFileOfNoKnownFormAndGoesOn) {
    const auto folder = testing::scratchFolder("import");
    std::filesystem::create_directory(folder / "years");
    writeFile(folder / "notes.txt", "not a run\n");
    // No one writes to this pipe, so a plain open for reading would block for good and the test
    // would hang. /dev/zero is the other trap: it opens at once, but reading it to its end never
    // finishes.
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    const auto run = runProgram(SM_IMPORT_PATH, "--dir years pipe notes.txt /dev/zero", folder);
    EXPECT_EQ(run.exitCode, 1);
    // The errors come in the order of the arguments, which shows that a refusal does not stop the
    // files after it.
    EXPECT_EQ(run.errors,
              "stridemonitor-import: pipe: not a regular file\n"
              "stridemonitor-import: notes.txt: not GPX, TCX or FIT\n"
              "stridemonitor-import: /dev/zero: not a regular file\n");
    EXPECT_EQ(run.out, "0 added, 0 skipped, 0 passed over, 3 refused\n");
    // With nothing added, neither a year file nor a record is left behind.
    EXPECT_TRUE(std::filesystem::is_empty(folder / "years"));
}

}  // namespace
}  // namespace sm

namespace sm {
namespace {

namespace fs = std::filesystem;

// A folder of `count` FIT runs, a day apart from 2025-12-01 on, so that the runs of December
// go to 25.DAT and the rest to 26.DAT.
void writeRuns(const fs::path& folder, int count) {
    fs::create_directories(folder);
    // Noon keeps the UTC date in zones from twelve hours behind to less than twelve ahead, so the
    // split between the years does not hang on the machine's zone.
    constexpr std::int64_t kDecember1 = 1764590400;  // 2025-12-01 12:00 UTC
    for (int i = 0; i < count; ++i) {
        testing::FitSession run;
        // Runs 0 to 30 fall in December and run 31 on January 1, so 200 runs give 31 entries in
        // 25.DAT and 169 in 26.DAT.
        run.startUnix = kDecember1 + std::int64_t{i} * 86400;
        // Time and distance grow with the number, so the runs differ in more than their day: run
        // 10 is 1510 s over 5100 m.
        run.seconds = 1500 + static_cast<std::uint32_t>(i);
        run.metres = 5000 + 10 * static_cast<std::uint32_t>(i);
        char name[32];
        std::snprintf(name, sizeof name, "run%03d.fit", i);
        const std::vector<std::uint8_t> bytes = testing::sessionsFit({run});
        // The string is built from the range of bytes, since a FIT file may hold zero bytes that
        // would end a C string.
        writeFile(folder / name, std::string(bytes.begin(), bytes.end()));
    }
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    // Only text closed by a line end counts as a line; a piece after the last one is dropped, and
    // an empty text gives no lines. A carriage return stays part of its line.
    for (std::size_t from = 0, end; (end = text.find('\n', from)) != std::string::npos;
         from = end + 1) {
        lines.push_back(text.substr(from, end - from));
    }
    return lines;
}

// The entries of both year files, and the starts of the record's lines.
std::vector<std::string> entriesIn(const fs::path& years) {
    std::vector<std::string> entries;
    for (const char* name : {"25.DAT", "26.DAT"}) {
        // A year whose file was not made yet adds nothing. The entries stay in a list rather than
        // a set, so that a run added twice shows in the count.
        if (!fs::exists(years / name)) continue;
        for (const std::string& line : linesOf(testing::fileBytes(years / name)))
            entries.push_back(line);
    }
    return entries;
}

std::set<std::string> recordedStarts(const fs::path& years) {
    std::set<std::string> starts;
    const std::vector<std::string> lines = linesOf(testing::fileBytes(years / "imports.csv"));
    for (std::size_t i = 1; i < lines.size(); ++i)
        starts.insert(lines[i].substr(0, 20));
    return starts;
}

// Starts the import with its standard output into `outFd` (closed in the parent), its errors
// into `errPath`; SIGPIPE ignored or left as it is.
pid_t startImport(const std::vector<std::string>& arguments, const fs::path& folder, int outFd,
                  const fs::path& errPath, bool ignorePipe = false) {
    const pid_t child = ::fork();
    if (child == 0) {
        // The child leaves with _exit, not exit, so that it does not run the exit handlers or
        // flush the buffers it copied from the test process. The folder is changed first, so
        // relative arguments count from there.
        if (::chdir(folder.c_str()) != 0) ::_exit(126);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Both outputs are replaced before the exec, which keeps them. An ignored SIGPIPE also
        // lasts through an exec, while SIG_DFL undoes whatever the test process had inherited.
        if (err < 0 || ::dup2(err, 2) < 0 || ::dup2(outFd, 1) < 0) ::_exit(126);
        ::signal(SIGPIPE, ignorePipe ? SIG_IGN : SIG_DFL);
        // The pointers lead into `arguments`, which lives until the exec replaces the process.
        // execv needs the program's name first and a null pointer at the end.
        std::vector<char*> argv{const_cast<char*>(SM_IMPORT_PATH)};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(SM_IMPORT_PATH, argv.data());
        ::_exit(127);
    }
    return child;
}

int waitFor(pid_t child) {
    // The raw status is handed back, so callers must ask WIFEXITED or WIFSIGNALED before they take
    // a code or a signal from it. Waiting also reaps the child.
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

TEST(ImportProgram, twoImportsAtOnceAddEachRunOnce) {
    // How far the two processes overlap is up to the scheduler, so the race is run three times,
    // each in a new folder.
    for (int round = 0; round < 3; ++round) {
        const fs::path folder = testing::scratchFolder("twice");
        writeRuns(folder / "runs", 200);
        fs::create_directory(folder / "years");
        const int devNull = ::open("/dev/null", O_WRONLY);
        // Both are started before either is waited for; otherwise the second would only find the
        // finished work of the first.
        const pid_t first = startImport({"--dir", "years", "runs"}, folder, devNull, folder / "e1");
        const pid_t second =
            startImport({"--dir", "years", "runs"}, folder, devNull, folder / "e2");
        ::close(devNull);
        const int firstStatus = waitFor(first);
        const int secondStatus = waitFor(second);
        ASSERT_TRUE(WIFEXITED(firstStatus) && WIFEXITED(secondStatus));
        EXPECT_EQ(WEXITSTATUS(firstStatus), 0) << testing::fileBytes(folder / "e1");
        EXPECT_EQ(WEXITSTATUS(secondStatus), 0) << testing::fileBytes(folder / "e2");
        const std::vector<std::string> entries = entriesIn(folder / "years");
        // The count shows that no run was lost or doubled, and the set below that the 200 entries
        // differ. A lost run and a doubled one could cancel out in the count alone.
        EXPECT_EQ(entries.size(), 200u) << "round " << round;
        EXPECT_EQ(std::set<std::string>(entries.begin(), entries.end()).size(), 200u);
        EXPECT_EQ(recordedStarts(folder / "years").size(), 200u);
        // The heading and 200 lines: this catches a run recorded twice, which the set of starts
        // would hide.
        EXPECT_EQ(linesOf(testing::fileBytes(folder / "years/imports.csv")).size(), 201u);
    }
}

TEST(ImportProgram, killedMidImportThenImportedAgainHasEveryRunOnce) {
    const fs::path folder = testing::scratchFolder("killed");
    writeRuns(folder / "runs", 200);
    fs::create_directory(folder / "years");
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    // The parent closes its own write end right after this. If it kept it, the read loop would
    // never see the end of the pipe when the child stops early, and the test would hang.
    const pid_t child = startImport({"--dir", "years", "runs"}, folder, out[1], folder / "err");
    ::close(out[1]);
    // Killed once it has said it added the fiftieth run: that line is on its way, and so on
    // the disk, since each line is flushed before the next file is read.
    std::string said;
    int added = 0;
    char byte = 0;
    // One byte at a time, so that the loop stops at the line end that makes fifty and takes
    // nothing more. It also ends when the pipe closes or a read fails.
    while (added < 50 && ::read(out[0], &byte, 1) == 1) {
        said += byte;
        if (byte == '\n' &&
            said.rfind("added ", said.rfind('\n', said.size() - 2) + 1) != std::string::npos)
            ++added;
    }
    ::kill(child, SIGKILL);
    ::close(out[0]);
    // A kill only sends the signal. Waiting makes sure the process is gone before its files are
    // read and a second import starts on them.
    waitFor(child);
    // Fewer than fifty means the pipe closed first, and the kill was not in the middle of an
    // import.
    ASSERT_EQ(added, 50);
    // At least fifty, not exactly: the child may have got further than the lines read here.
    EXPECT_GE(entriesIn(folder / "years").size(), 50u);

    const auto again = testing::runProgram(SM_IMPORT_PATH, "--dir years runs", folder);
    EXPECT_EQ(again.exitCode, 0) << again.errors;
    const std::vector<std::string> entries = entriesIn(folder / "years");
    // The second import must add what the first did not reach and nothing it had already written,
    // whatever point the kill fell on.
    EXPECT_EQ(entries.size(), 200u);
    EXPECT_EQ(std::set<std::string>(entries.begin(), entries.end()).size(), 200u);
    // The record and the year files agree: one record line stands for each entry.
    EXPECT_EQ(recordedStarts(folder / "years").size(), 200u);
    // With all the runs in place, another import changes nothing and skips the 200.
    const auto third = testing::runProgram(SM_IMPORT_PATH, "--dir years runs", folder);
    EXPECT_TRUE(third.out.ends_with("0 added, 200 skipped, 0 passed over, 0 refused\n"));
}

TEST(ImportProgram, standardOutputThatCannotBeWrittenIsStatusOne) {
    const fs::path folder = testing::scratchFolder("output");
    writeRuns(folder / "runs", 2);
    fs::create_directory(folder / "years");
    // On Linux this device opens for writing but each write fails as if the disk were full, so the
    // program starts normally and fails only when it speaks.
    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    const int fullStatus =
        waitFor(startImport({"--dir", "years", "runs"}, folder, full, folder / "err"));
    ::close(full);
    ASSERT_TRUE(WIFEXITED(fullStatus));
    EXPECT_EQ(WEXITSTATUS(fullStatus), 1);
    EXPECT_EQ(testing::fileBytes(folder / "err"),
              "stridemonitor-import: cannot write to standard output\n");
    // The year's runs went in together, before the first line could not be said.
    EXPECT_EQ(entriesIn(folder / "years").size(), 2u);

    // With SIGPIPE ignored the write returns an error, which the program can report and turn into
    // status 1. With the default action the signal ends the process at the write, before it can
    // say anything.
    for (const bool ignorePipe : {true, false}) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        ::close(pipeEnds[0]);
        // The read end was closed before this fork. Otherwise the child would inherit a copy, the
        // pipe would still have a reader, and the write would not fail.
        const int status = waitFor(startImport({"--dir", "years", "--dry-run", "runs"}, folder,
                                               pipeEnds[1], folder / "err", ignorePipe));
        ::close(pipeEnds[1]);
        if (ignorePipe) {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 1);
            EXPECT_EQ(testing::fileBytes(folder / "err"),
                      "stridemonitor-import: cannot write to standard output\n");
        } else {
            // As any command-line program in a pipe that was closed.
            ASSERT_TRUE(WIFSIGNALED(status));
            EXPECT_EQ(WTERMSIG(status), SIGPIPE);
        }
    }
}

}  // namespace
}  // namespace sm

namespace sm {
namespace {

// --data in both companions: the main program's data folder, made on first use.
TEST(CompanionPrograms, dataIsTheMainProgramsDataFolder) {
    const fs::path folder = testing::scratchFolder("data");
    writeRuns(folder / "runs", 1);
    const std::string home = (folder / "home").string();
    // XDG_DATA_HOME is taken out of the environment, since a value set on the machine would come
    // before HOME and lead the programs to a real data folder. The quotes keep a path with spaces
    // in one piece.
    const std::string inHome = "-u XDG_DATA_HOME HOME='" + home + "' ";
    const auto imported =
        testing::runProgram("/usr/bin/env", inHome + "'" SM_IMPORT_PATH "' --data runs", folder);
    EXPECT_EQ(imported.exitCode, 0) << imported.errors;
    // Without XDG_DATA_HOME the data folder is under .local/share in the home. Not even the home
    // exists yet, so the import has to make the whole path.
    const fs::path data = folder / "home/.local/share/stridemonitor";
    // Run 0 in full: December 1, 5000 / 1609.344 = 3.11 miles, and 1500 s as 25 minutes and 0
    // seconds, with the line ended by a carriage return and a line feed.
    EXPECT_EQ(testing::fileBytes(data / "25.DAT"), "T, 12  1 25 3.11  25  0 \r\n");
    // Exactly the owner's three rights and none for the group or others, which the umask alone
    // would not usually give.
    EXPECT_EQ(fs::status(data).permissions() & fs::perms::all, fs::perms::owner_all);

    // The export gets no folder but the same --data and environment, so it finds the year only if
    // both programs work out the same place.
    const auto exported =
        testing::runProgram("/usr/bin/env", inHome + "'" SM_EXPORT_PATH "' --data 25", folder);
    EXPECT_EQ(exported.exitCode, 0) << exported.errors;
    EXPECT_NE(exported.out.find("2025-12-01"), std::string::npos) << exported.out;

    // Once set, the variable takes the place of .local/share, and the program's own folder is made
    // beneath it.
    const std::string other = (folder / "xdg").string();
    const auto xdg = testing::runProgram(
        "/usr/bin/env", "XDG_DATA_HOME='" + other + "' '" SM_IMPORT_PATH "' --data runs", folder);
    EXPECT_EQ(xdg.exitCode, 0) << xdg.errors;
    EXPECT_TRUE(fs::exists(folder / "xdg/stridemonitor/25.DAT"));

    // The two options both choose the folder, so each program refuses the pair as a bad command
    // line, with status 2 and both names in the message.
    for (const char* program : {SM_IMPORT_PATH, SM_EXPORT_PATH}) {
        const auto both = testing::runProgram(program, "--dir . --data 25", folder);
        EXPECT_EQ(both.exitCode, 2) << program;
        EXPECT_NE(both.errors.find("--dir and --data"), std::string::npos) << both.errors;
    }
}

}  // namespace
}  // namespace sm
