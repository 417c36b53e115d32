// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/thermo/SkewTChart.h"

#include "core/analysis/AnalysisText.h"
#include "core/thermo/Parcel.h"
#include "core/thermo/Thermo.h"
#include "resources/rs_thermoui.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace thermoui {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
const QString kFontFamily = QStringLiteral("DejaVu Sans");  // has Cyrillic, as the other charts
constexpr int kFontPoints = 8;
const double kLnBottom = std::log(BottomPressureHpa);
const double kLnTop = std::log(TopPressureHpa);

// The lines cover more than the unzoomed view, so that a pan shows them on.
constexpr double kLinesBottomHpa = 1100;
constexpr double kLinesTopHpa = 50;

const QColor kRed(0xFF, 0x00, 0x00);
const QColor kGreen(0x00, 0x80, 0x00);
const QColor kNavy(0x00, 0x00, 0x80);
const QColor kIsotherm(0xBC, 0xC6, 0xD4);
const QColor kZeroIsotherm(0x6C, 0x9C, 0xE0);
const QColor kDryAdiabat(0xEE, 0xBE, 0x96);
const QColor kMoistAdiabat(0x8C, 0xCC, 0x8C);
const QColor kMixingRatio(0xB4, 0x96, 0xD6);
const QColor kIsobar(0xC8, 0xC8, 0xC8);
const QColor kParcel(0x30, 0x30, 0x30);

// Pressures from `fromHpa` to `toHpa`, equally spaced in ln p.
std::vector<double> pressuresBetween(double fromHpa, double toHpa, int count) {
  std::vector<double> p(size_t(std::max(count, 2)));
  const double a = std::log(fromHpa), b = std::log(toHpa);
  for (size_t i = 0; i < p.size(); ++i) p[i] = std::exp(a + (b - a) * double(i) / double(p.size() - 1));
  return p;
}

DiagramLine lineOf(const QPen& pen, const std::vector<double>& pressuresHpa, const std::vector<double>& temperatures) {
  DiagramLine line;
  line.pen = pen;
  line.lnPressure.reserve(pressuresHpa.size());
  for (double p : pressuresHpa) line.lnPressure.push_back(std::log(p));
  line.temperatureC = temperatures;
  return line;
}

QPen cosmetic(const QColor& colour, double width, Qt::PenStyle style = Qt::SolidLine) {
  QPen pen(colour, width, style, Qt::FlatCap, Qt::RoundJoin);
  pen.setCosmetic(true);
  return pen;
}

// Appends a point to a polyline unless it lies within a third of a pixel of the last one: a
// dense ascent has several levels to a pixel, and the stroker's work grows with the points.
void appendPixel(QPolygonF& line, const QPointF& at) {
  if (!line.isEmpty()) {
    const QPointF& last = line.constLast();
    if (std::abs(at.x() - last.x()) < 0.33 && std::abs(at.y() - last.y()) < 0.33) return;
  }
  line.append(at);
}

// A polyline through the mapped points, split where a value is missing.
void drawLine(QCPPainter* painter, const DiagramLine& line, const DiagramMapping& map, QPolygonF& buffer) {
  painter->setPen(line.pen);
  painter->setBrush(Qt::NoBrush);
  painter->setAntialiasing(line.antialiased);
  buffer.clear();
  const size_t n = std::min(line.lnPressure.size(), line.temperatureC.size());
  for (size_t i = 0; i < n; ++i) {
    const double t = line.temperatureC[i], lnp = line.lnPressure[i];
    if (std::isnan(t) || std::isnan(lnp)) {
      if (buffer.size() > 1) painter->drawPolyline(buffer);
      buffer.clear();
      continue;
    }
    appendPixel(buffer, map.pixel(lnp, t));
  }
  if (buffer.size() > 1) painter->drawPolyline(buffer);
}

