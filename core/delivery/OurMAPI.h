// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hands a new message to the user's mail program: the message is filled as the
// system mail interface takes it (recipients with "SMTP:" addresses, subject,
// body, attachments) and given to `xdg-email --utf8` as an argument list, so the
// mail program opens its compose window with everything filled in.

#include "core/seam/Seam.h"

#include <QString>
#include <QStringList>
#include <vector>

enum MapiRecipClass { MAPI_ORIG = 0, MAPI_TO = 1, MAPI_CC = 2, MAPI_BCC = 3 };

struct MapiRecipDesc {
  int RecipClass = MAPI_TO;
  QString Name;     // the entry text
  QString Address;  // "SMTP:" + the entry text
};

struct MapiFileDesc {
  QString PathName;  // full path
  QString FileName;  // the file-name part
};

struct MapiMessage {
  QString Subject;   // empty = none
  QString NoteText;  // the body; empty = none
  std::vector<MapiRecipDesc> Recips;  // all To entries, then Cc, then Bcc
  std::vector<MapiFileDesc> Files;
};

// The message for the given lists (an empty list is no list).
MapiMessage BuildMapiMessage(const QString& subject, const QString& body, const QStringList& bccList,
                              const QStringList& ccList, const QStringList& toList, const QStringList& attachments);

// The arguments of the mail program for a message: --utf8, --subject, --body,
// --cc/--bcc per copy entry, --attach per file, and --to per main recipient.
// Every text goes as the value of its option, so none can be read as an option
// or as a raw mailto link. Line breaks of the body go as LF (the program turns
// each into CR LF). Empty texts are left out (the program refuses empty values).
QStringList MailProgramArguments(const MapiMessage& message);

// Builds the message and runs the mail program through the seam. Result: 0 when
// it exits 0, -1 when it cannot be started, otherwise its exit code (1 without
// running it when a text would be taken as one of its own commands such as
// "--help"). The mail program always shows its compose window, so ShowDialog
// changes nothing here.
int SendMail(const QString& subject, const QString& body, const QStringList& bccList, const QStringList& ccList,
             const QStringList& toList, const QStringList& attachments, bool showDialog, ISeam& seam);
