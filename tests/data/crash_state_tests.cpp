// Every state a crash could leave on the disk while the program writes: the file calls of an
// entry of the form, of the first entry of a new year and of an import are recorded through
// the file layer's seam; each state is built from them as a file system that keeps only what
// was flushed may leave it, and each must load (or offer the cut of its last line, after
// which it loads) with every entry whose confirmation was shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "base/file_io.h"
#include "data/training_log.h"
#include "data/year_file.h"
#include "data/year_file_access.h"
#include "data/year_file_rewrite.h"
#include "data/year_load.h"
#include "import/activity_formats.h"
#include "import/import_run.h"
#include "log_screens/entry_form.h"
#include "screen/input.h"
#include "screen/screen.h"
#include "support/replay_run.h"

namespace sm {
namespace {

namespace fs = std::filesystem;
using testing::fileBytes;
using testing::writeFile;

// What a folder holds: each file's name and bytes.
using Folder = std::map<std::string, std::string>;

// A run of the program's writes as the seam saw them, with the confirmations shown between
// them: `shown[i]` names the year file of a confirmation seen after the first `at[i]` changes.
struct Recording {
    Folder before;
    Folder after;
    std::vector<FileChange> changes;
    std::vector<std::pair<std::size_t, std::string>> shown;
    // How many entries one write may hold, unconfirmed until it is flushed: the form writes
    // one at a time, an import a year's runs at once.
    std::size_t inFlight = 1;
};

Folder folderBytes(const fs::path& folder) {
    Folder files;
    for (const auto& item : fs::directory_iterator(folder)) {
        if (item.is_regular_file()) files[item.path().filename()] = fileBytes(item.path());
    }
    return files;
}

void makeFolder(const fs::path& folder, const Folder& files) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto& [name, bytes] : files)
        writeFile(folder / name, bytes);
}

// The entry form run on a headless screen, one step of keys each time it waits: the first
// is the year, then an entry's answers, C, then R. A confirmation is the next-step screen
// shown after C.
// With `swap`, the year file is swapped under the form once the first confirmation is shown
// (renamed over, deleted), and the recording starts there: the folder as the swap left it is
// what a crash after it finds at the least.
Recording recordForm(const fs::path& folder, const Folder& before, const std::string& year,
                     const std::vector<std::string>& entries,
                     const std::function<void()>& swap = {}) {
    Recording recording;
    recording.before = before;
    makeFolder(folder, before);
    std::deque<std::string> steps{year + "\r"};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        steps.push_back(entries[i]);
        steps.push_back("C");
        steps.push_back(i + 1 < entries.size() ? "A" : "R");
    }
    HeadlessBackend headless({.pointer = false});
    installBackend(&headless);
    resetScreen();
    resetInput();
    resetTrainingLog();
    setDisplayMode(DisplayMode::Color);
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    std::string last;
    bool swapped = !swap;
    headless.onIdle = [&] {
        if (last == "C" && textRow(15).find("TO ADD ANOTHER ENTRY") != std::string::npos) {
            recording.shown.emplace_back(recording.changes.size(), yearFileName);
            if (!swapped) {
                swapped = true;
                swap();
                recording.before = folderBytes(folder);
                recording.changes.clear();
                recording.shown.clear();
            }
        }
        if (steps.empty()) return;
        last = steps.front();
        steps.pop_front();
        headless.queueText(last);
    };
    recordFileChanges([&](const FileChange& change) { recording.changes.push_back(change); });
    showEntryForm();
    recordFileChanges({});
    fs::current_path(previous);
    installBackend(nullptr);
    recording.after = folderBytes(folder);
    return recording;
}

// The "added" lines of standard output so far, each a confirmation of its year file.
void readAddedLines(std::FILE* out, char* const& outText, const std::size_t& outSize,
                    std::size_t& seen, Recording& recording) {
    std::fflush(out);
    const std::string text = outText == nullptr ? "" : std::string(outText, outSize);
    for (std::size_t end; (end = text.find('\n', seen)) != std::string::npos; seen = end + 1) {
        const std::string line = text.substr(seen, end - seen);
        const std::size_t to = line.find("  to ");
        if (!line.starts_with("added ") || to == std::string::npos) continue;
        const std::size_t name = to + 5;
        recording.shown.emplace_back(recording.changes.size(),
                                     line.substr(name, line.find(' ', name) - name));
    }
}

