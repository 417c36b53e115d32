// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/charts/Chart.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QShowEvent>
#include <QScopeGuard>
#include <cmath>
#include <limits>

namespace {

// A press and release closer than this (in pixels, each direction) is a click.
constexpr int kClickTolerance = 3;
// Pixel coordinates of an unclipped polyline are kept within this bound.
constexpr double kPixelLimit = 1e7;

double ClampPixel(double v) {
  return v < -kPixelLimit ? -kPixelLimit : (v > kPixelLimit ? kPixelLimit : v);
}

// The default ticker that remembers its last result: a redraw with the axis range,
// locale and number format of the one before takes the ticks and labels it had.
class CachingTicker : public QCPAxisTicker {
 public:
  void generate(const QCPRange& range, const QLocale& locale, QChar formatChar, int precision,
                QVector<double>& ticks, QVector<double>* subTicks, QVector<QString>* tickLabels) override {
    const Key key{range.lower, range.upper, locale, formatChar, precision, tickCount(), tickOrigin(),
                  tickStepStrategy(), subTicks != nullptr, tickLabels != nullptr};
    if (!Valid_ || !(key == Key_)) {
      QCPAxisTicker::generate(range, locale, formatChar, precision, Ticks_, subTicks ? &SubTicks_ : nullptr,
                              tickLabels ? &Labels_ : nullptr);
      Key_ = key;
      Valid_ = true;
    }
    ticks = Ticks_;
    if (subTicks) *subTicks = SubTicks_;
    if (tickLabels) *tickLabels = Labels_;
  }

 private:
  struct Key {
    double lower, upper;
    QLocale locale;
    QChar format;
    int precision, count;
    double origin;
    TickStepStrategy strategy;
    bool sub, labels;
    bool operator==(const Key& o) const {
      return lower == o.lower && upper == o.upper && locale == o.locale && format == o.format &&
             precision == o.precision && count == o.count && origin == o.origin && strategy == o.strategy &&
             sub == o.sub && labels == o.labels;
    }
  };
  bool Valid_ = false;
  Key Key_{};
  QVector<double> Ticks_, SubTicks_;
  QVector<QString> Labels_;
};

}  // namespace

// The chart's paint buffer. Each redraw starts from the chart's background
// instead of from transparency, and showing the chart blends the buffer alone,
// without filling the gradient on the widget first. The layers are drawn onto
// the background as they are for a picture (QCustomPlot::toPixmap). A
// background with any transparency keeps the general way.
class ChartBuffer : public QCPPaintBufferPixmap {
 public:
  ChartBuffer(const QSize& size, double ratio) : QCPPaintBufferPixmap(size, ratio) {}

  void SetBackground(const QBrush& brush) {
    if (brush == Brush_) return;
    Brush_ = brush;
    Opaque_ = brush.style() != Qt::NoBrush && brush.isOpaque();
  }
  // The buffer holds the background under the layers.
  bool Filled() const { return Filled_; }

  void clear(const QColor& color) override {
    Filled_ = Opaque_;
    if (!Opaque_) {
      QCPPaintBufferPixmap::clear(color);
      return;
    }
    QPainter painter(&mBuffer);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(QRect(QPoint(0, 0), mSize), Brush_);
  }

 protected:
  void reallocateBuffer() override {
    QCPPaintBufferPixmap::reallocateBuffer();
    Filled_ = false;
  }

 private:
  QBrush Brush_;
  bool Opaque_ = false;
  bool Filled_ = false;
};

// ======================================================================== ChartSeries

ChartSeries::ChartSeries(QCPAxis* keyAxis, QCPAxis* valueAxis) : QCPCurve(keyAxis, valueAxis) {
  if (auto* chart = qobject_cast<Chart*>(parentPlot())) Clipped_ = chart->Clipping();
  setSelectable(QCP::stNone);
}

void ChartSeries::SetClipped(bool on) { Clipped_ = on; }

QRect ChartSeries::clipRect() const {
  if (Clipped_ || !mParentPlot) return QCPCurve::clipRect();
  return mParentPlot->viewport();
}

