// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/data/SafeWrite.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// A new name beside the target that no reader of the folder takes for a data
// file: a leading dot and a random tail.
QString TemporaryName(const QString& target) {
  const QFileInfo fi(target);
  const QString folder = fi.path();
  const quint64 tail = QRandomGenerator::global()->generate64();
  return folder + QStringLiteral("/.") + fi.fileName() + QLatin1Char('.') +
         QString::number(tail, 36).left(8) + QStringLiteral(".tmp");
}

}  // namespace

qint64 DescriptorDevice::writeData(const char* data, qint64 len) {
  qint64 done = 0;
  while (done < len) {
    const ssize_t n = Fd < 0 ? -1 : ::write(Fd, data + done, static_cast<size_t>(len - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int err = Fd < 0 ? EBADF : n < 0 ? errno : ENOSPC;
      if (FirstError == 0) FirstError = err;
      setErrorString(QString::fromLocal8Bit(std::strerror(err)));
      return -1;
    }
    done += n;
  }
  return done;
}

QString SystemReason(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

bool SyncToDisk(const QString& path) {
  const int fd = ::open(Native(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  ::close(fd);
  return ok;
}

bool SameFile(const QString& a, const QString& b) {
  struct stat sa {}, sb {};
  if (::stat(Native(a).constData(), &sa) != 0 || ::stat(Native(b).constData(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool IsSymLink(const QString& path) {
  struct stat st {};
  return ::lstat(Native(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

SafeFile::SafeFile(const QString& target, mode_t mode) : Target(target), Mode(mode) {}

SafeFile::~SafeFile() {
  if (!Committed) cancel();
}

bool SafeFile::fail(int err) {
  if (Error.isEmpty()) Error = SystemReason(err);
  cancel();
  return false;
}

bool SafeFile::failWith(int err) {
  if (err == 0) err = File && File->firstError() ? File->firstError() : EIO;
  return fail(err);
}

bool SafeFile::open() {
  Error.clear();
  if (Target.isEmpty()) return fail(ENOENT);
  // an existing regular file keeps its permissions; a link is not followed
  struct stat st {};
  mode_t mode = Mode;
  if (::lstat(Native(Target).constData(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return fail(EISDIR);
    if (S_ISREG(st.st_mode)) mode = st.st_mode & 07777;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    TempPath = TemporaryName(Target);
    Fd = ::open(Native(TempPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (Fd >= 0) break;
    if (errno != EEXIST) {
      const int err = errno;
      TempPath.clear();
      return fail(err);
    }
  }
  if (Fd < 0) {
    TempPath.clear();
    return fail(EEXIST);
  }
  File = std::make_unique<DescriptorDevice>(Fd);
  File->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
  return true;
}

QIODevice& SafeFile::device() {
  if (!File) File = std::make_unique<DescriptorDevice>(-1);  // never opened: every write fails
  return *File;
}

bool SafeFile::write(const QByteArray& bytes) {
  if (Fd < 0 || Finished) return false;
  if (File->write(bytes) != bytes.size()) return fail(File->firstError() ? File->firstError() : EIO);
  return true;
}

bool SafeFile::finish() {
  if (Finished) return Error.isEmpty();
  if (Fd < 0) return fail(EBADF);
  if (File && File->firstError()) return fail(File->firstError());  // a writer that did not look at a result
  if (File) File->close();
  if (::fsync(Fd) != 0 && errno != EINVAL) return fail(errno);  // EINVAL: a file system without sync
  const int fd = Fd;
  Fd = -1;
  if (::close(fd) != 0) return fail(errno);
  Finished = true;
  return true;
}

bool SafeFile::commit() {
  if (!finish()) return false;
  if (::rename(Native(TempPath).constData(), Native(Target).constData()) != 0) return fail(errno);
  Committed = true;
  // the new name itself is made durable with its folder
  (void)SyncToDisk(QFileInfo(Target).path());
  return true;
}

void SafeFile::cancel() {
  if (File) File->close();
  if (Fd >= 0) {
    ::close(Fd);
    Fd = -1;
  }
  if (!TempPath.isEmpty() && !Committed) ::unlink(Native(TempPath).constData());
  if (!Committed) TempPath.clear();
  Finished = false;
}

WriteResult WriteFileSafely(const QString& target, const QByteArray& bytes, mode_t mode) {
  SafeFile out(target, mode);
  if (out.open() && out.write(bytes)) out.commit();
  return out.result();
}

WriteResult WriteFileSafely(const QString& target, const std::function<bool(QIODevice&)>& produce, mode_t mode) {
  SafeFile out(target, mode);
  if (!out.open()) return out.result();
  if (!produce(out.device())) {
    out.failWith();
    return out.result();
  }
  out.commit();
  return out.result();
}
