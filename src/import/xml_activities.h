// The GPX 1.1 and TCX readers: an activity file's bytes in, its activities out.
#pragma once

#include <string_view>

#include "import/activity.h"

namespace sm {

// The mean radius of the WGS-84 ellipsoid, the sphere GPX distances are measured on.
inline constexpr double kEarthRadiusMeters = 6371008.8;

// The fault of a file that is not UTF-8; the importer reads UTF-16 files as UTF-8 before the
// readers see them.
inline constexpr char kNotUtf[] = "not UTF-8 or UTF-16";

// Whether the bytes are an XML document whose root element is `gpx` (GPX) or
// `TrainingCenterDatabase` (TCX), with or without a namespace prefix. Only the prolog and
// the root's name are looked at, so a broken document can still look like one: its reader
// then names the fault.
bool looksLikeGpx(std::string_view bytes);
bool looksLikeTcx(std::string_view bytes);

// Each `trk` is one activity ("track 2" when the file holds more than one). Its start is the
// time of its first point that has a time; its time the sum over its segments of the last
// timed point's time less the first's; its distance the sum of the great-circle distances
// between the points in turn within each segment (none across a gap between segments), on a
// sphere of kEarthRadiusMeters. A track whose `type` names running says so in `namesRun`; one
// that names another sport in words names it in `otherSport`; a number or a word not known is
// taken as a run, named in `typeNote`, except in a file Strava wrote (its `creator` begins
// with "StravaGPX"), where 9 is a run and another number is the sport "Strava type N".
// A point without a time still counts for the distance; a point without a position (no lat or
// lon) is left out of it and counted in `pointsWithoutPosition`; a point whose position or
// time cannot be read makes its track a fault. A track with no timed point, or no point, is a
// route, passed over in `passOver`; a file of no track at all, of routes and waypoints or of
// nothing, is passed over whole. Elevation is left out, as the watches' own totals leave it
// out.
ActivityFile readGpx(std::string_view bytes);

// Each `Activity` (in a multisport session too) is one activity ("activity 2" when the file
// holds more than one). Its start is its `Id`, else its first lap's `StartTime`; its time the
// sum of its laps' `TotalTimeSeconds`; its distance the sum of their `DistanceMeters`. A lap
// without one of them adds nothing to that sum; one that cannot be read is a fault. Its
// trackpoints without a `Position` are counted in `pointsWithoutPosition` where others have
// one (none are counted for an activity of no position at all, as on a treadmill). An
// activity whose `Sport` is Running says so in `namesRun`; one whose `Sport` is another names
// it in `otherSport`. A file of no activity (courses, routes to follow) is passed over whole.
ActivityFile readTcx(std::string_view bytes);

}  // namespace sm
