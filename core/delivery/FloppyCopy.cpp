// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/delivery/FloppyCopy.h"

#include "core/data/SafeWrite.h"
#include "core/delivery/ZipPack.h"
#include "core/data/arcdata.h"
#include "resources/rs_data.h"
#include "resources/rs_delivery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

bool WriteChunk(SafeFile& out, const QByteArray& chunk) { return out.write(chunk); }

// One file of the set: written whole into its temporary beside the target,
// carrying the source's last-write time, as the shell's copy does.
struct PendingCopy {
  std::unique_ptr<SafeFile> Out;
  QString Backup;     // a second name of the file it replaces, kept until the whole set is in place
  bool Existed = false;  // a file stood at the target
  bool Placed = false;
};

QString FailureText(const QString& name, const QString& reason) {
  return rsDlvCopyError + QLatin1Char('\n') + name + QStringLiteral(": ") + reason;
}

bool WriteOne(const QString& from, SafeFile& out, const CopyChunkWriter& writer, IProgress& window, qint64& done,
              qint64 total, QString& reason) {
  QFile in(from);
  if (!in.open(QIODevice::ReadOnly)) {
    reason = in.errorString();
    return false;
  }
  if (!out.open()) {
    reason = out.errorString();
    return false;
  }
  while (!in.atEnd()) {
    const QByteArray chunk = in.read(kChunk);
    if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
      reason = in.errorString();
      out.cancel();
      return false;
    }
    if (!writer(out, chunk)) {
      reason = out.errorString();
      out.cancel();
      return false;
    }
    done += chunk.size();
    window.SetValue(total > 0 ? static_cast<int>(done * 1000 / total) : 0);
    if (window.WasCanceled()) {
      out.cancel();
      return false;
    }
  }
  if (!out.finish()) {
    reason = out.errorString();
    return false;
  }
  const struct timespec times[2] = {{0, UTIME_OMIT}, {QFileInfo(from).lastModified().toSecsSinceEpoch(), 0}};
  (void)::utimensat(AT_FDCWD, QFile::encodeName(out.temporaryPath()).constData(), times, 0);
  return true;
}

bool Exists(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Puts every written file in place. Each is renamed over its target, so that
// the target's name stands for the old file or the new one at every moment: a
// pulled stick or a power cut never leaves it missing. The old file keeps a
// second, hidden name (a hard link) until the whole set is in; when one rename
// fails, every target gets back what it held before. A medium without hard
// links (FAT) keeps no second name: a later failure then leaves that file new.
bool PlaceAll(std::vector<PendingCopy>& set, QString& failed, QString& reason) {
  const auto rollBack = [&set]() {
    for (auto& p : set) {
      if (!p.Placed) continue;
      const QByteArray target = QFile::encodeName(p.Out->target());
      if (!p.Backup.isEmpty())
        ::rename(QFile::encodeName(p.Backup).constData(), target.constData());
      else if (!p.Existed)
        ::unlink(target.constData());
    }
  };
  for (auto& p : set) {
    const QString target = p.Out->target();
    p.Existed = Exists(target);
    if (p.Existed) {
      const QString backup = p.Out->temporaryPath() + QStringLiteral(".old");
      if (::link(QFile::encodeName(target).constData(), QFile::encodeName(backup).constData()) == 0) p.Backup = backup;
    }
    if (!p.Out->commit()) {
      if (!p.Backup.isEmpty()) ::unlink(QFile::encodeName(p.Backup).constData());
      p.Backup.clear();
      reason = p.Out->errorString();
      failed = QFileInfo(target).fileName();
      rollBack();
      return false;
    }
    p.Placed = true;
  }
  for (const auto& p : set)
    if (!p.Backup.isEmpty()) ::unlink(QFile::encodeName(p.Backup).constData());
  return true;
}

}  // namespace

bool CopyFilesTo(const DeliveryContext& ctx, const QStringList& files, const QString& folder, const QString& title,
                 bool* wroteAny, QString* failure, const CopyChunkWriter& writer) {
  if (wroteAny) *wroteAny = false;
  if (files.isEmpty() || !FolderExists(folder)) return false;
  const QString dest = WithSlash(ResolvePath(folder));
  const CopyChunkWriter& write = writer ? writer : CopyChunkWriter(WriteChunk);
  const auto fail = [failure](const QString& name, const QString& reason) {
    if (failure) *failure = FailureText(name, reason);
    return false;
  };

  qint64 total = 0;
  for (const QString& f : files) total += QFileInfo(f).size();
  auto window = ctx.Seam.Progress(ctx.Owner, title, QString(), rsDlvCopyCancel, 1000);
  window->SetValue(0);
  qint64 done = 0;
  // Nothing on the medium changes until every file is written: a full or
  // pulled medium keeps what it held before.
  std::vector<PendingCopy> set;
  for (const QString& from : files) {
    if (window->WasCanceled()) return false;
    const QFileInfo src(from);
    window->SetLabel(src.fileName());
    QString to = dest + src.fileName();
    if (FileExists(to) || IsSymLink(to)) {
      to = ResolvePath(to);
      const QFileInfo target(to);
      // the medium's file may be the source itself under another name
      if (SameFile(to, from)) return fail(target.fileName(), rsDlvSameFile);
      const auto answer = ctx.Seam.Ask(ctx.Owner, title, rsDlvReplaceQuestion.arg(target.fileName(), dest),
                                       SeamAnswer::Question,
                                       SeamAnswer::Yes | SeamAnswer::No | SeamAnswer::Cancel);
      if (answer == SeamAnswer::No) {
        done += src.size();
        continue;
      }
      if (answer != SeamAnswer::Yes) return false;
    }
    PendingCopy pending{std::make_unique<SafeFile>(to), {}, false, false};
    QString reason;
    if (!WriteOne(from, *pending.Out, write, *window, done, total, reason)) {
      if (window->WasCanceled()) return false;
      return fail(QFileInfo(to).fileName(), reason);
    }
    set.push_back(std::move(pending));
  }
  QString failed, reason;
  if (!PlaceAll(set, failed, reason)) return fail(failed, reason);
  if (wroteAny) *wroteAny = !set.empty();
  return true;
}

CopyResult CopyAscentFiles(const DeliveryContext& ctx, int tag, const QString& caption, const QString& floppyPath,
                            bool zipForSending, const RemovableTest& removable, const CopyChunkWriter& writer) {
  CopyResult result;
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
  QString failure;
  const bool ok = CopyFilesTo(ctx, files, floppyPath, title, &wrote, &failure, writer);
  result.Copied = wrote;
  if (!ok) ctx.Seam.Message(ctx.Owner, failure.isEmpty() ? rsDlvCopyError : failure, ctx.AppTitle);
  return result;
}