// The background of a thermodynamic diagram. The pseudo-adiabats start at 1000 hPa.
std::vector<DiagramLine> makeBackground() {
  std::vector<DiagramLine> lines;
  for (int t = -160; t <= 50; t += 10) {
    const QPen pen = t == 0 ? cosmetic(kZeroIsotherm, 1.2) : cosmetic(kIsotherm, 1);
    DiagramLine line = lineOf(pen, {kLinesBottomHpa, kLinesTopHpa}, {double(t), double(t)});
    line.antialiased = false;  // straight lines: as sharp and faster without
    lines.push_back(std::move(line));
  }
  const std::vector<double> dry = pressuresBetween(kLinesBottomHpa, kLinesTopHpa, 32);
  for (int theta = 230; theta <= 480; theta += 10) {
    std::vector<double> t;
    t.reserve(dry.size());
    for (double p : dry) t.push_back(thermo::temperatureOnDryAdiabatC(p, theta));
    lines.push_back(lineOf(cosmetic(kDryAdiabat, 1), dry, t));
  }
  const std::vector<double> moist = pressuresBetween(kLinesBottomHpa, 200, 28);
  for (int t0 = -16; t0 <= 40; t0 += 4)
    lines.push_back(lineOf(cosmetic(kMoistAdiabat, 1, Qt::DashLine), moist, thermo::moistAdiabatC(1000, t0, moist)));
  const std::vector<double> mixing = pressuresBetween(kLinesBottomHpa, 600, 8);
  for (double w : {0.4, 1.0, 2.0, 3.0, 5.0, 8.0, 12.0, 16.0, 20.0, 28.0}) {
    std::vector<double> t;
    for (double p : mixing) t.push_back(thermo::temperatureAtMixingRatioC(p, w / 1000));
    lines.push_back(lineOf(cosmetic(kMixingRatio, 1, Qt::DotLine), mixing, t));
  }
  return lines;
}

// The isotherms' temperature where they cross the lower edge of the plot area, as the bottom
// axis' labels: the axis runs in X = T + skew · ln(1050 / p).
class IsothermTicker : public QCPAxisTicker {
 public:
  explicit IsothermTicker(const SkewTChart* chart) : chart_(chart) {}
  void generate(const QCPRange& range, const QLocale& locale, QChar formatChar, int precision,
                QVector<double>& ticks, QVector<double>* subTicks, QVector<QString>* tickLabels) override {
    const double bottom = chart_->yAxis->range().upper;
    const double shift = bottom > 0 ? chart_->skew() * (kLnBottom - std::log(bottom)) : 0;
    QCPAxisTicker::generate(QCPRange(range.lower - shift, range.upper - shift), locale, formatChar, precision,
                            ticks, subTicks, tickLabels);
    for (double& t : ticks) t += shift;
    if (subTicks)
      for (double& t : *subTicks) t += shift;
    if (tickLabels)
      for (QString& label : *tickLabels) label.replace(QLatin1Char('-'), QChar(0x2212));
  }

 private:
  const SkewTChart* chart_;
};

void styleAxis(QCPAxis* axis, const QColor& colour, const QString& title) {
  const QFont font(kFontFamily, kFontPoints);
  axis->setVisible(true);
  axis->setTickLabelFont(font);
  axis->setLabelFont(font);
  axis->setLabel(title);
  axis->setBasePen(QPen(colour, 1, Qt::SolidLine, Qt::FlatCap));
  axis->setTickPen(QPen(colour, 1));
  axis->setSubTickPen(QPen(colour, 1));
  axis->setTickLabelColor(colour);
  axis->setLabelColor(colour);
  axis->setTickLength(0, 4);
  axis->setSubTickLength(0, 2);
  axis->grid()->setSubGridVisible(false);
  axis->grid()->setZeroLinePen(Qt::NoPen);
}

// One wind barb at `base`, pointing to where the wind comes from: a pennant for 25 m/s, a full
// barb for 5 m/s and a half barb for 2.5 m/s (the knots of the usual barbs, 50, 10 and 5, in
// metres per second), the speed rounded to 2.5 m/s; a small circle for a calm. Its lines and
// pennants are gathered, so that all barbs are drawn in two calls.
constexpr double BarbStaff = 22, BarbFeather = 8;
// How far a barb reaches from its base in any direction: its staff and a feather across it.
constexpr double BarbReach = BarbStaff + BarbFeather;

void addBarb(DiagramWind& barbs, const QPointF& base, double u, double v) {
  constexpr double staff = BarbStaff, feather = BarbFeather, spacing = 3.5;
  const double speed = std::hypot(u, v);
  if (!(speed >= 1.25)) {
    barbs.calms.addEllipse(base, 2.5, 2.5);
    return;
  }
  const QPointF d(-u / speed, v / speed);  // towards where the wind comes from, y downwards
  const QPointF n(-d.y(), d.x());
  const QPointF tip = base + d * staff;
  barbs.barbLines.append(QLineF(base, tip));
  int rest = int(std::lround(speed / 2.5));
  QPointF at = tip;
  while (rest >= 10) {
    const QPointF along = at - d * 4;
    barbs.pennants.addPolygon(QPolygonF({at, at + n * feather - d * 1, along, at}));
    at = along - d * 1.5;
    rest -= 10;
  }
  while (rest >= 2) {
    barbs.barbLines.append(QLineF(at, at + n * feather + d * 2.5));
    at -= d * spacing;
    rest -= 2;
  }
  if (rest == 1) {
    if (at == tip) at -= d * spacing;  // a half barb alone stands off the tip
    barbs.barbLines.append(QLineF(at, at + n * feather * 0.5 + d * 1.25));
  }
}

