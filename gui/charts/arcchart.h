// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The six charts and their 27 series: set-up, plotting of the processed levels
// (with the secondary overlay and the lapse-rate guide) and of the raw data.

#include "core/data/tBaseArray.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <qnamespace.h>
#include <vector>

class QWidget;
class QCPAbstractPlottable;
class QCPItemText;
class Chart;   // a QCustomPlot with the archive's zoom, pan and click behaviour (Chart.h)
class ChartSeries;  // a series of the charts: points kept in the order they were added (Chart.h)
class QCPAbstractItem;
struct tEdtLevel;
namespace analysis { struct Summary; }

enum class ChartId { Temp, Wind, XY, Z, TLM, CRD };

// The marks of the sounding analysis that the menu "Анализ" shows and hides one by one.
enum class AnalysisMarks { DewPoint, Tropopause, MaxWind, Quality };

// Makes one chart with its axes, titles, colours, grids, gradient and margins.
Chart* CreateChart(ChartId id, QWidget* parent);

class ChartSet;

// Carries the click event of srTemp: the lapse-rate guide.
class TTropHelper {
 public:
  explicit TTropHelper(ChartSet& charts) : Charts_(charts) {}
  virtual ~TTropHelper() = default;
  // index: the clicked point of srTemp; button and shift as the mouse reported them;
  // the series and the pixel position are not used.
  virtual void TempLineClick(QCPAbstractPlottable* series, int index, Qt::MouseButton button,
                             Qt::KeyboardModifiers shift, int x, int y);

 private:
  ChartSet& Charts_;
};

// The six charts of the main window and their 27 series, with the plotting that
// fills them. The window owns one; the charts themselves are widgets of its pages.
// The series exist between CreateSeries and FreeSeries (null otherwise); their
// names are the chart module's own ("sr" + what they show).
class ChartSet {
 public:
  ChartSet() = default;
  ~ChartSet();
  ChartSet(const ChartSet&) = delete;
  ChartSet& operator=(const ChartSet&) = delete;

  // ---- the six charts ----
  Chart* ChrtTemp = nullptr;
  Chart* ChrtWind = nullptr;
  Chart* ChrtXY = nullptr;
  Chart* ChrtZ = nullptr;
  Chart* ChrtTLM = nullptr;
  Chart* ChrtCRD = nullptr;
  QList<Chart*> all() const { return {ChrtTemp, ChrtWind, ChrtXY, ChrtZ, ChrtTLM, ChrtCRD}; }

  TTropHelper* TropHelper = nullptr;  // exists between CreateSeries and FreeSeries

  // ---- the series ----
  // temperature and humidity
  ChartSeries* srLapse = nullptr;
  ChartSeries* srTemp = nullptr;
  ChartSeries* srTempPts = nullptr;
  ChartSeries* srHum = nullptr;
  ChartSeries* srHumPts = nullptr;
  ChartSeries* srTempSec = nullptr;
  ChartSeries* srHumSec = nullptr;
  // wind
  ChartSeries* srWindDir = nullptr;
  ChartSeries* srWindDirPts = nullptr;
  ChartSeries* srWindSpeed = nullptr;
  ChartSeries* srWindSpeedPts = nullptr;
  ChartSeries* srWindDirSec = nullptr;
  ChartSeries* srWindSpeedSec = nullptr;
  // ascent curve
  ChartSeries* srZ = nullptr;
  ChartSeries* srVa = nullptr;
  ChartSeries* srZSec = nullptr;
  ChartSeries* srVaSec = nullptr;
  // trajectory
  ChartSeries* srXY = nullptr;
  ChartSeries* srXYMarks = nullptr;
  ChartSeries* srXYSec = nullptr;
  // telemetry periods, a table indexed 1 to 4
  ChartSeries* srTlm[5] = {};
  ChartSeries*& srTlm1 = srTlm[1];
  ChartSeries*& srTlm2 = srTlm[2];
  ChartSeries*& srTlm3 = srTlm[3];
  ChartSeries*& srTlm4 = srTlm[4];
  // coordinates
  ChartSeries* srCrdDist = nullptr;
  ChartSeries* srCrdAngle2 = nullptr;
  ChartSeries* srCrdAngle1 = nullptr;