double ChartSeries::NextT() const {
  if (mDataContainer->isEmpty()) return 0;
  return (mDataContainer->constEnd() - 1)->t + 1;
}

void ChartSeries::Extend(const QCPCurveData* begin, const QCPCurveData* end) {
  // One pass without branches per point; NaN (a gap) compares false and is left out.
  constexpr double inf = std::numeric_limits<double>::infinity();
  double keyLow = inf, keyHigh = -inf, valueLow = inf, valueHigh = -inf;
  for (const QCPCurveData* p = begin; p != end; ++p) {
    keyLow = p->key < keyLow ? p->key : keyLow;
    keyHigh = p->key > keyHigh ? p->key : keyHigh;
    valueLow = p->value < valueLow ? p->value : valueLow;
    valueHigh = p->value > valueHigh ? p->value : valueHigh;
  }
  auto widen = [](bool& has, QCPRange& range, double low, double high) {
    if (low > high) return;  // no number among the points
    if (!has) {
      range = QCPRange(low, high);
      has = true;
      return;
    }
    if (low < range.lower) range.lower = low;
    if (high > range.upper) range.upper = high;
  };
  widen(HasKeys_, Keys_, keyLow, keyHigh);
  widen(HasValues_, Values_, valueLow, valueHigh);
}

void ChartSeries::SetPending(std::function<QVector<QCPCurveData>()> gather) {
  Settle();
  Pending_ = std::move(gather);
}

void ChartSeries::Settle() const {
  if (!Pending_) return;
  const std::function<QVector<QCPCurveData>()> gather = std::move(Pending_);
  Pending_ = nullptr;
  const_cast<ChartSeries*>(this)->AppendData(gather());
}

int ChartSeries::dataCount() const {
  Settle();
  return QCPCurve::dataCount();
}

double ChartSeries::selectTest(const QPointF& pos, bool onlySelectable, QVariant* details) const {
  Settle();
  return QCPCurve::selectTest(pos, onlySelectable, details);
}

void ChartSeries::AppendData(QVector<QCPCurveData> points) {
  Settle();
  if (points.isEmpty()) return;
  if (!CacheValid()) {  // the data was changed elsewhere: the ranges start again
    CacheCount_ = 0;
    HasKeys_ = HasValues_ = false;
    if (!mDataContainer->isEmpty()) {
      const QCPCurveData* first = &*mDataContainer->constBegin();
      Extend(first, first + mDataContainer->size());
    }
    CacheCount_ = mDataContainer->size();
  }
  double t = NextT();
  for (QCPCurveData& p : points) p.t = t++;
  Extend(points.constData(), points.constData() + points.size());
  CacheCount_ += int(points.size());
  mDataContainer->add(points, true);
}

void ChartSeries::AppendPoints(const QVector<double>& x, const QVector<double>& y) {
  const int n = int(std::min(x.size(), y.size()));
  QVector<QCPCurveData> points(n);
  for (int i = 0; i < n; ++i) points[i] = QCPCurveData(0, x[i], y[i]);
  AppendData(std::move(points));
}

void ChartSeries::AppendPoint(double x, double y) { AppendData({QCPCurveData(0, x, y)}); }

void ChartSeries::Clear() {
  Pending_ = nullptr;
  mDataContainer->clear();
  CacheCount_ = 0;
  HasKeys_ = HasValues_ = false;
}

QCPRange ChartSeries::getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain) const {
  Settle();
  if (inSignDomain != QCP::sdBoth || !CacheValid()) return QCPCurve::getKeyRange(foundRange, inSignDomain);
  foundRange = HasKeys_;
  return Keys_;
}

QCPRange ChartSeries::getValueRange(bool& foundRange, QCP::SignDomain inSignDomain, const QCPRange& inKeyRange) const {
  Settle();
  if (inSignDomain != QCP::sdBoth || inKeyRange != QCPRange() || !CacheValid())
    return QCPCurve::getValueRange(foundRange, inSignDomain, inKeyRange);
  foundRange = HasValues_;
  return Values_;
}

double ChartSeries::XValue(int index) const {
  Settle();
  return (mDataContainer->constBegin() + index)->key;
}

