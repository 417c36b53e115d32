// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Output of the charts and of the protocol text: print, copy to the clipboard,
// export as a picture file, and a picture of the window.
//
// Outside these commands a chart has its title hidden and empty, its background
// gradient shown and clipping off. OutputChart shows the title, hides the
// gradient and turns clipping on for the output; SaveDiagram only shows the
// title. Both put the chart back when they end, also when the output fails or
// throws part-way.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPair>
#include <QPen>
#include <QString>
#include <QStringList>
#include <cstdint>

class ISeam;
class QCPGrid;
class QCustomPlot;
class QPrinter;
class QWidget;
class Chart;

// ---- the output title ----

// The window caption, then "-" and the station index when the index is not 0.
QString OutputTitle(const QString& caption, uint32_t stationIndex);

// The title of what is printed: "Выпуск 98041512, срок 15.04.1998 12 ч", then the
// secondary ascent's name when one is laid over (not empty, not NoFile) and the
// station index when it is not 0. A name that is no date has no term.
QString PrintTitle(const QString& primaryName, const QString& secondaryName, uint32_t stationIndex);

// ---- charts ----

// The chart step of Print / Copy: clipping on, `title` set and shown, gradient
// hidden; then either the print preview (a QPrintPreviewDialog on `printer`,
// owned by `owner`, run through seam.RunDialog; the user prints from it) or the
// chart on the clipboard: with copyAsMetafile as an enhanced metafile ("image/emf",
// "image/x-emf") with an SVG rendition ("image/svg+xml"), otherwise as a bitmap.
// Afterwards the gradient is shown, the title hidden and emptied, clipping off and
// the chart repainted. A null chart does nothing. False when a print from the
// preview failed, with CUPS's reason in *problem when there is one.
bool OutputChart(Chart* chart, bool print, bool copyAsMetafile, const QString& title, ISeam& seam,
                 QPrinter& printer, QWidget* owner, QString* problem = nullptr);

// The picture formats a chart is exported in: the station's two and those that
// Linux programs open.
enum class DiagramFormat { Bitmap, Metafile, Png, Svg, Pdf };

// The export file name: folder (a "/" added when missing), primaryName, "(",
// pageCaption, ")" and ".BMP", ".WMF", ".PNG", ".SVG" or ".PDF".
QString ExportFileName(const QString& folder, const QString& primaryName, const QString& pageCaption,
                       DiagramFormat format);
inline QString ExportFileName(const QString& folder, const QString& primaryName, const QString& pageCaption,
                              bool bitmap) {
  return ExportFileName(folder, primaryName, pageCaption, bitmap ? DiagramFormat::Bitmap : DiagramFormat::Metafile);
}

// Exports the chart's whole area to `path` with `title` shown: a BMP file, or
// (bitmap false) an enhanced metafile. The gradient and clipping stay as they
// are; a file of that name is replaced. False when the file cannot be written,
// with the message for the user in *error.
bool SaveDiagram(Chart* chart, const QString& path, DiagramFormat format, const QString& title,
                 QString* error = nullptr);
inline bool SaveDiagram(Chart* chart, const QString& path, bool bitmap, const QString& title,
                        QString* error = nullptr) {
  return SaveDiagram(chart, path, bitmap ? DiagramFormat::Bitmap : DiagramFormat::Metafile, title, error);
}

// Renderings of a chart at its widget size, as it stands (used by the commands above).
QImage ChartImage(QCustomPlot* chart);                                 // on white, 32-bit RGB
QByteArray ChartEmf(QCustomPlot* chart, const QString& title = {});  // enhanced metafile bytes
QByteArray ChartSvg(QCustomPlot* chart, const QString& title = {});  // SVG document
QByteArray ChartPdf(QCustomPlot* chart, const QString& title = {});  // one page of the chart's size, vectors
// Draws the chart onto the printer's page, laid out anew to the page's proportions
// so that it fills the page; false when the printer cannot be painted on.
bool PrintChart(QCustomPlot* chart, QPrinter& printer);
// The same with the output look of OutputChart (title shown, gradient hidden,
// clipping on) and without a preview: a print that goes straight to a file.
bool PrintChart(Chart* chart, const QString& title, QPrinter& printer, QString* problem = nullptr);

// The look of a chart on paper while it lives: the grid lines of every axis in a
// light tint of their colour (solid and thin, as dotted hairlines print as solid
// dark lines), so that they stay behind the data. Put back when it goes.
class PaperGrids {
 public:
  explicit PaperGrids(QCustomPlot* chart);
  ~PaperGrids();
  PaperGrids(const PaperGrids&) = delete;
  PaperGrids& operator=(const PaperGrids&) = delete;

 private:
  QList<QPair<QCPGrid*, QPen>> Kept_;
};

// ---- protocol text ----

// The text that Copy / Print take from the protocol's lines: every line (or, with
// selectionOnly, only those whose `selected` entry is true) in list order, each
// ended by CR LF; in print mode each line is preceded by `margin` spaces.
QString ProtocolText(const QStringList& lines, const QList<bool>& selected, bool selectionOnly, bool print,
                     int margin);

// The lines the printer receives for a text: the text and one extra line end.
QStringList PrintLines(const QString& text);

// A print into a file (the printer's output file) replaces the file only once the
// whole document is written: when it fails, the file is as it was and the reason
// names the file. Every failed print leaves the printer usable for the next.

// Prints the text in the printer font (fixed pitch expected), one printed line per
// line of PrintLines(text), starting new pages as needed. The print job is ended
// also when it fails, and a failed start leaves the printer usable for the next
// print. False when the printer could not be started or failed, or the print
// system did not take the job or holds it in a stopped queue (the reason in
// *problem).
bool PrintText(QPrinter& printer, const QString& fontName, int pointSize, const QString& text,
               QString* problem = nullptr);
// The same, and every page after the first starts with `heading`, ", лист N" and an
// empty line (no heading when it is empty).
bool PrintText(QPrinter& printer, const QString& fontName, int pointSize, const QString& text,
               const QString& heading, QString* problem);
// The protocol's print: the print preview of the text (as the charts have, run
// through seam.RunDialog; the user prints from it). False when a print from the
// preview failed, with the reason in *problem when there is one.
bool PreviewText(QPrinter& printer, const QString& fontName, int pointSize, const QString& text,
                 const QString& heading, ISeam& seam, QWidget* owner, QString* problem = nullptr);

// The message of a failed print: "Ошибка печати", and the reason on a line of its own when known.
QString PrintFailureText(const QString& problem);

// ---- the window ----

// A picture of the window's client area (the page control with its tabs and the
// current page, without the menu bar) on the clipboard as an image.
void CopyWindowPicture(QWidget* clientArea);
