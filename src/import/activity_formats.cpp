// The table of the activity formats, each reader over the file's bytes.
#include "import/activity_formats.h"

#include <string_view>
#include <type_traits>

#include "import/csv_activities.h"
#include "import/fit_reader.h"
#include "import/xml_activities.h"

namespace sm {

namespace {

using Bytes = std::span<const std::uint8_t>;

// A reader may take the bytes as they are or as text; the table takes them as bytes.
template <auto Function>
auto overBytes(Bytes bytes) {
    if constexpr (std::is_invocable_v<decltype(Function), Bytes>) {
        return Function(bytes);
    } else {
        return Function(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
}

ActivityFile readCsvWith(Bytes bytes, const ReadOptions& options) {
    return readCsv(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                   options);
}

const ActivityFormat kFormats[] = {
    {overBytes<&looksLikeFit>, overBytes<&readFit>},
    {overBytes<&looksLikeGpx>, overBytes<&readGpx>},
    {overBytes<&looksLikeTcx>, overBytes<&readTcx>},
    {overBytes<&looksLikeCsv>, overBytes<static_cast<ActivityFile (*)(std::string_view)>(&readCsv)>,
     &readCsvWith},
};

}  // namespace

std::span<const ActivityFormat> activityFormats() {
    return kFormats;
}

}  // namespace sm
