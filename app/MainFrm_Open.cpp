// Opening, reloading and clearing ascents.
#include "MainFrm.h"

void TfmMainFrm::idPrimaryClick(QAction* Sender) {
  // "Открыть", "Открыть предыдущий", "Открыть следующий": choose and load the primary ascent.
  (void)Sender;
}

void TfmMainFrm::idSecondaryClick(QAction* Sender) {
  // "Вторичный", "Вторичный предыдущий", "Вторичный следующий": lay a secondary ascent over the primary.
  (void)Sender;
}

void TfmMainFrm::idClearSecondaryClick(QAction* Sender) {
  // "Очистить вторичный": drop the secondary ascent.
  (void)Sender;
}

void TfmMainFrm::idReloadClick(QAction* Sender) {
  // "Обновить": read the primary ascent's files again.
  (void)Sender;
}

void TfmMainFrm::idReloadRawClick(QAction* Sender) {
  // "Обновить "сырые"": read the primary ascent's raw files again.
  (void)Sender;
}
