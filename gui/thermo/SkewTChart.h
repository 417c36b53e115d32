// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The thermodynamic diagram of the page "Аэрограмма": a skew-T log-p chart. It is a Chart of
// the viewer, so it zooms, pans, prints, copies and exports as the six charts do.
//
// Coordinates. The left axis is the pressure on a logarithmic scale (1050 to 100 hPa unzoomed),
// the bottom axis the skewed temperature X = T + skew · ln(1050 / p): the isotherms are straight
// lines that lean to the right. The skew is chosen at every layout of the unzoomed chart so that
// they lean at 45° on the plot area as it is sized; while the user has zoomed it stays as it was,
// so that the view is exactly the rectangle dragged. The bottom axis is labelled with the
// temperature of the isotherms where they cross the plot area's lower edge.
//
// Everything is kept in (ln p, T) and mapped to pixels when drawn: the background lines
// (isotherms, dry adiabats, pseudo-adiabats, mixing-ratio lines in light colours), the primary's
// T and Td, its surface-based parcel with CAPE and CIN shaded and LCL, LFC and EL marked, the
// secondary's T and Td as points (as the secondary is drawn on the other charts), the wind barbs
// along the right edge, a hodograph of the lowest 10 km in an upper corner and the surface
// pressure with its source under it.

#include "core/thermo/Indices.h"
#include "gui/charts/Chart.h"

#include <QBrush>
#include <QLineF>
#include <QPainterPath>
#include <QPolygonF>
#include <QVector>
#include <QPen>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QSizeF>

#include <optional>
#include <utility>
#include <vector>

namespace thermoui {

// The pressure at the lower edge of the unzoomed diagram, and at its upper edge.
constexpr double BottomPressureHpa = 1050;
constexpr double TopPressureHpa = 100;
// The temperature range along the lower edge of the unzoomed diagram (°C).
constexpr double LowestTemperatureC = -40;
constexpr double HighestTemperatureC = 50;

// A line of the diagram in its own coordinates; a NaN temperature breaks it.
struct DiagramLine {
  QPen pen;
  bool antialiased = true;
  std::vector<double> lnPressure;
  std::vector<double> temperatureC;
};

// A closed area (the shaded CAPE and CIN).
struct DiagramArea {
  QBrush brush;
  std::vector<double> lnPressure;
  std::vector<double> temperatureC;
};

// Points of a size in pixels, squares as on the other charts.
struct DiagramPoints {
  QColor colour;
  double size = 1;
  std::vector<double> lnPressure;
  std::vector<double> temperatureC;
};

// (ln p, T) to the chart's pixels as the axes stand: linear in both.
struct DiagramMapping {
  double xAtZero = 0;     // pixel x of T = 0 at ln p = ln 1050
  double xPerDegree = 1;  // pixels per °C
  double xPerLnP = 0;     // the skew, in pixels per unit of ln p
  double yAtZero = 0;     // pixel y of ln p = 0
  double yPerLnP = 1;
  QPointF pixel(double lnPressure, double temperatureC) const {
    return {xAtZero + xPerDegree * temperatureC + xPerLnP * lnPressure, yAtZero + yPerLnP * lnPressure};
  }
  double lnPressureAt(double y) const { return (y - yAtZero) / yPerLnP; }
  double temperatureAt(const QPointF& pixel) const {
    return (pixel.x() - xAtZero - xPerLnP * lnPressureAt(pixel.y())) / xPerDegree;
  }
};

// The parts of the diagram that one ascent gives, made from its thermodynamics.
struct DiagramAscent {
  thermo::Thermodynamics thermo;
  DiagramLine temperature, dewPoint, parcel;
  DiagramPoints temperaturePoints, dewPointPoints;  // the secondary's look
  std::vector<DiagramArea> cape, cin;
  struct Mark {
    QString text;
    double lnPressure;
    double temperatureC;
  };
  std::vector<Mark> marks;  // LCL, LFC, EL on the parcel's path
};

// The primary's wind as drawn at the last layout, in pixels: the barbs along the right edge and
// the hodograph of the lowest 10 km in its box in an upper corner (the right one, left of the
// barbs, unless the left one hides fewer of the ascents' levels), the caption under it.
struct DiagramWind {
  QVector<QLineF> barbLines;
  QPainterPath pennants;
  QPainterPath calms;
  bool hodograph = false;
  QRectF box;
  QPointF centre;
  int rings = 0;          // every 10 m/s
  double ringPixels = 0;  // pixels between two rings
  QVector<QLineF> cross;
  std::vector<std::pair<QColor, QPolygonF>> hodographLines;  // 0–3, 3–6, 6–10 km
  QRectF captionBox;  // the surface pressure with its source, under the hodograph
};

class SkewTChart : public Chart {
  Q_OBJECT
 public:
  explicit SkewTChart(QWidget* parent = nullptr);
  ~SkewTChart() override;

