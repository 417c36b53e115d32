#include "MailSend.h"

#include "OurMAPI.h"
#include "ZipPack.h"
#include "arcdata.h"
#include "errlog.h"
#include "rs_data.h"
#include "rs_delivery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

namespace {

std::unique_ptr<QTemporaryDir>& TempDir() {
  static std::unique_ptr<QTemporaryDir> dir;  // removed with its content when the program exits
  return dir;
}

QString& LastArchive() {
  static QString path;
  return path;
}

// Removes an entry of the private folder; true when nothing of that name is left.
bool RemoveEntry(const QString& path) {
  const QFileInfo fi(path);
  if (!fi.exists() && !fi.isSymLink()) return true;
  return QFile::remove(path);
}

}  // namespace

QString MailTempFolder() {
  auto& dir = TempDir();
  if (!dir) {
    dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QLatin1Char('/') + rsDlvTempFolderPattern);
    if (dir->isValid())
      QFile::setPermissions(dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  if (!dir->isValid()) return {};
  return dir->path() + QLatin1Char('/');
}

QString MailArchivePath(const QString& primaryName) {
  const QString folder = MailTempFolder();
  if (folder.isEmpty()) return {};
  return folder + primaryName + rsExtZip;
}

void ReleaseMailTempFolder() {
  TempDir().reset();
  LastArchive().clear();
}

tSendResult SendAscentFiles(const tDeliveryContext& ctx, int tag, const QString& caption, const QString& mailTo,
                            const QString& mailBody, bool zipForSending) {
  tSendResult result;
  const auto kind = FileSetKindOfTag(tag);
  if (!kind) return result;

  const QStringList to{mailTo};
  QString body = mailBody;
  QStringList attachments = AscentFileSet(ctx.State, *kind);
  for (const QString& path : attachments) body += QStringLiteral("\r\n") + path;
  const QString subject = TransferTitle(ctx.State, caption);

  if (zipForSending) {
    const QString archive = MailArchivePath(ctx.State.PrimaryName);
    // the archive of an earlier send of another ascent goes first
    if (!LastArchive().isEmpty() && LastArchive() != archive && !RemoveEntry(LastArchive()))
      AppendToLog(LastArchive());
    LastArchive().clear();
    if (archive.isEmpty() || !RemoveEntry(archive)) {
      const QString shown = archive.isEmpty() ? ctx.State.PrimaryName + rsExtZip : archive;
      AppendToLog(shown);
      result.ZipForSendingOff = true;
      result.DisableZipCopySend = true;
      ctx.Seam.Message(ctx.Owner, QFileInfo(shown).fileName() + rsDlvCannotCreate, ctx.AppTitle);
      return result;
    }
    {
      TZip zip(ctx);
      if (!zip.SetArchiveFile(archive)) {
        ctx.Seam.Message(ctx.Owner, zip.ErrorText(), ctx.AppTitle);
        return result;
      }
      LastArchive() = archive;
      zip.SetComment(subject);
      zip.SetFiles(attachments);
      const int added = zip.Add();
      if (!zip.ErrorText().isEmpty()) {
        ctx.Seam.Message(ctx.Owner, zip.ErrorText(), ctx.AppTitle);
        return result;
      }
      if (added == 0 || zip.Cancelled()) return result;
    }
    attachments = QStringList{archive};
  }

  result.MailResult = SendMail(subject, body, {}, {}, to, attachments, true, ctx.Seam);
  result.Handed = result.MailResult == 0;
  if (!result.Handed) ctx.Seam.Message(ctx.Owner, rsDlvMailProblem, ctx.AppTitle);
  return result;
}
