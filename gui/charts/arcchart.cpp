// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/charts/arcchart.h"

#include "core/analysis/AnalysisText.h"
#include "core/data/arcdata.h"
#include "resources/Language.h"
#include "resources/rs_charts.h"
#include "gui/charts/PlotPoints.h"
#include "gui/charts/Chart.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <tuple>
#include <vector>

namespace {

// ---------------------------------------------------------------- module start-up

// The chart module's start-up, run once as the application object is made: the
// program's texts and the component's own dialogs (the print preview of the output
// commands, the printer and file dialogs) speak the interface's language.
void LoadInterfaceTexts() { language::install(*QCoreApplication::instance(), language::interfaceLanguage()); }
Q_COREAPP_STARTUP_FUNCTION(LoadInterfaceTexts)

// ---------------------------------------------------------------- looks

const QColor kRed(0xFF, 0x00, 0x00);
const QColor kGreen(0x00, 0x80, 0x00);
const QColor kBlue(0x00, 0x00, 0xFF);
const QColor kNavy(0x00, 0x00, 0x80);
const QColor kMaroon(0x80, 0x00, 0x00);
const QColor kOlive(0x80, 0x80, 0x00);
const QColor kBlack(Qt::black);
const QColor kDefaultGrid(0xA0, 0xA0, 0xA0);
// The analysis marks: the dew point in a colour no other curve of the temperature chart has.
const QColor kDewPoint(0xC0, 0x00, 0xC0);
const QColor kTropopause(0x00, 0x70, 0x70);
const QColor kQualityBand(0xFF, 0x90, 0x00, 0x40);
const QColor kQualityEdge(0xC0, 0x60, 0x00);
const QColor kMaxWind(0xC0, 0x60, 0x00);

const QString kFontFamily = QStringLiteral("DejaVu Sans");  // has Cyrillic
constexpr int kFontPoints = 8;

// The layers of a chart's series and of the labels at points, above the grid, below the axes.
const QString kSeriesLayer = QStringLiteral("series");
const QString kMarksLayer = QStringLiteral("marks");
// The sounding analysis: above the series, below the trajectory's labels.
const QString kAnalysisLayer = QStringLiteral("analysis");

struct AxisLook {
  QCPAxis::AxisType Type;
  const ::Text* Title;  // (the struct has a member named Text)
  QColor Line;         // axis line and ticks
  QColor Text;         // labels and title
  QColor Grid;         // invalid: the default grid colour
  bool Bold = false;   // title bold
  int LineWidth = 2;
};

struct ChartLook {
  const Text* Hint;
  QColor GradBottom;
  QColor GradTop;
  bool WhitePlotArea;
  std::vector<AxisLook> Axes;  // the visible axes; the others are hidden
};

const QColor kGreenBottom(0xD0, 0xFF, 0xD0), kPinkTop(0xFF, 0xDF, 0xDF);
const QColor kBlueBottom(0xE0, 0xEE, 0xF1), kWhiteTop(Qt::white);
const QColor kNoGrid;

const ChartLook& LookOf(ChartId id) {
  using A = QCPAxis;
  static const ChartLook temp{&rsHintTemp, kGreenBottom, kPinkTop, true,
      {{A::atBottom, &rsAxisTempT, kRed, kRed, QColor(0xFF, 0x80, 0x80)},
       {A::atLeft, &rsAxisHeight, kBlack, kBlack, kNoGrid, false, 1},
       {A::atTop, &rsAxisTempU, kGreen, kGreen, QColor(0x80, 0xFF, 0x80)}}};
  static const ChartLook wind{&rsHintWind, kBlueBottom, kWhiteTop, false,
      {{A::atBottom, &rsAxisWindSpeed, kBlue, kBlue, QColor(0x00, 0x80, 0xFF), true},
       {A::atLeft, &rsAxisHeight, kBlack, kBlack, kNoGrid, false, 1},
       {A::atTop, &rsAxisWindDir, kNavy, kNavy, QColor(0x00, 0x40, 0x80), true}}};
  static const ChartLook xy{&rsHintXY, kBlueBottom, kWhiteTop, false,
      {{A::atBottom, &rsAxisX, kBlue, kBlue, kNoGrid, true},
       {A::atLeft, &rsAxisY, kNavy, kNavy, kNoGrid}}};
  static const ChartLook z{&rsHintZ, kBlueBottom, kWhiteTop, false,
      {{A::atBottom, &rsAxisTime, kBlack, kBlack, kNoGrid, true, 1},
       {A::atLeft, &rsAxisZ, kNavy, kNavy, QColor(0x00, 0x40, 0x80)},
       {A::atRight, &rsAxisVa, kBlue, kBlue, QColor(0x00, 0x80, 0xFF)}}};
  static const ChartLook tlm{&rsHintTLM, kGreenBottom, kPinkTop, false,
      {{A::atBottom, &rsAxisTime, kBlack, kBlack, kNoGrid, false, 1},
       {A::atLeft, &rsAxisPeriod, kRed, kBlack, kNoGrid}}};
  static const ChartLook crd{&rsHintCRD, kBlueBottom, kWhiteTop, false,
      {{A::atBottom, &rsAxisTime, kBlack, kBlack, kNoGrid, true, 1},
       {A::atLeft, &rsAxisDistance, kNavy, kNavy, QColor(0x00, 0x00, 0xA0)},
       {A::atRight, &rsAxisAngle, kBlue, kBlue, QColor(0x00, 0x80, 0xFF)}}};
  switch (id) {
    case ChartId::Temp: return temp;
    case ChartId::Wind: return wind;
    case ChartId::XY: return xy;
    case ChartId::Z: return z;
    case ChartId::TLM: return tlm;
    case ChartId::CRD: break;
  }
  return crd;
}

void StyleAxis(QCPAxis* axis, const AxisLook* look) {
  const QFont font(kFontFamily, kFontPoints);
  QFont titleFont = font;
  axis->setTickLabelFont(font);
  axis->setLabelFont(titleFont);
  // ticks outside the plot area, as long as the axis asks for
  const bool left = axis->axisType() == QCPAxis::atLeft;
  const bool top = axis->axisType() == QCPAxis::atTop;
  axis->setTickLength(0, left ? 2 : (top ? 3 : 4));
  axis->setSubTickLength(0, left ? 1 : 2);
  axis->grid()->setSubGridVisible(false);
  axis->grid()->setZeroLinePen(Qt::NoPen);
  if (!look) {
    axis->setVisible(false);
    axis->grid()->setVisible(false);
    return;
  }
  axis->setVisible(true);
  axis->setLabel(*look->Title);
  if (look->Bold) titleFont.setBold(true);
  axis->setLabelFont(titleFont);
  axis->setBasePen(QPen(look->Line, look->LineWidth, Qt::SolidLine, Qt::FlatCap));
  axis->setTickPen(QPen(look->Line, 1));
  axis->setSubTickPen(QPen(look->Line, 1));
  axis->setTickLabelColor(look->Text);
  axis->setLabelColor(look->Text);
  axis->grid()->setVisible(true);
  axis->grid()->setPen(QPen(look->Grid.isValid() ? look->Grid : kDefaultGrid, 0, Qt::DotLine));
}

// ---------------------------------------------------------------- series

QCPAxis* AxisOf(Chart* chart, QCPAxis::AxisType type) { return chart->axisRect()->axis(type); }

ChartSeries* NewSeries(std::vector<QPointer<ChartSeries>>& all, Chart* chart, QCPAxis::AxisType horizontal,
                   QCPAxis::AxisType vertical, const char* name) {
  auto* s = new ChartSeries(AxisOf(chart, horizontal), AxisOf(chart, vertical));
  s->setObjectName(QString::fromLatin1(name));
  s->setName(QString());  // no title
  s->removeFromLegend();
  all.emplace_back(s);
  return s;
}

// A fast line: a plain polyline in the series colour.
ChartSeries* NewLine(std::vector<QPointer<ChartSeries>>& all, Chart* chart, QCPAxis::AxisType h, QCPAxis::AxisType v,
                 const QColor& colour, const char* name) {
  ChartSeries* s = NewSeries(all, chart, h, v, name);
  s->setLineStyle(QCPCurve::lsLine);
  s->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssNone));
  s->setPen(QPen(colour, 1));
  return s;
}