double ChartSeries::YValue(int index) const {
  Settle();
  return (mDataContainer->constBegin() + index)->value;
}

bool ChartSeries::DrawSquaresFast(QCPPainter* painter) const {
  // The component draws each symbol as an unantialiased QRectF(x - s/2, y - s/2, s, s).
  // Without outline the raster engine fills the pixels whose centres lie inside: the
  // s-pixel square at floor(x - s/2 + 0.5). With a one-pixel outline of the fill's
  // colour (the series pen, when the symbol has none of its own) it covers the
  // (s + 1)-pixel square at floor(x - s/2). Other devices (EMF, SVG, PDF, the printer)
  // and scaled painters get the component's own drawing: real rectangles.
  const QCPScatterStyle& style = mScatterStyle;
  const double size = style.size();
  const QBrush& brush = style.brush();
  if (mLineStyle != lsNone || style.shape() != QCPScatterStyle::ssSquare || brush.style() != Qt::SolidPattern ||
      brush.color().alpha() != 255 || mAntialiasedScatters || mScatterSkip > 0 || mBrush.style() != Qt::NoBrush ||
      size <= 0 || size != std::floor(size) || size > 64 || mKeyAxis->orientation() != Qt::Horizontal ||
      mValueAxis->orientation() != Qt::Vertical || !mSelection.isEmpty())
    return false;
  const QPen& pen = style.isPenDefined() ? style.pen() : mPen;
  const bool outlined = pen.style() != Qt::NoPen;
  if (outlined && (pen.style() != Qt::SolidLine || pen.widthF() != 1 || pen.brush().style() != Qt::SolidPattern ||
                   pen.color() != brush.color()))
    return false;
  const QPaintEngine* engine = painter->paintEngine();
  if (!engine || engine->type() != QPaintEngine::Raster) return false;
  applyScattersAntialiasingHint(painter);  // as the component does; it may shift the painter
  if (painter->testRenderHint(QPainter::Antialiasing)) return false;
  const QTransform& transform = painter->combinedTransform();
  if (transform.type() > QTransform::TxTranslate || transform.dx() != std::floor(transform.dx()) ||
      transform.dy() != std::floor(transform.dy()))
    return false;
  if (mDataContainer->isEmpty()) return true;

  // The points the component would draw: those within the axis ranges widened by a symbol.
  QCPAxis* keyAxis = mKeyAxis.data();
  QCPAxis* valueAxis = mValueAxis.data();
  QCPRange keys = keyAxis->range(), values = valueAxis->range();
  keys.lower = keyAxis->pixelToCoord(keyAxis->coordToPixel(keys.lower) - size * keyAxis->pixelOrientation());
  keys.upper = keyAxis->pixelToCoord(keyAxis->coordToPixel(keys.upper) + size * keyAxis->pixelOrientation());
  values.lower = valueAxis->pixelToCoord(valueAxis->coordToPixel(values.lower) - size * valueAxis->pixelOrientation());
  values.upper = valueAxis->pixelToCoord(valueAxis->coordToPixel(values.upper) + size * valueAxis->pixelOrientation());

  const int side = int(size) + (outlined ? 1 : 0);
  const double half = size / 2.0;
  const double round = outlined ? 0 : 0.5;
  QVector<QRect> squares;
  squares.reserve(int(mDataContainer->size()));
  QPoint previous(std::numeric_limits<int>::min(), 0);
  // The axes' own mapping, written out for linear axes: the same operations in the
  // same order, so the same pixel positions.
  const bool linear = keyAxis->scaleType() == QCPAxis::stLinear && valueAxis->scaleType() == QCPAxis::stLinear &&
                      !keyAxis->rangeReversed() && !valueAxis->rangeReversed() && keyAxis->axisRect() &&
                      valueAxis->axisRect();
  const double keyLower = keyAxis->range().lower, keySize = keyAxis->range().size();
  const double valueLower = valueAxis->range().lower, valueSize = valueAxis->range().size();
  const QRect keyRect = keyAxis->axisRect() ? keyAxis->axisRect()->rect() : QRect();
  const QRect valueRect = valueAxis->axisRect() ? valueAxis->axisRect()->rect() : QRect();
  const int keyWidth = keyRect.width(), keyLeft = keyRect.left();
  const int valueHeight = valueRect.height(), valueBottom = valueRect.bottom();
  for (auto it = mDataContainer->constBegin(); it != mDataContainer->constEnd(); ++it) {
    if (std::isnan(it->value) || !keys.contains(it->key) || !values.contains(it->value)) continue;
    const double x = linear ? (it->key - keyLower) / keySize * keyWidth + keyLeft : keyAxis->coordToPixel(it->key);
    const double y = linear ? valueBottom - (it->value - valueLower) / valueSize * valueHeight
                            : valueAxis->coordToPixel(it->value);
    if (std::isnan(x) || std::isnan(y)) continue;
    const QPoint corner(int(std::floor(x - half + round)), int(std::floor(y - half + round)));
    if (corner == previous) continue;  // the same pixels as the point before
    previous = corner;
    squares.append(QRect(corner, QSize(side, side)));
  }
  painter->setPen(Qt::NoPen);
  painter->setBrush(brush);
  painter->drawRects(squares.constData(), int(squares.size()));
  return true;
}

