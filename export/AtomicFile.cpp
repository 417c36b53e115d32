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

// Gives the written temporary file its final mode and renames it over the
// target: rename() replaces the directory entry, a symbolic link included, in
// one step.
bool putInPlace(QTemporaryFile& temporary, const QFileInfo& info, const std::function<bool(const QString&)>& fail) {
  const QByteArray temporaryPath = QFile::encodeName(temporary.fileName());
  if (::chmod(temporaryPath.constData(), newFileMode) != 0) return fail(QString::fromLocal8Bit(std::strerror(errno)));
  if (std::rename(temporaryPath.constData(), QFile::encodeName(info.absoluteFilePath()).constData()) != 0)
    return fail(QString::fromLocal8Bit(std::strerror(errno)));
  temporary.setAutoRemove(false);
  return true;
}

QString temporaryTemplate(const QFileInfo& info) {
  return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX");
}

}  // namespace

bool writeAtomically(const QString& target, const FileProducer& produce, QString* reason) {
  const auto fail = [&](const QString& why) {
    if (reason) *reason = target + QStringLiteral(": ") + why;
    return false;
  };
  const QFileInfo info(target);
  QTemporaryFile temporary(temporaryTemplate(info));
  if (!temporary.open()) return fail(temporary.errorString());
  const QString temporaryPath = temporary.fileName();
  temporary.close();

  QString why;
  if (!produce(temporaryPath, &why)) return fail(why);
  return putInPlace(temporary, info, fail);
}

bool writeAtomically(const QString& target, const QByteArray& bytes, QString* reason) {
  const auto fail = [&](const QString& why) {
    if (reason) *reason = target + QStringLiteral(": ") + why;
    return false;
  };
  const QFileInfo info(target);
  // Written through the new file's own descriptor: it is not opened a second
  // time, nor truncated (on ext4 a truncated file is flushed when closed).
  QTemporaryFile temporary(temporaryTemplate(info));
  if (!temporary.open()) return fail(temporary.errorString());
  if (temporary.write(bytes) != bytes.size() || !temporary.flush()) return fail(temporary.errorString());
  temporary.close();
  if (temporary.error() != QFileDevice::NoError) return fail(temporary.errorString());
  return putInPlace(temporary, info, fail);
}

}  // namespace exporter