// A point series: filled square symbols. The component outlines each with the series
// pen (one pixel in the fill colour), so a symbol of size n covers 2n + 1 pixels
// (size 1: the small dots of the secondary ascent and the raw data).
ChartSeries* NewPoints(std::vector<QPointer<ChartSeries>>& all, Chart* chart, QCPAxis::AxisType h, QCPAxis::AxisType v,
                   const QColor& fill, int size, const char* name) {
  ChartSeries* s = NewSeries(all, chart, h, v, name);
  s->setLineStyle(QCPCurve::lsNone);
  s->setPen(QPen(fill));
  s->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssSquare, QPen(Qt::NoPen), QBrush(fill), 2 * size));
  s->setAntialiasedScatters(false);
  return s;
}

// Adds a series to its chart: it is drawn after (above) the series added before it.
void AddToChart(ChartSeries* s) {
  auto* chart = static_cast<Chart*>(s->parentPlot());
  s->setLayer(chart->layer(kSeriesLayer));
}

void PrepareLayers(Chart* chart) {
  if (!chart->layer(kSeriesLayer)) chart->addLayer(kSeriesLayer, chart->layer(QStringLiteral("main")), QCustomPlot::limAbove);
  if (!chart->layer(kMarksLayer)) chart->addLayer(kMarksLayer, chart->layer(kSeriesLayer), QCustomPlot::limAbove);
  if (!chart->layer(kAnalysisLayer))
    chart->addLayer(kAnalysisLayer, chart->layer(kSeriesLayer), QCustomPlot::limAbove);
}

void ClearSeries(ChartSeries* s) {
  if (s) s->Clear();
}

QFont MarkFont() { return QFont(kFontFamily, kFontPoints - 1); }

// The trajectory's scale leaves room for the labels above and beside the points.
void PadForMarks(Chart* chart) {
  const QFontMetrics fm(MarkFont());
  const int halfWidth = fm.horizontalAdvance(QStringLiteral("00000")) / 2 + 3;
  chart->SetAxisPadding(chart->xAxis, halfWidth, halfWidth);
  chart->SetAxisPadding(chart->yAxis, 0, fm.height() + 3);
}



// The records of a file as they are stored (packed), kept for the series that
// gather their points later.
QByteArray KeptRecords(const tBaseArray& array) {
  if (array.Count() == 0) return {};
  return QByteArray(reinterpret_cast<const char*>(array.Item(0)), qsizetype(array.Count()) * array.ItemSize());
}

// The level charts a plot fills, each from its own pass over the levels.
enum LevelGroup { kTempGroup = 1, kWindGroup = 2, kZGroup = 4, kXYGroup = 8 };

struct LevelPoints {
  PlotPoints temp, tempPts, humPts, hum, windDir, windSpeed, windDirPts, windSpeedPts, z, va, xy, marks;
  QStringList markTexts;
};

