// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chart formats of the export (png, svg, pdf, emf, bmp) and the report: the six charts of
// the window and the thermodynamic diagram drawn offscreen for one ascent at a time.
// Widgets: the GUI thread of a QApplication only.

#include "core/export/ExportRun.h"

#include <QIODevice>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <memory>

class Chart;
class QCPPainter;

namespace exporter {

// The printer settings the report's protocol pages use, as the program prints text.
struct PrintSettings {
  QString fontName;
  int fontSize = 8;
  int margin = 8;  // spaces before every line
};

class ChartExport : public ChartWriter {
 public:
  explicit ChartExport(PrintSettings print);
  ~ChartExport() override;
  bool write(const Ascent& ascent, const analysis::Summary& summary, const ArchiveContext& context,
             const QStringList& formats, QSize size, const QString& outDir, QString* reason) override;
  bool canDraw(const QStringList& formats) override;

  // The file-name piece of each chart, in the window's order.
  static const QStringList& chartNames();  // temp, wind, xy, z, tlm, crd, then skewt (the diagram)

  // One chart on the report's page: drawn as vectors at chartSize, the size of a chart in
  // the window, and scaled into cell, with light grids and the curves clipped to the plot area.
  static void drawReportChart(Chart* chart, QCPPainter& painter, const QRectF& cell, QSize chartSize);

 private:
  bool writeReport(QIODevice& device, const Ascent& ascent, const analysis::Summary& summary,
                   const ArchiveContext& context, QString* reason);
  struct Charts;
  std::unique_ptr<Charts> charts_;
  PrintSettings print_;
};

}  // namespace exporter