// The file the recorded import reads: a CSV table or a GPX file, by its bytes.
fs::path importInput(const fs::path& folder) {
    return folder.parent_path() / (folder.filename().string() + "-runs");
}

Recording recordImport(const fs::path& folder, const Folder& before, const std::string& table) {
    Recording recording;
    recording.before = before;
    recording.inFlight = static_cast<std::size_t>(std::count(table.begin(), table.end(), '\n'));
    makeFolder(folder, before);
    const fs::path input = importInput(folder);
    writeFile(input, table);
    char* outText = nullptr;
    std::size_t outSize = 0;
    std::FILE* out = ::open_memstream(&outText, &outSize);
    std::FILE* err = std::tmpfile();
    std::size_t seen = 0;
    recordFileChanges([&](const FileChange& change) {
        readAddedLines(out, outText, outSize, seen, recording);
        recording.changes.push_back(change);
    });
    ImportCommand command;
    command.folder = folder.string();
    command.files = {input.string()};
    const int status = runImport(command, activityFormats(), {out, err});
    readAddedLines(out, outText, outSize, seen, recording);
    recordFileChanges({});
    EXPECT_EQ(status, 0);
    std::fclose(out);
    std::free(outText);
    std::fclose(err);
    recording.after = folderBytes(folder);
    return recording;
}

// One file as a crash may find it: what is surely on the disk, the changes since its last
// flush, and whether its name is on the disk.
struct FileOnDisk {
    std::string lasting;
    std::vector<FileChange> unflushed;
    bool nameLasts = true;
    bool unlinked = false;  // its name is gone once the folder is flushed
    // What the name may still show instead, until the folder is flushed: the file a rename
    // put this one in the place of (missing where there was none).
    std::vector<std::optional<std::string>> formerly = {};
};

void applyChange(std::string& bytes, const FileChange& change) {
    if (change.kind == FileChange::Kind::Truncate) {
        bytes.resize(static_cast<std::size_t>(change.offset), '\0');
    } else if (change.kind == FileChange::Kind::Write) {
        const auto at = static_cast<std::size_t>(change.offset);
        if (bytes.size() < at + change.bytes.size()) bytes.resize(at + change.bytes.size(), '\0');
        bytes.replace(at, change.bytes.size(), change.bytes);
    }
}

// What the file may hold after a crash: its unflushed changes kept in order up to one of
// them, which is missing, kept whole, cut short after any of its bytes, or (a write) kept as
// its length in zeros.
std::vector<std::string> contentsAfterCrash(const FileOnDisk& file) {
    std::vector<std::string> contents{file.lasting};
    std::string kept = file.lasting;
    for (const FileChange& change : file.unflushed) {
        if (change.kind == FileChange::Kind::Write) {
            for (std::size_t length = 1; length <= change.bytes.size(); ++length) {
                std::string part = kept;
                applyChange(part, FileChange{change.kind, change.path, change.offset,
                                             change.bytes.substr(0, length)});
                contents.push_back(part);
            }
            std::string zeros = kept;
            applyChange(zeros, FileChange{change.kind, change.path, change.offset,
                                          std::string(change.bytes.size(), '\0')});
            contents.push_back(zeros);
        }
        applyChange(kept, change);
        contents.push_back(kept);
    }
    return contents;
}

// Every state a crash at any point of the recording may leave: one folder for each
// combination of the files' possible contents, a file whose name is not yet on the disk
// missing too. Each comes with the confirmations shown before that point.
struct CrashState {
    std::map<std::string, std::optional<std::string>> files;
    std::map<std::string, int> confirmed;
    auto operator<=>(const CrashState&) const = default;
};

