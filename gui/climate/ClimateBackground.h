// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The climate behind the primary ascent: the climate of its calendar month and
// term over all years of the archive, computed on a worker thread whenever the
// primary changes while the background is on; and the primary against it.

#include "core/climate/Climatology.h"
#include "gui/charts/ClimateBand.h"

#include <QObject>

namespace climateui {

class ClimateJob;

class ClimateBackground : public QObject {
  Q_OBJECT
 public:
  explicit ClimateBackground(QObject* parent = nullptr);
  ~ClimateBackground() override;

  void setArchive(const QString& root, const climate::ScanOptions& options);
  // The primary ascent (its levels file); the climate of its month and term is
  // computed when it is not the one already at hand.
  void setPrimary(const QString& edtPath);
  void clear();
  void waitForResult();

  bool ready() const { return ready_; }
  const climate::Climate& climate() const { return climate_; }
  const climate::AscentOnGrid& primary() const { return primary_; }
  int month() const { return month_; }
  int term() const { return term_; }

  // The band of the temperature chart: mean ± sd at each height with both.
  std::vector<ClimateBandPoint> band() const;
  // The primary's anomaly rows at these heights (gpm), nullptr where it has none.
  std::vector<const climate::AnomalyRow*> anomaliesAt(const std::vector<double>& heightsGpm) const;

 signals:
  void changed();  // a new climate (or none) is at hand

 private:
  void finished();
  QString root_;
  climate::ScanOptions options_;
  ClimateJob* job_ = nullptr;
  QString path_;
  int month_ = 0, term_ = -1;
  bool ready_ = false;
  climate::Climate climate_;
  climate::AscentOnGrid primary_;
  std::vector<climate::AnomalyRow> anomaly_;
};

}  // namespace climateui
