#pragma once
// What a forecaster looks for first in an ascent's processed levels: the dew
// point, the WMO tropopauses, the level of maximum wind, marks on the faults of
// the data, and a summary. Plain logic on Qt Core; no widget, no file access.

#include "records.h"

#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace analysis {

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
Summary analyse(const tEdtLevel* levels, int count);
inline Summary analyse(const std::vector<tEdtLevel>& levels) {
  return analyse(levels.data(), static_cast<int>(levels.size()));
}

}  // namespace analysis