void ChartSeries::draw(QCPPainter* painter) {
  Settle();
  if (!mKeyAxis || !mValueAxis) return;
  if (mLineStyle == lsNone && DrawSquaresFast(painter)) return;
  // Clipped lines and the other point series: the component's own drawing.
  if (Clipped_ || mLineStyle != lsLine) {
    QCPCurve::draw(painter);
    return;
  }
  // Unclipped line: the whole polyline in the order of the points, split at gaps.
  if (mDataContainer->isEmpty()) return;
  painter->setPen(mPen);
  painter->setBrush(Qt::NoBrush);
  QPolygonF line;
  line.reserve(int(mDataContainer->size()));
  auto flush = [&] {
    if (line.size() > 1) painter->drawPolyline(line);
    line.clear();
  };
  for (auto it = mDataContainer->constBegin(); it != mDataContainer->constEnd(); ++it) {
    if (std::isnan(it->key) || std::isnan(it->value)) {
      flush();
      continue;
    }
    const QPointF p = coordsToPixels(it->key, it->value);
    line.append(QPointF(ClampPixel(p.x()), ClampPixel(p.y())));
  }
  flush();
}

// ========================================================================= Chart

Chart::Chart(QWidget* parent) : QCustomPlot(parent) {
  setInteractions(QCP::Interactions());  // the gestures below are the chart's own
  setSelectionRectMode(QCP::srmCustom);  // draws the zoom rectangle; the zoom is done here
  selectionRect()->setPen(QPen(Qt::black));
  selectionRect()->setBrush(Qt::NoBrush);
  setPlottingHint(QCP::phFastPolylines, true);
  // One paint buffer for all layers: the overlay (the zoom rectangle) would otherwise
  // take a second one, cleared and blended onto the widget at every redraw.
  if (QCPLayer* overlay = layer(QStringLiteral("overlay"))) overlay->setMode(QCPLayer::lmLogical);
  // The first buffer is kept by every replot; it is made here so that it is ours.
  mPaintBuffers.append(QSharedPointer<QCPAbstractPaintBuffer>(
      new ChartBuffer(viewport().size(), bufferDevicePixelRatio())));
  setMouseTracking(true);
  for (QCPAxis* axis : AllAxes()) {
    EmptyRange_.insert(axis, axis->range());
    axis->setTicker(QSharedPointer<CachingTicker>::create());
  }

  Title_ = new QCPTextElement(this, QString(), QFont(QStringLiteral("DejaVu Sans"), 10, QFont::Bold));
  Title_->setVisible(false);
  ApplyBackground();
}

Chart::~Chart() {
  delete Title_;  // takes itself out of the layout when it is in it
  Title_ = nullptr;
}

QList<QCPAxis*> Chart::AllAxes() const { return axisRect() ? axisRect()->axes() : QList<QCPAxis*>(); }

