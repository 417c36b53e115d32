// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/AnalysisPart.h"

#include "core/analysis/AnalysisText.h"
#include "core/geo/Trajectory.h"
#include "resources/rs_analysis.h"
#include "resources/rs_geo.h"
#include "gui/charts/Chart.h"
#include "gui/charts/arcchart.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

AnalysedAscent analyseLevels(const tBaseArray& levels, int lastWind) {
  AnalysedAscent a;
  a.levels.resize(size_t(std::max(levels.Count(), 0)));
  for (int i = 0; i < levels.Count(); ++i) std::memcpy(&a.levels[size_t(i)], levels.Item(i), sizeof(tEdtLevel));
  a.lastWind = lastWind;
  a.summary = analysis::analyse(a.levels);
  return a;
}

QTableWidgetItem* cell(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  return item;
}

// The cell's text, in the item already there when there is one: the page is
// filled at every open, nearly always with the same rows.
void setCell(QTableWidget* table, int row, int column, const QString& text) {
  if (QTableWidgetItem* item = table->item(row, column)) {
    if (item->text() != text) item->setText(text);
    return;
  }
  table->setItem(row, column, cell(text));
}

void clearCell(QTableWidget* table, int row, int column) { delete table->takeItem(row, column); }

QString valueText(double value, int decimals) { return analysis::numberText(value, decimals); }

// The index of the level whose point on the chart lies nearest to pos: by height on the
// profile charts, by time on the ascent curve, in the plane on the trajectory.
int nearestLevel(const std::vector<tEdtLevel>& levels, Chart* chart, ChartId id, const QPoint& pos) {
  int best = -1;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (size_t i = 0; i < levels.size(); ++i) {
    const tEdtLevel& l = levels[i];
    double d = 0;
    switch (id) {
      case ChartId::Z: d = std::abs(chart->xAxis->coordToPixel(l.Time) - pos.x()); break;
      case ChartId::XY: {
        const double dx = chart->xAxis->coordToPixel(double(l.X) / 1000) - pos.x();
        const double dy = chart->yAxis->coordToPixel(double(l.Y) / 1000) - pos.y();
        d = dx * dx + dy * dy;
        break;
      }
      default: d = std::abs(chart->yAxis->coordToPixel(double(l.H) / 1000) - pos.y()); break;
    }
    if (d < bestDistance) {  // NaN never wins
      bestDistance = d;
      best = int(i);
    }
  }
  return best;
}

