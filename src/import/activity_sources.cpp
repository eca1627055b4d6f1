// The names of the command line walked into files, members and the services' tables.
#include "import/activity_sources.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <new>
#include <set>
#include <string_view>
#include <utility>

#include "base/file_io.h"
#include "import/csv_activities.h"
#include "import/garmin_summaries.h"
#include "import/shown_text.h"
#include "import/strava_table.h"
#include "import/xml_activities.h"

namespace sm {
namespace {

namespace fs = std::filesystem;

// Two starts this near are one activity: the nearness of the record of what was imported.
constexpr std::int64_t kSameStartSeconds = 120;

// A file of a folder named, found before anything is read.
struct Listed {
    std::string path;  // absolute
    std::string rel;   // below the folder named, with '/' between the names
    std::uint64_t size = 0;
};

// One name of the command line as it will be read.
struct Planned {
    SourceName name;
    bool folder = false;
    std::vector<Listed> files;  // a folder's, in path order
    std::string fault;          // a folder that cannot be listed
    std::uint64_t size = 0;
};

// Written forward into a new string: inserting the commas into the digits in place draws a
// false -Wrestrict from GCC 12 in a Release build.
std::string grouped(std::size_t number) {
    const std::string digits = std::to_string(number);
    std::string text;
    text.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

std::string counted(std::size_t number, const char* one, const char* many) {
    return grouped(number) + " " + (number == 1 ? one : many);
}

std::string_view baseName(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string folderOf(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

// A member's path as the service's table names it: without a leading "./".
std::string plainPath(std::string path) {
    while (path.starts_with("./"))
        path.erase(0, 2);
    return path;
}

std::string_view asText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The files of a folder and of its subfolders, each folder's names in byte order and each
// subfolder where its name falls; a link to a folder is not followed, one to a file is read.
void listFolder(const fs::path& folder, const std::string& rel, std::vector<Listed>& files,
                std::string& fault) {
    std::error_code error;
    std::vector<std::string> names;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    if (error) {
        if (fault.empty()) fault = (rel.empty() ? "" : rel + ": ") + error.message();
        return;
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const fs::path path = folder / name;
        const std::string below = rel + name;
        const fs::file_status link = fs::symlink_status(path, error);
        const fs::file_status target = fs::status(path, error);
        if (fs::is_directory(target)) {
            if (!fs::is_symlink(link)) listFolder(path, below + "/", files, fault);
        } else if (fs::is_regular_file(target)) {
            const auto size = fs::file_size(path, error);
            files.push_back({path.string(), below, error ? 0 : static_cast<std::uint64_t>(size)});
        }
    }
}

// The paths read within one folder named or one zip, for the service's table to find its files
// by.
struct Scope {
    struct Table {
        std::size_t item;
        std::string folder;  // the table's own folder in the scope, where its file names start
        StravaTable table;
    };
    std::map<std::string, std::size_t> items;  // a path's item, where it made one
    std::set<std::string> seen;                // every path met
    std::vector<Table> tables;
};

class Reader {
  public:
    Reader(std::span<const ActivityFormat> formats, const ReadOptions& options,
           const std::function<void(const SourceProgress&)>& progress,
           const std::function<void(const SourceItem&)>& each, const UnpackLimits& limits)
        : formats_(formats), options_(options), progress_(progress), each_(each), limits_(limits) {}

    void read(const Planned& planned, std::uint64_t totalBytes) {
        total_ = std::max<std::uint64_t>(totalBytes, 1);
        other_ = notActivities_ = 0;
        if (planned.folder) {
            Scope scope;
            if (!planned.fault.empty()) refuse(planned.name.given, planned.fault);
            for (const Listed& file : planned.files) {
                const std::string shown = (fs::path(planned.name.given) / file.rel).string();
                readFile(file.path, shown, file.rel, scope, false);
            }
            endScope(scope);
        } else {
            Scope scope;
            readFile(planned.name.path, planned.name.given, baseName(planned.name.given).data(),
                     scope, true);
            endScope(scope);
        }
        const std::string shown = escapedText(planned.name.given);
        if (notActivities_ > 0) {
            items_.push_back({shown,
                              {{},
                               counted(notActivities_, "FIT file that is not an activity",
                                       "FIT files that are not activities"),
                               {}},
                              notActivities_});
        }
        if (other_ > 0) {
            items_.push_back(
                {shown, {{}, counted(other_, "other file", "other files"), {}}, other_});
        }
        emit();
    }

    // The summaries last, once every file's start is known.
    void finish() {
        keepSummariesWithNoFile();
        for (SourceItem& item : summaries_) {
            if (!item.file.activities.empty() || !item.file.fault.empty()) each_(item);
        }
    }

  private:
    void refuse(const std::string& name, const std::string& fault) {
        SourceItem item{escapedText(name), {}, 0};
        item.file.fault = fault;
        items_.push_back(std::move(item));
    }

    // The items of a name read, as soon as nothing that follows can change them; the summaries
    // wait for the end.
    void emit() {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (dropped_.contains(i)) continue;
            if (summaryItems_.contains(i)) {
                summaries_.push_back(std::move(items_[i]));
                continue;
            }
            for (const Activity& activity : items_[i].file.activities) {
                if (activity.startUtc) starts_.push_back(*activity.startUtc);
            }
            each_(items_[i]);
        }
        items_.clear();
        dropped_.clear();
        summaryItems_.clear();
    }

    void report() {
        if (!progress_) return;
        const std::uint64_t current = zip_ != nullptr ? zip_->consumed() : 0;
        progress_({filesRead_, std::min(1.0, static_cast<double>(done_ + current) /
                                                 static_cast<double>(total_))});
    }

    void readFile(const std::string& path, const std::string& name, const std::string& rel,
                  Scope& scope, bool alone) {
        scope.seen.insert(plainPath(rel));
        const int fd = fileOpen(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            refuse(name, std::strerror(errno));
            return;
        }
        bool regular = false;
        off_t size = 0;
        if (fileIsRegular(fd, regular) < 0 || fileSize(fd, size) < 0) {
            refuse(name, std::strerror(errno));
        } else if (!regular) {
            refuse(name, "not a regular file");
        } else {
            FileStream file(fd, static_cast<std::uint64_t>(size));
            try {
                readPacked(file, &file, name, rel, scope, alone, 0, file.size());
            } catch (const StreamFault& fault) {
                refuse(name, fault.why);
            }
        }
        (void)fileClose(fd);
        ++filesRead_;
        done_ += static_cast<std::uint64_t>(std::max<off_t>(size, 0));
        report();
    }

    // Reads what a stream holds by its first bytes: a zip, a gzip's content, or one file.
    void readPacked(ByteStream& stream, FileStream* file, const std::string& name,
                    const std::string& rel, Scope& scope, bool alone, int zipDepth,
                    std::uint64_t sizeHint, bool inGzip = false) {
        PeekedStream peeked(stream);
        switch (packingOf(peeked.head(4))) {
            case Packing::Zip: {
                if (zipDepth >= limits_.zipDepth) {
                    throw StreamFault{"a zip inside more than " + std::to_string(limits_.zipDepth) +
                                      " zips"};
                }
                if (file != nullptr) {
                    file->at = 0;
                    ZipReader zip(*file, limits_);
                    const ZipReader* outer = zip_;
                    if (zipDepth == 0) zip_ = &zip;
                    readZip(zip, name, zipDepth + 1);
                    zip_ = outer;
                } else {
                    if (sizeHint > limits_.innerZip) throw StreamFault{tooLarge(limits_.innerZip)};
                    // The outer zip inflates the inner one on a thread of its own, while this
                    // one inflates and reads its members.
                    PrefetchedStream ahead(peeked);
                    ZipReader zip(ahead, limits_.innerZip, limits_);
                    readZip(zip, name, zipDepth + 1);
                }
                return;
            }
            case Packing::Gzip: {
                // libarchive unpacks a gzip of a gzip itself, layer after layer: what still
                // looks like one after it is damaged.
                if (inGzip) throw StreamFault{"cannot be unpacked: a damaged gzip inside a gzip"};
                GzipStream content(peeked, limits_);
                readPacked(content, nullptr, name, rel, scope, alone, zipDepth, 0, true);
                return;
            }
            case Packing::None:
                break;
        }
        if (sizeHint > limits_.member) throw StreamFault{tooLarge(limits_.member)};
        classify(readAll(peeked, limits_.member, tooLarge(limits_.member), sizeHint), name, rel,
                 scope, alone);
    }

    static std::string tooLarge(std::uint64_t limit) { return "larger than " + sizeText(limit); }

    void readZip(ZipReader& zip, const std::string& zipName, int zipDepth) {
        Scope scope;
        try {
            ZipEntry entry;
            while (zip.nextEntry(entry)) {
                if (entry.kind == ZipEntry::Kind::Folder) continue;
                const std::string name = zipName + ":" + entry.path;
                ++filesRead_;
                if (entry.kind == ZipEntry::Kind::Other) {
                    ++other_;
                    continue;
                }
                const std::string rel = plainPath(entry.path);
                scope.seen.insert(rel);
                if (entry.encrypted) {
                    refuse(name, "encrypted");
                    continue;
                }
                try {
                    readPacked(zip.data(), nullptr, name, rel, scope, false, zipDepth,
                               entry.size > 0 ? static_cast<std::uint64_t>(entry.size) : 0);
                } catch (const StreamFault& fault) {
                    refuse(name, fault.why);
                }
                report();
            }
        } catch (const StreamFault& fault) {
            refuse(zipName, fault.why);
        }
        endScope(scope);
    }

    void addItem(const std::string& name, const std::string& rel, Scope& scope, ActivityFile file) {
        scope.items[plainPath(rel)] = items_.size();
        items_.push_back({escapedText(name), std::move(file), 0});
    }

    // One file's bytes, by what they hold.
    void classify(std::vector<std::uint8_t> bytes, const std::string& name, const std::string& rel,
                  Scope& scope, bool alone) {
        // A GPX or TCX file saved as UTF-16 is read as the same text in UTF-8.
        std::vector<std::uint8_t> decoded;
        switch (decodeUtf16(bytes, decoded)) {
            case Utf16::No:
                break;
            case Utf16::Decoded:
                bytes.swap(decoded);
                break;
            case Utf16::Broken:
                if (alone) {
                    refuse(name, kNotUtf);
                } else {
                    ++other_;
                }
                return;
        }
        const std::string_view text = asText(bytes);
        const std::string_view base = baseName(rel.empty() ? name : rel);
        if (isGarminSummariesName(base)) {
            summaryItems_.insert(items_.size());
            addItem(name, rel, scope, readGarminSummaries(text));
            return;
        }
        // Only text can be a table; a binary file (a FIT file's header holds zero bytes) is not
        // parsed as one, which would cost a pass over all its bytes.
        const bool maybeText = text.substr(0, 512).find('\0') == std::string_view::npos;
        const std::string_view firstLine = text.substr(0, text.find('\n'));
        if (maybeText && (looksLikeStravaTable(firstLine) ||
                          (base == "activities.csv" && !looksLikeCsv(text)))) {
            StravaTable table = readStravaTable(text, options_);
            ActivityFile file;
            file.fault = table.fault;
            const std::size_t item = items_.size();
            addItem(name, rel, scope, std::move(file));
            if (table.fault.empty()) {
                scope.tables.push_back({item, folderOf(plainPath(rel)), std::move(table)});
            }
            return;
        }
        const ActivityFormat* format = nullptr;
        for (const ActivityFormat& candidate : formats_) {
            if (candidate.looksLike(bytes)) {
                format = &candidate;
                break;
            }
        }
        if (format == nullptr ||
            (!alone && maybeText && looksLikeCsv(text) && !looksLikeRunTable(text))) {
            if (alone) {
                refuse(name, "not GPX, TCX or FIT");
            } else {
                ++other_;
            }
            return;
        }
        ActivityFile file;
        try {
            file = format->readWith != nullptr ? format->readWith(bytes, options_)
                                               : format->read(bytes);
        } catch (const std::bad_alloc&) {
            // What was read of it is freed on the way here, so the next file has the memory
            // this one could not get.
            refuse(name, "not enough memory to read it");
            return;
        }
        if (!alone && file.fault.empty() && !file.notActivities.empty()) {
            ++notActivities_;
            return;
        }
        addItem(name, rel, scope, std::move(file));
    }

    // The service's table over the files of its scope: a row's file takes the row's sport, and
    // a row whose file the archive lacks (or that names none) is the activity the row gives.
    void endScope(Scope& scope) {
        for (Scope::Table& table : scope.tables) {
            std::vector<Activity> own;
            std::size_t needUnit = 0;
            for (StravaRow& row : table.table.rows) {
                const std::string path = plainPath(table.folder + row.filename);
                if (!row.filename.empty() && scope.seen.contains(path)) {
                    const auto found = scope.items.find(path);
                    if (found == scope.items.end()) continue;  // counted, or refused
                    for (Activity& activity : items_[found->second].file.activities) {
                        activity.otherSport = isStravaRun(row.type) ? "" : row.type;
                        activity.typeNote.clear();
                    }
                    continue;
                }
                if (row.needsUnit && row.activity.otherSport.empty()) {
                    ++needUnit;
                    continue;
                }
                own.push_back(std::move(row.activity));
            }
            items_[table.item].file.activities = std::move(own);
            if (items_[table.item].file.activities.empty()) dropped_.insert(table.item);
            if (needUnit > 0) {
                // One line for the table, not one for each of its rows.
                SourceItem refused{items_[table.item].shown, {}, 0};
                refused.file.fault = counted(needUnit, "run", "runs") +
                                     " with no file, and the table's one \"Distance\" column "
                                     "is in the account's unit: give --km or --miles";
                items_.push_back(std::move(refused));
            }
        }
    }

    // The summaries' activities whose start is that of no activity of a file read.
    void keepSummariesWithNoFile() {
        std::sort(starts_.begin(), starts_.end());
        for (SourceItem& item : summaries_) {
            std::erase_if(item.file.activities, [this](const Activity& activity) {
                if (!activity.startUtc) return false;
                const auto near = std::lower_bound(starts_.begin(), starts_.end(),
                                                   *activity.startUtc - kSameStartSeconds);
                return near != starts_.end() && *near <= *activity.startUtc + kSameStartSeconds;
            });
        }
    }

    std::span<const ActivityFormat> formats_;
    const ReadOptions& options_;
    const std::function<void(const SourceProgress&)>& progress_;
    const std::function<void(const SourceItem&)>& each_;
    UnpackLimits limits_;
    std::vector<SourceItem> items_;  // of the name being read
    std::set<std::size_t> dropped_;  // of those, the ones that came to nothing
    std::set<std::size_t> summaryItems_;
    std::vector<SourceItem> summaries_;
    std::vector<std::int64_t> starts_;  // of every activity given so far
    std::size_t other_ = 0;
    std::size_t notActivities_ = 0;
    std::size_t filesRead_ = 0;
    std::uint64_t done_ = 0;
    std::uint64_t total_ = 1;
    const ZipReader* zip_ = nullptr;  // the zip named being read, for the share done
};

}  // namespace

void readSources(const std::vector<SourceName>& names, std::span<const ActivityFormat> formats,
                 const ReadOptions& options,
                 const std::function<void(const SourceProgress&)>& progress,
                 const std::function<void(const SourceItem&)>& each, const UnpackLimits& limits) {
    std::vector<Planned> plan;
    std::uint64_t total = 0;
    for (const SourceName& name : names) {
        Planned planned{name, false, {}, {}, 0};
        std::error_code error;
        if (fs::is_directory(name.path, error)) {
            planned.folder = true;
            listFolder(name.path, "", planned.files, planned.fault);
            for (const Listed& file : planned.files)
                planned.size += file.size;
        } else {
            const auto size = fs::file_size(name.path, error);
            planned.size = error ? 0 : static_cast<std::uint64_t>(size);
        }
        total += planned.size;
        plan.push_back(std::move(planned));
    }
    Reader reader(formats, options, progress, each, limits);
    for (const Planned& planned : plan)
        reader.read(planned, total);
    reader.finish();
}

}  // namespace sm
