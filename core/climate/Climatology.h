// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The archive as a data set: the climate of a selection of ascents, an ascent
// against that climate, and the time-height section of a range of terms. Each run
// takes the archive root, the selection and the options with a progress and
// cancel function, and returns its result with an error value.

#include "core/climate/ArchiveScan.h"
#include "core/climate/ClimateStats.h"

#include <QString>
#include <optional>
#include <vector>

namespace climate {

struct ClimateRun {
  Climate climate;
  QString error;  // the archive could not be walked; see ScanOutcome
  bool cancelled = false;
  bool ok() const { return error.isEmpty() && !cancelled; }
};

ClimateRun computeClimate(const QString& archiveRoot, const Selection& selection, const ScanOptions& options,
                          const ProgressFunction& progress = {});

// ---- an ascent against a climate ----

struct AnomalyRow {
  double heightGpm = 0;
  double temperatureC = NoStat;
  double temperatureMeanC = NoStat;
  double temperatureSdC = NoStat;
  double temperatureZ = NoStat;  // (T - mean) / sd; NaN without a spread
  double dewPointC = NoStat;
  double dewPointMeanC = NoStat;
  double windSpeedMs = NoStat;
  double windSpeedMeanMs = NoStat;
};

// One row per grid height at which the ascent has a temperature.
std::vector<AnomalyRow> anomalyOf(const AscentOnGrid& ascent, const Climate& climate);
// The row of a grid height; nullptr when the ascent has no temperature there.
const AnomalyRow* anomalyAt(const std::vector<AnomalyRow>& rows, double heightGpm);

// A tropopause against the climate's: the differences of height and temperature
// and the height's z; NaN where either side has none.
struct MarkAnomaly {
  double heightDifferenceGpm = NoStat;
  double heightZ = NoStat;
  double temperatureDifferenceC = NoStat;
};
MarkAnomaly markAnomaly(const Mark& mark, const MarkStats& climate);

// ---- time-height section ----

enum class SectionQuantity { Temperature, DewPointDepression, Humidity, WindSpeed, TemperatureAnomaly };

// The fixed names of the command line and the files: "temperature",
// "dew_point_depression", "humidity", "wind_speed", "temperature_anomaly".
QString sectionQuantityName(SectionQuantity quantity);
std::optional<SectionQuantity> sectionQuantityFromName(const QString& name);
// "°C", "%", "m/s".
QString sectionQuantityUnit(SectionQuantity quantity);

// One ascent's column: the quantity at each grid height, NaN where it has none.
struct SectionColumn {
  QString name;
  QDateTime term;  // UTC
  std::vector<float> values;
  Mark tropopause1;
};

struct Section {
  Grid grid;
  SectionQuantity quantity = SectionQuantity::Temperature;
  std::vector<SectionColumn> columns;  // one per ascent, in term order
  QList<Skipped> skipped;
  int anomalyAscents = 0;  // ascents the anomaly's calendar-month climates were built from
};

struct SectionRun {
  Section section;
  QString error;
  bool cancelled = false;
  bool ok() const { return error.isEmpty() && !cancelled; }
};

// The quantity of an ascent at each grid height (not the anomaly, which needs a climate).
std::vector<float> sectionValues(const AscentOnGrid& ascent, SectionQuantity quantity);

// The ascents of the selection as columns. The temperature anomaly is taken against
// the mean of the same calendar month over all years and terms of the archive.
SectionRun computeSection(const QString& archiveRoot, const Selection& selection, SectionQuantity quantity,
                          const ScanOptions& options, const ProgressFunction& progress = {});

}  // namespace climate