// The point of a raw series nearest in time to pos; the other series of the chart hold the
// same records in the same order.
int nearestRecord(const ChartSeries* series, Chart* chart, const QPoint& pos) {
  if (!series) return -1;
  const double t = chart->xAxis->pixelToCoord(pos.x());
  int best = -1;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (int i = 0; i < series->Count(); ++i) {
    const double d = std::abs(series->XValue(i) - t);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

QString levelReadout(const AnalysedAscent& a, int i) {
  const tEdtLevel& l = a.levels[size_t(i)];
  const float td = size_t(i) < a.summary.dewPointsC.size() ? a.summary.dewPointsC[size_t(i)]
                                                            : std::numeric_limits<float>::quiet_NaN();
  const bool wind = i <= a.lastWind;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  return rsReadoutLevel.arg(valueText(l.Time, 0), valueText(l.H, 0), valueText(l.T, 1), valueText(l.U, 0),
                            valueText(td, 1), valueText(wind ? l.WindDir : nan, 0),
                            valueText(wind ? l.WindSpeed : nan, 1));
}

// What is wrong with each of the station's position keys, in the interface's language.
QString positionProblems(const geo::StationPosition& station) {
  QStringList problems;
  for (const geo::KeyProblem& p : station.problems) {
    switch (p.kind) {
      case geo::KeyProblem::Kind::NotSet:
        problems << rsGeoKeyNotSet.arg(p.key);
        break;
      case geo::KeyProblem::Kind::NotANumber:
        problems << rsGeoKeyNotANumber.arg(p.key, p.text);
        break;
      case geo::KeyProblem::Kind::OutOfRange:
        problems << rsGeoKeyOutOfRange.arg(p.key, p.text, QString::number(p.limit));
        break;
    }
  }
  return problems.join(QStringLiteral("; "));
}

// The level's latitude and longitude on the trajectory, or what is wrong with the
// keys that would give them (both to go before the level's values), or which keys
// to set (after them: a station that never set the keys reads its levels first).
QString positionReadout(const geo::StationPosition& station, const tEdtLevel& l) {
  if (!station.valid)
    return station.written ? rsGeoReadoutBadPosition.arg(positionProblems(station)) : rsGeoReadoutNoPosition.toString();
  const geo::GeoPoint p = geo::displacedPoint(station, l.X, l.Y);
  return rsGeoReadoutPosition.arg(valueText(p.latitudeDeg, 5), valueText(p.longitudeDeg, 5));
}

// Where the ascent ended on the globe: its last level with a position.
QString burstText(const geo::StationPosition& station, const std::vector<tEdtLevel>& levels) {
  if (!station.valid)
    return station.written ? rsGeoBurstBadPosition.arg(positionProblems(station)) : rsGeoBurstNoPosition.toString();
  std::vector<geo::SoundingLevel> track(levels.size());
  for (size_t i = 0; i < levels.size(); ++i) {
    track[i].eastM = levels[i].X;
    track[i].northM = levels[i].Y;
    track[i].heightGpm = levels[i].H;
  }
  const std::optional<geo::BurstPoint> burst = geo::burstPoint(station, track);
  if (!burst) return rsGeoBurstNoTrack;
  return rsGeoBurstValue.arg(
      valueText(burst->latitudeDeg, 5), valueText(burst->longitudeDeg, 5), valueText(burst->distanceKm, 1),
      valueText(geo::roundedAzimuthDeg(burst->azimuthDeg, 0), 0), valueText(burst->heightGpm, 0));
}

}  // namespace

AnalysisPart::AnalysisPart(ChartSet& charts, QTableWidget* table, QListWidget* quality, QLabel* readout,
                           const QAction* readoutSwitch, const geo::StationPosition& station)
    : Charts_(charts), Table_(table), Quality_(quality), Readout_(readout), ReadoutSwitch_(readoutSwitch),
      Station_(station) {
  showPage();
}

// ---- the analysis of the open ascents ----

void AnalysisPart::analysePrimary(const tBaseArray& levels, int lastWind, bool keepSecondary) {
  if (!keepSecondary) Secondary_.reset();
  Primary_ = analyseLevels(levels, lastWind);
  const AnalysedAscent& a = *Primary_;
  Charts_.PlotAnalysis(a.summary, a.levels.data(), int(a.levels.size()));
  Readout_->clear();
  showPage();
}

void AnalysisPart::continuePrimary(const tBaseArray& levels, int from, int lastWind) {
  if (!Primary_) Primary_.emplace();
  AnalysedAscent& a = *Primary_;
  // The levels before `from` are those the analysis holds already.
  from = std::clamp(from, 0, std::min(levels.Count(), int(a.levels.size())));
  a.levels.resize(size_t(std::max(levels.Count(), 0)));
  for (int i = from; i < levels.Count(); ++i) std::memcpy(&a.levels[size_t(i)], levels.Item(i), sizeof(tEdtLevel));
  a.lastWind = lastWind;
  // The whole analysis of a few hundred levels costs less than a drawing of them.
  a.summary = analysis::analyse(a.levels);
  Charts_.continueAnalysis(a.summary, a.levels.data(), int(a.levels.size()), from);
  showPage();
}

void AnalysisPart::analyseSecondary(const tBaseArray& levels, int lastWind) {
  Secondary_ = analyseLevels(levels, lastWind);
  const AnalysedAscent& a = *Secondary_;
  Charts_.PlotSecondaryAnalysis(a.summary, a.levels.data(), int(a.levels.size()));
  showPage();
}

void AnalysisPart::clearSecondary() {
  Secondary_.reset();
  Charts_.ClearSecondaryAnalysis();
  showPage();
}

void AnalysisPart::showPage() {
  QTableWidget* table = Table_;
  QListWidget* quality = Quality_;
  quality->clear();
  const bool secondary = Primary_ && Secondary_;
  // The secondary's columns exist only with a secondary: hidden columns would still be read out.
  QStringList columns{rsAnalysisColumnValue, rsAnalysisColumnPrimary};
  if (secondary) columns << rsAnalysisColumnSecondary << rsAnalysisColumnDifference;
  table->setColumnCount(int(columns.size()));
  table->setHorizontalHeaderLabels(columns);
  table->clearSpans();
  // the names as wide as they need, the ascents' columns sharing the rest
  table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  if (!Primary_) {
    table->setRowCount(0);
    return;
  }
  const QList<analysis::SummaryRow> rows = analysis::summaryRows(Primary_->summary);
  const QList<analysis::SummaryRow> other =
      secondary ? analysis::summaryRows(Secondary_->summary) : QList<analysis::SummaryRow>();
  table->setRowCount(int(rows.size()));
  for (int r = 0; r < rows.size(); ++r) {
    setCell(table, r, 0, rows[r].name);
    setCell(table, r, 1, rows[r].value);
    if (rows[r].common || !secondary || r >= other.size()) {
      for (int c = 2; c < table->columnCount(); ++c) clearCell(table, r, c);
      // the note on the tropopause search holds for both ascents: one cell across
      // (with the primary alone it is one cell already, and a span of one cell is refused)
      if (rows[r].common && table->columnCount() > 2) table->setSpan(r, 1, 1, table->columnCount() - 1);
      continue;
    }
    setCell(table, r, 2, other[r].value);
    setCell(table, r, 3, analysis::differenceText(rows[r], other[r]));
  }
  // The burst point after the summary's rows: it needs the station's position.
  const int burstRow = table->rowCount();
  table->setRowCount(burstRow + 1);
  setCell(table, burstRow, 0, rsGeoBurstRow);
  // The text is longer than the column of a narrow window: its tool tip holds it whole.
  const auto burstCell = [table, burstRow](int column, const QString& text) {
    setCell(table, burstRow, column, text);
    table->item(burstRow, column)->setToolTip(text);
  };
  burstCell(1, burstText(Station_, Primary_->levels));
  if (secondary) {
    burstCell(2, burstText(Station_, Secondary_->levels));
    clearCell(table, burstRow, 3);
  }

  auto listMarks = [quality](const analysis::Summary& s, const QString& prefix) {
    for (const analysis::QualityMark& mark : s.quality) quality->addItem(prefix + analysis::qualityLine(mark));
  };
  const QString primaryPrefix = secondary ? rsAnalysisOfPrimary + QStringLiteral(": ") : QString();
  listMarks(Primary_->summary, primaryPrefix);
  if (secondary) listMarks(Secondary_->summary, rsAnalysisOfSecondary + QStringLiteral(": "));
  if (quality->count() == 0) quality->addItem(rsAnalysisNoQuality);
}

// ---- the value readout ----

void AnalysisPart::showReadout(Chart* chart, const QPoint& pos) {
  // Only the label changes: the chart is not drawn again.
  if (!ReadoutSwitch_->isChecked()) return;
  QString text;
  if (chart == Charts_.ChrtTLM) {
    const int i = nearestRecord(Charts_.srTlm1, chart, pos);
    if (i >= 0)
      text = rsReadoutTelemetry.arg(valueText(Charts_.srTlm1->XValue(i), 1), valueText(Charts_.srTlm1->YValue(i), 1),
                                    valueText(Charts_.srTlm2->YValue(i), 1), valueText(Charts_.srTlm3->YValue(i), 1),
                                    valueText(Charts_.srTlm4->YValue(i), 1));
  } else if (chart == Charts_.ChrtCRD) {
    const int i = nearestRecord(Charts_.srCrdDist, chart, pos);
    if (i >= 0)
      text = rsReadoutCoordinates.arg(valueText(Charts_.srCrdDist->XValue(i), 1),
                                      valueText(Charts_.srCrdDist->YValue(i), 1),
                                      valueText(Charts_.srCrdAngle1->YValue(i), 1),
                                      valueText(Charts_.srCrdAngle2->YValue(i), 1));
  } else if (Primary_) {
    const ChartId id = chart == Charts_.ChrtTemp ? ChartId::Temp
                       : chart == Charts_.ChrtWind ? ChartId::Wind
                       : chart == Charts_.ChrtXY   ? ChartId::XY
                                                  : ChartId::Z;
    const int i = nearestLevel(Primary_->levels, chart, id, pos);
    if (i >= 0) text = levelReadout(*Primary_, i);
    if (i >= 0 && id == ChartId::XY) {
      const QString position = positionReadout(Station_, Primary_->levels[size_t(i)]);
      text = Station_.valid || Station_.written ? position + text : text + position;
    }
  }
  if (Readout_->text() != text) Readout_->setText(text);
}

void AnalysisPart::switchReadout(bool on) {
  Readout_->clear();
  Readout_->setVisible(on);
}
