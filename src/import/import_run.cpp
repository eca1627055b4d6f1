// The importer's work: the files named, their activities, and the year files they go to.
#include "import/import_run.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <utility>

#include "import/activity_entry.h"
#include "log/year_file_access.h"
#include "log/year_load.h"
#include "platform/companion_programs.h"
#include "platform/cp437.h"
#include "platform/failure.h"
#include "platform/file_io.h"
#include "platform/number_format.h"
#include "platform/numeric.h"

namespace sm {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kFilesBeforeProgress = 20;

struct InputFile {
    std::string path;   // absolute, as the year folder becomes the current one
    std::string shown;  // as the command line gave it
};

// What makes two entries the same run: month and day, and miles and time as an import writes
// them, whatever the kind. An entry typed with more digits (6.214 miles, 29.6 seconds) is the
// run an import of its exported row brings back (6.21, 30), so exporting a year and importing
// it again adds nothing. Miles round as the export prints them, from the seven-digit form.
using RunKey = std::tuple<Real, Real, double, double>;

RunKey keyOf(const LogEntry& entry) {
    const double hundredths = std::strtod(fixedForm(entry.miles, 2).c_str(), nullptr) * 100;
    const double seconds =
        static_cast<double>(entry.minutes) * 60 + static_cast<double>(entry.seconds);
    return {entry.month, entry.day, roundHalfEven(hundredths), roundHalfEven(seconds)};
}

// The failure as the error screen and the program's own standard-error line give it.
std::string failureText(const Failure& failure) {
    std::string text =
        "error " + std::to_string(failure.condition) + " at " + std::to_string(failure.location);
    if (!failure.where.empty()) text += ", " + cp437TextToUtf8(failure.where);
    return text;
}

// One year file of the folder, as far as this run has come with it.
struct YearState {
    std::string shownName;  // the name on disk once known, else the name of the rule
    std::set<RunKey> runs;  // the entries it holds, and those added or to be added
    std::string loadFault;  // not empty: it does not load, so nothing goes into it
    std::unique_ptr<AppendFile> file;
};

struct EntrySink {
    std::set<RunKey>& runs;
    LogEntry current;
    LogEntry& slot(int /*n*/) { return current; }
    void loaded(const LogEntry& entry) { runs.insert(keyOf(entry)); }
};

class Importer {
  public:
    Importer(const ImportCommand& command, std::span<const ActivityFormat> formats,
             const ImportStreams& streams)
        : command_(command), formats_(formats), streams_(streams) {}

    int run(const std::vector<InputFile>& files) {
        progress_ = streams_.errIsTerminal && files.size() > kFilesBeforeProgress;
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (progress_) showProgress(i + 1, files.size());
            importFile(files[i]);
        }
        closeYearFiles();
        if (progress_) clearProgress();
        std::fprintf(streams_.out, "%d %s, %d skipped, %d refused\n", added_,
                     command_.dryRun ? "would be added" : "added", skipped_, refused_);
        return refused_ > 0 ? 1 : 0;
    }

  private:
    void refuse(const std::string& what, const std::string& fault) {
        if (progress_) clearProgress();
        // The lines before it first, so both streams into one place keep their order.
        std::fflush(streams_.out);
        std::fprintf(streams_.err, "stridemonitor-import: %s: %s\n", what.c_str(), fault.c_str());
        ++refused_;
    }

    void showProgress(std::size_t at, std::size_t of) {
        std::fprintf(streams_.err, "\rimporting file %zu of %zu", at, of);
        std::fflush(streams_.err);
    }
    // On a terminal the lines of standard output would start behind the progress line.
    void clearProgressForOutput() {
        if (!progress_) return;
        clearProgress();
        std::fflush(streams_.out);
    }
    void clearProgress() {
        std::fprintf(streams_.err, "\r\033[K");
        std::fflush(streams_.err);
    }