std::set<CrashState> crashStates(const Recording& recording) {
    std::map<std::string, FileOnDisk> disk;
    for (const auto& [name, bytes] : recording.before)
        disk[name] = FileOnDisk{bytes, {}, true};
    std::set<CrashState> states;
    for (std::size_t point = 0; point <= recording.changes.size(); ++point) {
        std::map<std::string, int> confirmed;
        for (const auto& [at, name] : recording.shown) {
            if (at <= point) ++confirmed[name];
        }
        std::vector<CrashState> partial{CrashState{{}, confirmed}};
        for (const auto& [name, file] : disk) {
            std::vector<std::optional<std::string>> choices;
            if (!file.nameLasts) choices.emplace_back(std::nullopt);
            for (std::string& bytes : contentsAfterCrash(file))
                choices.emplace_back(std::move(bytes));
            choices.insert(choices.end(), file.formerly.begin(), file.formerly.end());
            std::vector<CrashState> next;
            for (const CrashState& state : partial) {
                for (const auto& choice : choices) {
                    CrashState more = state;
                    more.files[name] = choice;
                    next.push_back(std::move(more));
                }
            }
            partial = std::move(next);
        }
        states.insert(partial.begin(), partial.end());
        if (point == recording.changes.size()) break;

        const FileChange& change = recording.changes[point];
        if (change.kind == FileChange::Kind::SyncFolder) {
            std::erase_if(disk, [](const auto& named) { return named.second.unlinked; });
            for (auto& [name, file] : disk) {
                file.nameLasts = true;
                file.formerly.clear();
            }
        } else if (change.kind == FileChange::Kind::Link) {
            // The same file under a second name: what it holds, flushed or not, and a name
            // that lasts only once the folder is flushed.
            FileOnDisk linked = disk.at(change.bytes);
            linked.nameLasts = false;
            linked.unlinked = false;
            disk[change.path] = std::move(linked);
        } else if (change.kind == FileChange::Kind::Rename) {
            // The file under its new name, in one step: until the folder is flushed the name
            // may still show the file it replaced, and the old name the file itself.
            FileOnDisk moved = disk.at(change.bytes);
            if (const auto replaced = disk.find(change.path); replaced == disk.end()) {
                moved.formerly = {std::nullopt};
            } else {
                moved.formerly = replaced->second.formerly;
                if (!replaced->second.nameLasts) moved.formerly.emplace_back(std::nullopt);
                for (std::string& bytes : contentsAfterCrash(replaced->second))
                    moved.formerly.emplace_back(std::move(bytes));
            }
            moved.nameLasts = true;
            moved.unlinked = false;
            FileOnDisk& left = disk.at(change.bytes);
            left.nameLasts = false;
            left.unlinked = true;
            disk[change.path] = std::move(moved);
        } else if (change.kind == FileChange::Kind::Unlink) {
            if (auto file = disk.find(change.path); file != disk.end()) {
                file->second.nameLasts = false;
                file->second.unlinked = true;
            }
        } else if (change.kind == FileChange::Kind::Create) {
            disk[change.path] = FileOnDisk{{}, {}, false};
        } else if (change.kind == FileChange::Kind::Sync) {
            FileOnDisk& file = disk[change.path];
            for (const FileChange& unflushed : file.unflushed)
                applyChange(file.lasting, unflushed);
            file.unflushed.clear();
        } else {
            disk[change.path].unflushed.push_back(change);
        }
    }
    return states;
}

struct EntriesOnly {
    std::vector<LogEntry> entries;
    LogEntry current;
    LogEntry& slot(int /*n*/) { return current; }
    void loaded(const LogEntry& entry) { entries.push_back(entry); }
};

bool sameEntry(const LogEntry& a, const LogEntry& b) {
    return a.kind == b.kind && a.month == b.month && a.day == b.day && a.year == b.year &&
           a.miles == b.miles && a.minutes == b.minutes && a.seconds == b.seconds;
}

