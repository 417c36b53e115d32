// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/delivery/OurMAPI.h"

#include "resources/rs_delivery.h"

#include <QFileInfo>

MapiMessage BuildMapiMessage(const QString& subject, const QString& body, const QStringList& bccList,
                              const QStringList& ccList, const QStringList& toList, const QStringList& attachments) {
  MapiMessage m;
  m.Subject = subject;
  m.NoteText = body;
  const auto add = [&m](const QStringList& list, int cls) {
    for (const QString& entry : list) m.Recips.push_back({cls, entry, rsDlvSmtpPrefix + entry});
  };
  add(toList, MAPI_TO);
  add(ccList, MAPI_CC);
  add(bccList, MAPI_BCC);
  for (const QString& path : attachments) m.Files.push_back({path, QFileInfo(path).fileName()});
  return m;
}

QStringList MailProgramArguments(const MapiMessage& message) {
  QStringList args{QStringLiteral("--utf8")};
  if (!message.Subject.isEmpty()) args << QStringLiteral("--subject") << message.Subject;
  if (!message.NoteText.isEmpty()) {
    QString body = message.NoteText;
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    args << QStringLiteral("--body") << body;
  }
  for (const auto& r : message.Recips) {
    if (r.Name.isEmpty()) continue;  // the address "SMTP:" alone names nobody
    if (r.RecipClass == MAPI_CC) args << QStringLiteral("--cc") << r.Name;
    if (r.RecipClass == MAPI_BCC) args << QStringLiteral("--bcc") << r.Name;
  }
  for (const auto& f : message.Files) args << QStringLiteral("--attach") << QFileInfo(f.PathName).absoluteFilePath();
  for (const auto& r : message.Recips)
    if (r.RecipClass == MAPI_TO && !r.Name.isEmpty()) args << QStringLiteral("--to") << r.Name;
  return args;
}

int SendMail(const QString& subject, const QString& body, const QStringList& bccList, const QStringList& ccList,
             const QStringList& toList, const QStringList& attachments, bool showDialog, ISeam& seam) {
  Q_UNUSED(showDialog);
  const QStringList args = MailProgramArguments(BuildMapiMessage(subject, body, bccList, ccList, toList, attachments));
  // The mail program acts on these words wherever they stand, even as a value.
  for (const QString& a : args)
    if (a == QLatin1String("--help") || a == QLatin1String("--manual") || a == QLatin1String("--version")) return 1;
  return seam.RunProgram(rsDlvMailProgram, args);
}
