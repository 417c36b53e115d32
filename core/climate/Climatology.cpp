// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/climate/Climatology.h"

#include <QThread>
#include <algorithm>
#include <array>
#include <memory>

namespace climate {

namespace {

double difference(double value, double mean) { return std::isnan(value) || std::isnan(mean) ? NoStat : value - mean; }

double zOf(double value, const ValueStats& s) {
  return std::isnan(value) || std::isnan(s.sd) || s.sd <= 0 ? NoStat : (value - s.mean) / s.sd;
}

// The calendar months of every term in [from, to]; all twelve when either is open.
QList<int> calendarMonths(const Selection& selection) {
  QList<int> months;
  if (!selection.from.isValid() || !selection.to.isValid()) {
    for (int m = 1; m <= 12; ++m) months << m;
  } else {
    QDate d(selection.from.date().year(), selection.from.date().month(), 1);
    for (; d <= selection.to.date() && months.size() < 12; d = d.addMonths(1)) months << d.month();
  }
  if (!selection.months.isEmpty()) {
    QList<int> chosen;
    for (int m : months)
      if (selection.months.contains(m)) chosen << m;
    months = chosen;
  }
  return months;
}

}  // namespace

ClimateRun computeClimate(const QString& archiveRoot, const Selection& selection, const ScanOptions& options,
                          const ProgressFunction& progress) {
  ClimateRun run;
  ClimateAccumulator total(options.grid);
  // Each month is folded on its worker; the parts are merged in month order.
  const auto digest = [&](MonthAscents& month) {
    auto part = std::make_shared<ClimateAccumulator>(options.grid);
    part->reserve(int(month.ascents.size()));
    for (const AscentOnGrid& a : month.ascents) part->add(a);
    month.ascents.clear();
    month.digest = part;
  };
  const auto merge = [&](MonthAscents& month) {
    if (auto* part = std::any_cast<std::shared_ptr<ClimateAccumulator>>(&month.digest)) total.merge(std::move(**part));
    run.climate.skipped += month.skipped;
  };
  const ScanOutcome outcome = scanArchive(archiveRoot, selection, options, progress, digest, merge);
  run.error = outcome.error;
  run.cancelled = outcome.cancelled;
  run.climate.selection = selection;
  if (outcome.ok()) total.finish(run.climate, jobsFor(options));
  else run.climate.grid = options.grid;
  return run;
}

std::vector<AnomalyRow> anomalyOf(const AscentOnGrid& ascent, const Climate& climate) {
  std::vector<AnomalyRow> rows;
  const int n = std::min(ascent.heights, int(climate.heights.size()));
  for (int k = 0; k < n; ++k) {
    const double t = ascent.value(Quantity::Temperature, k);
    if (std::isnan(t)) continue;
    const HeightStats& s = climate.heights[size_t(k)];
    AnomalyRow r;
    r.heightGpm = climate.grid.heightAt(k);
    r.temperatureC = t;
    r.temperatureMeanC = s.temperature.mean;
    r.temperatureSdC = s.temperature.sd;
    r.temperatureZ = zOf(t, s.temperature);
    r.dewPointC = ascent.value(Quantity::DewPoint, k);
    r.dewPointMeanC = s.dewPoint.mean;
    r.windSpeedMs = ascent.windSpeed(k);
    r.windSpeedMeanMs = s.windSpeed.mean;
    rows.push_back(r);
  }
  return rows;
}

const AnomalyRow* anomalyAt(const std::vector<AnomalyRow>& rows, double heightGpm) {
  for (const AnomalyRow& r : rows)
    if (r.heightGpm == heightGpm) return &r;
  return nullptr;
}

MarkAnomaly markAnomaly(const Mark& mark, const MarkStats& climate) {
  MarkAnomaly a;
  if (!mark.found()) return a;
  a.heightDifferenceGpm = difference(mark.heightGpm, climate.height.mean);
  a.heightZ = zOf(mark.heightGpm, climate.height);
  a.temperatureDifferenceC = difference(mark.temperatureC, climate.temperature.mean);
  return a;
}

QString sectionQuantityName(SectionQuantity quantity) {
  switch (quantity) {
    case SectionQuantity::Temperature: return QStringLiteral("temperature");
    case SectionQuantity::DewPointDepression: return QStringLiteral("dew_point_depression");
    case SectionQuantity::Humidity: return QStringLiteral("humidity");
    case SectionQuantity::WindSpeed: return QStringLiteral("wind_speed");
    case SectionQuantity::TemperatureAnomaly: return QStringLiteral("temperature_anomaly");
  }
  return {};
}

std::optional<SectionQuantity> sectionQuantityFromName(const QString& name) {
  for (SectionQuantity q : {SectionQuantity::Temperature, SectionQuantity::DewPointDepression, SectionQuantity::Humidity,
                            SectionQuantity::WindSpeed, SectionQuantity::TemperatureAnomaly})
    if (sectionQuantityName(q) == name) return q;
  return std::nullopt;
}

QString sectionQuantityUnit(SectionQuantity quantity) {
  switch (quantity) {
    case SectionQuantity::Humidity: return QStringLiteral("%");
    case SectionQuantity::WindSpeed: return QStringLiteral("m/s");
    default: return QStringLiteral("°C");
  }
}

std::vector<float> sectionValues(const AscentOnGrid& a, SectionQuantity quantity) {
  std::vector<float> v(size_t(a.heights), NoValue);
  for (int k = 0; k < a.heights; ++k) {
    switch (quantity) {
      case SectionQuantity::Temperature:
      case SectionQuantity::TemperatureAnomaly: v[size_t(k)] = a.value(Quantity::Temperature, k); break;
      case SectionQuantity::DewPointDepression:
        v[size_t(k)] = a.value(Quantity::Temperature, k) - a.value(Quantity::DewPoint, k);
        break;
      case SectionQuantity::Humidity: v[size_t(k)] = a.value(Quantity::Humidity, k); break;
      case SectionQuantity::WindSpeed: v[size_t(k)] = a.windSpeed(k); break;
    }
  }
  return v;
}

SectionRun computeSection(const QString& archiveRoot, const Selection& selection, SectionQuantity quantity,
                          const ScanOptions& options, const ProgressFunction& progress) {
  SectionRun run;
  Section& section = run.section;
  section.grid = options.grid;
  section.quantity = quantity;
  const bool anomaly = quantity == SectionQuantity::TemperatureAnomaly;

  // The anomaly walks every year of the range's calendar months, for their climates,
  // and takes its columns on the way.
  Selection walked = selection;
  if (anomaly) walked = Selection{QDateTime(), QDateTime(), calendarMonths(selection), {}};
  struct Part {
    std::vector<SectionColumn> columns;
    std::array<std::shared_ptr<ClimateAccumulator>, 12> months;
  };
  std::array<ClimateAccumulator*, 12> climates{};
  std::vector<std::unique_ptr<ClimateAccumulator>> owned;
  if (anomaly)
    for (int m : walked.months) {
      owned.push_back(std::make_unique<ClimateAccumulator>(options.grid));
      climates[size_t(m - 1)] = owned.back().get();
    }

  const auto digest = [&](MonthAscents& month) {
    auto part = std::make_shared<Part>();
    for (const AscentOnGrid& a : month.ascents) {
      if (anomaly) {
        auto& climate = part->months[size_t(a.term.date().month() - 1)];
        if (!climate) climate = std::make_shared<ClimateAccumulator>(options.grid);
        climate->add(a);
        if (!selection.takes(a.term, a.name.right(2).toInt())) continue;
      }
      part->columns.push_back(SectionColumn{a.name, a.term, sectionValues(a, quantity), a.tropopause1});
    }
    month.ascents.clear();
    month.digest = part;
  };
  const auto merge = [&](MonthAscents& month) {
    auto* part = std::any_cast<std::shared_ptr<Part>>(&month.digest);
    if (!part) return;
    for (SectionColumn& c : (*part)->columns) section.columns.push_back(std::move(c));
    for (size_t m = 0; m < 12; ++m)
      if ((*part)->months[m] && climates[m]) climates[m]->merge(std::move(*(*part)->months[m]));
    for (const Skipped& s : month.skipped)
      if (!anomaly || !termOfName(s.name).isValid() || selection.takes(termOfName(s.name), s.name.right(2).toInt()))
        section.skipped << s;
  };
  const ScanOutcome outcome = scanArchive(archiveRoot, walked, options, progress, digest, merge);
  run.error = outcome.error;
  run.cancelled = outcome.cancelled;
  if (!outcome.ok() || !anomaly) return run;

  std::array<Climate, 12> means;
  for (size_t m = 0; m < 12; ++m)
    if (climates[m]) {
      climates[m]->finish(means[m], jobsFor(options));
      section.anomalyAscents += means[m].ascents;
    }
  for (SectionColumn& c : section.columns) {
    const Climate& climate = means[size_t(c.term.date().month() - 1)];
    for (size_t k = 0; k < c.values.size(); ++k)
      c.values[k] = k < climate.heights.size() ? float(difference(c.values[k], climate.heights[k].temperature.mean))
                                               : NoValue;
  }
  return run;
}

}  // namespace climate