// The year file as the program finds it in this state: it opens for appending or offers the
// cut, and it loads, after the cut where one was offered, with the entries it had before and
// every one confirmed since; at most the one entry being written when the crash came follows.
std::string checkYear(const std::string& name, const CrashState& state,
                      const Recording& recording) {
    const std::optional<std::string>& bytes = state.files.at(name);
    const std::vector<LogEntry> before = recording.before.contains(name)
                                             ? readAllEntries(recording.before.at(name))
                                             : std::vector<LogEntry>{};
    const std::vector<LogEntry> all = readAllEntries(recording.after.at(name));
    const auto confirmed =
        static_cast<std::size_t>(state.confirmed.contains(name) ? state.confirmed.at(name) : 0);
    const std::size_t kept = before.size() + confirmed;
    if (!bytes) return kept == 0 ? "" : "the file is gone";
    try {
        AppendFile file = openYearFileForAppending(name);
        closeAppendFile(file);
    } catch (const CutShortLine&) {
    } catch (const Failure& failure) {
        return "the open for appending fails with " + std::to_string(failure.condition);
    }
    EntriesOnly loaded;
    try {
        loadYearFileNamed(name, loaded);
    } catch (const CutShortLine& cut) {
        cutOffCutShortLine(cut);
        const bool ended =
            !cut.bytes.empty() && (cut.bytes.back() == '\n' || cut.bytes.back() == '\r');
        if (fileBytes(name + ".cut") != cut.bytes + (ended ? "" : "\r\n"))
            return "the .cut file does not hold the cut as a line";
        loaded = {};
        try {
            loadYearFileNamed(name, loaded);
        } catch (const Failure& failure) {
            return "after the cut the load fails with " + std::to_string(failure.condition);
        }
    } catch (const Failure& failure) {
        return "the load fails with " + std::to_string(failure.condition);
    }
    if (loaded.entries.size() < kept || loaded.entries.size() > kept + recording.inFlight ||
        loaded.entries.size() > all.size())
        return std::to_string(loaded.entries.size()) + " entries for " + std::to_string(kept);
    // Those not confirmed yet are the write in flight, its last line perhaps torn.
    for (std::size_t i = 0; i < kept; ++i) {
        if (!sameEntry(loaded.entries[i], all[i]))
            return "entry " + std::to_string(i + 1) + " differs";
    }
    // The entry being written when the crash came loads whole or not at all: never cut inside
    // a number (45:03 for 45:30) without the runner being asked.
    if (loaded.entries.size() > kept &&
        (kept >= all.size() || !sameEntry(loaded.entries[kept], all[kept])))
        return "a wrong entry loads after entry " + std::to_string(kept);
    return "";
}

std::string shown(const std::optional<std::string>& bytes) {
    if (!bytes) return "(missing)";
    std::string text;
    for (const char ch : *bytes) {
        if (ch == '\r') {
            text += "\\r";
        } else if (ch == '\n') {
            text += "\\n";
        } else if (ch == '\0') {
            text += "\\0";
        } else {
            text += ch;
        }
    }
    return text;
}

// Checks every state of the recording in `folder`, then `afterwards` in it (run in the
// folder: a fault, or empty); returns how many there were.
std::size_t checkEveryState(const Recording& recording, const fs::path& folder,
                            const std::function<std::string()>& afterwards = {}) {
    const std::set<CrashState> states = crashStates(recording);
    const fs::path previous = fs::current_path();
    for (const CrashState& state : states) {
        Folder files;
        for (const auto& [name, bytes] : state.files) {
            if (bytes) files[name] = *bytes;
        }
        makeFolder(folder, files);
        fs::current_path(folder);
        for (const auto& [name, bytes] : state.files) {
            if (!name.ends_with(".DAT")) continue;
            const std::string fault = checkYear(name, state, recording);
            EXPECT_EQ(fault, "") << name << ": " << shown(bytes);
        }
        if (afterwards) {
            std::string named;
            for (const auto& [name, bytes] : state.files)
                named += "\n" + name + ": " + shown(bytes);
            EXPECT_EQ(afterwards(), "") << named;
        }
        fs::current_path(previous);
    }
    return states.size();
}

class CrashStates : public ::testing::Test {
  protected:
    void SetUp() override { folder = testing::scratchFolder("crash"); }
    void TearDown() override {
        recordFileChanges({});
        clearFileFaults();
    }
    fs::path folder;
};

