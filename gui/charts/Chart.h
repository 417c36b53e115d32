// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chart control of the archive viewer: a QCustomPlot with the viewer's mouse
// gestures, automatic axes, the output title, the background gradient and the
// clipping switch, and the series kind that all charts hold.
//
// Mouse gestures:
//   left drag right and down   zooms every axis of the chart into the rectangle;
//   left drag left or up       returns to the automatic scale (UndoZoom);
//   right drag                 pans every axis;
//   click (press and release within a few pixels) on the click series
//                              emits SeriesClicked with the nearest point's index.
// The mouse cursor is the hand pointer while it is over the click series.

#include <qcustomplot.h>

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QString>
#include <functional>

// A series of the charts: a curve whose points stay in the order they were
// added (vertical profiles may go back and forth in X). A line series draws a
// plain polyline; a point series (line style none) draws only its symbols.
// With clipping off a line series is drawn whole, also beyond the plot area.
class ChartSeries : public QCPCurve {
  Q_OBJECT
 public:
  ChartSeries(QCPAxis* keyAxis, QCPAxis* valueAxis);

  void SetClipped(bool on);
  bool Clipped() const { return Clipped_; }

  // Appends points (key = X, value = Y) after the points already held, in order.
  void AppendPoints(const QVector<double>& x, const QVector<double>& y);
  void AppendPoint(double x, double y);
  // The same for prepared points; their t values are replaced by the running order.
  void AppendData(QVector<QCPCurveData> points);
  void Clear();
  // Points gathered only when the series is first drawn, scaled, counted, read or
  // hit: the charts behind the page on view need none of them when an ascent
  // opens. `gather` gives them as AppendData takes them, after the points held;
  // appending more gathers them first, Clear drops them.
  void SetPending(std::function<QVector<QCPCurveData>()> gather);
  bool Pending() const { return bool(Pending_); }
  int Count() const { return dataCount(); }
  int dataCount() const override;
  double selectTest(const QPointF& pos, bool onlySelectable, QVariant* details = nullptr) const override;
  double XValue(int index) const;  // index must be within 0..Count()-1
  double YValue(int index) const;

  // The whole ranges are kept up to date while points are appended, so the automatic
  // scale does not walk every point at each redraw.
  QCPRange getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth) const override;
  QCPRange getValueRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
                         const QCPRange& inKeyRange = QCPRange()) const override;

 protected:
  QRect clipRect() const override;
  void draw(QCPPainter* painter) override;

 private:
  double NextT() const;
  void Settle() const;  // the pending points gathered
  mutable std::function<QVector<QCPCurveData>()> Pending_;
  // Square symbols filled as whole pixels in one pass; false where the painter needs
  // the component's general drawing.
  bool DrawSquaresFast(QCPPainter* painter) const;
  void Extend(const QCPCurveData* begin, const QCPCurveData* end);
  bool CacheValid() const { return CacheCount_ == mDataContainer->size(); }

  bool Clipped_ = false;
  // ranges of the points appended through this class (of CacheCount_ points)
  int CacheCount_ = 0;
  bool HasKeys_ = false, HasValues_ = false;
  QCPRange Keys_, Values_;
};

class ChartBuffer;

class Chart : public QCustomPlot {
  Q_OBJECT
 public:
  explicit Chart(QWidget* parent = nullptr);
  ~Chart() override;

  // ---- scale ----
  // Returns every axis to its automatic scale (fixed axes to their fixed range).
  void UndoZoom();
  bool IsZoomed() const { return Zoomed_; }
  // Zooms every axis into a rectangle given in widget pixels.
  void ZoomToRect(const QRect& pixels);
  // Sets every axis that is not zoomed or fixed to the range of the visible data.
  void AutoScale();
  // Keeps an axis at a fixed range: automatic scaling and undo of the zoom return it there.
  void SetFixedRange(QCPAxis* axis, const QCPRange& range);
  bool HasFixedRange(QCPAxis* axis) const { return Fixed_.contains(axis); }
  // Room, in pixels, that the automatic scale leaves beyond the data at the low and the high
  // end of an axis (for labels drawn beside points). Symbols get room of their own.
  void SetAxisPadding(QCPAxis* axis, int lowPx, int highPx);

  // ---- the clickable series ----
  void SetClickSeries(QCPAbstractPlottable* series);
  QCPAbstractPlottable* ClickSeries() const { return ClickSeries_.data(); }
  // Index of the point of the click series nearest to pos, or -1 when pos is not on it.
  int HitIndex(const QPointF& pos) const;

  // ---- output ----
  void SetOutputTitle(const QString& text);  // one line; an empty text hides the title
  void ShowTitle(bool on);
  bool TitleVisible() const;
  QString TitleText() const;
  QCPTextElement* TitleElement() const { return Title_; }

  void SetGradient(const QColor& bottom, const QColor& top);  // the background, bottom to top
  void SetGradientVisible(bool on);  // off: plain white background
  bool GradientVisible() const { return GradientVisible_; }
  QBrush BackgroundBrush() const { return Background_; }

  void SetClipping(bool on);  // clips every series and label to the plot area
  bool Clipping() const { return Clipping_; }

  // A redraw after the data changed: queued when the chart is on view; a chart in
  // a window but not on view (another page, or the window not shown yet) is
  // redrawn when it comes into view.
  void ReplotWhenShown();
  bool ReplotPending() const { return ReplotOnShow_; }
  // Runs before every layout (a redraw, a picture): what is made only when drawn.
  void SetBeforeLayout(std::function<void()> hook) { BeforeLayout_ = std::move(hook); }
  // Runs after every layout, when the axes map coordinates to the final pixels.
  void SetAfterLayout(std::function<void()> hook) { AfterLayout_ = std::move(hook); }

 signals:
  // A click on the click series: the nearest point's index, the button, the modifier keys
  // and the pixel position.
  void SeriesClicked(QCPAbstractPlottable* series, int index, Qt::MouseButton button,
                     Qt::KeyboardModifiers shift, int x, int y);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void updateLayout() override;  // the automatic axes follow the data and the size
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  ChartBuffer* OwnBuffer() const;
  void ApplyTitleLayout();
  void ApplyBackground();
  void PanTo(const QPoint& pos);
  QList<QCPAxis*> AllAxes() const;

  bool Zoomed_ = false;
  bool ReplotOnShow_ = false;
  bool ConstructorReplotQueued_ = true;  // QCustomPlot's constructor queues a whole replot
  QHash<QCPAxis*, QCPRange> Fixed_;
  QHash<QCPAxis*, QCPRange> EmptyRange_;  // range of an axis without data
  QHash<QCPAxis*, QPair<int, int>> Padding_;

  QPointer<QCPAbstractPlottable> ClickSeries_;

  // the gesture under way
  Qt::MouseButton PressButton_ = Qt::NoButton;
  QPoint PressPos_;
  bool Panning_ = false;
  QHash<QCPAxis*, QCPRange> PanStart_;

  QCPTextElement* Title_ = nullptr;
  bool TitleShown_ = false;

  QColor GradBottom_ = Qt::white;
  QColor GradTop_ = Qt::white;
  bool GradientVisible_ = true;
  QBrush Background_;
  bool Clipping_ = false;
  std::function<void()> BeforeLayout_;
  std::function<void()> AfterLayout_;
};
