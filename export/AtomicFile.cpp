#include "AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sys/stat.h>

namespace exporter {

namespace {

// The mode a newly created file would get (0666 less the umask). The umask can
// only be read by setting it, so it is read at load time, before any thread runs.
const mode_t newFileMode = [] {
  const mode_t mask = umask(022);
  umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}();

// Creates the temporary file beside the target, lets `fill` write it, gives it
// its final mode and renames it over the target: rename() replaces the
// directory entry, a symbolic link included, in one step.
bool writeThroughTemporary(const QString& target, const std::function<bool(QTemporaryFile&, QString*)>& fill,
                           QString* reason) {
  const auto fail = [&](const QString& why) {
    if (reason) *reason = target + QStringLiteral(": ") + why;
    return false;
  };
  const QFileInfo info(target);
  QTemporaryFile temporary(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
  if (!temporary.open()) return fail(temporary.errorString());
  QString why;
  if (!fill(temporary, &why)) return fail(why);
  const QByteArray temporaryPath = QFile::encodeName(temporary.fileName());
  if (::chmod(temporaryPath.constData(), newFileMode) != 0) return fail(QString::fromLocal8Bit(std::strerror(errno)));
  if (std::rename(temporaryPath.constData(), QFile::encodeName(info.absoluteFilePath()).constData()) != 0)
    return fail(QString::fromLocal8Bit(std::strerror(errno)));
  temporary.setAutoRemove(false);
  return true;
}

}  // namespace

bool writeAtomically(const QString& target, const FileProducer& produce, QString* reason) {
  return writeThroughTemporary(
      target,
      [&produce](QTemporaryFile& temporary, QString* why) {
        temporary.close();  // the producer opens the file by its path
        return produce(temporary.fileName(), why);
      },
      reason);
}

bool writeAtomically(const QString& target, const QByteArray& bytes, QString* reason) {
  // Written through the new file's own descriptor: it is not opened a second
  // time, nor truncated (on ext4 a truncated file is flushed when closed).
  return writeThroughTemporary(
      target,
      [&bytes](QTemporaryFile& temporary, QString* why) {
        const bool written = temporary.write(bytes) == bytes.size() && temporary.flush();
        temporary.close();
        if (written && temporary.error() == QFileDevice::NoError) return true;
        *why = temporary.errorString();
        return false;
      },
      reason);
}

}  // namespace exporter