const std::string kFirst = "T, 1  1 26 3  30  0 \r\n";
const std::string kEntry = "t\r3\r5\r6.2\r45\r30\r";

TEST_F(CrashStates, ofAnEntryConfirmedInTheForm) {
    // The file as the form leaves it, and as an editor does: no last line end, Ctrl-Z at the
    // end (cut off before the line), blank lines.
    const Folder befores[] = {
        {{"26.DAT", kFirst + "R, 2  2 26 3.1  19  48 \r\n"}},
        {{"26.DAT", "T,1,1,26,3,30,0"}},
        {{"26.DAT", kFirst + "\x1a"}},
        {{"26.DAT", kFirst + "\r\n  \r\n"}},
    };
    std::size_t states = 0;
    for (const Folder& before : befores) {
        const Recording recording = recordForm(folder / "run", before, "26", {kEntry});
        ASSERT_EQ(recording.shown.size(), 1u);
        states += checkEveryState(recording, folder / "state");
    }
    std::printf("%zu crash states of one entry\n", states);
}

TEST_F(CrashStates, ofTheFirstEntriesOfANewYear) {
    const Recording recording =
        recordForm(folder / "run", {}, "27", {kEntry, "r\r3\r7\r3.1\r19\r48\r"});
    ASSERT_EQ(recording.shown.size(), 2u);
    const std::size_t states = checkEveryState(recording, folder / "state");
    std::printf("%zu crash states of a new year\n", states);
}

TEST_F(CrashStates, ofAnImportIntoTwoYears) {
    const Recording recording = recordImport(folder / "run", {{"26.DAT", kFirst}},
                                             "date,miles,minutes,seconds\n"
                                             "2025-12-30,3.1,25,0\n"
                                             "2026-01-02,5,40,0\n"
                                             "2025-12-31,6.2,50,30\n"
                                             "2026-01-03,4,33,0\n");
    ASSERT_EQ(recording.shown.size(), 4u);
    const std::size_t states = checkEveryState(recording, folder / "state");
    std::printf("%zu crash states of an import\n", states);
}

// The year file swapped under the form after its first entry: the second goes into the file
// the name shows, renamed over by an editor, or made anew after the file was deleted (its
// name flushed to the disk with the line, or a crash could lose the whole file).
TEST_F(CrashStates, ofAnEntryAfterTheYearFileWasSwapped) {
    const std::string second = "r\r3\r7\r3.1\r19\r48\r";
    const std::pair<const char*, std::function<void()>> swaps[] = {
        {"renamed over",
         [] {
             writeFile("26.new", fileBytes("26.DAT"));
             fs::rename("26.new", "26.DAT");
         }},
        {"deleted", [] { fs::remove("26.DAT"); }},
    };
    std::size_t states = 0;
    for (const auto& [what, swap] : swaps) {
        const Recording recording =
            recordForm(folder / "run", {{"26.DAT", kFirst}}, "26", {kEntry, second}, swap);
        ASSERT_EQ(recording.shown.size(), 1u) << what;
        states += checkEveryState(recording, folder / "state");
    }
    std::printf("%zu crash states of an entry after a swap\n", states);
}

