// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Отправить по e-mail": one of the four file sets of the open primary ascent
// goes to the mail program as a new message to the configured recipient,
// attached file by file or packed into one temporary ZIP archive.
//
// Every packed send makes a new archive, PrimaryName + ".ZIP", in a new private
// folder (mode 0700) below $XDG_CACHE_HOME/quorx-archive/. The mail program
// returns before the user sends and may read the attachment only then, so an
// archive is never replaced or removed by the run that made it: folders older
// than a day are removed at the next start (RemoveStaleMailFolders).

#include "core/delivery/DeliveryCommon.h"

#include <QDateTime>

struct SendResult {
  bool Handed = false;            // the mail program took the message (exit code 0)
  int MailResult = 0;             // SendMail's result when it was called
  bool ZipForSendingOff = false;  // switch ZipForSending off for the rest of the run
  bool DisableZipCopySend = false;  // disable idZIPCopySend (its check mark stays)
  QString Archive;                // the temporary archive this send made, if any
};

// idSendClick for the item with `tag` (5..8, or 1..4) and `caption`.
SendResult SendAscentFiles(const DeliveryContext& ctx, int tag, const QString& caption, const QString& mailTo,
                            const QString& mailBody, bool zipForSending);

// $XDG_CACHE_HOME/quorx-archive/ (~/.cache when unset), "/"-terminated.
QString MailCacheFolder();
// A new private folder below MailCacheFolder() and the archive's path in it;
// empty when the folder cannot be made.
QString NewMailArchivePath(const QString& primaryName);
// Removes the send folders last changed before `now` minus a day, those left
// by a run that was killed included; the number removed.
int RemoveStaleMailFolders(const QDateTime& now = QDateTime::currentDateTimeUtc());

// Why the hand-off failed, for the message: the mail program missing, or its
// exit status. `result` is SendMail's.
QString MailFailureReason(int result);