// ---------------------------------------------------------------- scale

void Chart::SetFixedRange(QCPAxis* axis, const QCPRange& range) {
  Fixed_.insert(axis, range);
  axis->setRange(range);
}

void Chart::SetAxisPadding(QCPAxis* axis, int lowPx, int highPx) {
  Padding_.insert(axis, qMakePair(std::max(0, lowPx), std::max(0, highPx)));
}

void Chart::AutoScale() {
  for (QCPAxis* axis : AllAxes()) {
    auto fixed = Fixed_.constFind(axis);
    if (fixed != Fixed_.constEnd()) {
      axis->setRange(*fixed);
      continue;
    }
    bool found = false;
    QCPRange range;
    double symbolPx = 0;  // half a symbol, so that points at the edges are drawn whole
    for (QCPAbstractPlottable* p : axis->plottables()) {
      if (!p->realVisibility()) continue;
      bool has = false;
      const QCPRange r = p->keyAxis() == axis ? p->getKeyRange(has) : p->getValueRange(has);
      if (!has) continue;
      if (found) {
        range.expand(r);
      } else {
        range = r;
        found = true;
      }
      if (auto* curve = qobject_cast<QCPCurve*>(p)) {
        if (curve->scatterStyle().shape() != QCPScatterStyle::ssNone)
          symbolPx = std::max(symbolPx, curve->scatterStyle().size() / 2.0 + 1);
      }
    }
    if (!found) {
      axis->setRange(EmptyRange_.value(axis, QCPRange(0, 5)));
      continue;
    }
    if (range.size() == 0) {
      const double half = range.lower == 0 ? 1 : std::abs(range.lower) * 0.05;
      range.lower -= half;
      range.upper += half;
    }
    const int lengthPx = axis->orientation() == Qt::Horizontal ? axis->axisRect()->width()
                                                               : axis->axisRect()->height();
    const QPair<int, int> padding = Padding_.value(axis, qMakePair(0, 0));
    const double lowPx = std::max(symbolPx, double(padding.first));
    const double highPx = std::max(symbolPx, double(padding.second));
    if (lowPx + highPx > 0 && lengthPx > 2 * (lowPx + highPx)) {
      const double perPixel = range.size() / (lengthPx - lowPx - highPx);
      range.lower -= lowPx * perPixel;
      range.upper += highPx * perPixel;
    }
    axis->setRange(range);
  }
}

void Chart::updateLayout() {
  if (BeforeLayout_) BeforeLayout_();
  // The background as whoever set it; with a picture behind, the general way.
  if (ChartBuffer* own = OwnBuffer()) own->SetBackground(mBackgroundPixmap.isNull() ? mBackgroundBrush : QBrush());
  const auto after = qScopeGuard([this] {
    if (AfterLayout_) AfterLayout_();
  });
  if (Zoomed_) {
    QCustomPlot::updateLayout();
    return;
  }
  // Scale, lay out, and scale again with the plot area's final size (symbol margins).
  AutoScale();
  QCustomPlot::updateLayout();
  QList<QCPRange> before;
  const QList<QCPAxis*> axes = AllAxes();
  for (QCPAxis* axis : axes) before.append(axis->range());
  AutoScale();
  for (int i = 0; i < axes.size(); ++i) {
    if (axes[i]->range() != before[i]) {
      QCustomPlot::updateLayout();
      break;
    }
  }
}

void Chart::ReplotWhenShown() {
  // Inside a window, a chart not on view (on a page behind another, or in a
  // window not shown yet) is drawn when it is shown.
  if (!isVisible() && window() != this) {
    ReplotOnShow_ = true;
    return;
  }
  ReplotOnShow_ = false;
  replot(rpQueuedReplot);
}

bool Chart::event(QEvent* event) {
  // The replot the constructor queued arrives as the first queued call. A chart
  // still not on view then (the pages behind the first at start) is drawn when
  // it is shown instead: six charts drawn for nothing would delay the first frame.
  if (event->type() == QEvent::MetaCall && ConstructorReplotQueued_) {
    ConstructorReplotQueued_ = false;
    if (!isVisible() && window() != this) {
      mReplotQueued = false;  // later queued replots are queued again
      ReplotOnShow_ = true;
      return true;
    }
  }
  return QCustomPlot::event(event);
}