// The points of the charts in `groups` from `n` packed levels: the whole plot's
// rules (wind up to the last level with wind, the marked points of the primary
// only, the ascent rate over six levels, a time mark every sixty levels).
void GatherLevels(const unsigned char* records, int n, int lastWind, bool marked, bool withMarks, int groups,
                  LevelPoints& p) {
  if (groups & kTempGroup) {
    p.temp.Reserve(n);
    p.hum.Reserve(n);
  }
  if (groups & kZGroup) {
    p.z.Reserve(n);
    p.va.Reserve(n / 6);
  }
  if (groups & kXYGroup) p.xy.Reserve(n);
  const int windCount = std::min(n, lastWind + 1);
  if ((groups & kWindGroup) && windCount > 0) {
    p.windDir.Reserve(windCount);
    p.windSpeed.Reserve(windCount);
  }
  float reference = 0;  // altitude of the level six places earlier
  for (int i = 0; i < n; ++i) {
    tEdtLevel L;
    std::memcpy(&L, records + static_cast<size_t>(i) * sizeof L, sizeof L);
    const double h = double(L.H) / 1000;
    if (groups & kTempGroup) {
      p.temp.Add(L.T, h);
      if (marked && (L.Flags & efTempHum)) {
        p.tempPts.Add(L.T, h);
        p.humPts.Add(L.U, h);
      }
      p.hum.Add(L.U, h);
    }
    if ((groups & kWindGroup) && i <= lastWind) {
      p.windDir.Add(L.WindDir, h);
      p.windSpeed.Add(L.WindSpeed, h);
      if (marked && (L.Flags & efWind)) {
        p.windDirPts.Add(L.WindDir, h);
        p.windSpeedPts.Add(L.WindSpeed, h);
      }
    }
    if (groups & kZGroup) {
      p.z.Add(L.Time, double(L.Z) / 1000);
      if (i % 6 == 0) {
        if (i > 0) p.va.Add(L.Time, (double(L.Z) - double(reference)) / 60);
        reference = L.Z;
      }
    }
    if (groups & kXYGroup) {
      const double x = double(L.X) / 1000, y = double(L.Y) / 1000;
      p.xy.Add(x, y);
      if (withMarks && i % 60 == 0 && i > 0) {
        p.marks.Add(x, y);
        p.markTexts.append(FormatFixed(4, 0, L.Time));
      }
    }
  }
}

// A chart in a window but not on view: its redraw comes when it is shown.
bool Waits(const ChartSeries* series) {
  const auto* chart = series ? static_cast<const Chart*>(series->parentPlot()) : nullptr;
  return chart && !chart->isVisible() && chart->window() != chart;
}

}  // namespace

// ======================================================================== charts

Chart* CreateChart(ChartId id, QWidget* parent) {
  const ChartLook& look = LookOf(id);
  auto* chart = new Chart(parent);
  chart->setFont(QFont(kFontFamily, kFontPoints));
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  chart->setLocale(locale);
  chart->setToolTip(*look.Hint);
  chart->legend->setVisible(false);
  chart->plotLayout()->setMargins(QMargins(0, 0, 0, 0));
  // Outer margins are 0; the plot area keeps just enough room on the sides without an
  // axis that the end labels of the other axes are drawn whole.
  chart->axisRect()->setMinimumMargins(QMargins(16, 8, 16, 8));
  chart->axisRect()->setBackground(look.WhitePlotArea ? QBrush(Qt::white) : QBrush(Qt::NoBrush));
  chart->SetGradient(look.GradBottom, look.GradTop);
  chart->SetGradientVisible(true);
  chart->SetClipping(false);
  for (QCPAxis* axis : chart->axisRect()->axes()) {
    const AxisLook* axisLook = nullptr;
    for (const AxisLook& a : look.Axes)
      if (a.Type == axis->axisType()) axisLook = &a;
    StyleAxis(axis, axisLook);
  }
  if (id == ChartId::Z) chart->SetFixedRange(chart->yAxis2, QCPRange(0, 15));
  PrepareLayers(chart);
  return chart;
}

// ======================================================================== series

ChartSet::~ChartSet() { FreeSeries(); }