QString number(double value, int decimals) { return analysis::numberText(value, decimals); }
QString number(const std::optional<double>& value, int decimals) { return number(value ? *value : NaN, decimals); }

// Where the levels carry their own pressure: at the level (or between the levels) of that
// pressure, the pressure computed from the protocol's surface pressure, linear in ln p as the
// profile is; nullopt without the check or outside the profile.
std::optional<double> checkPressureAt(const thermo::Thermodynamics& t, double pressureHpa) {
  const thermo::Profile& profile = t.profile;
  const std::vector<double>& check = t.checkPressuresHpa;
  if (check.empty() || profile.empty() || pressureHpa > profile.pressureHpa.front() ||
      pressureHpa < profile.pressureHpa.back())
    return std::nullopt;
  const auto checkOf = [&](size_t i) {
    const size_t level = profile.levelIndex[i];
    return level < check.size() ? check[level] : NaN;
  };
  size_t above = 0;
  while (above + 1 < profile.size() && profile.pressureHpa[above] > pressureHpa) ++above;
  double value = checkOf(above);
  if (above > 0 && profile.pressureHpa[above] < pressureHpa) {
    const double span = profile.lnPressure[above] - profile.lnPressure[above - 1];
    const double f = (std::log(pressureHpa) - profile.lnPressure[above - 1]) / span;
    value = std::exp(std::log(checkOf(above - 1)) + f * (std::log(value) - std::log(checkOf(above - 1))));
  }
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// The polygon between the parcel's and the environment's temperature over [fromHpa, toHpa]
// (fromHpa the higher pressure): out along the parcel where it is on the side `warmer` asks for
// (else along the environment), back along the environment.
DiagramArea areaBetween(const thermo::Profile& profile, const thermo::ParcelAscent& ascent, double fromHpa,
                        double toHpa, bool warmer, const QBrush& brush) {
  DiagramArea area;
  area.brush = brush;
  std::vector<double> pressures{fromHpa};
  for (double p : profile.pressureHpa)
    if (p < fromHpa && p > toHpa) pressures.push_back(p);
  pressures.push_back(toHpa);
  std::vector<double> lnp, environment, parcel;
  for (double p : pressures) {
    const std::optional<thermo::ProfilePoint> e = thermo::interpolateAtPressure(profile, p);
    const double tp = ascent.temperatureC(p);
    if (!e || std::isnan(tp)) continue;
    lnp.push_back(std::log(p));
    environment.push_back(e->temperatureC);
    parcel.push_back(warmer ? std::max(tp, e->temperatureC) : std::min(tp, e->temperatureC));
  }
  if (lnp.size() < 2) return area;
  area.lnPressure = lnp;
  area.temperatureC = parcel;
  area.lnPressure.insert(area.lnPressure.end(), lnp.rbegin(), lnp.rend());
  area.temperatureC.insert(area.temperatureC.end(), environment.rbegin(), environment.rend());
  return area;
}

DiagramAscent makeAscent(const thermo::Thermodynamics& t) {
  DiagramAscent a;
  a.thermo = t;
  const thermo::Profile& profile = a.thermo.profile;
  a.temperature.pen = cosmetic(kRed, 2);
  a.temperature.lnPressure = profile.lnPressure;
  a.temperature.temperatureC = profile.temperatureC;
  a.dewPoint.pen = cosmetic(kGreen, 2);
  a.dewPoint.lnPressure = profile.lnPressure;
  a.dewPoint.temperatureC = profile.dewPointC;
  a.temperaturePoints = {kRed, 1, profile.lnPressure, profile.temperatureC};
  a.dewPointPoints = {kGreen, 1, profile.lnPressure, profile.dewPointC};
  a.parcel.pen = cosmetic(kParcel, 1.5, Qt::DashLine);

  const std::optional<thermo::Parcel> start = thermo::surfaceParcel(profile);
  if (!start || profile.empty()) return a;
  const double top = profile.pressureHpa.back();
  if (!(top < start->pressureHpa)) return a;
  const thermo::ParcelAscent ascent(*start, top);
  for (const thermo::PressureTemperature& pt : ascent.path()) {
    a.parcel.lnPressure.push_back(std::log(pt.pressureHpa));
    a.parcel.temperatureC.push_back(pt.temperatureC);
  }
  const thermo::ParcelIndices& sb = a.thermo.indices.surfaceBased;
  if (sb.lfcPressureHpa) {
    const double el = sb.elPressureHpa ? *sb.elPressureHpa : top;
    a.cape.push_back(areaBetween(profile, ascent, *sb.lfcPressureHpa, el, true, QColor(0xFF, 0x40, 0x40, 70)));
    a.cin.push_back(areaBetween(profile, ascent, start->pressureHpa, *sb.lfcPressureHpa, false,
                                QColor(0x40, 0x60, 0xFF, 60)));
  }
  const auto mark = [&](const QString& text, const std::optional<double>& p) {
    if (!p) return;
    const double tp = ascent.temperatureC(*p);
    if (!std::isnan(tp)) a.marks.push_back({text, std::log(*p), tp});
  };
  mark(rsSkewTLcl, sb.lclPressureHpa);
  mark(rsSkewTLfc, sb.lfcPressureHpa);
  mark(rsSkewTEl, sb.elPressureHpa);
  return a;
}

}  // namespace

