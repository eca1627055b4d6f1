// The editor's three commands over the year files of a folder.
#include "edit/edit_run.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/cp437.h"
#include "base/failure.h"
#include "base/file_io.h"
#include "command_line/companion_programs.h"
#include "data/calendar.h"
#include "data/year_file_access.h"
#include "data/year_file_name.h"
#include "data/year_file_rewrite.h"
#include "edit/editor_command.h"
#include "edit/hand_marks.h"
#include "edit/line_check.h"
#include "edit/stop_signals.h"
#include "edit/year_lines.h"
#include "import/import_record.h"

namespace sm {

namespace {

constexpr std::string_view kProgram = "stridemonitor-edit";

void say(std::FILE* stream, const std::string& text) {
    std::fprintf(stream, "%s\n", text.c_str());
}

void sayFailure(std::FILE* stream, const std::string& text) {
    std::fprintf(stream, "%.*s: %s\n", static_cast<int>(kProgram.size()), kProgram.data(),
                 text.c_str());
}

// A step failed in a way the runner is told of in one line.
struct Refusal {
    std::string text;
};

// The year's file read whole, or the line that says why it cannot be.
WholeYearFile readYear(const std::string& year) {
    const YearArgument named = yearArgument(year);
    failureLocation = kAtYearOpen;
    try {
        return readWholeYearFile(named.fileName);
    } catch (const YearInTwoFiles& two) {
        throw Refusal{yearInTwoFilesText(two)};
    } catch (const Failure& failure) {
        std::string line = companionFailureLine(kProgram, failure, named.fileName);
        throw Refusal{line.substr(kProgram.size() + 2)};
    }
}

// A year file made read-only (its owner may not write it, or this user may not) is left as
// it is, as the program's form leaves it: the runner is told so before any editing.
void refuseReadOnly(const std::string& name) {
    struct stat info {};
    if (::stat(name.c_str(), &info) == 0 && (info.st_mode & S_IWUSR) != 0 &&
        ::access(name.c_str(), W_OK) == 0)
        return;
    throw Refusal{name + " is read-only, so it is not rewritten (chmod u+w " + name +
                  " makes it writable)"};
}

// What a failed rewrite tells the runner, the reason in a sentence of its own: "error 70 at
// 204: 26.DAT cannot be written: ... Nothing was written".
std::string writeFailureText(const std::string& name) {
    std::string reason;
    try {
        throw;
    } catch (const Failure& failure) {
        reason = companionFailureLine(kProgram, failure, name).substr(kProgram.size() + 2);
    } catch (const YearFileLocked&) {
        reason = "another program holds the lock of " + name + " past the wait";
    } catch (const RecordFailure& failure) {
        reason = failure.text;
    } catch (const RecordLocked&) {
        reason =
            std::string("another import holds the lock of ") + kRecordFileName + " past the wait";
    } catch (const RecordMadeMeanwhile&) {
        reason = std::string(kRecordFileName) + " was made by an import meanwhile";
    }
    if (!reason.ends_with('.')) reason += '.';
    return reason + " Nothing was written";
}

// What another program did to the year file while the runner edited or the sort ran.
void tellChangedMeanwhile(std::FILE* err, const WholeYearFile& before, const YearFileRewrite& found,
                          const std::string& kept) {
    std::string text =
        before.name +
        (found.gone ? " was taken away or renamed" : " was changed by another program") +
        " meanwhile, so nothing was written";
    if (!kept.empty()) text += "; the edited copy is kept as " + kept;
    sayFailure(err, text);
    if (found.gone) return;
    const std::vector<std::string> lines = changedLines(before.bytes, found.found);
    if (lines.empty()) say(err, "  its line ends or closing blanks changed");
    for (const std::string& line : lines)
        say(err, "  " + line);
}

// The private copy the editor works on: a folder only this user can enter in TMPDIR, and in
// it a file of the year file's own name, so that the editor shows that name. Taken away
// unless it is to be kept.
class EditCopy {
  public:
    EditCopy(const std::string& name, const std::string& bytes) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = (tmp != nullptr && *tmp != '\0' ? std::string(tmp) : "/tmp");
        pattern += "/stridemonitor-edit-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            throw Refusal{"cannot make a folder for the copy in " +
                          pattern.substr(0, pattern.rfind('/')) + ": " + std::strerror(errno)};
        folder_ = pattern;
        path_ = folder_ + "/" + name;
        const int fd =
            ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        bool written = fd >= 0;
        for (std::size_t done = 0; written && done < bytes.size();) {
            const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (wrote < 0 && errno == EINTR) continue;
            written = wrote > 0;
            if (written) done += static_cast<std::size_t>(wrote);
        }
        const int error = errno;
        if (fd >= 0 && ::close(fd) != 0 && written) written = false;
        if (!written) {
            // No destructor runs for an object not made: the folder is taken away here.
            (void)::unlink(path_.c_str());
            (void)::rmdir(folder_.c_str());
            throw Refusal{"cannot write the copy " + path_ + ": " + std::strerror(error)};
        }
    }
    ~EditCopy() {
        if (keep_) return;
        // The folder is this program's own: what an editor left in it beside the copy (the
        // backup 26.DAT~ that emacs or nano makes, a swap file) goes with it.
        if (DIR* folder = ::opendir(folder_.c_str()); folder != nullptr) {
            while (const dirent* entry = ::readdir(folder)) {
                const std::string_view name = entry->d_name;
                if (name != "." && name != "..")
                    (void)::unlinkat(::dirfd(folder), entry->d_name, 0);
            }
            ::closedir(folder);
        }
        (void)::rmdir(folder_.c_str());
    }
    EditCopy(const EditCopy&) = delete;
    EditCopy& operator=(const EditCopy&) = delete;

