// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ascent on the globe: its levels with pressure, dew point and the
// sounding's marks as the geographic outputs take them, and its KML, GPX and
// BUFR files.

#include "core/analysis/SoundingAnalysis.h"
#include "core/export/AscentSource.h"
#include "core/geo/Trajectory.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <vector>

namespace exporter {

// Each level's pressure (hPa): the ascent's thermodynamics (its surface pressure
// from the user, the levels, the protocol or the standard atmosphere), computed
// here when the ascent does not carry them yet; NaN where a level has none.
std::vector<double> ascentPressuresHpa(const Ascent& ascent, const ArchiveContext& context);

// The levels in file order: dew points from the analysis, the wind up to the
// last level that has it, the first level marked as the surface, the
// tropopauses and the maximum wind as the analysis finds them. pressuresHpa may
// be empty (no pressure: NaN).
std::vector<geo::SoundingLevel> soundingLevels(const Ascent& ascent, const analysis::Summary& summary,
                                               const std::vector<double>& pressuresHpa = {});

// Every level's point on the globe (unknown everywhere when the station
// position is not valid).
std::vector<geo::GeoPoint> levelPoints(const Ascent& ascent, const geo::StationPosition& station);

// The summary's "station" {index, latitude_deg, longitude_deg, elevation_m} and
// "burst" {latitude_deg, longitude_deg, distance_km, azimuth_deg, height_gpm}:
// null where the settings do not give it, burst null without a position.
QJsonObject stationJson(const ArchiveContext& context);
QJsonValue burstJson(const Ascent& ascent, const geo::StationPosition& station);

// A degree of latitude or longitude to a tenth of a metre, as files write it.
double roundedDegrees(double degrees);

// Why these formats cannot be written with these settings, naming the keys
// (the station position for kml, gpx and bufr, the station index for bufr);
// empty when they can.
QString geoFormatsRefusal(const QStringList& formats, const ArchiveContext& context);

// The one line of a run whose tables (csv, json, nc) are written without the
// station position: which they are, and what is wrong with each key;
// empty with a usable position or no such table.
QString geoColumnsNote(const QStringList& formats, const ArchiveContext& context);

// Writes base + ".kml", ".gpx" and ".bufr" for those of kml, gpx and bufr that
// formats holds, each through writeAtomically; false with the reason at the
// first that fails.
bool writeGeoFormats(const Ascent& ascent, const analysis::Summary& summary, const ArchiveContext& context,
                     const QStringList& formats, const QString& base, QString* reason);

}  // namespace exporter
