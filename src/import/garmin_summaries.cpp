// The export's summaries, through nlohmann's JSON reader.
#include "import/garmin_summaries.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "import/iso_time.h"

namespace sm {
namespace {

using nlohmann::json;

// Integers and floats both pass `is_number()`, so 5000 and 5000.0 give the same value. A missing
// key, a text or a null gives nullopt, so the caller leaves its field unset and does not take it
// for 0.
std::optional<double> numberAt(const json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number()) return std::nullopt;
    const double value = found->get<double>();
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// A time as milliseconds since 1970: a number, or a text "2026-09-10 18:30:00" as some copies
// of the export write it, read as it stands (no zone: the wall clock it names, as UTC).
std::optional<double> millisAt(const json& object, const char* key) {
    if (const auto number = numberAt(object, key)) return number;
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    // `parseIsoInstant` gives seconds, so the result is scaled to the milliseconds that a number
    // under the same key would hold.
    const auto instant = parseIsoInstant(found->get<std::string>());
    if (!instant) return std::nullopt;
    return *instant * 1000;
}

// An absent or unusable type comes back as an empty string, which `activityOf` words as "an
// activity of no type".
std::string typeOf(const json& summary) {
    const auto found = summary.find("activityType");
    if (found == summary.end()) return {};
    if (found->is_string()) return found->get<std::string>();
    if (found->is_object()) {
        const auto key = found->find("typeKey");
        if (key != found->end() && key->is_string()) return key->get<std::string>();
    }
    return {};
}

Activity activityOf(const json& summary, std::size_t index) {
    Activity activity;
    const auto id = summary.find("activityId");
    // An id that is not a JSON integer falls back to the place in the collected list, counted from
    // 1.
    if (id != summary.end() && id->is_number_integer()) {
        activity.where = "activity " + std::to_string(id->get<long long>());
    } else {
        activity.where = "activity " + std::to_string(index + 1);
    }
    std::string type = typeOf(summary);
    std::string lower = type;
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    // The test looks for "run" anywhere in the lowered copy, so "Trail_Running" counts as a run.
    // The name put in `otherSport` keeps its own spelling.
    if (lower.find("run") == std::string::npos) {
        activity.otherSport = type.empty() ? "an activity of no type" : type;
    }
    auto gmt = millisAt(summary, "startTimeGmt");
    if (!gmt) gmt = millisAt(summary, "beginTimestamp");  // the same instant, in older copies
    const auto local = millisAt(summary, "startTimeLocal");
    // The bound keeps the seconds well inside an int64. Without a usable UTC start neither the
    // start nor the offset is set, even when a local time is there.
    if (gmt && std::abs(*gmt) < 1e15) {
        activity.startUtc = static_cast<std::int64_t>(std::floor(*gmt / 1000));
        // The offset is the local wall clock less the UTC one: 10800000 and 3600000 give 7200
        // seconds. A gap of two days or more is no time zone, and leaves the offset unset.
        if (local && std::abs(*local - *gmt) < 2 * 86400 * 1000.0) {
            activity.utcOffsetSeconds =
                static_cast<std::int64_t>(std::lround((*local - *gmt) / 1000));
        }
    }
    if (const auto centimetres = numberAt(summary, "distance"); centimetres && *centimetres >= 0)
        activity.meters = *centimetres / 100;
    if (const auto millis = numberAt(summary, "duration"); millis && *millis >= 0)
        activity.seconds = *millis / 1000;
    return activity;
}

// The summaries wherever the list stands: `[{"summarizedActivitiesExport": [...]}]`, the
// object alone, or the bare list.
void collect(const json& value, std::vector<const json*>& summaries) {
    if (value.is_array()) {
        for (const json& item : value) {
            if (item.is_object() && item.contains("summarizedActivitiesExport")) {
                collect(item["summarizedActivitiesExport"], summaries);
            } else if (item.is_object()) {
                // An object without the key is itself taken as a summary; items that are no
                // objects are dropped.
                summaries.push_back(&item);
            }
        }
    } else if (value.is_object() && value.contains("summarizedActivitiesExport")) {
        collect(value["summarizedActivitiesExport"], summaries);
    }
}

}  // namespace

bool isGarminSummariesName(std::string_view path) {
    constexpr std::string_view kEnd = "_summarizedActivities.json";
    // The strict `>` asks for something before the ending, so the bare ending alone is no match.
    return path.size() > kEnd.size() && path.ends_with(kEnd);
}

ActivityFile readGarminSummaries(std::string_view bytes) {
    ActivityFile file;
    // The last argument turns exceptions off, so bad JSON comes back as a discarded value. Valid
    // JSON of another shape gives no activities and no fault.
    const json document = json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (document.is_discarded()) {
        file.fault = "not JSON";
        return file;
    }
    std::vector<const json*> summaries;
    collect(document, summaries);
    file.activities.reserve(summaries.size());
    for (std::size_t i = 0; i < summaries.size(); ++i) {
        file.activities.push_back(activityOf(*summaries[i], i));
    }
    return file;
}

}  // namespace sm