  // The ascents shown; a new one replaces the old and the chart is drawn again when on view.
  void setPrimary(const thermo::Thermodynamics& thermodynamics);
  void setSecondary(const thermo::Thermodynamics& thermodynamics);
  void clearPrimary();
  void clearSecondary();
  const DiagramAscent* primary() const { return primary_ ? &*primary_ : nullptr; }
  const DiagramAscent* secondary() const { return secondary_ ? &*secondary_ : nullptr; }

  // The skew (°C per unit of ln p) and the mapping of the last layout.
  double skew() const { return skew_; }
  DiagramMapping mapping() const;
  QPointF pixelOf(double pressureHpa, double temperatureC) const;
  double pressureAt(const QPointF& pixel) const;
  double temperatureAt(const QPointF& pixel) const;

  // The value readout at a pixel: the primary's p, H, T, Td, θ, θe and mixing ratio at the
  // pressure under the cursor; outside the primary the cursor's p and T; empty outside the plot.
  QString readoutText(const QPointF& pixel) const;

  // What is drawn, for the yardstick of the benchmark: the background lines, then the
  // ascents' lines, areas and points in the order they are drawn.
  const std::vector<DiagramLine>& backgroundLines() const { return background_; }
  std::vector<const DiagramLine*> ascentLines() const;
  std::vector<const DiagramArea*> ascentAreas() const;
  std::vector<const DiagramPoints*> ascentPoints() const;
  DiagramWind windDrawing() const;

 protected:
  void updateLayout() override;

 private:
  class Layer;
  friend class Layer;
  double skewForPlotArea() const;
  void drawBackground(QCPPainter* painter) const;
  void drawAscents(QCPPainter* painter) const;
  void drawWind(QCPPainter* painter, const DiagramWind& wind) const;
  // The surface pressure with its source (and the energies) in its box under the hodograph.
  QStringList captionLines() const;
  QSizeF captionSize() const;
  void drawCaption(QCPPainter* painter, const DiagramWind& wind) const;

  double skew_ = 0;
  std::vector<DiagramLine> background_;
  struct LineLabel {
    QString text;
    double lnPressure, temperatureC;
    QColor colour;
  };
  std::vector<LineLabel> backgroundLabels_;
  std::optional<DiagramAscent> primary_, secondary_;
  Layer* backgroundLayer_ = nullptr;
  Layer* ascentLayer_ = nullptr;
};

// The window's and the files' name of a surface pressure's source ("оценка" for the standard
// atmosphere).
QString sourceText(thermo::PressureSource source);
// The surface pressure with its source as the diagram shows it.
QString surfaceText(const thermo::SurfacePressure& surface);
// Where the levels' own pressure is the source: the protocol's surface pressure as the check
// beside it (", по протоколу 1001.5 гПа"); else empty.
QString protocolCheckText(const thermo::SurfacePressure& surface);
// The value and its source alone, as the page "Анализ" shows it: "995.4 (оценка)".
QString surfaceValueText(const thermo::SurfacePressure& surface);

}  // namespace thermoui