void ChartSet::CreateSeries(Chart* temp, Chart* wind, Chart* xy, Chart* z, Chart* tlm, Chart* crd) {
  FreeSeries();
  ChrtTemp = temp;
  ChrtWind = wind;
  ChrtXY = xy;
  ChrtZ = z;
  ChrtTLM = tlm;
  ChrtCRD = crd;
  for (Chart* c : {temp, wind, xy, z, tlm, crd}) PrepareLayers(c);
  LabelChart_ = xy;
  if (xy) {
    xy->SetBeforeLayout([this] { MakePendingLabels(); });
    xy->SetAfterLayout([this] { ThinLabels(); });
  }

  TropHelper = new TTropHelper(*this);
  std::vector<QPointer<ChartSeries>>& all = All_;

  using A = QCPAxis;
  const A::AxisType B = A::atBottom, T = A::atTop, L = A::atLeft, R = A::atRight;

  // the primary series of the four level charts
  srLapse = NewLine(all, temp, B, L, kBlack, "srLapse");
  srLapse->setPen(QPen(kBlack, 1, Qt::DotLine));
  srTemp = NewLine(all, temp, B, L, kRed, "srTemp");
  temp->SetClickSeries(srTemp);
  Click_ = QObject::connect(temp, &Chart::SeriesClicked, temp,
      [this](QCPAbstractPlottable* s, int index, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
        if (TropHelper) TropHelper->TempLineClick(s, index, button, shift, x, y);
      });
  srTempPts = NewPoints(all, temp, B, L, kRed, 2, "srTempPts");
  srHumPts = NewPoints(all, temp, T, L, kGreen, 2, "srHumPts");
  srHum = NewLine(all, temp, T, L, kGreen, "srHum");
  srWindDir = NewLine(all, wind, T, L, kNavy, "srWindDir");
  srWindSpeed = NewLine(all, wind, B, L, kBlue, "srWindSpeed");
  srWindSpeedPts = NewPoints(all, wind, B, L, kBlue, 2, "srWindSpeedPts");
  srWindDirPts = NewPoints(all, wind, T, L, kNavy, 2, "srWindDirPts");
  srZ = NewLine(all, z, B, L, kNavy, "srZ");
  srVa = NewLine(all, z, B, R, kBlue, "srVa");
  srXY = NewLine(all, xy, B, L, kBlue, "srXY");
  srXYMarks = NewSeries(all, xy, B, L, "srXYMarks");
  srXYMarks->setLineStyle(QCPCurve::lsNone);
  srXYMarks->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssNone));
  PadForMarks(xy);
  for (ChartSeries* s : {srLapse, srTemp, srTempPts, srHum, srHumPts, srWindDir, srWindDirPts, srWindSpeed,
                     srWindSpeedPts, srZ, srVa, srXY, srXYMarks})
    AddToChart(s);

  // raw data
  static const QColor tlmFill[5] = {QColor(), kMaroon, kRed, kGreen, kOlive};
  static const char* const tlmName[5] = {"", "srTlm1", "srTlm2", "srTlm3", "srTlm4"};
  for (int i = 1; i <= 4; ++i) srTlm[i] = NewPoints(all, tlm, B, L, tlmFill[i], 1, tlmName[i]);
  srCrdDist = NewPoints(all, crd, B, L, kNavy, 1, "srCrdDist");
  srCrdAngle2 = NewPoints(all, crd, B, R, kBlue, 1, "srCrdAngle2");
  srCrdAngle1 = NewPoints(all, crd, B, R, kGreen, 1, "srCrdAngle1");
  for (int i = 1; i <= 4; ++i) AddToChart(srTlm[i]);
  for (ChartSeries* s : {srCrdDist, srCrdAngle2, srCrdAngle1}) AddToChart(s);

  // the secondary ascent, after the primary series
  srTempSec = NewPoints(all, temp, B, L, kRed, 1, "srTempSec");
  AddToChart(srTempSec);
  srHumSec = NewPoints(all, temp, T, L, kGreen, 1, "srHumSec");
  AddToChart(srHumSec);
  srWindDirSec = NewPoints(all, wind, T, L, kNavy, 1, "srWindDirSec");
  AddToChart(srWindDirSec);
  srWindSpeedSec = NewPoints(all, wind, B, L, kBlue, 1, "srWindSpeedSec");
  AddToChart(srWindSpeedSec);
  srZSec = NewPoints(all, z, B, L, kNavy, 1, "srZSec");
  AddToChart(srZSec);
  srVaSec = NewPoints(all, z, B, R, kBlue, 1, "srVaSec");
  AddToChart(srVaSec);
  srXYSec = NewPoints(all, xy, B, L, kBlue, 1, "srXYSec");
  AddToChart(srXYSec);

  // the sounding analysis, on its own layer
  srDewPoint = NewLine(all, temp, B, L, kDewPoint, "srDewPoint");
  srDewPoint->setPen(QPen(kDewPoint, 1, Qt::DashLine));
  srDewPoint->setAntialiased(false);  // a dashed curve is drawn much faster so
  srDewPointSec = NewPoints(all, temp, B, L, kDewPoint, 1, "srDewPointSec");
  for (ChartSeries* s : {srDewPoint, srDewPointSec}) s->setLayer(temp->layer(kAnalysisLayer));

  MarksVisible_ = true;
  for (bool& shown : AnalysisShown_) shown = true;
}

void ChartSet::FreeSeries() {
  delete TropHelper;
  TropHelper = nullptr;
  QObject::disconnect(Click_);
  RemoveLabels();
  RemoveAnalysisItems();
  for (const QPointer<ChartSeries>& s : All_)
    if (s) s->parentPlot()->removePlottable(s.data());
  All_.clear();
  for (ChartSeries** p : {&srLapse, &srTemp, &srTempPts, &srHum, &srHumPts, &srTempSec, &srHumSec, &srWindDir,
                      &srWindDirPts, &srWindSpeed, &srWindSpeedPts, &srWindDirSec, &srWindSpeedSec, &srZ, &srVa,
                      &srZSec, &srVaSec, &srXY, &srXYMarks, &srXYSec, &srCrdDist, &srCrdAngle2, &srCrdAngle1, &srDewPoint,
                      &srDewPointSec})
    *p = nullptr;
  for (ChartSeries*& s : srTlm) s = nullptr;
  if (LabelChart_) {  // the chart may outlive this set
    LabelChart_->SetBeforeLayout({});
    LabelChart_->SetAfterLayout({});
  }
  LabelChart_ = nullptr;
  for (Chart** c : {&ChrtTemp, &ChrtWind, &ChrtXY, &ChrtZ, &ChrtTLM, &ChrtCRD}) *c = nullptr;
}

// ======================================================================== plotting

void ChartSet::RemoveLabels() {
  PendingLabels_.clear();
  for (const QPointer<QCPItemText>& label : Labels_)
    if (label) label->parentPlot()->removeItem(label.data());
  Labels_.clear();
}

