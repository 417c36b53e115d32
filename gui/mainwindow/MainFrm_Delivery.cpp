// SPDX-License-Identifier: GPL-3.0-or-later
// Copying to the floppy folder, sending by e-mail, notes and the file list.
#include "core/delivery/Delivery.h"
#include "gui/mainwindow/MainFrm.h"
#include "gui/mainwindow/NotesEditor.h"
#include "resources/rs_delivery.h"
#include "resources/rs_main.h"

#include <QAction>

namespace {

// The item's tag and caption; the transfer title drops the caption's mnemonic.
int TagOf(const QAction* a) { return a ? a->data().toInt() : 0; }
QString CaptionOf(const QAction* a) { return a ? a->text() : QString(); }

}  // namespace

DeliveryContext TfmMainFrm::deliveryContext() { return DeliveryContext{Seam, State, this, rsMainAppTitle}; }

void TfmMainFrm::idCopyClick(QAction* Sender) {
  // "Копировать на дискету": copy the file set of the sender's tag (1-4).
  CopyAscentFiles(deliveryContext(), TagOf(Sender), CaptionOf(Sender), Settings.FloppyPath, Settings.ZipForSending);
}

void TfmMainFrm::idSendClick(QAction* Sender) {
  // "Отправить по e-mail": hand the file set of the sender's tag (5-8) to the mail program.
  const SendResult r =
      SendAscentFiles(deliveryContext(), TagOf(Sender), CaptionOf(Sender), Settings.MailTo, Settings.MailBody,
                      Settings.ZipForSending);
  if (r.ZipForSendingOff && r.DisableZipCopySend) {
    switchOffZipForSending();
  } else {
    if (r.ZipForSendingOff) Settings.ZipForSending = false;
    if (r.DisableZipCopySend) {
      Commands_.zipSwitchable = false;
      applyCommandState();
    }
  }
}

void TfmMainFrm::idCommentClick(QAction* Sender) {
  // "Заметки/Редактировать", "Заметки/Удалить": the ascent's notes file.
  const bool deleting = Sender == Ui_.idDelComment;
  // the built-in editor when none is set or the one found reads Windows-1251 as UTF-8
  const bool builtIn = !deleting && NeedsBuiltInNotesEditor(Settings.EditorName, DefaultTextEditorDesktop);
  const NotesResult r = NotesCommand(deliveryContext(), deleting, Settings.EditorName, builtIn);
  if (!r.BuiltInEditorPath.isEmpty())
    NotesEditor::open(Seam, r.BuiltInEditorPath, rsDlvNotesEditorTitle + State.PrimaryName, this);
  if (r.Changed) {
    setNotesExist(r.HasNotes);
    SetCommentMark(r.HasNotes);
  }
}

void TfmMainFrm::idFilesClick(QAction* Sender) {
  // "Файлы": the inventory of the ascent's files.
  (void)Sender;
  ShowFileInventory(deliveryContext());
}