void Chart::showEvent(QShowEvent* event) {
  QCustomPlot::showEvent(event);
  if (ReplotOnShow_) {
    ReplotOnShow_ = false;
    replot(rpQueuedRefresh);  // drawn now, before the page's first paint shows the old picture
  }
}

void Chart::UndoZoom() {
  Zoomed_ = false;
  Panning_ = false;
  // The charts of a new ascent are unzoomed on every page, most of them not on
  // view: those are scaled by their redraw when shown.
  ReplotWhenShown();
  if (!ReplotOnShow_) AutoScale();
}

void Chart::ZoomToRect(const QRect& pixels) {
  const QRect r = pixels.normalized();
  for (QCPAxis* axis : AllAxes()) {
    if (axis->orientation() == Qt::Horizontal)
      axis->setRange(axis->pixelToCoord(r.left()), axis->pixelToCoord(r.right()));
    else
      axis->setRange(axis->pixelToCoord(r.bottom()), axis->pixelToCoord(r.top()));
  }
  Zoomed_ = true;
  replot(rpQueuedReplot);
}

void Chart::PanTo(const QPoint& pos) {
  for (QCPAxis* axis : AllAxes()) {
    const QCPRange start = PanStart_.value(axis, axis->range());
    axis->setRange(start);
    const bool horizontal = axis->orientation() == Qt::Horizontal;
    const double from = axis->pixelToCoord(horizontal ? PressPos_.x() : PressPos_.y());
    const double to = axis->pixelToCoord(horizontal ? pos.x() : pos.y());
    axis->setRange(start.lower + (from - to), start.upper + (from - to));
  }
  Zoomed_ = true;
  replot(rpQueuedReplot);
}

// ---------------------------------------------------------------- click series

void Chart::SetClickSeries(QCPAbstractPlottable* series) { ClickSeries_ = series; }

int Chart::HitIndex(const QPointF& pos) const {
  QCPAbstractPlottable* s = ClickSeries_.data();
  if (!s || !s->realVisibility()) return -1;
  QVariant details;
  const double distance = s->selectTest(pos, false, &details);
  if (distance < 0 || distance > selectionTolerance()) return -1;
  const auto selection = details.value<QCPDataSelection>();
  if (selection.isEmpty()) return -1;
  return selection.dataRange().begin();
}

// ---------------------------------------------------------------- mouse

void Chart::mousePressEvent(QMouseEvent* event) {
  if (PressButton_ != Qt::NoButton && (event->buttons() & PressButton_)) {
    event->accept();  // a second button during a gesture is ignored
    return;
  }
  if (PressButton_ == Qt::LeftButton && selectionRect()->isActive()) selectionRect()->cancel();  // a lost release
  PressButton_ = event->button();
  PressPos_ = event->pos();
  Panning_ = false;
  if (event->button() == Qt::LeftButton) {
    QCustomPlot::mousePressEvent(event);  // starts the zoom rectangle
  } else if (event->button() == Qt::RightButton) {
    PanStart_.clear();
    for (QCPAxis* axis : AllAxes()) PanStart_.insert(axis, axis->range());
    event->accept();
  } else {
    PressButton_ = Qt::NoButton;
    event->accept();
  }
}

void Chart::mouseMoveEvent(QMouseEvent* event) {
  if (PressButton_ == Qt::LeftButton) {
    QCustomPlot::mouseMoveEvent(event);  // draws the zoom rectangle
    return;
  }
  if (PressButton_ == Qt::RightButton) {
    const QPoint d = event->pos() - PressPos_;
    if (Panning_ || std::abs(d.x()) > kClickTolerance || std::abs(d.y()) > kClickTolerance) {
      Panning_ = true;
      PanTo(event->pos());
    }
    event->accept();
    return;
  }
  // no button: the hand pointer over the click series
  if (HitIndex(event->pos()) >= 0)
    setCursor(Qt::PointingHandCursor);
  else
    unsetCursor();
  QCustomPlot::mouseMoveEvent(event);
}