void ChartSet::Refresh(Chart* chart) {
  if (!chart) return;
  // A chart on a page not on view is drawn when it is shown; the redraw scales it
  // then, and its series gather their points no sooner.
  chart->ReplotWhenShown();
  if (!chart->IsZoomed() && !chart->ReplotPending()) chart->AutoScale();
}

void ChartSet::AddLabel(double x, double y, const QString& text) {
  if (srXYMarks) PendingLabels_.push_back(PendingLabel{x, y, text});
}

void ChartSet::MakePendingLabels() {
  if (!srXYMarks) PendingLabels_.clear();
  std::vector<PendingLabel> pending;
  pending.swap(PendingLabels_);
  for (const PendingLabel& p : pending) {
    auto* chart = static_cast<Chart*>(srXYMarks->parentPlot());
    auto* label = new QCPItemText(chart);
    label->setLayer(kMarksLayer);
    label->setSelectable(false);
    label->position->setType(QCPItemPosition::ptPlotCoords);
    label->position->setAxes(srXYMarks->keyAxis(), srXYMarks->valueAxis());
    label->position->setCoords(p.x, p.y);
    label->setPositionAlignment(Qt::AlignHCenter | Qt::AlignBottom);  // right above its point
    label->setText(p.text);
    label->setFont(MarkFont());
    label->setColor(Qt::black);
    label->setPen(QPen(QColor(0x80, 0x80, 0x80)));
    label->setBrush(QBrush(QColor(0xFF, 0xFF, 0xE1)));
    label->setPadding(QMargins(2, 0, 2, 0));
    label->setClipToAxisRect(chart->Clipping());
    label->setVisible(MarksVisible_);
    Labels_.emplace_back(label);
  }
}

// The series one run of the level plot writes to; the marked points and labels are the
// primary ascent's only.
struct ChartSet::LevelTargets {
  ChartSeries *Temp, *TempPts, *HumPts, *Hum, *WindDir, *WindSpeed, *WindDirPts, *WindSpeedPts, *Z, *Va,
      *XY, *XYMarks;
};

void ChartSet::PlotLevelArray(tBaseArray& levels, int lastWind, const LevelTargets& to) {
  const int n = levels.Count();
  const bool marked = to.TempPts != nullptr;
  const bool withMarks = to.XYMarks != nullptr;
  // The charts on view get their points now; those behind another page keep the
  // levels and gather their points when first needed.
  int now = 0, later = 0;
  const std::pair<int, ChartSeries*> groups[] = {{kTempGroup, to.Temp}, {kWindGroup, to.WindDir}, {kZGroup, to.Z}, {kXYGroup, to.XY}};
  for (const auto& [group, series] : groups) (Waits(series) ? later : now) |= group;

  LevelPoints p;
  if (n > 0 && now) GatherLevels(levels.Item(0), n, lastWind, marked, withMarks, now, p);
  if (later && n > 0) {
    const QByteArray kept = KeptRecords(levels);
    const auto pend = [&](int group, ChartSeries* series, PlotPoints LevelPoints::*points) {
      if (!series || !(later & group)) return;
      series->SetPending([kept, n, lastWind, marked, withMarks, group, points] {
        LevelPoints q;
        GatherLevels(reinterpret_cast<const unsigned char*>(kept.constData()), n, lastWind, marked, withMarks, group, q);
        PlotPoints& t = q.*points;
        t.Data.resize(t.Count);
        return std::move(t.Data);
      });
    };
    const std::tuple<int, ChartSeries*, PlotPoints LevelPoints::*> waiting[] = {
        {kTempGroup, to.Temp, &LevelPoints::temp},           {kTempGroup, to.TempPts, &LevelPoints::tempPts},
        {kTempGroup, to.HumPts, &LevelPoints::humPts},       {kTempGroup, to.Hum, &LevelPoints::hum},
        {kWindGroup, to.WindDir, &LevelPoints::windDir},     {kWindGroup, to.WindSpeed, &LevelPoints::windSpeed},
        {kWindGroup, to.WindDirPts, &LevelPoints::windDirPts}, {kWindGroup, to.WindSpeedPts, &LevelPoints::windSpeedPts},
        {kZGroup, to.Z, &LevelPoints::z},                    {kZGroup, to.Va, &LevelPoints::va},
        {kXYGroup, to.XY, &LevelPoints::xy},                 {kXYGroup, to.XYMarks, &LevelPoints::marks}};
    for (const auto& [group, series, points] : waiting) pend(group, series, points);
    // The time labels wait for their chart anyway; their places are the marks'.
    if ((later & kXYGroup) && withMarks)
      for (int i = 60; i < n; i += 60) {
        tEdtLevel L;
        std::memcpy(&L, levels.Item(i), sizeof L);
        AddLabel(double(L.X) / 1000, double(L.Y) / 1000, FormatFixed(4, 0, L.Time));
      }
  }
  p.temp.FlushTo(to.Temp);
  p.tempPts.FlushTo(to.TempPts);
  p.humPts.FlushTo(to.HumPts);
  p.hum.FlushTo(to.Hum);
  p.windDir.FlushTo(to.WindDir);
  p.windSpeed.FlushTo(to.WindSpeed);
  p.windDirPts.FlushTo(to.WindDirPts);
  p.windSpeedPts.FlushTo(to.WindSpeedPts);
  p.z.FlushTo(to.Z);
  p.va.FlushTo(to.Va);
  p.xy.FlushTo(to.XY);
  if (withMarks && (now & kXYGroup)) {
    const int first = to.XYMarks->Count();
    p.marks.FlushTo(to.XYMarks);
    for (int k = 0; k < p.markTexts.size(); ++k)
      AddLabel(to.XYMarks->XValue(first + k), to.XYMarks->YValue(first + k), p.markTexts[k]);
  }
}

