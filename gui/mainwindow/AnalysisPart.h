// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sounding analysis of the open ascents in the main window: the page of
// summaries and quality marks, the marks on the charts, and the value readout
// in the status bar. It keeps the levels each analysis was made from (the plot
// clears the level arrays; the readout still needs them).

#include "core/analysis/SoundingAnalysis.h"
#include "core/data/records.h"
#include "core/data/tBaseArray.h"
#include "core/geo/StationPosition.h"

#include <optional>
#include <vector>

class Chart;
class ChartSet;
class QAction;
class QLabel;
class QListWidget;
class QPoint;
class QTableWidget;

struct AnalysedAscent {
  std::vector<tEdtLevel> levels;  // in file order
  int lastWind = -1;              // the last level with wind, as the levels file gives it
  analysis::Summary summary;
};

class AnalysisPart {
 public:
  // Shows the analysis in `table` and `quality` (the page "Анализ") and its marks
  // on `charts`; the readout goes to `readout` while `readoutSwitch` is checked.
  // The station's position gives the burst point and the trajectory's readout.
  AnalysisPart(ChartSet& charts, QTableWidget* table, QListWidget* quality, QLabel* readout,
               const QAction* readoutSwitch, const geo::StationPosition& station);

  // The primary's levels analysed (before the plot clears them). A reload keeps
  // the secondary's analysis while the secondary stays (keepSecondary).
  void analysePrimary(const tBaseArray& levels, int lastWind, bool keepSecondary);
  // The primary's analysis continued with the levels [from, Count) that following added.
  void continuePrimary(const tBaseArray& levels, int from, int lastWind);
  void analyseSecondary(const tBaseArray& levels, int lastWind);
  void clearSecondary();
  // The values of the level or record under the mouse on `chart`.
  void showReadout(Chart* chart, const QPoint& pos);
  void switchReadout(bool on);

  const std::optional<AnalysedAscent>& primary() const { return Primary_; }
  const std::optional<AnalysedAscent>& secondary() const { return Secondary_; }

 private:
  void showPage();

  ChartSet& Charts_;
  QTableWidget* Table_;
  QListWidget* Quality_;
  QLabel* Readout_;
  const QAction* ReadoutSwitch_;
  const geo::StationPosition& Station_;
  std::optional<AnalysedAscent> Primary_;
  std::optional<AnalysedAscent> Secondary_;
};
