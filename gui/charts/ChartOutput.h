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
#include <QString>
#include <QStringList>
#include <cstdint>

class ISeam;
class QCustomPlot;
class QPrinter;
class QWidget;
class Chart;

// ---- the output title ----

// The window caption, then "-" and the station index when the index is not 0.
QString OutputTitle(const QString& caption, uint32_t stationIndex);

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

// The export file name: folder (a "/" added when missing), primaryName, "(",
// pageCaption, ")" and ".BMP" or ".WMF".
QString ExportFileName(const QString& folder, const QString& primaryName, const QString& pageCaption,
                       bool bitmap);

// Exports the chart's whole area to `path` with `title` shown: a BMP file, or
// (bitmap false) an enhanced metafile. The gradient and clipping stay as they
// are; a file of that name is replaced. False when the file cannot be written,
// with the message for the user in *error.
bool SaveDiagram(Chart* chart, const QString& path, bool bitmap, const QString& title,
                 QString* error = nullptr);

// Renderings of a chart at its widget size, as it stands (used by the commands above).
QImage ChartImage(QCustomPlot* chart);                                 // on white, 32-bit RGB
QByteArray ChartEmf(QCustomPlot* chart, const QString& title = {});  // enhanced metafile bytes
QByteArray ChartSvg(QCustomPlot* chart, const QString& title = {});  // SVG document
// Draws the chart onto the printer's page, scaled to fit and centred across; false
// when the printer cannot be painted on.
bool PrintChart(QCustomPlot* chart, QPrinter& printer);

// ---- protocol text ----

// The text that Copy / Print take from the protocol's lines: every line (or, with
// selectionOnly, only those whose `selected` entry is true) in list order, each
// ended by CR LF; in print mode each line is preceded by `margin` spaces.
QString ProtocolText(const QStringList& lines, const QList<bool>& selected, bool selectionOnly, bool print,
                     int margin);

// The lines the printer receives for a text: the text and one extra line end.
QStringList PrintLines(const QString& text);

// Prints the text in the printer font (fixed pitch expected), one printed line per
// line of PrintLines(text), starting new pages as needed. The print job is ended
// also when it fails, and a failed start leaves the printer usable for the next
// print. False when the printer could not be started or failed, or the print
// system did not take the job or holds it in a stopped queue (the reason in
// *problem).
bool PrintText(QPrinter& printer, const QString& fontName, int pointSize, const QString& text,
               QString* problem = nullptr);

// The message of a failed print: "Ошибка печати", and the reason on a line of its own when known.
QString PrintFailureText(const QString& problem);

// ---- the window ----

// A picture of the window's client area (the page control with its tabs and the
// current page, without the menu bar) on the clipboard as an image.
void CopyWindowPicture(QWidget* clientArea);