void ChartSet::RefreshLevelCharts() {
  for (Chart* c : {ChrtTemp, ChrtWind, ChrtZ, ChrtXY}) Refresh(c);
}

void ChartSet::UndoLevelZoom() {
  for (Chart* c : {ChrtTemp, ChrtWind, ChrtZ, ChrtXY}) UndoZoom(c);
}


void ChartSet::PlotLevels(tBaseArray& levels, int lastWind) {
  if (srTemp)
    PlotLevelArray(levels, lastWind,
                   {srTemp, srTempPts, srHumPts, srHum, srWindDir, srWindSpeed, srWindDirPts, srWindSpeedPts, srZ,
                    srVa, srXY, srXYMarks});
  levels.Clear();
  RefreshLevelCharts();
}

void ChartSet::PlotSecondaryLevels(tBaseArray& levels, int lastWind) {
  if (srTempSec)
    PlotLevelArray(levels, lastWind,
                   {srTempSec, nullptr, nullptr, srHumSec, srWindDirSec, srWindSpeedSec, nullptr, nullptr, srZSec,
                    srVaSec, srXYSec, nullptr});
  levels.Clear();
  RefreshLevelCharts();
}

void ChartSet::ClearLevelCharts() {
  UndoLevelZoom();
  if (srLapse && srLapse->Count() > 0) srLapse->Clear();
  for (ChartSeries* s : {srTemp, srTempPts, srHumPts, srHum, srWindDir, srWindSpeed, srWindSpeedPts, srWindDirPts, srZ,
                     srVa, srXY, srXYMarks})
    ClearSeries(s);
  RemoveLabels();
  ClearAnalysis();
  RefreshLevelCharts();
  ClearRawCharts();
}

void ChartSet::ClearSecondaryCharts() {
  UndoLevelZoom();
  for (ChartSeries* s : {srTempSec, srHumSec, srWindDirSec, srWindSpeedSec, srZSec, srVaSec, srXYSec}) ClearSeries(s);
  ClearSeries(srDewPointSec);
  RefreshLevelCharts();
}

namespace {


// The float at `offset` of each record of `size` bytes against its time (at
// `timeOffset`), from the second record on (the first is not drawn), gathered
// when the series is first needed. The records are packed: fields are copied out.
void SetPendingField(ChartSeries* series, const QByteArray& records, size_t size, size_t timeOffset, size_t offset) {
  const qsizetype count = records.size() / qsizetype(size);
  if (!series || count < 2) return;
  series->SetPending([records, size, timeOffset, offset, count] {
    QVector<QCPCurveData> points(count - 1);
    QCPCurveData* p = points.data();
    const char* r = records.constData() + size;
    for (qsizetype i = 1; i < count; ++i, ++p, r += size) {
      float time, value;
      std::memcpy(&time, r + timeOffset, sizeof time);
      std::memcpy(&value, r + offset, sizeof value);
      p->key = time;
      p->value = value;
    }
    return points;
  });
}

}  // namespace

void ChartSet::PlotRawData(tBaseArray& telemetry, tBaseArray& coordinates) {
  // The raw charts are seldom on view when an ascent opens: their series keep the
  // records and gather the points (as AppendRawData would) when first needed.
  const auto pend = [](const tBaseArray& records, size_t size, size_t time,
                       std::initializer_list<std::pair<ChartSeries*, size_t>> fields) {
    const QByteArray kept = KeptRecords(records);
    for (const auto& [series, offset] : fields) SetPendingField(series, kept, size, time, offset);
  };
  pend(telemetry, sizeof(tTlmRecord), offsetof(tTlmRecord, Time),
       {{srTlm1, offsetof(tTlmRecord, Period1)}, {srTlm2, offsetof(tTlmRecord, Period2)},
        {srTlm3, offsetof(tTlmRecord, Period3)}, {srTlm4, offsetof(tTlmRecord, Period4)}});
  pend(coordinates, sizeof(tCrdRecord), offsetof(tCrdRecord, Time),
       {{srCrdDist, offsetof(tCrdRecord, Distance)}, {srCrdAngle2, offsetof(tCrdRecord, Angle2)},
        {srCrdAngle1, offsetof(tCrdRecord, Angle1)}});
  telemetry.Clear();
  coordinates.Clear();
  Refresh(ChrtTLM);
  Refresh(ChrtCRD);
}

void ChartSet::ClearRawCharts() {
  // Emptied first: the old records are not gathered to be scaled.
  for (ChartSeries* s : {srTlm1, srTlm2, srTlm3, srTlm4, srCrdDist, srCrdAngle2, srCrdAngle1}) ClearSeries(s);
  UndoZoom(ChrtTLM);
  UndoZoom(ChrtCRD);
  Refresh(ChrtTLM);
  Refresh(ChrtCRD);
}

// ======================================================================== the guide

void TTropHelper::TempLineClick(QCPAbstractPlottable*, int index, Qt::MouseButton button,
                                Qt::KeyboardModifiers shift, int, int) {
  if (button != Qt::LeftButton) return;
  ChartSeries* srTemp = Charts_.srTemp;
  ChartSeries* srLapse = Charts_.srLapse;
  if (!srTemp || !srLapse || index < 0 || index > srTemp->Count() - 1) return;
  srLapse->Clear();
  const double x0 = srTemp->XValue(index);
  const double y0 = srTemp->YValue(index);
  if (y0 >= 3) {  // the guide starts at 3000 gpm and above
    srLapse->AppendPoint(x0, y0);
    QColor colour;
    // Ctrl as well as Alt: desktops take Alt+click to move windows.
    if (shift & (Qt::AltModifier | Qt::ControlModifier)) {
      srLapse->AppendPoint(x0 - 3, y0 + 1);  // 3 °C over 1 km
      colour = kMaroon;
    } else {
      srLapse->AppendPoint(x0 - 4, y0 + 2);  // 2 °C per km over 2 km
      colour = kNavy;
    }
    QPen pen = srLapse->pen();
    pen.setColor(colour);
    srLapse->setPen(pen);
  }
  ChartSet::Refresh(Charts_.ChrtTemp);
}

