// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/climate/ClimateBackground.h"

#include "gui/climate/ClimateJob.h"

#include <cmath>

namespace climateui {

ClimateBackground::ClimateBackground(QObject* parent) : QObject(parent) {
  job_ = new ClimateJob(this);
  connect(job_, &ClimateJob::finished, this, &ClimateBackground::finished);
}

ClimateBackground::~ClimateBackground() = default;

void ClimateBackground::setArchive(const QString& root, const climate::ScanOptions& options) {
  if (root == root_ && options.grid == options_.grid && options.byYears == options_.byYears) return;
  root_ = root;
  options_ = options;
  month_ = 0;  // the next primary computes anew
}

void ClimateBackground::setPrimary(const QString& edtPath) {
  std::optional<climate::AscentOnGrid> ascent = climate::loadAscent(edtPath, options_.grid);
  if (!ascent || !ascent->term.isValid()) {
    clear();
    return;
  }
  primary_ = std::move(*ascent);
  path_ = edtPath;
  const int month = primary_.term.date().month();
  const int term = primary_.name.right(2).toInt();
  if (month == month_ && term == term_ && ready_) {
    anomaly_ = climate::anomalyOf(primary_, climate_);
    emit changed();
    return;
  }
  // The same climate still on its way (an ascent followed while it grows): its end takes this primary.
  if (month == month_ && term == term_ && job_->running()) return;
  month_ = month;
  term_ = term;
  ready_ = false;
  climate::Selection selection;  // every year of the archive
  selection.months = {month};
  selection.terms = {term};
  job_->startClimate(root_, selection, options_);
}

void ClimateBackground::clear() {
  job_->cancel();
  ready_ = false;
  month_ = 0;
  term_ = -1;
  path_.clear();
  anomaly_.clear();
  emit changed();
}

void ClimateBackground::waitForResult() {
  if (job_->running()) job_->wait();
}

void ClimateBackground::finished() {
  const climate::ClimateRun& run = job_->climateRun();
  if (!run.ok() || path_.isEmpty()) return;
  climate_ = run.climate;
  anomaly_ = climate::anomalyOf(primary_, climate_);
  ready_ = climate_.ascents > 0;
  emit changed();
}

std::vector<ClimateBandPoint> ClimateBackground::band() const {
  std::vector<ClimateBandPoint> points;
  if (!ready_) return points;
  for (const climate::HeightStats& h : climate_.heights)
    if (!std::isnan(h.temperature.sd))
      points.push_back({h.heightGpm / 1000, h.temperature.mean - h.temperature.sd,
                        h.temperature.mean + h.temperature.sd});
  return points;
}

std::vector<const climate::AnomalyRow*> ClimateBackground::anomaliesAt(const std::vector<double>& heightsGpm) const {
  std::vector<const climate::AnomalyRow*> rows;
  for (double h : heightsGpm) rows.push_back(ready_ ? climate::anomalyAt(anomaly_, h) : nullptr);
  return rows;
}

}  // namespace climateui
