// Copying to the floppy folder, sending by e-mail, notes and the file list.
#include "MainFrm.h"

void TfmMainFrm::idCopyClick(QAction* Sender) {
  // "Копировать на дискету": copy the file set of the sender's tag (1-4).
  (void)Sender;
}

void TfmMainFrm::idSendClick(QAction* Sender) {
  // "Отправить по e-mail": hand the file set of the sender's tag (5-8) to the mail program.
  (void)Sender;
}

void TfmMainFrm::idCommentClick(QAction* Sender) {
  // "Заметки/Редактировать", "Заметки/Удалить": the ascent's notes file.
  (void)Sender;
}

void TfmMainFrm::idFilesClick(QAction* Sender) {
  // "Файлы": the inventory of the ascent's files.
  (void)Sender;
}