// ======================================================================== the analysis

namespace {

// The dew point of each level from `from` on that has one, against its height in
// thousands of gpm, after the points already in the series.
void PlotDewPoint(ChartSeries* series, const analysis::Summary& summary, const tEdtLevel* levels, int count,
                  int from = 0) {
  if (!series) return;
  PlotPoints points;
  const int n = std::min<int>(count, int(summary.dewPointsC.size()));
  points.Reserve(std::max(n - from, 0));
  for (int i = std::max(from, 0); i < n; ++i) {
    const float td = summary.dewPointsC[size_t(i)];
    if (std::isfinite(td) && std::isfinite(levels[i].H)) points.Add(td, double(levels[i].H) / 1000);
  }
  points.FlushTo(series);
}

// A position across the whole plot area (x as its fraction) at a height of the chart.
void SetAcross(QCPItemPosition* position, Chart* chart, double ratioX, double heightKm) {
  position->setAxisRect(chart->axisRect());
  position->setAxes(chart->xAxis, chart->yAxis);
  position->setTypeX(QCPItemPosition::ptAxisRectRatio);
  position->setTypeY(QCPItemPosition::ptPlotCoords);
  position->setCoords(ratioX, heightKm);
}

QCPItemText* NewMarkText(Chart* chart, const QString& text, const QColor& colour, Qt::Alignment alignment) {
  auto* label = new QCPItemText(chart);
  label->setSelectable(false);
  label->setText(text);
  label->setFont(MarkFont());
  label->setColor(colour);
  label->setPositionAlignment(alignment);
  label->setPadding(QMargins(3, 1, 3, 1));
  label->setBrush(QBrush(QColor(0xFF, 0xFF, 0xFF, 0xC0)));  // read over the curves
  return label;
}

// A line across the plot area at a height, with its label at the right end above it.
QPair<QCPItemLine*, QCPItemText*> NewHeightLine(Chart* chart, double heightKm, const QColor& colour,
                                                const QString& text) {
  auto* line = new QCPItemLine(chart);
  line->setSelectable(false);
  line->setPen(QPen(colour, 1, Qt::DashDotLine));
  line->setAntialiased(false);
  SetAcross(line->start, chart, 0, heightKm);
  SetAcross(line->end, chart, 1, heightKm);
  QCPItemText* label = NewMarkText(chart, text, colour, Qt::AlignRight | Qt::AlignBottom);
  SetAcross(label->position, chart, 1, heightKm);
  return {line, label};
}

}  // namespace

void ChartSet::AddAnalysisItem(AnalysisMarks marks, QCPAbstractItem* item) {
  item->setLayer(kAnalysisLayer);
  item->setClipToAxisRect(true);  // the marks stay inside the plot area, on the screen too
  item->setVisible(AnalysisShown_[int(marks)]);
  AnalysisItems_[int(marks)].emplace_back(item);
}

void ChartSet::RemoveAnalysisItems() {
  for (auto& items : AnalysisItems_) {
    for (const QPointer<QCPAbstractItem>& item : items)
      if (item) item->parentPlot()->removeItem(item.data());
    items.clear();
  }
  AnalysisMarksShown_.clear();
}

namespace {

// What the marks of a summary show: equal for two summaries whose lines, bands
// and labels are the same.
std::vector<double> MarksOf(const analysis::Summary& summary) {
  std::vector<double> m;
  for (const analysis::Tropopause& t : summary.tropopauses) m.insert(m.end(), {1, t.heightGpm, t.temperatureC});
  for (const analysis::QualityMark& q : summary.quality)
    m.insert(m.end(), {2, double(q.kind), q.fromHeightGpm, q.toHeightGpm});
  if (const std::optional<analysis::MaxWind>& w = summary.maxWind)
    m.insert(m.end(), {3, w->heightGpm, w->directionDeg, w->speedMs});
  return m;
}

}  // namespace

void ChartSet::PlotAnalysis(const analysis::Summary& summary, const tEdtLevel* levels, int count) {
  ClearAnalysis();
  if (!srDewPoint) return;
  PlotDewPoint(srDewPoint, summary, levels, count);
  AddAnalysisMarks(summary);
  srDewPoint->setVisible(AnalysisShown_[int(AnalysisMarks::DewPoint)]);
  Refresh(ChrtTemp);
  Refresh(ChrtWind);
}

void ChartSet::continueAnalysis(const analysis::Summary& summary, const tEdtLevel* levels, int count, int from) {
  if (!srDewPoint) return;
  // A level's dew point is its own: the points of the levels before `from` stay.
  if (from <= 0) ClearSeries(srDewPoint);
  PlotDewPoint(srDewPoint, summary, levels, count, from);
  if (MarksOf(summary) != AnalysisMarksShown_) {
    RemoveAnalysisItems();
    AddAnalysisMarks(summary);
  }
  srDewPoint->setVisible(AnalysisShown_[int(AnalysisMarks::DewPoint)]);
}

