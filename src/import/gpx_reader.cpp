// The GPX reader: tracks of timed points, measured along a sphere.
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "import/field_text.h"
#include "import/iso_time.h"
#include "import/xml_activities.h"
#include "import/xml_document.h"

namespace sm {
namespace {

constexpr double kDegree = 3.14159265358979323846 / 180;

struct Position {
    double lat = 0;
    double lon = 0;
};

// The great-circle distance by the haversine, which stays exact for the few metres between
// the points of a track where the spherical law of cosines loses its digits.
double sphereDistance(const Position& a, const Position& b) {
    const double halfLat = std::sin((b.lat - a.lat) * kDegree / 2);
    const double halfLon = std::sin((b.lon - a.lon) * kDegree / 2);
    double h = halfLat * halfLat +
               std::cos(a.lat * kDegree) * std::cos(b.lat * kDegree) * halfLon * halfLon;
    if (h > 1) h = 1;  // rounding, for points at opposite ends of the earth
    return 2 * kEarthRadiusMeters * std::asin(std::sqrt(h));
}

std::optional<double> coordinate(const pugi::xml_attribute& attribute, double limit) {
    if (!attribute) return std::nullopt;
    const auto value = fieldNumber(attribute.value());
    if (!value || std::fabs(*value) > limit) return std::nullopt;
    return value;
}

std::string pointName(std::size_t point, std::size_t segment) {
    return "point " + std::to_string(point) + " of segment " + std::to_string(segment);
}

Activity readTrack(const pugi::xml_node& track) {
    Activity activity;
    bool anyPoint = false;
    bool anyTime = false;
    double meters = 0;
    double seconds = 0;
    std::size_t segmentNumber = 0;
    for (const pugi::xml_node& segment : childElements(track, "trkseg")) {
        ++segmentNumber;
        std::optional<Position> previous;
        std::optional<double> firstTime;
        std::optional<double> lastTime;
        std::size_t pointNumber = 0;
        for (const pugi::xml_node& point : childElements(segment, "trkpt")) {
            ++pointNumber;
            anyPoint = true;
            // A receiver that lost its fix may still write the point with its time and no
            // position: the distance goes on from the last point that has one.
            if (!point.attribute("lat") || !point.attribute("lon")) {
                ++activity.pointsWithoutPosition;
            } else {
                const auto lat = coordinate(point.attribute("lat"), 90);
                const auto lon = coordinate(point.attribute("lon"), 180);
                if (!lat || !lon) {
                    activity.fault = pointName(pointNumber, segmentNumber) + ": bad lat or lon";
                    return activity;
                }
                const Position here{*lat, *lon};
                if (previous) meters += sphereDistance(*previous, here);
                previous = here;
            }

            const pugi::xml_node timeNode = childElement(point, "time");
            if (!timeNode) continue;
            const auto timeText = trimmed(timeNode.text().get());
            const auto time = parseIsoInstant(timeText);
            if (!time) {
                activity.fault = pointName(pointNumber, segmentNumber) + ": bad time";
                return activity;
            }
            if (!firstTime) firstTime = time;
            lastTime = time;
            if (!activity.startUtc) {
                activity.startUtc = static_cast<int64_t>(std::floor(*time));
                activity.utcOffsetSeconds = isoZoneOffset(timeText);
            }
        }
        if (firstTime) {
            if (*lastTime < *firstTime) {
                activity.fault =
                    "segment " + std::to_string(segmentNumber) + " ends before it starts";
                return activity;
            }
            seconds += *lastTime - *firstTime;
            anyTime = true;
        }
    }
    if (anyPoint) activity.meters = meters;
    if (anyTime) activity.seconds = seconds;
    // A route drawn on a map, or a track whose times were stripped, is no activity gone wrong.
    if (!anyPoint) {
        activity.passOver = "a track with no points";
    } else if (!activity.startUtc) {
        activity.passOver = "a route with no times";
    }
    return activity;
}

bool isWholeNumber(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The track's `type` decides whether it is a run: see sportOfWord. Strava writes its own
// numbers of sports there, 9 on every run; other apps write numbers that mean other things.
void readTrackType(const pugi::xml_node& track, bool strava, Activity& activity) {
    const pugi::xml_node typeNode = childElement(track, "type");
    if (!typeNode) return;
    const std::string type(trimmed(typeNode.text().get()));
    if (strava && isWholeNumber(type)) {
        if (type == "9") {
            activity.namesRun = true;
        } else {
            activity.otherSport = "Strava type " + type;
        }
        return;
    }
    switch (sportOfWord(type)) {
        case SportWord::Run:
            activity.namesRun = !type.empty();
            break;
        case SportWord::Other:
            activity.otherSport = type;
            break;
        case SportWord::Unknown:
            activity.typeNote = "type " + type;
            break;
    }
}

}  // namespace

bool looksLikeGpx(std::string_view bytes) {
    return rootElementName(bytes) == "gpx";
}

ActivityFile readGpx(std::string_view bytes) {
    ActivityFile file;
    if (!isUtf8(bytes)) {
        file.fault = kNotUtf;
        return file;
    }
    pugi::xml_document document;
    const pugi::xml_node root = loadRoot(bytes, "gpx", "GPX", document, file.fault);
    if (!root) return file;
    const auto tracks = childElements(root, "trk");
    if (tracks.empty()) {
        // Routes and waypoints alone are a plan or a map, never a recording.
        file.notActivities = childElement(root, "rte") || childElement(root, "wpt")
                                 ? "a route with no times"
                                 : "a GPX file with no track";
        return file;
    }
    const bool strava =
        std::string_view(root.attribute("creator").value()).starts_with("StravaGPX");
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        Activity activity = readTrack(tracks[i]);
        readTrackType(tracks[i], strava, activity);
        if (tracks.size() > 1) activity.where = "track " + std::to_string(i + 1);
        file.activities.push_back(std::move(activity));
    }
    return file;
}

}  // namespace sm
