// The importer's year files: each loaded once when its first run is met, and a year's runs
// decided and written under the year file's lock and the record's, the record's lines first,
// each with one write and one flush to the disk.
#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/year_file_access.h"
#include "import/import_policy.h"
#include "import/import_record.h"

namespace sm {

struct Failure;

// One year file of the folder, as far as this import has come with it.
struct ImportYear {
    YearEntries entries;     // its name, and the entries it holds and this import added
    std::string loadFault;   // not empty: it does not load, so nothing goes into it
    bool lockedOut = false;  // held by another program past the wait once: refused from then on
    std::unique_ptr<AppendFile> file;
    off_t seenUpTo = 0;  // the entries before this byte are in `entries`
};

// The year files of the folder by their year field ("26"), each loaded when first asked for.
class ImportYears {
  public:
    // The year of `yearField` (whose full number is `fullYear`), loaded the first time: a
    // year file that is not there is empty; one that does not load has its `loadFault`.
    ImportYear& of(const std::string& yearField, int fullYear);

    // Closes every year file opened, telling of each that fails with its name as shown.
    void closeAll(const std::function<void(const std::string& shownName, const Failure&)>& failed);

  private:
    std::map<std::string, ImportYear> years_;  // a map: a year stays where it is as others come
};

// The writing of a year's runs, by the record and this import's lines not yet written to it.
class YearWriting {
  public:
    YearWriting(ImportRecord& record, std::vector<RecordLine>& pending, SameRunPolicy& policy)
        : record_(record), pending_(pending), policy_(policy) {}

    // Decides the runs of one year (all of one year field) under the year file's lock and the
    // record's, so that another import at the same time cannot add them too, and writes the
    // record's lines and then the entries: a year file not there yet is made with its first
    // entries. The decisions are in `batch`. Empty when written, else the fault that refuses
    // what was to be added (the lock held past the wait, the record locked or failing, a
    // year file in two files, cut short, or failing); `recordFailed` is set when only the
    // record's lines could not be written, which leaves the entries to go in.
    std::string write(const std::vector<const ReadActivity*>& runs, ImportYear& year,
                      YearBatch& batch, std::string& recordFailed);

    // The record's lines of activities passed over, when no run of the year goes in: written
    // when they can be, as remembering them is no more than a help.
    void writeLinesAlone(YearBatch& batch);

  private:
    void decideAndWrite(const std::vector<const ReadActivity*>& runs, ImportYear& year,
                        YearBatch& batch, std::string& recordFailed);
    void tryToWrite(const std::vector<const ReadActivity*>& runs, ImportYear& year,
                    YearBatch& batch, std::string& recordFailed);
    void decide(const std::vector<const ReadActivity*>& runs, ImportYear& year, YearBatch& batch);
    void writeRecord(YearBatch& batch, std::string& failed);

    ImportRecord& record_;
    std::vector<RecordLine>& pending_;
    SameRunPolicy& policy_;
};

}  // namespace sm
