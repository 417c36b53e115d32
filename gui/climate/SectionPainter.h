// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture of a time-height section: time across (one column per ascent, a
// gap where ascents are missing), height up, the quantity as a colour field with
// its colour bar and isolines, the first tropopause of each ascent as a mark.
// One drawing serves the window, the printer and the files.

#include "core/climate/Climatology.h"
#include "core/climate/SectionPicture.h"

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <optional>

namespace climateui {

// The colour of a value t in [0, 1]: perceptually uniform (viridis), or diverging
// from blue through white to red about 0.5.
QColor sequentialColour(double t);
QColor divergingColour(double t);

// Where the parts of the picture go in an area.
struct SectionLayout {
  QRectF plot;       // the colour field
  QRectF colourBar;
  double timeFrom = 0, timeTo = 0;  // seconds since the epoch at the plot's left and right edges
  double valueLow = 0, valueHigh = 1;  // the colour bar's range
  double isolineStep = 1;
  // The horizontal extent of each column in the plot (empty when it has none).
  std::vector<std::pair<double, double>> columns;
};
SectionLayout layoutSection(const climate::Section& section, const QRectF& area, const QFontMetricsF& metrics);

// The title: the quantity with its unit and the range of terms.
QString sectionTitle(const climate::Section& section);
// The quantity with its unit.
QString quantityText(climate::SectionQuantity quantity);

void paintSection(QPainter& painter, const QRectF& area, const climate::Section& section);
// The column under a point of the area; -1 when none.
int columnAt(const climate::Section& section, const QRectF& area, const QFontMetricsF& metrics, QPointF point);

// The section's files for the command line: png, svg and pdf, each written whole or not at all.
class SectionPictures : public climate::SectionPictureWriter {
 public:
  bool write(const climate::Section& section, const QString& format, QSize size, const QString& path,
             QString* reason) override;
};

}  // namespace climateui