void ChartSet::AddAnalysisMarks(const analysis::Summary& summary) {
  AnalysisMarksShown_ = MarksOf(summary);
  for (int k = 0; k < summary.tropopauses.size(); ++k) {
    const analysis::Tropopause& t = summary.tropopauses[k];
    const auto [line, label] =
        NewHeightLine(ChrtTemp, t.heightGpm / 1000, kTropopause, analysis::tropopauseLabel(k + 1, t));
    AddAnalysisItem(AnalysisMarks::Tropopause, line);
    AddAnalysisItem(AnalysisMarks::Tropopause, label);
  }
  for (const analysis::QualityMark& mark : summary.quality) {
    auto* band = new QCPItemRect(ChrtTemp);
    band->setSelectable(false);
    band->setPen(QPen(kQualityEdge, 0, Qt::DotLine));
    band->setBrush(QBrush(kQualityBand));
    SetAcross(band->topLeft, ChrtTemp, 0, std::max(mark.fromHeightGpm, mark.toHeightGpm) / 1000);
    SetAcross(band->bottomRight, ChrtTemp, 1, std::min(mark.fromHeightGpm, mark.toHeightGpm) / 1000);
    AddAnalysisItem(AnalysisMarks::Quality, band);
    QCPItemText* label = NewMarkText(ChrtTemp, analysis::qualityTitle(mark.kind), kQualityEdge,
                                     Qt::AlignLeft | Qt::AlignVCenter);
    SetAcross(label->position, ChrtTemp, 0, (mark.fromHeightGpm + mark.toHeightGpm) / 2000);
    AddAnalysisItem(AnalysisMarks::Quality, label);
  }
  if (summary.maxWind) {
    const analysis::MaxWind& w = *summary.maxWind;
    const auto [line, label] = NewHeightLine(ChrtWind, w.heightGpm / 1000, kMaxWind, analysis::maxWindLabel(w));
    AddAnalysisItem(AnalysisMarks::MaxWind, line);
    AddAnalysisItem(AnalysisMarks::MaxWind, label);
  }
}

void ChartSet::PlotSecondaryAnalysis(const analysis::Summary& summary, const tEdtLevel* levels, int count) {
  ClearSeries(srDewPointSec);
  if (!srDewPointSec) return;
  PlotDewPoint(srDewPointSec, summary, levels, count);
  srDewPointSec->setVisible(AnalysisShown_[int(AnalysisMarks::DewPoint)]);
  Refresh(ChrtTemp);
}

void ChartSet::ClearAnalysis() {
  ClearSeries(srDewPoint);
  RemoveAnalysisItems();
}

void ChartSet::ClearSecondaryAnalysis() {
  ClearSeries(srDewPointSec);
  Refresh(ChrtTemp);
}

void ChartSet::SetAnalysisVisible(AnalysisMarks marks, bool visible) {
  AnalysisShown_[int(marks)] = visible;
  if (marks == AnalysisMarks::DewPoint)
    for (ChartSeries* s : {srDewPoint, srDewPointSec})
      if (s) s->setVisible(visible);
  for (const QPointer<QCPAbstractItem>& item : AnalysisItems_[int(marks)])
    if (item) item->setVisible(visible);
  Refresh(marks == AnalysisMarks::MaxWind ? ChrtWind : ChrtTemp);
}

QList<QCPAbstractItem*> ChartSet::AnalysisItems(AnalysisMarks marks) const {
  QList<QCPAbstractItem*> list;
  for (const QPointer<QCPAbstractItem>& item : AnalysisItems_[int(marks)])
    if (item) list.append(item.data());
  return list;
}

// ======================================================================== marks, zoom, text

void ChartSet::ThinLabels() {
  // Where the balloon hovers its time marks pile up: a mark that would cover one
  // shown before it (earlier in the flight) is left out at this scale.
  std::vector<QRectF> shown;
  for (const QPointer<QCPItemText>& label : Labels_) {
    if (!label) continue;
    if (!MarksVisible_) {
      label->setVisible(false);
      continue;
    }
    const QMargins pad = label->padding();
    const QSizeF text = QFontMetricsF(label->font()).size(0, label->text()) +
                        QSizeF(pad.left() + pad.right(), pad.top() + pad.bottom());
    const QPointF at = label->position->pixelPosition();  // the middle of its foot
    const QRectF box(at.x() - text.width() / 2, at.y() - text.height(), text.width(), text.height());
    const bool free = std::none_of(shown.begin(), shown.end(), [&box](const QRectF& r) { return r.intersects(box); });
    label->setVisible(free);
    if (free) shown.push_back(box);
  }
}

void ChartSet::SetXYMarksVisible(bool visible) {
  MarksVisible_ = visible;
  if (srXYMarks) srXYMarks->setVisible(visible);
  for (const QPointer<QCPItemText>& label : Labels_)
    if (label) label->setVisible(visible);
  if (ChrtXY) ChrtXY->ReplotWhenShown();
}

QList<QCPItemText*> ChartSet::XYMarkLabels() const {
  const_cast<ChartSet*>(this)->MakePendingLabels();
  QList<QCPItemText*> list;
  for (const QPointer<QCPItemText>& label : Labels_)
    if (label) list.append(label.data());
  return list;
}

void UndoZoom(Chart* chart) {
  if (chart) chart->UndoZoom();
}

QString FormatFixed(int width, int decimals, double value) {
  if (decimals < 0) decimals = 0;
  const double scale = std::pow(10.0, decimals);
  double rounded = std::round(value * scale) / scale;  // halves away from zero
  if (rounded == 0) rounded = 0;                       // no "-0"
  return QString::number(rounded, 'f', decimals).rightJustified(width, QLatin1Char(' '));
}
