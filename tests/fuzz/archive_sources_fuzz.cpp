// libFuzzer target for what the importer makes of a file named on the command line: any bytes
// read as a zip (zips in zips too), a gzip file or one activity file, with small limits so
// that each run stays short; every item given must be named after the file and hold a fault,
// a line of files passed over, or activities.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "import/activity_formats.h"
#include "import/activity_sources.h"

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

// One file of the process's own, written again for each input, and gone when it ends.
struct InputFile {
    InputFile() {
        const int fd = ::mkstemp(path.data());
        check(fd >= 0);
        ::close(fd);
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile() { ::unlink(path.c_str()); }
    std::string path = "/tmp/archive_sources_fuzz_XXXXXX";
};

const std::string& inputPath() {
    static const InputFile file;
    return file.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = inputPath();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    check(file != nullptr);
    check(std::fwrite(data, 1, size, file) == size);
    std::fclose(file);
    sm::UnpackLimits limits;
    limits.member = 256 << 10;
    limits.innerZip = 1 << 20;
    limits.ratioFrom = 64 << 10;
    sm::readSources(
        {{path, "in.zip"}}, sm::activityFormats(), {}, nullptr,
        [](const sm::SourceItem& item) {
            check(item.shown.starts_with("in.zip"));
            check(!item.file.fault.empty() || !item.file.notActivities.empty() ||
                  !item.file.activities.empty());
            check(item.count == 0 || !item.file.notActivities.empty());
        },
        limits);
    return 0;
}