// Draws one half of the diagram on its layer, clipped to the plot area.
class SkewTChart::Layer : public QCPLayerable {
 public:
  Layer(SkewTChart* chart, const QString& layer, bool background)
      : QCPLayerable(chart, layer), chart_(chart), background_(background) {}

 protected:
  QRect clipRect() const override { return chart_->axisRect()->rect(); }
  void applyDefaultAntialiasingHint(QCPPainter* painter) const override { painter->setAntialiasing(true); }
  void draw(QCPPainter* painter) override {
    if (background_)
      chart_->drawBackground(painter);
    else
      chart_->drawAscents(painter);
  }

 private:
  SkewTChart* chart_;
  bool background_;
};

SkewTChart::SkewTChart(QWidget* parent) : Chart(parent), background_(makeBackground()) {
  setObjectName(QStringLiteral("ChrtSkewT"));
  setFont(QFont(kFontFamily, kFontPoints));
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  setLocale(locale);
  setToolTip(rsSkewTHint);
  setAccessibleName(rsSkewTAccessibleName);
  legend->setVisible(false);
  plotLayout()->setMargins(QMargins(0, 0, 0, 0));
  axisRect()->setMinimumMargins(QMargins(16, 8, 16, 8));
  axisRect()->setBackground(QBrush(Qt::white));
  // the background of the temperature chart
  SetGradient(QColor(0xD0, 0xFF, 0xD0), QColor(0xFF, 0xDF, 0xDF));
  SetGradientVisible(true);

  styleAxis(xAxis, kRed, rsSkewTAxisTemperature);
  xAxis->setTicker(QSharedPointer<IsothermTicker>::create(this));
  xAxis->ticker()->setTickCount(9);
  xAxis->grid()->setVisible(false);  // the isotherms are the diagram's own lines
  styleAxis(yAxis, Qt::black, rsSkewTAxisPressure);
  yAxis->setScaleType(QCPAxis::stLogarithmic);
  yAxis->setRangeReversed(true);
  auto ticker = QSharedPointer<QCPAxisTickerText>::create();
  for (int p : {1000, 925, 850, 700, 600, 500, 400, 300, 250, 200, 150, 100, 70, 50})
    ticker->addTick(p, QString::number(p));
  yAxis->setTicker(ticker);
  yAxis->grid()->setVisible(true);
  yAxis->grid()->setPen(QPen(kIsobar, 0, Qt::SolidLine));
  for (QCPAxis* axis : {xAxis2, yAxis2}) {
    axis->setVisible(false);
    axis->grid()->setVisible(false);
  }
  SetFixedRange(xAxis, QCPRange(LowestTemperatureC, HighestTemperatureC));
  SetFixedRange(yAxis, QCPRange(TopPressureHpa, BottomPressureHpa));

  backgroundLayer_ = new Layer(this, QStringLiteral("grid"), true);
  ascentLayer_ = new Layer(this, QStringLiteral("main"), false);

  const std::vector<double> mixingLabels{0.4, 1, 2, 3, 5, 8, 12, 16, 20, 28};
  for (double w : mixingLabels)
    // written as every other number of the diagram, with a decimal point
    backgroundLabels_.push_back({number(w, w < 1 ? 1 : 0), std::log(600.0),
                                 thermo::temperatureAtMixingRatioC(600, w / 1000), kMixingRatio.darker(130)});
  skew_ = skewForPlotArea();
}

