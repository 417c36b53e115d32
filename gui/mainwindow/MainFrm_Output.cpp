// SPDX-License-Identifier: GPL-3.0-or-later
// Printing, copying and exporting what the active page shows.
#include "gui/charts/ChartOutput.h"
#include "gui/mainwindow/MainFrm.h"
#include "resources/rs_output.h"
#include "gui/charts/Chart.h"

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QPageLayout>
#include <QPrinter>
#include <QTabWidget>
#include <algorithm>
#include <functional>

// What printing into a file instead needs of the window.
struct PrintToFileParts {
  ISeam& seam;
  QWidget* owner;         // of the question and the folder dialog
  QString& exportFolder;  // where the folder dialog starts; the folder chosen is kept there
  QString ascentName;     // the file is named as a chart export is: the ascent and the page
  QString pageCaption;
  QPageLayout paper;      // the printer's, kept for the file
};

namespace {

// The first control of the page, in the page's order, that is a chart or (when
// lists are wanted) a list box; null when the page holds none.
QWidget* FirstTarget(QWidget* page, bool lists) {
  if (!page) return nullptr;
  for (QObject* child : page->children()) {
    if (qobject_cast<Chart*>(child)) return static_cast<QWidget*>(child);
    if (lists && qobject_cast<QListWidget*>(child)) return static_cast<QWidget*>(child);
  }
  return nullptr;
}

Chart* FirstChart(QWidget* page) { return qobject_cast<Chart*>(FirstTarget(page, false)); }


// After a failed print: says why and offers printing into a PDF file instead (a
// folder chosen, the file named as a chart export is, the printer's paper kept).
// `print` prints once more onto the printer it is given.
void OfferPrintToFile(const PrintToFileParts& parts, const QString& problem,
                      const std::function<bool(QPrinter&, QString*)>& print) {
  ISeam& seam = parts.seam;
  const QString question = PrintFailureText(problem) + QStringLiteral("\n\n") + rsOutputOfferToFile.arg(rsOutputPrintToFile);
  if (seam.Ask(parts.owner, QString(), question, SeamAnswer::Warning, SeamAnswer::Yes | SeamAnswer::No) !=
      SeamAnswer::Yes)
    return;
  const std::optional<QString> folder = seam.SelectFolder(parts.owner, rsOutputPrintToFile, parts.exportFolder);
  if (!folder || folder->isEmpty()) return;
  parts.exportFolder = *folder;
  const QString path = ExportFileName(*folder, parts.ascentName, parts.pageCaption, DiagramFormat::Pdf);
  QPrinter file(QPrinter::HighResolution);
  file.setOutputFormat(QPrinter::PdfFormat);
  file.setPageLayout(parts.paper);
  file.setOutputFileName(path);
  file.setDocName(parts.ascentName);
  Hourglass hourglass;
  QString why;
  if (!print(file, &why)) throw CommandError(rsOutputCannotCreate.arg(path, why));
}

}  // namespace

PrintToFileParts TfmMainFrm::printToFileParts() {
  const QTabWidget* pages = Ui_.PageControlTU;
  return PrintToFileParts{Seam, this, exportFolder, State.PrimaryName, pages->tabText(pages->indexOf(activePage())),
                          printer().pageLayout()};
}

void TfmMainFrm::idCopyPrintClick(QAction* Sender) {
  // "Копировать", "Копировать выделение", "Печать", "Печатать выделение".
  const bool print = Sender == Ui_.idPrint || Sender == Ui_.idPrintSelected;
  const bool selection = Sender == Ui_.idPrintSelected || Sender == Ui_.idCopySelected;
  QWidget* target = FirstTarget(activePage(), true);
  if (auto* chart = qobject_cast<Chart*>(target)) {
    // A chart goes out whole; the selection plays no part.
    // A print is titled with what is printed; a copy with the window's caption.
    const QString title = print ? PrintTitle(State.PrimaryName, Commands_.secondaryLoaded ? State.SecondaryName : QString(),
                                             State.StationIndex)
                                : OutputTitle(windowTitle(), State.StationIndex);
    QString problem;
    if (!OutputChart(chart, print, Settings.CopyAsMetafile, title, Seam, printer(), this, &problem))
      OfferPrintToFile(printToFileParts(), problem, [chart, title](QPrinter& file, QString* why) {
        return PrintChart(chart, title, file, why);
      });
    return;
  }
  auto* list = qobject_cast<QListWidget*>(target);
  if (!list) return;
  QStringList lines;
  QList<bool> selected;
  lines.reserve(list->count());
  selected.reserve(list->count());
  for (int i = 0; i < list->count(); ++i) {
    const QListWidgetItem* item = list->item(i);
    lines << item->text();
    selected << item->isSelected();
  }
  const QString text = ProtocolText(lines, selected, selection, print, Settings.PrintMargin);
  if (print) {
    // Every page after the first is headed with the ascent whose protocol it is.
    const QString heading = QString(int(Settings.PrintMargin), QLatin1Char(' ')) +
                            PrintTitle(list == Ui_.lbSec ? State.SecondaryName : State.PrimaryName, QString(),
                                       State.StationIndex);
    QString problem;
    if (!PreviewText(printer(), Settings.PrinterFontName, Settings.PrinterFontSize, text, heading, Seam, this, &problem))
      OfferPrintToFile(printToFileParts(), problem, [this, &text, &heading](QPrinter& file, QString* why) {
        return PrintText(file, Settings.PrinterFontName, Settings.PrinterFontSize, text, heading, why);
      });
  } else {
    QApplication::clipboard()->setText(text);
  }
}

void TfmMainFrm::idCopyAsIsClick(QAction* Sender) {
  // "Копировать "как есть"": the page tabs and the current page, without the menu bar.
  (void)Sender;
  CopyWindowPicture(centralWidget());
}

void TfmMainFrm::idSaveDiagram(QAction* Sender) {
  // "BMP", "WMF", "PNG", "SVG", "PDF": export the active chart into a chosen folder.
  const DiagramFormat format = Sender == Ui_.idSaveBMP   ? DiagramFormat::Bitmap
                               : Sender == Ui_.idSavePNG ? DiagramFormat::Png
                               : Sender == Ui_.idSaveSVG ? DiagramFormat::Svg
                               : Sender == Ui_.idSavePDF ? DiagramFormat::Pdf
                                                         : DiagramFormat::Metafile;
  const std::optional<QString> folder = Seam.SelectFolder(this, rsOutputExportFolderCaption, exportFolder);
  if (!folder || folder->isEmpty()) return;
  exportFolder = *folder;
  QWidget* page = activePage();
  Chart* chart = FirstChart(page);
  if (!chart) return;
  const QString path =
      ExportFileName(*folder, State.PrimaryName, Ui_.PageControlTU->tabText(Ui_.PageControlTU->indexOf(page)), format);
  QString error;
  Hourglass hourglass;
  if (!SaveDiagram(chart, path, format, OutputTitle(windowTitle(), State.StationIndex), &error))
    throw CommandError(error);
}

void TfmMainFrm::idUndoZoomClick(QAction* Sender) {
  // "Отменить увеличение": undo the zoom of the active chart.
  (void)Sender;
  UndoZoom(FirstChart(activePage()));
}
