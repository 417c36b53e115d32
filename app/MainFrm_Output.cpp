// Printing, copying and exporting what the active page shows.
#include "MainFrm.h"

void TfmMainFrm::idCopyPrintClick(QAction* Sender) {
  // "Копировать", "Копировать выделение", "Печать", "Печатать выделение".
  (void)Sender;
}

void TfmMainFrm::idCopyAsIsClick(QAction* Sender) {
  // "Копировать "как есть"": a picture of the window's contents to the clipboard.
  (void)Sender;
}

void TfmMainFrm::idSaveDiagram(QAction* Sender) {
  // "BMP", "WMF": export the active chart into a chosen folder.
  (void)Sender;
}

void TfmMainFrm::idUndoZoomClick(QAction* Sender) {
  // "Отменить увеличение": undo the zoom of the active chart.
  (void)Sender;
}