SkewTChart::~SkewTChart() = default;

double SkewTChart::skewForPlotArea() const {
  // 45°: one unit of ln p spans as many pixels upwards as `skew` °C span across.
  const QRect r = axisRect()->rect();
  const double w = r.width() > 10 ? r.width() : 600, h = r.height() > 10 ? r.height() : 450;
  return (HighestTemperatureC - LowestTemperatureC) / (kLnBottom - kLnTop) * (h / w);
}

void SkewTChart::updateLayout() {
  // The skew of the unzoomed chart follows the plot area's proportions; the plot area follows
  // the labels, which follow the skew: a second layout settles it.
  if (!IsZoomed()) skew_ = skewForPlotArea();
  Chart::updateLayout();
  if (IsZoomed()) return;
  const double settled = skewForPlotArea();
  if (std::abs(settled - skew_) > 1e-9 * std::max(1.0, std::abs(skew_))) {
    skew_ = settled;
    Chart::updateLayout();
  }
}

DiagramMapping SkewTChart::mapping() const {
  DiagramMapping m;
  const double x0 = xAxis->coordToPixel(0);
  m.xPerDegree = xAxis->coordToPixel(1) - x0;
  // x = x(T + skew (ln 1050 − ln p))
  m.xAtZero = x0 + m.xPerDegree * skew_ * kLnBottom;
  m.xPerLnP = -m.xPerDegree * skew_;
  const double y1000 = yAxis->coordToPixel(1000), y100 = yAxis->coordToPixel(100);
  m.yPerLnP = (y100 - y1000) / (std::log(100.0) - std::log(1000.0));
  m.yAtZero = y1000 - m.yPerLnP * std::log(1000.0);
  return m;
}

QPointF SkewTChart::pixelOf(double pressureHpa, double temperatureC) const {
  return mapping().pixel(std::log(pressureHpa), temperatureC);
}

double SkewTChart::pressureAt(const QPointF& pixel) const { return std::exp(mapping().lnPressureAt(pixel.y())); }

double SkewTChart::temperatureAt(const QPointF& pixel) const { return mapping().temperatureAt(pixel); }

void SkewTChart::setPrimary(const thermo::Thermodynamics& thermodynamics) {
  primary_ = makeAscent(thermodynamics);
  ReplotWhenShown();
}

void SkewTChart::setSecondary(const thermo::Thermodynamics& thermodynamics) {
  secondary_ = makeAscent(thermodynamics);
  ReplotWhenShown();
}

void SkewTChart::clearPrimary() {
  primary_.reset();
  ReplotWhenShown();
}

void SkewTChart::clearSecondary() {
  secondary_.reset();
  ReplotWhenShown();
}

std::vector<const DiagramLine*> SkewTChart::ascentLines() const {
  std::vector<const DiagramLine*> lines;
  if (primary_) lines = {&primary_->parcel, &primary_->temperature, &primary_->dewPoint};
  return lines;
}

std::vector<const DiagramArea*> SkewTChart::ascentAreas() const {
  std::vector<const DiagramArea*> areas;
  if (!primary_) return areas;
  for (const DiagramArea& a : primary_->cin) areas.push_back(&a);
  for (const DiagramArea& a : primary_->cape) areas.push_back(&a);
  return areas;
}

std::vector<const DiagramPoints*> SkewTChart::ascentPoints() const {
  std::vector<const DiagramPoints*> points;
  if (secondary_) points = {&secondary_->temperaturePoints, &secondary_->dewPointPoints};
  return points;
}

// ---------------------------------------------------------------- drawing

void SkewTChart::drawBackground(QCPPainter* painter) const {
  const DiagramMapping map = mapping();
  QPolygonF buffer;
  buffer.reserve(64);
  for (const DiagramLine& line : background_) drawLine(painter, line, map, buffer);
  painter->setFont(QFont(kFontFamily, kFontPoints - 1));
  painter->setAntialiasing(true);
  const QFontMetricsF metrics(painter->font());
  for (const LineLabel& label : backgroundLabels_) {
    painter->setPen(label.colour);
    const QPointF at = map.pixel(label.lnPressure, label.temperatureC);
    painter->drawText(QPointF(at.x() - metrics.horizontalAdvance(label.text) / 2, at.y() - 3), label.text);
  }
}

