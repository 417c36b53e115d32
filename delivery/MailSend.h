#pragma once
// "Отправить по e-mail": one of the four file sets of the open primary ascent
// goes to the mail program as a new message to the configured recipient,
// attached file by file or packed into one temporary ZIP archive.
//
// The temporary archive lives in a folder of this run only (mode 0700, made at
// the first packed send) under the name PrimaryName + ".ZIP". The mail program
// returns before the user sends, so the archive stays until the next packed
// send removes it, or until ReleaseMailTempFolder() at the end of the run.

#include "DeliveryCommon.h"

struct tSendResult {
  bool Handed = false;            // the mail program took the message (exit code 0)
  int MailResult = 0;             // SendMail's result when it was called
  bool ZipForSendingOff = false;  // switch ZipForSending off for the rest of the run
  bool DisableZipCopySend = false;  // disable idZIPCopySend (its check mark stays)
};

// idSendClick for the item with `tag` (5..8, or 1..4) and `caption`.
tSendResult SendAscentFiles(const tDeliveryContext& ctx, int tag, const QString& caption, const QString& mailTo,
                            const QString& mailBody, bool zipForSending);

// The private folder of the temporary archives ("/"-terminated); made at the
// first call; empty when it cannot be made.
QString MailTempFolder();
// The temporary archive's path for the open primary ascent; empty without a folder.
QString MailArchivePath(const QString& primaryName);
// Removes the private folder with what is in it (at the end of the run; also
// done when the program exits).
void ReleaseMailTempFolder();