    const std::string& path() const { return path_; }
    // The copy as the editor left it.
    std::string bytes() const {
        std::string read;
        const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            throw Refusal{"cannot read the edited copy " + path_ + ": " + std::strerror(errno)};
        char block[65536];
        for (;;) {
            const ssize_t got = ::read(fd, block, sizeof block);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            read.append(block, static_cast<std::size_t>(got));
        }
        ::close(fd);
        return read;
    }
    void keep() { keep_ = true; }

  private:
    std::string folder_;
    std::string path_;
    bool keep_ = false;
};

enum class Answer { Edit, Quit, Stopped };

// A signal came while the year file's lock was waited for.
struct StoppedMeanwhile {};

// E or Q, asked until one is given; Q at the end of the answers; Stopped when a signal came
// instead of an answer.
Answer askEditAgain(const EditStreams& streams) {
    for (;;) {
        std::fputs("Edit again (E) or quit without saving (Q)? ", streams.out);
        std::fflush(streams.out);
        char answer[256];
        if (std::fgets(answer, sizeof answer, streams.in) == nullptr) {
            std::fputs("\n", streams.out);
            return StopSignals::caught() != 0 ? Answer::Stopped : Answer::Quit;
        }
        std::string_view text(answer);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
            text.remove_suffix(1);
        while (!text.empty() && text.front() == ' ')
            text.remove_prefix(1);
        if (text == "E" || text == "e") return Answer::Edit;
        if (text == "Q" || text == "q") return Answer::Quit;
    }
}

// A signal ended the edit before anything was written. Only Q throws the runner's edit away:
// a copy that differs from the year file is kept and named. 128 and the signal's number, as a
// shell gives for a command a signal ended.
int stoppedBySignal(const EditStreams& streams, EditCopy& copy, bool unchanged) {
    const int signal = StopSignals::caught();
    std::string text =
        std::string("stopped by a signal (") + ::strsignal(signal) + "): nothing was written";
    if (!unchanged) {
        copy.keep();
        text += "; the edited copy is kept as " + copy.path();
    }
    sayFailure(streams.err, text);
    return 128 + signal;
}

// The import record's lines for runs the edit took, marked by hand under the record's lock;
// how many.
std::size_t markRecord(const WholeYearFile& before, const std::string& after) {
    if (!nameExists(kRecordFileName)) return 0;
    const std::optional<int> year = yearOfText(yearTextOf(before.name));
    if (!year) return 0;
    std::vector<LogEntry> old;
    std::vector<LogEntry> fresh;
    for (const LineEntry& entry : lineEntries(before.bytes))
        old.push_back(entry.entry);
    for (const LineEntry& entry : lineEntries(after))
        fresh.push_back(entry.entry);
    std::size_t marked = 0;
    ImportRecord record;
    record.read();
    record.locked([&] {
        const std::vector<RecordLine> marks =
            handMarks(old, fresh, record.lines(), before.name, *year);
        record.append(marks);
        marked = marks.size();
    });
    return marked;
}

