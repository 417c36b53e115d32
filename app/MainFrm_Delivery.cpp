// Copying to the floppy folder, sending by e-mail, notes and the file list.
#include "Delivery.h"
#include "MainFrm.h"
#include "rs_main.h"

#include <QAction>

namespace {

// The window's side of every delivery command: its seam, itself as owner of
// the boxes, and the application title.
tDeliveryContext ContextOf(TfmMainFrm& w) { return tDeliveryContext{w.Seam, w.State, &w, rsMainAppTitle}; }

// The item's tag and caption; the transfer title drops the caption's mnemonic.
int TagOf(const QAction* a) { return a ? a->data().toInt() : 0; }
QString CaptionOf(const QAction* a) { return a ? a->text() : QString(); }

}  // namespace

void TfmMainFrm::idCopyClick(QAction* Sender) {
  // "Копировать на дискету": copy the file set of the sender's tag (1-4).
  CopyAscentFiles(ContextOf(*this), TagOf(Sender), CaptionOf(Sender), FloppyPath, ZipForSending);
}

void TfmMainFrm::idSendClick(QAction* Sender) {
  // "Отправить по e-mail": hand the file set of the sender's tag (5-8) to the mail program.
  const tSendResult r =
      SendAscentFiles(ContextOf(*this), TagOf(Sender), CaptionOf(Sender), MailTo, MailBody, ZipForSending);
  if (r.ZipForSendingOff && r.DisableZipCopySend) {
    SwitchOffZipForSending();
  } else {
    if (r.ZipForSendingOff) ZipForSending = false;
    if (r.DisableZipCopySend) {
      Commands_.zipSwitchable = false;
      applyCommandState();
    }
  }
}

void TfmMainFrm::idCommentClick(QAction* Sender) {
  // "Заметки/Редактировать", "Заметки/Удалить": the ascent's notes file.
  const tNotesResult r = NotesCommand(ContextOf(*this), Sender == Ui_.idDelComment, EditorName);
  if (r.Changed) {
    SetNotesExist(r.HasNotes);
    SetCommentMark(r.HasNotes);
  }
}

void TfmMainFrm::idFilesClick(QAction* Sender) {
  // "Файлы": the inventory of the ascent's files.
  (void)Sender;
  ShowFileInventory(ContextOf(*this));
}