// A run that starts at 04:30 UTC on New Year's Day falls on the day before in New York, in the
// year before: imported there, then imported again in UTC after the crash, it is in the year
// files once. The record line goes first, so a run whose entry a crash lost is added
// again, and one whose entry stands is known by its line whichever year file holds it.
TEST_F(CrashStates, ofAnImportOfRunsWithStartsImportedAgainInAnotherZone) {
    const char* oldTz = std::getenv("TZ");
    const std::string kept = oldTz == nullptr ? "" : oldTz;
    ::setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    ::tzset();
    struct Run {
        std::int64_t start;
        double metres;
        int seconds;
    };
    const Run runs[] = {{1767241800, 5000, 1500}};
    std::string tracks;
    for (const Run& run : runs) {
        char north[32];
        std::snprintf(north, sizeof north, "%.9f", 50 + run.metres / 111194.92664455873);
        const auto utc = [](std::int64_t at) {
            const auto time = static_cast<std::time_t>(at);
            std::tm tm{};
            gmtime_r(&time, &tm);
            char text[32];
            std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
            return std::string(text);
        };
        tracks += "<trk><trkseg><trkpt lat=\"50\" lon=\"0\"><time>" + utc(run.start) +
                  "</time></trkpt><trkpt lat=\"" + north + "\" lon=\"0\"><time>" +
                  utc(run.start + run.seconds) + "</time></trkpt></trkseg></trk>";
    }
    const std::string gpx =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" "
        "creator=\"test\" xmlns=\"http://www.topografix.com/GPX/1/1\">" +
        tracks + "</gpx>\n";
    const Recording recording = recordImport(folder / "run", {{"26.DAT", kFirst}}, gpx);
    ASSERT_EQ(recording.shown.size(), 1u);
    const fs::path input = importInput(folder / "run");
    const auto importedAgain = [&]() -> std::string {
        ::setenv("TZ", "UTC0", 1);
        ::tzset();
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        ImportCommand command;
        command.files = {input.string()};
        (void)runImport(command, activityFormats(), {out, err});
        std::fclose(out);
        std::fclose(err);
        ::setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
        ::tzset();
        // Each run by its time, which tells them apart.
        std::map<int, int> times;
        for (const auto& item : fs::directory_iterator(".")) {
            if (item.path().extension() != ".DAT") continue;
            for (const LogEntry& entry : readAllEntries(fileBytes(item.path())))
                ++times[static_cast<int>(entry.minutes * 60 + entry.seconds)];
        }
        std::string fault;
        for (const Run& run : runs) {
            if (times[run.seconds] != 1)
                fault += "run of " + std::to_string(run.seconds) + " s in " +
                         std::to_string(times[run.seconds]) + " entries; ";
        }
        return fault;
    };
    const std::size_t states = checkEveryState(recording, folder / "state", importedAgain);
    if (oldTz == nullptr) {
        ::unsetenv("TZ");
    } else {
        ::setenv("TZ", kept.c_str(), 1);
    }
    ::tzset();
    std::printf("%zu crash states of an import imported again\n", states);
}

// A year file written anew, as the editor writes it: after a crash at any moment the year file
// is the old one or the new one, whole, and wherever it is the new one the old one is kept
// as 26.DAT~.
TEST_F(CrashStates, ofAYearFileWrittenAnew) {
    const std::string old = kFirst + "R, 2  2 26 3.1  19  48 \r\n";
    const std::string fresh = "T, 1  1 26 3.5  30  0 \r\n";
    for (const Folder& before :
         {Folder{{"26.DAT", old}}, Folder{{"26.DAT", old}, {"26.DAT~", "x"}}}) {
        Recording recording;
        recording.before = before;
        makeFolder(folder, before);
        const fs::path previous = fs::current_path();
        fs::current_path(folder);
        const WholeYearFile read = readWholeYearFile("26.DAT");
        recordFileChanges([&](const FileChange& change) { recording.changes.push_back(change); });
        const YearFileRewrite rewrite = rewriteYearFile(read, fresh, [] {});
        recordFileChanges({});
        fs::current_path(previous);
        ASSERT_TRUE(rewrite.written);
        const std::set<CrashState> states = crashStates(recording);
        for (const CrashState& state : states) {
            const std::optional<std::string>& year = state.files.at("26.DAT");
            ASSERT_TRUE(year && (*year == old || *year == fresh)) << shown(year);
            const auto kept = state.files.find("26.DAT~");
            const std::optional<std::string> copy =
                kept == state.files.end() ? std::nullopt : kept->second;
            if (*year == fresh) {
                EXPECT_EQ(copy, old) << shown(copy);
            } else if (copy && *copy != old) {
                EXPECT_EQ(copy, before.contains("26.DAT~") ? before.at("26.DAT~") : old)
                    << shown(copy);
            }
        }
        std::printf("%zu crash states of a year file written anew\n", states.size());
    }
}

}  // namespace
}  // namespace sm