void SkewTChart::drawAscents(QCPPainter* painter) const {
  const DiagramMapping map = mapping();
  QPolygonF buffer;
  if (primary_) {
    painter->setPen(Qt::NoPen);
    painter->setAntialiasing(true);
    for (const DiagramArea* area : ascentAreas()) {
      buffer.clear();
      for (size_t i = 0; i < area->lnPressure.size(); ++i)
        buffer.append(map.pixel(area->lnPressure[i], area->temperatureC[i]));
      painter->setBrush(area->brush);
      painter->drawPolygon(buffer);
    }
    for (const DiagramLine* line : ascentLines()) drawLine(painter, *line, map, buffer);
    // the parcel's levels: a short line across its path and the level's name beside it
    painter->setFont(QFont(kFontFamily, kFontPoints, QFont::Bold));
    const QFontMetricsF metrics(painter->font());
    painter->setPen(QPen(kParcel, 1.5));
    double lastText = std::numeric_limits<double>::infinity();
    for (const DiagramAscent::Mark& mark : primary_->marks) {
      const QPointF at = map.pixel(mark.lnPressure, mark.temperatureC);
      painter->drawLine(QPointF(at.x() - 8, at.y()), QPointF(at.x() + 8, at.y()));
      // a level close above the one before (LFC just above LCL) has its name moved up clear of it
      const double y = std::min(at.y(), lastText - metrics.height());
      painter->drawText(QPointF(at.x() + 11, y + metrics.ascent() / 2 - 1), mark.text);
      lastText = y;
    }
  }
  if (secondary_) {
    // squares of whole pixels, as the other charts draw the secondary's points
    painter->setAntialiasing(false);
    painter->setPen(Qt::NoPen);
    QVector<QRectF> squares;
    for (const DiagramPoints* points : ascentPoints()) {
      squares.clear();
      for (size_t i = 0; i < points->lnPressure.size(); ++i) {
        if (std::isnan(points->temperatureC[i])) continue;
        const QPointF at = map.pixel(points->lnPressure[i], points->temperatureC[i]);
        squares.append(QRectF(std::floor(at.x() - points->size / 2 + 0.5), std::floor(at.y() - points->size / 2 + 0.5),
                              points->size, points->size));
      }
      painter->setBrush(points->colour);
      painter->drawRects(squares);
    }
  }
  const DiagramWind wind = windDrawing();
  drawWind(painter, wind);
  drawCaption(painter, wind);
}

