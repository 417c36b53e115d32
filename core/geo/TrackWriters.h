// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ascent's track for mapping programs: KML 2.2 (a line with absolute
// altitudes, the launch and burst as placemarks) and GPX 1.1 (one track, a point
// per level with its altitude and time). Both are returned as the file's bytes
// for the caller's own safe writer.

#include "core/geo/Trajectory.h"
#include "resources/rs_geo.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <vector>

namespace geo {

// A file's bytes, or why it could not be made.
struct Encoded {
  QByteArray bytes;
  QString error;  // empty on success
  bool ok() const { return error.isEmpty(); }
};

struct TrackHeader {
  QString name;        // the ascent's name, "yymmddhh"
  QDateTime launch;    // the ascent's term; a level's time is this plus its time since launch
  // The placemarks' names, in the language of the interface when the header is made.
  QString launchLabel = rsGeoLaunchMark;
  QString burstLabel = rsGeoBurstRow;
  QString creator = QStringLiteral("quorx-archive");  // GPX's creator attribute
};

// Levels without X, Y or Z are left out of both; a level's altitude is the
// station's ELEVATION plus its Z. Fails when the station position is not valid or
// no level has a position.
Encoded kmlTrack(const StationPosition& station, const TrackHeader& header, const std::vector<SoundingLevel>& levels);
Encoded gpxTrack(const StationPosition& station, const TrackHeader& header, const std::vector<SoundingLevel>& levels);

}  // namespace geo
