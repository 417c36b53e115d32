#include "FloppyCopy.h"

#include "ZipPack.h"
#include "arcdata.h"
#include "rs_data.h"
#include "rs_delivery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

namespace {

bool FlagSet(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return false;
  return f.readAll().trimmed() == "1";
}

}  // namespace

bool IsRemovableDevice(const QString& device, const QString& sysBlock) {
  if (!device.startsWith(QLatin1String("/dev/"))) return false;
  QString dev = QFileInfo(device).canonicalFilePath();  // /dev/disk/by-... and mapper links
  if (dev.isEmpty()) dev = device;
  QString block = sysBlock;
  if (!block.endsWith(QLatin1Char('/'))) block += QLatin1Char('/');
  const QString entry = block + QFileInfo(dev).fileName();
  if (FlagSet(entry + QStringLiteral("/removable"))) return true;
  // a partition has no flag of its own: its sysfs folder lies inside the disk's
  const QString real = QFileInfo(entry).canonicalFilePath();
  if (real.isEmpty()) return false;
  return FlagSet(QFileInfo(real).path() + QStringLiteral("/removable"));
}

bool IsRemovableFolder(const QString& folder) {
  if (folder == rsDlvFloppyDefault) return true;
  const QStorageInfo si(folder);
  if (!si.isValid()) return false;
  return IsRemovableDevice(QString::fromLocal8Bit(si.device()));
}

namespace {

constexpr qint64 kChunk = 64 * 1024;

// Copies one file through a temporary file that replaces the target only when
// the copy is complete; keeps the source's last-write time, as the shell does.
bool CopyOne(const QString& from, const QString& to, IProgress& window, qint64& done, qint64 total) {
  QFile in(from);
  if (!in.open(QIODevice::ReadOnly)) return false;
  QSaveFile out(to);
  if (!out.open(QIODevice::WriteOnly)) return false;
  while (!in.atEnd()) {
    const QByteArray chunk = in.read(kChunk);
    if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
      out.cancelWriting();
      return false;
    }
    if (out.write(chunk) != chunk.size()) {
      out.cancelWriting();
      return false;
    }
    done += chunk.size();
    window.SetValue(total > 0 ? static_cast<int>(done * 1000 / total) : 0);
    if (window.WasCanceled()) {
      out.cancelWriting();
      return false;
    }
  }
  if (!out.commit()) return false;
  QFile target(to);
  if (target.open(QIODevice::ReadWrite)) target.setFileTime(QFileInfo(from).lastModified(), QFileDevice::FileModificationTime);
  return true;
}

}  // namespace

bool CopyFilesTo(const tDeliveryContext& ctx, const QStringList& files, const QString& folder, const QString& title,
                 bool* wroteAny) {
  if (wroteAny) *wroteAny = false;
  if (files.isEmpty() || !FolderExists(folder)) return false;
  const QString dest = WithSlash(ResolvePath(folder));

  qint64 total = 0;
  for (const QString& f : files) total += QFileInfo(f).size();
  auto window = ctx.Seam.Progress(ctx.Owner, title, QString(), rsDlvCopyCancel, 1000);
  window->SetValue(0);
  qint64 done = 0;
  for (const QString& from : files) {
    if (window->WasCanceled()) return false;
    const QFileInfo src(from);
    window->SetLabel(src.fileName());
    QString to = dest + src.fileName();
    if (FileExists(to)) {
      to = ResolvePath(to);
      const QFileInfo target(to);
      if (target.canonicalFilePath() == src.canonicalFilePath()) return false;  // a file never replaces itself
      const auto answer = ctx.Seam.Ask(ctx.Owner, title, rsDlvReplaceQuestion.arg(target.fileName(), dest),
                                       SeamAnswer::Question,
                                       SeamAnswer::Yes | SeamAnswer::No | SeamAnswer::Cancel);
      if (answer == SeamAnswer::No) {
        done += src.size();
        continue;
      }
      if (answer != SeamAnswer::Yes) return false;
    }
    if (!CopyOne(from, to, *window, done, total)) return false;
    if (wroteAny) *wroteAny = true;
  }
  return true;
}

tCopyResult CopyAscentFiles(const tDeliveryContext& ctx, int tag, const QString& caption, const QString& floppyPath,
                            bool zipForSending, const tRemovableTest& removable) {
  tCopyResult result;
  const auto kind = FileSetKindOfTag(tag);
  if (!kind) return result;
  const QStringList files = AscentFileSet(ctx.State, *kind);
  const QString title = TransferTitle(ctx.State, caption);

  if (removable && removable(floppyPath)) {
    const auto answer = ctx.Seam.Ask(ctx.Owner, title, rsDlvInsertDisk + floppyPath, SeamAnswer::Warning,
                                     SeamAnswer::Ok | SeamAnswer::Cancel);
    if (answer != SeamAnswer::Ok) return result;
  }

  if (zipForSending) {
    TZip zip(ctx);
    const QString folder = QDir::isAbsolutePath(floppyPath) ? floppyPath : QDir(floppyPath).absolutePath() + QLatin1Char('/');
    if (!zip.SetArchiveFile(folder + ctx.State.PrimaryName + rsExtZip)) {
      ctx.Seam.Message(ctx.Owner, zip.ErrorText(), ctx.AppTitle);
      return result;
    }
    zip.SetComment(title);
    zip.SetFiles(files);
    const int added = zip.Add();
    if (!zip.ErrorText().isEmpty()) ctx.Seam.Message(ctx.Owner, zip.ErrorText(), ctx.AppTitle);
    result.Copied = added > 0 && !zip.Cancelled();
    return result;
  }

  bool wrote = false;
  const bool ok = CopyFilesTo(ctx, files, floppyPath, title, &wrote);
  result.Copied = wrote;
  if (!ok) ctx.Seam.Message(ctx.Owner, rsDlvCopyError, ctx.AppTitle);
  return result;
}