void Chart::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != PressButton_) {
    event->accept();
    return;
  }
  const Qt::MouseButton button = PressButton_;
  PressButton_ = Qt::NoButton;
  const QPoint d = event->pos() - PressPos_;
  const bool click = std::abs(d.x()) <= kClickTolerance && std::abs(d.y()) <= kClickTolerance;

  if (button == Qt::LeftButton) {
    const bool rectangle = selectionRect()->isActive();  // false when it was cancelled
    QCustomPlot::mouseReleaseEvent(event);  // ends or cancels the rectangle
    if (!click && rectangle) {
      if (d.x() < -kClickTolerance || d.y() < -kClickTolerance)
        UndoZoom();
      else if (d.x() > kClickTolerance && d.y() > kClickTolerance)
        ZoomToRect(QRect(PressPos_, event->pos()));
    }
  } else if (Panning_) {
    PanTo(event->pos());
  }
  Panning_ = false;
  event->accept();

  if (click) {
    const int index = HitIndex(PressPos_);
    if (index >= 0)
      emit SeriesClicked(ClickSeries_.data(), index, button, event->modifiers(), event->pos().x(),
                         event->pos().y());
  }
}

// ---------------------------------------------------------------- output

void Chart::ApplyTitleLayout() {
  const bool want = TitleShown_ && !Title_->text().isEmpty();
  const bool inLayout = Title_->layout() != nullptr;
  if (want && !inLayout) {
    plotLayout()->insertRow(0);
    plotLayout()->addElement(0, 0, Title_);
  } else if (!want && inLayout) {
    plotLayout()->take(Title_);
    plotLayout()->simplify();
  }
  Title_->setVisible(want);
}

void Chart::SetOutputTitle(const QString& text) {
  QString line = text;
  line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  Title_->setText(line);
  ApplyTitleLayout();
}

void Chart::ShowTitle(bool on) {
  TitleShown_ = on;
  ApplyTitleLayout();
}

bool Chart::TitleVisible() const { return Title_->layout() != nullptr && Title_->visible(); }

QString Chart::TitleText() const { return Title_->text(); }

void Chart::SetGradient(const QColor& bottom, const QColor& top) {
  GradBottom_ = bottom;
  GradTop_ = top;
  ApplyBackground();
}

void Chart::SetGradientVisible(bool on) {
  GradientVisible_ = on;
  ApplyBackground();
}

ChartBuffer* Chart::OwnBuffer() const {
  return mPaintBuffers.isEmpty() ? nullptr : dynamic_cast<ChartBuffer*>(mPaintBuffers.first().data());
}

void Chart::paintEvent(QPaintEvent* event) {
  // What QCustomPlot's paint does, less the background fill the buffer already holds.
  const ChartBuffer* own = OwnBuffer();
  if (!own || !own->Filled() || !mBackgroundPixmap.isNull()) {
    QCustomPlot::paintEvent(event);
    return;
  }
  QCPPainter painter(this);
  if (!painter.isActive()) return;
  for (const QSharedPointer<QCPAbstractPaintBuffer>& buffer : std::as_const(mPaintBuffers)) buffer->draw(&painter);
}

void Chart::ApplyBackground() {
  if (!GradientVisible_) {
    Background_ = QBrush(Qt::white);
    setBackground(Background_);
    return;
  }
  QLinearGradient gradient(0, 1, 0, 0);  // bottom to top of whatever is filled
  gradient.setCoordinateMode(QGradient::ObjectMode);
  gradient.setColorAt(0, GradBottom_);
  gradient.setColorAt(1, GradTop_);
  Background_ = QBrush(gradient);
  setBackground(Background_);
}

void Chart::SetClipping(bool on) {
  Clipping_ = on;
  for (int i = 0; i < plottableCount(); ++i)
    if (auto* s = qobject_cast<ChartSeries*>(plottable(i))) s->SetClipped(on);
  for (int i = 0; i < itemCount(); ++i) item(i)->setClipToAxisRect(on);
}
