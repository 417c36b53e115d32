// Printing, copying and exporting what the active page shows.
#include "gui/charts/ChartOutput.h"
#include "gui/mainwindow/MainFrm.h"
#include "resources/rs_output.h"
#include "gui/charts/Chart.h"

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QTabWidget>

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

}  // namespace

void TfmMainFrm::idCopyPrintClick(QAction* Sender) {
  // "Копировать", "Копировать выделение", "Печать", "Печатать выделение".
  const bool print = Sender == Ui_.idPrint || Sender == Ui_.idPrintSelected;
  const bool selection = Sender == Ui_.idPrintSelected || Sender == Ui_.idCopySelected;
  QWidget* target = FirstTarget(ActivePage(), true);
  if (auto* chart = qobject_cast<Chart*>(target)) {
    // A chart goes out whole; the selection plays no part.
    QString problem;
    if (!OutputChart(chart, print, CopyAsMetafile, OutputTitle(windowTitle(), State.StationIndex), Seam, Printer(), this,
                     &problem))
      throw CommandError(PrintFailureText(problem));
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
  const QString text = ProtocolText(lines, selected, selection, print, PrintMargin);
  if (print) {
    Hourglass hourglass;
    QString problem;
    if (!PrintText(Printer(), PrinterFontName, PrinterFontSize, text, &problem))
      throw CommandError(PrintFailureText(problem));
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
  // "BMP", "WMF": export the active chart into a chosen folder.
  const bool bitmap = Sender == Ui_.idSaveBMP;
  const std::optional<QString> folder = Seam.SelectFolder(this, rsOutputExportFolderCaption, ExportFolder);
  if (!folder || folder->isEmpty()) return;
  ExportFolder = *folder;
  QWidget* page = ActivePage();
  Chart* chart = FirstChart(page);
  if (!chart) return;
  const QString path =
      ExportFileName(*folder, State.PrimaryName, Ui_.PageControlTU->tabText(Ui_.PageControlTU->indexOf(page)), bitmap);
  QString error;
  Hourglass hourglass;
  if (!SaveDiagram(chart, path, bitmap, OutputTitle(windowTitle(), State.StationIndex), &error))
    throw CommandError(error);
}

void TfmMainFrm::idUndoZoomClick(QAction* Sender) {
  // "Отменить увеличение": undo the zoom of the active chart.
  (void)Sender;
  UndoZoom(FirstChart(ActivePage()));
}