  // ---- the sounding analysis, after the 27 series, on a layer of its own above them ----
  ChartSeries* srDewPoint = nullptr;     // the primary's dew point: a dashed line on the temperature axis
  ChartSeries* srDewPointSec = nullptr;  // the secondary's: dots

  void CreateSeries(Chart* temp, Chart* wind, Chart* xy, Chart* z, Chart* tlm, Chart* crd);
  void FreeSeries();

  // The levels go onto the charts and are then cleared from the array.
  void PlotLevels(tBaseArray& levels, int lastWind);
  void PlotSecondaryLevels(tBaseArray& levels, int lastWind);
  void ClearLevelCharts();
  void ClearSecondaryCharts();
  // The raw records go onto the charts and are then cleared from the arrays.
  void PlotRawData(tBaseArray& telemetry, tBaseArray& coordinates);
  void ClearRawCharts();

  // The analysis of an ascent whose levels (in file order, `count` of them) were analysed into
  // `summary`: the primary's dew point, tropopause lines, quality bands and maximum wind; the
  // secondary's dew point. Redraws the charts concerned. Cleared with the level charts (the
  // secondary's with the secondary charts) or by the Clear calls.
  void PlotAnalysis(const analysis::Summary& summary, const tEdtLevel* levels, int count);
  void PlotSecondaryAnalysis(const analysis::Summary& summary, const tEdtLevel* levels, int count);
  void ClearAnalysis();
  void ClearSecondaryAnalysis();
  // The primary's analysis of an ascent in progress, after levels [from, count) came:
  // the dew point continued from `from` (drawn again when from is 0), the lines,
  // bands and labels made again only when they change. Nothing is redrawn (see Refresh).
  void continueAnalysis(const analysis::Summary& summary, const tEdtLevel* levels, int count, int from);
  // The switches of the menu "Анализ": shows or hides one kind of mark and redraws its chart.
  void SetAnalysisVisible(AnalysisMarks marks, bool visible);
  bool AnalysisVisible(AnalysisMarks marks) const { return AnalysisShown_[int(marks)]; }
  // The lines, bands and labels of one kind of mark, in the order they were made.
  QList<QCPAbstractItem*> AnalysisItems(AnalysisMarks marks) const;
  void SetXYMarksVisible(bool visible);  // the switch "Метки на траектории"
  bool XYMarksShown() const { return MarksVisible_; }
  QList<QCPItemText*> XYMarkLabels() const;  // the time labels of srXYMarks, one per point, in order
  // A time label of srXYMarks at (x, y); labels are made when their chart is
  // first laid out or they are asked for (the trajectory is seldom on view when
  // an ascent opens). RemoveLabels removes them all.
  void AddLabel(double x, double y, const QString& text);
  void RemoveLabels();

  // Redraws a chart, rescaled to its data unless the user zoomed it.
  static void Refresh(Chart* chart);

 private:
  struct LevelTargets;
  void PlotLevelArray(tBaseArray& levels, int lastWind, const LevelTargets& to);
  void MakePendingLabels();
  void ThinLabels();  // hides the time marks that would cover an earlier one
  void RefreshLevelCharts();
  void UndoLevelZoom();

  std::vector<QPointer<ChartSeries>> All_;  // every series, in the order of creation
  std::vector<QPointer<QCPItemText>> Labels_;  // the marks of srXYMarks
  struct PendingLabel {
    double x, y;
    QString text;
  };
  std::vector<PendingLabel> PendingLabels_;  // added after Labels_, not made yet
  QPointer<Chart> LabelChart_;              // whose layout makes them
  void AddAnalysisItem(AnalysisMarks marks, QCPAbstractItem* item);
  void AddAnalysisMarks(const analysis::Summary& summary);  // the tropopause, quality and maximum-wind marks
  void RemoveAnalysisItems();
  std::vector<double> AnalysisMarksShown_;  // what the marks show (MarksOf in arcchart.cpp)
  std::vector<QPointer<QCPAbstractItem>> AnalysisItems_[4];  // by AnalysisMarks
  bool AnalysisShown_[4] = {true, true, true, true};
  QMetaObject::Connection Click_;
  bool MarksVisible_ = true;
};

void UndoZoom(Chart* chart);

// Fixed-point text of value, right-aligned in at least `width` characters.
QString FormatFixed(int width, int decimals, double value);
