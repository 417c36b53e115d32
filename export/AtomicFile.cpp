#include "AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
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

}  // namespace

bool writeAtomically(const QString& target, const FileProducer& produce, QString* reason) {
  const auto fail = [&](const QString& why) {
    if (reason) *reason = target + QStringLiteral(": ") + why;
    return false;
  };
  const QFileInfo info(target);
  QTemporaryFile temporary(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
  if (!temporary.open()) return fail(temporary.errorString());
  const QString temporaryPath = temporary.fileName();
  temporary.close();

  QString why;
  if (!produce(temporaryPath, &why)) return fail(why);
  if (::chmod(QFile::encodeName(temporaryPath).constData(), newFileMode) != 0) return fail(QString::fromLocal8Bit(std::strerror(errno)));
  // rename() replaces the directory entry, a symbolic link included, in one step.
  if (std::rename(QFile::encodeName(temporaryPath).constData(), QFile::encodeName(info.absoluteFilePath()).constData()) != 0)
    return fail(QString::fromLocal8Bit(std::strerror(errno)));
  temporary.setAutoRemove(false);
  return true;
}

bool writeAtomically(const QString& target, const QByteArray& bytes, QString* reason) {
  return writeAtomically(
      target,
      [&bytes](const QString& path, QString* why) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush()) {
          *why = f.errorString();
          return false;
        }
        f.close();
        if (f.error() != QFileDevice::NoError) {
          *why = f.errorString();
          return false;
        }
        return true;
      },
      reason);
}

}  // namespace exporter