int editYear(const std::string& year, const EditStreams& streams) {
    const WholeYearFile original = readYear(year);
    refuseReadOnly(original.name);
    const StopSignals stops;
    EditCopy copy(original.name, original.bytes);
    std::string why;
    const auto editor =
        chooseEditor([](const char* name) { return std::getenv(name); }, programOnPath, why);
    if (!editor) throw Refusal{why};
    std::string edited;
    for (int line = 0;;) {
        const int status = runEditor(editorRun(*editor, copy.path(), line), why);
        edited = copy.bytes();
        const bool unchanged = edited == original.bytes || writtenForm(edited) == original.bytes;
        // Ctrl-C while the editor runs is the editor's; a hang-up or a kill meanwhile ends
        // the edit once the editor has ended.
        if (StopSignals::caught() != 0) return stoppedBySignal(streams, copy, unchanged);
        if (status != 0) {
            std::string text = status == 127 && !why.empty()
                                   ? why
                                   : "the editor ended with status " + std::to_string(status);
            text += ": nothing was written";
            if (!unchanged) {
                copy.keep();
                text += "; the edited copy is kept as " + copy.path();
            }
            sayFailure(streams.err, text);
            return 1;
        }
        if (unchanged) {
            say(streams.out, original.name + " is unchanged: nothing was written.");
            return 0;
        }
        const std::vector<LineProblem> problems = checkYearLines(edited, original.name);
        for (const LineProblem& problem : problems)
            say(streams.out, problemText(problem));
        if (!anyFault(problems)) break;
        const auto fault =
            std::find_if(problems.begin(), problems.end(),
                         [](const LineProblem& problem) { return !problem.warning; });
        const Answer answer = askEditAgain(streams);
        if (answer == Answer::Stopped) return stoppedBySignal(streams, copy, false);
        if (answer == Answer::Quit) {
            say(streams.out, "Nothing was written to " + original.name + ".");
            return 1;
        }
        line = fault->line;
        if (!editorTakesLine(editor->front()))
            say(streams.out, "The first line to mend is line " + std::to_string(line) + ".");
    }
    const std::string written = writtenForm(edited);
    std::size_t marked = 0;
    YearFileRewrite rewrite;
    failureLocation = kAtFormWrite;
    try {
        rewrite = rewriteYearFile(original, written, [&] {
            // Ctrl-C while another program held the lock: the runner asked for nothing to be
            // written, and nothing has been yet.
            if (StopSignals::caught() != 0) throw StoppedMeanwhile{};
            marked = markRecord(original, written);
        });
    } catch (const StoppedMeanwhile&) {
        return stoppedBySignal(streams, copy, false);
    } catch (...) {
        copy.keep();
        sayFailure(streams.err,
                   writeFailureText(original.name) + "; the edited copy is kept as " + copy.path());
        return 1;
    }
    if (!rewrite.written) {
        copy.keep();
        tellChangedMeanwhile(streams.err, original, rewrite, copy.path());
        return 1;
    }
    say(streams.out, original.name + " is written; the old one is kept as " + rewrite.keptAs + ".");
    if (marked > 0) {
        say(streams.out, std::to_string(marked) +
                             (marked == 1 ? " imported run" : " imported runs") + " marked in " +
                             kRecordFileName +
                             " as changed or removed by hand, so that no import brings " +
                             (marked == 1 ? "it" : "them") + " back.");
    }
    return 0;
}

int checkYears(const std::vector<std::string>& years, const EditStreams& streams) {
    std::vector<std::string> names = years;
    if (names.empty()) {
        for (const auto& [number, files] : yearFilesHere()) {
            // A year in two files is refused once, not once for each of its names.
            if (yearInTwoFilesTextFor(files.front()).empty()) {
                names.insert(names.end(), files.begin(), files.end());
            } else {
                names.push_back(files.front());
            }
        }
    }
    int status = 0;
    for (const std::string& year : names) {
        try {
            const WholeYearFile file = readYear(year);
            const std::vector<LineProblem> problems = checkYearLines(file.bytes, file.name);
            for (const LineProblem& problem : problems)
                say(streams.out, file.name + " " + problemText(problem));
            if (anyFault(problems)) {
                status = 1;
            } else if (problems.empty()) {
                say(streams.out, file.name + ": every line reads as an entry.");
            }
        } catch (const Refusal& refusal) {
            sayFailure(streams.err, refusal.text);
            status = 1;
        }
    }
    return status;
}

