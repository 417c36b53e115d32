// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a forecaster looks for first in an ascent's processed levels: the dew
// point, the WMO tropopauses, the level of maximum wind, marks on the faults of
// the data, and a summary. Plain logic on Qt Core; no widget, no file access.

#include "core/data/records.h"

#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace analysis {

// The levels carry no pressure: the tropopause search starts at this height (about 500 hPa),
// and a level is a tropopause only when this depth above it was observed. The summary a person
// reads names both.
inline constexpr double TropopauseSearchStartGpm = 5000;
inline constexpr double TropopauseObservedAboveGpm = 2000;

// Dew point (°C) over water from temperature (°C) and relative humidity (%), by
// the Magnus form with the Alduchov & Eskridge (1996) constants; nullopt when the
// humidity is not above 0 or either value is not a number.
std::optional<double> dewPoint(double temperatureC, double humidityPct);

struct Tropopause {
  int level = -1;  // index into the levels
  double heightGpm = 0;
  double temperatureC = 0;
};

struct MaxWind {
  int level = -1;
  double heightGpm = 0;
  double directionDeg = 0;
  double speedMs = 0;
};

enum class QualityKind { Gap, HumidityMissing, Inversion, Superadiabatic, HeightNotIncreasing, EarlyEnd };

// The fixed name of a kind, as the export writes it: "gap", "humidity_missing",
// "inversion", "superadiabatic", "height_not_increasing", "early_end".
QString qualityKindName(QualityKind kind);

// A fault of the data over a layer of levels (fromLevel..toLevel, inclusive).
struct QualityMark {
  QualityKind kind = QualityKind::Gap;
  int fromLevel = 0;
  int toLevel = 0;
  double fromTimeS = 0;
  double toTimeS = 0;
  double fromHeightGpm = 0;
  double toHeightGpm = 0;
};

struct Summary {
  int levels = 0;
  double durationS = 0;            // time of the last level
  double finalHeightGpm = 0;       // H of the last level
  double finalAltitudeM = 0;       // Z of the last level
  std::optional<double> lowestTemperatureC;
  double meanAscentRateMs = 0;     // final Z over the duration; 0 when the duration is 0
  QList<Tropopause> tropopauses;   // first, then second when there is one
  std::optional<MaxWind> maxWind;
  QList<QualityMark> quality;      // ordered by first level, then kind
  std::vector<float> dewPointsC;   // one per level; NaN where there is none
};

// The whole analysis of an ascent's levels in file order.
//
// Tropopauses (WMO 1957) are sought on the levels whose T and H are numbers and whose H rises
// above every level before. The levels carry no pressure, so the search starts at 5,000 gpm
// (about 500 hPa), and a level qualifies only when the 2 km above it were observed.
// - First: the lowest level whose lapse rate is 2 K/km or less, where the average lapse rate
//   from it to every higher level within 2 km, and to the top of those 2 km, does not exceed
//   2 K/km either.
// - Second: above the first, the lowest level from which the average lapse rate to every higher
//   level within 1 km, and to the top of that 1 km, exceeds 3 K/km starts a layer; the second is
//   the lowest level from the start of that layer upwards that meets the criterion of the first.
// A layer is judged over its whole depth: the temperature at its top is taken between the levels
// around the top, and a layer whose top falls in a gap between levels wider than the layer itself
// has not been observed (it confirms nothing).
// A sonde's noise of ±0.2 K between levels 50 m apart is ±8 K/km, so no lapse rate is taken
// over a thin layer: where levels are close, the rate at a level spans 50 m below to 175 m above
// it (interpolated), and the averages skip higher levels nearer than 250 m. Noise then moves a
// tropopause by at most one level and makes none where the air cools steadily. Where the next
// level lies 175 m or more above (significant levels), the rate at a level is that of the layer
// up to the next level.
//
// early_end: the ascent's highest level lies below 5,000 gpm; or no first tropopause was found
// and the highest level lies below 20,000 gpm (the highest tropopause observed anywhere, about
// 18 km, and the 2 km that confirm it), so the flight ended below a tropopause it did not reach.
// The mark's layer is the last level.
Summary analyse(const tEdtLevel* levels, int count);
inline Summary analyse(const std::vector<tEdtLevel>& levels) {
  return analyse(levels.data(), static_cast<int>(levels.size()));
}

}  // namespace analysis