DiagramWind SkewTChart::windDrawing() const {
  DiagramWind wind;
  if (!primary_) return wind;
  const DiagramMapping map = mapping();
  const thermo::Profile& profile = primary_->thermo.profile;
  const QRect r = axisRect()->rect();
  // the barbs along the right edge, one to each 22 pixels of height at most; a barb of any
  // direction stays inside the plot area (an easterly's staff points to the right)
  const double x = r.right() - BarbReach - 1;
  double lastY = std::numeric_limits<double>::infinity();
  for (size_t i = 0; i < profile.size(); ++i) {
    if (std::isnan(profile.windU[i]) || std::isnan(profile.windV[i])) continue;
    const double y = map.yAtZero + map.yPerLnP * profile.lnPressure[i];
    if (y > r.bottom() - 4 || y < r.top() + 4 || lastY - y < 22) continue;
    lastY = y;
    addBarb(wind, QPointF(x, y), profile.windU[i], profile.windV[i]);
  }

  // the levels of the hodograph: the lowest 10 km above the first level
  double fastest = 0;
  std::vector<size_t> levels;
  for (size_t i = 0; i < profile.size(); ++i) {
    if (profile.heightGpm[i] - profile.heightGpm.front() > 10000) break;
    if (std::isnan(profile.windU[i]) || std::isnan(profile.windV[i])) continue;
    levels.push_back(i);
    fastest = std::max(fastest, std::hypot(profile.windU[i], profile.windV[i]));
  }
  const bool hodograph = levels.size() >= 2;
  const double side = hodograph ? std::clamp(std::min(r.width(), r.height()) * 0.3, 90.0, 220.0) : 0;

  // The hodograph with the caption under it stands in an upper corner: the right one, left of
  // the barbs, where no air of a real ascent is found up high (about −40 °C at 100 hPa
  // unzoomed), unless the left one hides fewer of the ascents' levels (a warm stratosphere, a
  // narrow picture). Both lower corners would hide a winter's cold or a summer's hot ground.
  const QSizeF caption = captionSize();
  const double rightEdge = r.right() - 2 * BarbReach - 4, leftEdge = r.left() + 6;
  const auto place = [&](bool right) {
    const QRectF box(right ? rightEdge - side : leftEdge, r.top() + 6, side, side);
    const double captionTop = hodograph ? box.bottom() + 6 : r.top() + 6;
    return std::pair(box, QRectF(QPointF(right ? rightEdge - caption.width() : leftEdge, captionTop), caption));
  };
  const auto hidden = [&](const std::pair<QRectF, QRectF>& boxes) {
    int count = 0;
    for (const std::optional<DiagramAscent>* ascent : {&primary_, &secondary_}) {
      if (!*ascent) continue;
      const thermo::Profile& p = (*ascent)->thermo.profile;
      for (size_t i = 0; i < p.size(); ++i)
        for (double t : {p.temperatureC[i], p.dewPointC[i]}) {
          if (std::isnan(t)) continue;
          const QPointF at = map.pixel(p.lnPressure[i], t);
          if ((hodograph && boxes.first.contains(at)) || boxes.second.contains(at)) ++count;
        }
    }
    return count;
  };
  const std::pair<QRectF, QRectF> right = place(true), left = place(false);
  const std::pair<QRectF, QRectF>& corner = hidden(left) < hidden(right) ? left : right;
  wind.captionBox = corner.second;
  if (!hodograph) return wind;
  wind.hodograph = true;
  wind.box = corner.first;
  wind.centre = wind.box.center() + QPointF(0, 6);
  wind.rings = std::max(1, int(std::ceil(fastest / 10)));
  wind.ringPixels = (side / 2 - 10) / wind.rings;
  const double scale = wind.ringPixels / 10;
  const double reach = wind.rings * wind.ringPixels;
  const QPointF c = wind.centre;
  wind.cross = {QLineF(c.x() - reach, c.y(), c.x() + reach, c.y()), QLineF(c.x(), c.y() - reach, c.x(), c.y() + reach)};
  // 0–3 km red, 3–6 km green, 6–10 km blue
  const QColor layers[3] = {QColor(0xD0, 0x20, 0x20), QColor(0x20, 0x90, 0x20), QColor(0x20, 0x40, 0xD0)};
  const double ground = profile.heightGpm.front();
  QPolygonF line;
  int layer = 0;
  for (size_t k = 0; k < levels.size(); ++k) {
    const size_t i = levels[k];
    const QPointF at = c + QPointF(profile.windU[i], -profile.windV[i]) * scale;
    appendPixel(line, at);
    const int next = std::min(2, int((profile.heightGpm[i] - ground) / 3000));
    if (next != layer) {  // the layer's line ends here and the next one starts from it
      wind.hodographLines.emplace_back(layers[layer], line);
      line = {at};
      layer = next;
    }
  }
  if (line.size() > 1) wind.hodographLines.emplace_back(layers[layer], line);
  return wind;
}

void SkewTChart::drawWind(QCPPainter* painter, const DiagramWind& wind) const {
  painter->setAntialiasing(true);
  painter->setPen(QPen(kNavy, 1.2));
  painter->setBrush(Qt::NoBrush);
  painter->drawLines(wind.barbLines);
  painter->drawPath(wind.calms);
  painter->setBrush(kNavy);
  painter->drawPath(wind.pennants);
  if (!wind.hodograph) return;
  painter->setPen(QPen(QColor(0x90, 0x90, 0x90), 1));
  painter->setBrush(QColor(255, 255, 255, 235));
  painter->drawRect(wind.box);
  painter->setBrush(Qt::NoBrush);
  painter->setPen(QPen(QColor(0xDC, 0xDC, 0xDC), 1));
  for (int k = 1; k <= wind.rings; ++k) painter->drawEllipse(wind.centre, k * wind.ringPixels, k * wind.ringPixels);
  painter->setPen(QPen(QColor(0xC8, 0xC8, 0xC8), 1));
  painter->drawLines(wind.cross);
  for (const auto& [colour, line] : wind.hodographLines) {
    painter->setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPolyline(line);
  }
  painter->setPen(QColor(0x70, 0x70, 0x70));
  painter->setFont(QFont(kFontFamily, kFontPoints - 2));
  for (int k = 1; k <= wind.rings; ++k)
    painter->drawText(wind.centre + QPointF(k * wind.ringPixels * 0.71 + 1, -k * wind.ringPixels * 0.71 - 1),
                      QString::number(10 * k));
  painter->drawText(QPointF(wind.box.left() + 4, wind.box.top() + 11), rsSkewTHodograph);
}