int sortYear(const std::string& year, const EditStreams& streams) {
    const WholeYearFile file = readYear(year);
    refuseReadOnly(file.name);
    const std::vector<LineProblem> problems = checkYearLines(file.bytes, file.name);
    if (anyFault(problems)) {
        for (const LineProblem& problem : problems) {
            if (!problem.warning) say(streams.err, file.name + " " + problemText(problem));
        }
        sayFailure(streams.err, file.name + " is not sorted: mend the lines named first");
        return 1;
    }
    const std::string sorted = sortedByDate(file.bytes);
    if (sorted == file.bytes) {
        say(streams.out, file.name + " is in date order already: nothing was written.");
        return 0;
    }
    YearFileRewrite rewrite;
    failureLocation = kAtFormWrite;
    try {
        rewrite = rewriteYearFile(file, sorted, [] {});
    } catch (...) {
        sayFailure(streams.err, writeFailureText(file.name));
        return 1;
    }
    if (!rewrite.written) {
        tellChangedMeanwhile(streams.err, file, rewrite, {});
        return 1;
    }
    say(streams.out,
        file.name + " is sorted by date; the old one is kept as " + rewrite.keptAs + ".");
    return 0;
}

}  // namespace

std::optional<EditCommand> parseEditCommand(std::span<const std::string> args, std::string& error) {
    constexpr std::string_view kFlags[] = {"--check", "--sort"};
    const auto read = readCompanionArguments(args, kFlags, "", error);
    if (!read) return std::nullopt;
    EditCommand command;
    command.action = read->action;
    command.folder = read->folder;
    command.dataFolder = read->dataFolder;
    command.years = read->operands;
    if (command.action != ProgramAction::Run) return command;
    const auto given = [&](std::string_view flag) {
        return std::find(read->flags.begin(), read->flags.end(), flag) != read->flags.end();
    };
    if (given("--check") && given("--sort")) {
        error = "--check and --sort are two commands; give one";
        return std::nullopt;
    }
    command.mode = given("--check")  ? EditMode::Check
                   : given("--sort") ? EditMode::Sort
                                     : EditMode::Edit;
    if (command.mode == EditMode::Edit && command.years.size() != 1) {
        error = command.years.empty() ? "no year given to edit" : "one year is edited at a time";
        return std::nullopt;
    }
    if (command.mode == EditMode::Sort && command.years.empty()) {
        error = "no year given to sort";
        return std::nullopt;
    }
    return command;
}

std::string_view editHelpText() {
    return "Usage: stridemonitor-edit [--dir FOLDER | --data] YEAR\n"
           "       stridemonitor-edit [--dir FOLDER | --data] --check [YEAR...]\n"
           "       stridemonitor-edit [--dir FOLDER | --data] --sort YEAR...\n"
           "Opens the year file of YEAR in the runner's editor (VISUAL, else EDITOR, else\n"
           "editor, nano or vi) on a copy, checks every line as the program reads it once\n"
           "the editor ends, names each bad line with its reason and asks to edit again or\n"
           "quit, and writes the year file back only when every line passes: a new file\n"
           "renamed over the old one under the year file's lock, the old one kept as\n"
           "26.DAT~. YEAR is a year as the year question takes it (26, 2026) or a year\n"
           "file's name (26.DAT).\n"
           "  --check       checks the years named (with none, every year file of the\n"
           "                folder) without an editor, naming every bad line\n"
           "  --sort        writes each year named in the order of its dates, runs of one\n"
           "                day in the order they stand\n"
           "  --dir FOLDER  the year files are in FOLDER, not in the current folder\n"
           "  --data        the year files are in the data folder the program's --data uses\n"
           "  --help        shows this text; --version shows the version\n"
           "See also: man stridemonitor-edit\n";
}

int runEditCommand(const EditCommand& command, const EditStreams& streams) {
    const InFolder inFolder(command.folder);
    try {
        switch (command.mode) {
            case EditMode::Edit:
                return editYear(command.years.front(), streams);
            case EditMode::Check:
                return checkYears(command.years, streams);
            case EditMode::Sort: {
                int status = 0;
                for (const std::string& year : command.years) {
                    try {
                        status = std::max(status, sortYear(year, streams));
                    } catch (const Refusal& refusal) {
                        sayFailure(streams.err, refusal.text);
                        status = 1;
                    }
                }
                return status;
            }
        }
    } catch (const Refusal& refusal) {
        sayFailure(streams.err, refusal.text);
    }
    return 1;
}

}  // namespace sm