    // The whole file, opened without blocking (a FIFO would wait for a writer for ever) and
    // read only when it is a regular file of at most 64 MiB.
    bool readWhole(const InputFile& input, std::vector<std::uint8_t>& bytes) {
        const int fd = fileOpen(input.path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            refuse(input.shown, std::strerror(errno));
            return false;
        }
        std::string fault;
        bool regular = false;
        off_t size = 0;
        if (fileIsRegular(fd, regular) < 0 || fileSize(fd, size) < 0) {
            fault = std::strerror(errno);
        } else if (!regular) {
            fault = "not a regular file";
        } else if (static_cast<std::uintmax_t>(size) > kLargestActivityFile) {
            fault = "larger than 64 MiB";
        } else {
            bytes.resize(static_cast<std::size_t>(size));
            std::size_t got = 0;
            for (;;) {
                // One more byte than the size is asked for, so a file that grew is seen.
                if (got == bytes.size()) bytes.resize(got + 1);
                const ssize_t count = fileRead(fd, bytes.data() + got, bytes.size() - got);
                if (count < 0 && errno == EINTR) continue;
                if (count < 0) {
                    fault = std::strerror(errno);
                    break;
                }
                if (count == 0) break;
                got += static_cast<std::size_t>(count);
                if (got > kLargestActivityFile) {
                    fault = "larger than 64 MiB";
                    break;
                }
            }
            bytes.resize(got);
        }
        (void)fileClose(fd);
        if (!fault.empty()) refuse(input.shown, fault);
        return fault.empty();
    }

    void importFile(const InputFile& input) {
        std::vector<std::uint8_t> bytes;
        if (!readWhole(input, bytes)) return;
        const ActivityFormat* format = nullptr;
        for (const ActivityFormat& candidate : formats_) {
            if (candidate.looksLike(bytes)) {
                format = &candidate;
                break;
            }
        }
        if (format == nullptr) {
            refuse(input.shown, "not GPX, TCX or FIT");
            return;
        }
        const ActivityFile read = format->read(bytes);
        if (!read.fault.empty()) {
            refuse(input.shown, read.fault);
            return;
        }
        if (read.activities.empty()) {
            refuse(input.shown, "no activity");
            return;
        }
        for (const Activity& activity : read.activities) {
            std::string shown = input.shown;
            if (!activity.where.empty()) shown += ", " + activity.where;
            importActivity(activity, input.shown, shown);
        }
    }

    YearState& yearState(const std::string& yearField) {
        auto [at, isNew] = years_.try_emplace(yearField);
        YearState& year = at->second;
        if (!isNew) return year;
        const std::string name = yearFileNameOfField(yearField);
        year.shownName = resolveYearFileName(name);
        try {
            EntrySink sink{year.runs, {}};
            year.shownName = loadYearFileNamed(name, sink);
        } catch (const CutShortLine& cut) {
            // Cutting is the runner's choice, made at the program's screen.
            year.runs.clear();
            year.loadFault = cutShortAdvice(cut);
        } catch (const Failure& failure) {
            year.runs.clear();
            if (failure.condition != kFileNotFound) {
                year.loadFault = year.shownName + " does not load: " + failureText(failure);
            }
        }
        return year;
    }

    // Opens the year file for appending the first time a line goes to it; false, with the
    // activity refused, when that fails.
    bool openForAppending(YearState& year, const std::string& yearField, const std::string& shown) {
        if (year.file) return true;
        try {
            failureLocation = kAtFormOpen;
            auto file = std::make_unique<AppendFile>(
                openYearFileForAppending(yearFileNameOfField(yearField)));
            year.file = std::move(file);
            year.shownName = year.file->path;
            flushNewYearFile(*year.file);
            return true;
        } catch (const YearFileLocked&) {
            refuse(shown, "year file " + year.shownName + " locked");
        } catch (const Failure& failure) {
            refuse(shown, "year file " + year.shownName + ": " + failureText(failure));
        }
        return false;
    }

    void importActivity(const Activity& activity, const std::string& file,
                        const std::string& shown) {
        const ImportedEntry imported = entryOfActivity(activity, command_.race);
        if (!imported.fault.empty()) {
            // A reader may name the place in its fault already ("line 3: bad date").
            const bool placed =
                !activity.where.empty() && imported.fault.starts_with(activity.where + ":");
            refuse(placed ? file : shown, imported.fault);
            return;
        }
        YearState& year = yearState(imported.yearField);
        if (!year.loadFault.empty()) {
            refuse(shown, year.loadFault);
            return;
        }
        const LogEntry& entry = imported.entry;
        const std::string run = isoDate(imported.date) + "  " + fixedForm(entry.miles, 2) +
                                " mi  " + fixedForm(entry.minutes, 0) + ":" +
                                (entry.seconds < 10 ? "0" : "") + fixedForm(entry.seconds, 0);
        if (year.runs.contains(keyOf(entry))) {
            clearProgressForOutput();
            std::fprintf(streams_.out, "skipped %s  already in %s  (%s)\n", run.c_str(),
                         year.shownName.c_str(), shown.c_str());
            ++skipped_;
            return;
        }
        if (!command_.dryRun) {
            if (!openForAppending(year, imported.yearField, shown)) return;
            if (yearFileFull(*year.file)) {
                refuse(shown, "year file " + year.shownName + " full");
                return;
            }
            try {
                failureLocation = kAtFormWrite;
                appendEntry(*year.file, entry, imported.yearField);
            } catch (const YearFileLocked&) {
                refuse(shown, "year file " + year.shownName + " locked");
                return;
            } catch (const Failure& failure) {
                const std::string why =
                    failure.condition == kDiskFull ? "disk full" : failureText(failure);
                refuse(shown, "year file " + year.shownName + ": " + why);
                return;
            }
        }
        year.runs.insert(keyOf(entry));
        clearProgressForOutput();
        std::fprintf(streams_.out, "%s %s  to %s  (%s)\n", command_.dryRun ? "would add" : "added",
                     run.c_str(), year.shownName.c_str(), shown.c_str());
        ++added_;
    }

