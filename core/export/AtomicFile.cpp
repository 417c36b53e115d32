#include "core/export/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace exporter {

namespace {

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// A named file beside the target, created new (O_EXCL: never an existing file
// or a link planted at the name) with the mode any new file gets. A named file
// rather than an unnamed O_TMPFILE one: linking that into the folder goes
// through the file system's orphan list, one lock for all parallel jobs.
int createTemporary(const QString& target, QByteArray& temporaryPath, int& error) {
  const QFileInfo info(target);
  const QByteArray stem = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()) + '.';
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporaryPath = stem + QByteArray::number(QRandomGenerator::global()->generate(), 36);
    const int fd = ::open(temporaryPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) return fd;
    error = errno;
    if (error != EEXIST) return -1;
  }
  return -1;
}

bool writeAll(int fd, const char* at, qsizetype left, int& error) {
  while (left > 0) {
    const ssize_t n = ::write(fd, at, static_cast<size_t>(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : ENOSPC;
      return false;
    }
    at += n;
    left -= n;
  }
  return true;
}

// Creates the temporary file beside the target, lets `fill` write it through its
// descriptor and renames it over the target: rename() replaces the directory
// entry, a symbolic link included, in one step. A failed file is removed.
bool writeThroughTemporary(const QString& target, const std::function<bool(int fd, const QString&, QString*)>& fill,
                           QString* reason) {
  const auto fail = [&](const QString& why) {
    if (reason) *reason = target + QStringLiteral(": ") + why;
    return false;
  };
  QByteArray temporaryPath;
  int error = 0;
  const int fd = createTemporary(target, temporaryPath, error);
  if (fd < 0) return fail(systemError(error));
  const auto discard = [&](const QString& why) {
    ::unlink(temporaryPath.constData());
    return fail(why);
  };
  QString why;
  if (!fill(fd, QFile::decodeName(temporaryPath), &why)) {
    ::close(fd);
    return discard(why);
  }
  if (::close(fd) != 0) return discard(systemError(errno));
  if (std::rename(temporaryPath.constData(), QFile::encodeName(QFileInfo(target).absoluteFilePath()).constData()) != 0)
    return discard(systemError(errno));
  return true;
}

}  // namespace

bool writeAtomically(const QString& target, const FileProducer& produce, QString* reason) {
  // The producer opens the file by its path; the empty file is there for it.
  return writeThroughTemporary(
      target, [&produce](int, const QString& temporaryPath, QString* why) { return produce(temporaryPath, why); },
      reason);
}

bool writeAtomically(const QString& target, const QByteArray& bytes, QString* reason) {
  // Written through the new file's own descriptor: it is not opened a second time.
  return writeThroughTemporary(
      target,
      [&bytes](int fd, const QString&, QString* why) {
        int error = 0;
        if (writeAll(fd, bytes.constData(), bytes.size(), error)) return true;
        *why = systemError(error);
        return false;
      },
      reason);
}

bool writeAtomically(const QString& target, const StreamProducer& produce, QString* reason) {
  return writeThroughTemporary(
      target,
      [&produce](int fd, const QString&, QString* why) {
        int error = 0;
        const bool produced = produce([fd, &error](const char* bytes, qsizetype size) {
          return writeAll(fd, bytes, size, error);
        });
        if (produced) return true;
        *why = systemError(error ? error : EIO);
        return false;
      },
      reason);
}

}  // namespace exporter