QStringList SkewTChart::captionLines() const {
  QStringList lines;
  if (primary_) {
    const thermo::SurfacePressure& s = primary_->thermo.surface;
    lines << surfaceText(s) + protocolCheckText(s);
    const thermo::ParcelIndices& sb = primary_->thermo.indices.surfaceBased;
    if (sb.capeJKg || sb.cinJKg) lines << rsSkewTEnergies.arg(number(sb.capeJKg, 0), number(sb.cinJKg, 0));
  }
  if (secondary_) {
    const thermo::SurfacePressure& s = secondary_->thermo.surface;
    lines << rsSkewTSurfaceSecondary.arg(number(s.hpa, 1), sourceText(s.source));
  }
  return lines;
}

QSizeF SkewTChart::captionSize() const {
  const QStringList lines = captionLines();
  if (lines.isEmpty()) return {};
  const QFontMetricsF metrics(QFont(kFontFamily, kFontPoints));
  double width = 0;
  for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
  return {width + 10, metrics.lineSpacing() * double(lines.size()) + 6};
}

void SkewTChart::drawCaption(QCPPainter* painter, const DiagramWind& wind) const {
  const QStringList lines = captionLines();
  if (lines.isEmpty()) return;
  painter->setFont(QFont(kFontFamily, kFontPoints));
  const QFontMetricsF metrics(painter->font());
  const QRectF& box = wind.captionBox;
  painter->setAntialiasing(false);
  painter->setPen(Qt::NoPen);
  painter->setBrush(QColor(255, 255, 255, 220));
  painter->drawRect(box);
  painter->setPen(Qt::black);
  double y = box.top() + 3 + metrics.ascent();
  for (const QString& line : lines) {
    painter->drawText(QPointF(box.left() + 5, y), line);
    y += metrics.lineSpacing();
  }
}

// ---------------------------------------------------------------- readout

QString SkewTChart::readoutText(const QPointF& pixel) const {
  if (!axisRect()->rect().contains(pixel.toPoint())) return {};
  const double p = pressureAt(pixel);
  if (primary_) {
    if (const std::optional<thermo::ProfilePoint> at = thermo::interpolateAtPressure(primary_->thermo.profile, p)) {
      const double td = at->dewPointC ? *at->dewPointC : NaN;
      const double thetaE = at->dewPointC ? thermo::equivalentPotentialTemperatureK(p, at->temperatureC, td) : NaN;
      const double r = at->mixingRatio ? *at->mixingRatio * 1000 : NaN;
      QString text = rsSkewTReadout.arg(number(p, 1), number(at->heightGpm, 0), number(at->temperatureC, 1),
                                        number(td, 1), number(thermo::potentialTemperatureK(p, at->temperatureC), 1),
                                        number(thetaE, 1), number(r, 2));
      if (const std::optional<double> check = checkPressureAt(primary_->thermo, p))
        text += QStringLiteral("   (") + rsSkewTProtocolCheck.arg(number(*check, 1)) + QLatin1Char(')');
      return text;
    }
  }
  return rsSkewTReadoutOutside.arg(number(p, 1), number(temperatureAt(pixel), 1));
}

QString sourceText(thermo::PressureSource source) {
  switch (source) {
    case thermo::PressureSource::User: return rsSkewTSourceUser;
    case thermo::PressureSource::Levels: return rsSkewTSourceLevels;
    case thermo::PressureSource::Protocol: return rsSkewTSourceProtocol;
    case thermo::PressureSource::StandardAtmosphere: return rsSkewTSourceEstimate;
  }
  return rsSkewTSourceEstimate;
}

QString surfaceValueText(const thermo::SurfacePressure& surface) {
  return number(surface.hpa, 1) + QStringLiteral(" (") + sourceText(surface.source) + QLatin1Char(')');
}

QString protocolCheckText(const thermo::SurfacePressure& surface) {
  if (surface.source != thermo::PressureSource::Levels || !surface.protocolHpa) return {};
  return QStringLiteral(", ") + rsSkewTProtocolCheck.arg(number(*surface.protocolHpa, 1));
}

QString surfaceText(const thermo::SurfacePressure& surface) {
  return rsSkewTSurface.arg(number(surface.hpa, 1), sourceText(surface.source));
}

}  // namespace thermoui
