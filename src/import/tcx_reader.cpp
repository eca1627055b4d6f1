// The TCX reader: activities of laps, each lap with its own time and distance.
#include <cmath>
#include <optional>

#include "import/field_text.h"
#include "import/iso_time.h"
#include "import/xml_activities.h"
#include "import/xml_document.h"

namespace sm {
namespace {

// The activities of an `Activities` list, those of its multisport sessions' sports among
// them, in document order. Only these places are searched: a walk of any depth would let a
// deeply nested document exhaust the stack.
void collectActivities(const pugi::xml_node& list, std::vector<pugi::xml_node>& found) {
    for (const pugi::xml_node& child : list.children()) {
        if (child.type() != pugi::node_element) continue;
        if (localName(child) == "Activity") {
            found.push_back(child);
        } else if (localName(child) == "MultiSportSession") {
            for (const pugi::xml_node& sport : child.children()) {
                const std::string_view name = localName(sport);
                if (name != "FirstSport" && name != "NextSport") continue;
                for (const pugi::xml_node& activity : childElements(sport, "Activity")) {
                    found.push_back(activity);
                }
            }
        }
    }
}

std::optional<int64_t> instantOf(std::string_view text) {
    const auto time = parseIsoInstant(trimmed(text));
    if (!time) return std::nullopt;
    return static_cast<int64_t>(std::floor(*time));
}

// Adds the lap's value named `name` to `sum`; false (with the fault set) when the lap holds
// one that is no number or is below 0.
bool addLapValue(const pugi::xml_node& lap, std::string_view name, std::size_t lapNumber,
                 std::optional<double>& sum, Activity& activity) {
    const pugi::xml_node node = childElement(lap, name);
    if (!node) return true;
    const auto value = fieldNumber(node.text().get());
    if (!value || *value < 0) {
        activity.fault = "lap " + std::to_string(lapNumber) + ": bad " + std::string(name);
        return false;
    }
    sum = sum.value_or(0) + *value;
    return true;
}

// The distance is the laps' own, so a point that lost its position takes nothing from it; it
// is still counted, as a GPX track's is, where the activity has positions elsewhere (the
// watch lost its fix for a while). An activity with no position at all (a treadmill, an
// indoor trainer) never had one to lose, and its points are not counted.
void countPointsWithoutPosition(const std::vector<pugi::xml_node>& laps, Activity& activity) {
    int without = 0;
    bool anyPosition = false;
    for (const pugi::xml_node& lap : laps) {
        for (const pugi::xml_node& track : childElements(lap, "Track")) {
            for (const pugi::xml_node& point : childElements(track, "Trackpoint")) {
                if (childElement(point, "Position")) {
                    anyPosition = true;
                } else {
                    ++without;
                }
            }
        }
    }
    if (anyPosition) activity.pointsWithoutPosition = without;
}

Activity readActivity(const pugi::xml_node& node) {
    Activity activity;
    // The schema's sports are Running, Biking and Other; only a run, or a file that names no
    // sport, goes in.
    const pugi::xml_attribute sport = node.attribute("Sport");
    if (sport && sportOfWord(sport.value()) != SportWord::Run) {
        activity.otherSport = trimmed(sport.value());
    }
    activity.namesRun = sport && !trimmed(sport.value()).empty() && activity.otherSport.empty();
    const pugi::xml_node id = childElement(node, "Id");
    // The start's own offset, where its text gives one, dates the run where it was run.
    if (id) {
        activity.startUtc = instantOf(id.text().get());
        activity.utcOffsetSeconds = isoZoneOffset(trimmed(id.text().get()));
    }
    const auto laps = childElements(node, "Lap");
    if (!activity.startUtc && !laps.empty()) {
        const char* start = laps.front().attribute("StartTime").value();
        activity.startUtc = instantOf(start);
        activity.utcOffsetSeconds = isoZoneOffset(trimmed(start));
    }
    for (std::size_t i = 0; i < laps.size(); ++i) {
        if (!addLapValue(laps[i], "TotalTimeSeconds", i + 1, activity.seconds, activity) ||
            !addLapValue(laps[i], "DistanceMeters", i + 1, activity.meters, activity)) {
            return activity;
        }
    }
    countPointsWithoutPosition(laps, activity);
    return activity;
}

}  // namespace

bool looksLikeTcx(std::string_view bytes) {
    return rootElementName(bytes) == "TrainingCenterDatabase";
}

ActivityFile readTcx(std::string_view bytes) {
    ActivityFile file;
    if (!isUtf8(bytes)) {
        file.fault = kNotUtf;
        return file;
    }
    pugi::xml_document document;
    const pugi::xml_node root =
        loadRoot(bytes, "TrainingCenterDatabase", "TCX", document, file.fault);
    if (!root) return file;
    std::vector<pugi::xml_node> activities;
    for (const pugi::xml_node& list : childElements(root, "Activities")) {
        collectActivities(list, activities);
    }
    if (activities.empty()) {
        // Courses are routes to follow, with no time of their own: nothing gone wrong.
        file.notActivities =
            childElement(root, "Courses") ? "a course file" : "a TCX file with no activity";
        return file;
    }
    for (std::size_t i = 0; i < activities.size(); ++i) {
        Activity activity = readActivity(activities[i]);
        if (activities.size() > 1) activity.where = "activity " + std::to_string(i + 1);
        file.activities.push_back(std::move(activity));
    }
    return file;
}

}  // namespace sm