    void closeYearFiles() {
        for (auto& [field, year] : years_) {
            if (!year.file) continue;
            try {
                failureLocation = kAtFormClose;
                closeAppendFile(*year.file);
            } catch (const Failure& failure) {
                refuse(year.shownName, "closing: " + failureText(failure));
            }
        }
    }

    const ImportCommand& command_;
    std::span<const ActivityFormat> formats_;
    const ImportStreams& streams_;
    std::map<std::string, YearState> years_;
    bool progress_ = false;
    int added_ = 0;
    int skipped_ = 0;
    int refused_ = 0;
};

// The files named, with each folder as the regular files directly in it in name order; a
// name that is missing stays, to be refused by its open. Made absolute before the year folder
// becomes the current one.
std::vector<InputFile> filesNamed(const std::vector<std::string>& names) {
    std::vector<InputFile> files;
    for (const std::string& name : names) {
        std::error_code error;
        const fs::path path = fs::absolute(name, error);
        if (fs::is_directory(path, error)) {
            std::vector<std::string> inside;
            for (const fs::directory_entry& item : fs::directory_iterator(path, error)) {
                if (item.is_regular_file(error)) inside.push_back(item.path().filename());
            }
            std::sort(inside.begin(), inside.end());
            for (const std::string& file : inside) {
                files.push_back({(path / file).string(), (fs::path(name) / file).string()});
            }
        } else {
            files.push_back({path.string(), name});
        }
    }
    return files;
}

}  // namespace

std::optional<ImportCommand> parseImportCommand(std::span<const std::string> args,
                                                std::string& error) {
    constexpr std::string_view kFlags[] = {"--race", "--dry-run"};
    const auto read = readCompanionArguments(args, kFlags, "no file to import", error);
    if (!read) return std::nullopt;
    ImportCommand command;
    command.action = read->action;
    const auto given = [&](std::string_view flag) {
        return std::find(read->flags.begin(), read->flags.end(), flag) != read->flags.end();
    };
    command.race = given("--race");
    command.dryRun = given("--dry-run");
    command.folder = read->folder;
    command.files = read->operands;
    return command;
}

std::string_view importHelpText() {
    return "Usage: stridemonitor-import [--race] [--dir FOLDER] [--dry-run] FILE...\n"
           "Adds the runs of GPX, TCX and FIT activity files and of CSV tables to the year\n"
           "files, one entry for each activity, on the date it started in local time (TZ).\n"
           "Files are known by their content; a folder stands for the files directly in it.\n"
           "A run its year file already holds is skipped.\n"
           "  --race        adds races (R), not training runs (T), where a table gives no kind\n"
           "  --dir FOLDER  the year files are in FOLDER, not in the current folder\n"
           "  --dry-run     shows what would be added, and writes nothing\n"
           "  --help        shows this text; --version shows the version\n"
           "See also: man stridemonitor-import\n";
}

int runImport(const ImportCommand& command, std::span<const ActivityFormat> formats,
              const ImportStreams& streams) {
    const std::vector<InputFile> files = filesNamed(command.files);
    const InFolder inFolder(command.folder);
    // No screen to ask at: a year file locked past the wait refuses the activity.
    setYearFileLockTimeout(LockTimeout::GiveUp);
    int status = 1;
    try {
        Importer importer(command, formats, streams);
        status = importer.run(files);
    } catch (...) {
        setYearFileLockTimeout(LockTimeout::AskAtScreen);
        throw;
    }
    setYearFileLockTimeout(LockTimeout::AskAtScreen);
    return status;
}

}  // namespace sm
