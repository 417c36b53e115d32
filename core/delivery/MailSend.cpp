// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/delivery/MailSend.h"

#include "core/delivery/OurMAPI.h"
#include "core/delivery/ZipPack.h"
#include "core/data/arcdata.h"
#include "core/data/errlog.h"
#include "resources/rs_data.h"
#include "resources/rs_delivery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdlib>
#include <sys/stat.h>

namespace {

constexpr qint64 kStaleAfterSeconds = 24 * 60 * 60;
const QString kSendFolderPrefix = QStringLiteral("mail-");

}  // namespace

QString MailCacheFolder() {
  QString base = qEnvironmentVariable("XDG_CACHE_HOME");
  if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + QStringLiteral("/.cache");
  return base + QStringLiteral("/quorx-archive/");
}

QString NewMailArchivePath(const QString& primaryName) {
  const QString root = MailCacheFolder();
  if (!QFileInfo(root).isDir()) {
    if (!QDir().mkpath(root)) return {};
    QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  // mkdtemp makes a folder of this send alone, readable by the user only
  QByteArray pattern = QFile::encodeName(root + kSendFolderPrefix) + "XXXXXX";
  if (!::mkdtemp(pattern.data())) return {};
  return QFile::decodeName(pattern) + QLatin1Char('/') + primaryName + rsExtZip;
}

int RemoveStaleMailFolders(const QDateTime& now) {
  const QString root = MailCacheFolder();
  const QDir dir(root);
  int removed = 0;
  const QStringList names = dir.entryList({kSendFolderPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
  for (const QString& name : names) {
    struct stat st {};
    const QByteArray path = QFile::encodeName(root + name);
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;  // a link is never followed
    if (st.st_mtime > now.toSecsSinceEpoch() - kStaleAfterSeconds) continue;
    if (QDir(root + name).removeRecursively()) ++removed;
    else AppendToLog(root + name);
  }
  return removed;
}

QString MailFailureReason(int result) {
  if (result == -1) {
    if (QStandardPaths::findExecutable(rsDlvMailProgram).isEmpty()) return rsDlvMailProgram + rsDlvMailMissing;
    return rsDlvMailProgram + rsDlvMailNotRun;
  }
  return rsDlvMailProgram + rsDlvMailExitStatus + QString::number(result);
}

SendResult SendAscentFiles(const DeliveryContext& ctx, int tag, const QString& caption, const QString& mailTo,
                            const QString& mailBody, bool zipForSending) {
  SendResult result;
  const auto kind = FileSetKindOfTag(tag);
  if (!kind) return result;

  const QStringList to{mailTo};
  QString body = mailBody;
  QStringList attachments = AscentFileSet(ctx.State, *kind);
  for (const QString& path : attachments) body += QStringLiteral("\r\n") + path;
  const QString subject = TransferTitle(ctx.State, caption);

  if (zipForSending) {
    const QString archive = NewMailArchivePath(ctx.State.PrimaryName);
    if (archive.isEmpty()) {
      AppendToLog(MailCacheFolder() + ctx.State.PrimaryName + rsExtZip);
      result.ZipForSendingOff = true;
      result.DisableZipCopySend = true;
      ctx.Seam.Message(ctx.Owner, ctx.State.PrimaryName + rsExtZip + rsDlvCannotCreate, ctx.AppTitle);
      return result;
    }
    // nothing went to the mail program: the send's folder goes again
    const auto dropFolder = [&archive]() { QDir(QFileInfo(archive).path()).removeRecursively(); };
    {
      TZip zip(ctx);
      if (!zip.SetArchiveFile(archive)) {
        dropFolder();
        ctx.Seam.Message(ctx.Owner, zip.ErrorText(), ctx.AppTitle);
        return result;
      }
      zip.SetComment(subject);
      zip.SetFiles(attachments);
      const int added = zip.Add();
      if (!zip.ErrorText().isEmpty()) {
        dropFolder();
        ctx.Seam.Message(ctx.Owner, zip.ErrorText(), ctx.AppTitle);
        return result;
      }
      if (added == 0 || zip.Cancelled()) {
        dropFolder();
        return result;
      }
    }
    result.Archive = archive;
    attachments = QStringList{archive};
  }

  result.MailResult = SendMail(subject, body, {}, {}, to, attachments, true, ctx.Seam);
  result.Handed = result.MailResult == 0;
  if (!result.Handed)
    ctx.Seam.Message(ctx.Owner, rsDlvMailProblem + QLatin1Char('\n') + MailFailureReason(result.MailResult), ctx.AppTitle);
  return result;
}
