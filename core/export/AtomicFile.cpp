// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/export/AtomicFile.h"

#include "core/export/Messages.h"

#include "core/data/SafeWrite.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace exporter {

namespace {

QString systemError(int error) { return systemErrorText(error); }

// The temporaries this process has open, for the ending-signal handler to
// remove: fixed slots, so that the handler neither allocates nor follows a
// pointer freed under it. A signal handler can reach no object but one of the
// process, so the slots are the handler's own, made before it is installed.
class OpenTemporaries {
 public:
  static OpenTemporaries& ofProcess() {
    static OpenTemporaries temporaries;
    return temporaries;
  }

  int remember(const QByteArray& path) {
    if (path.size() >= qsizetype(sizeof slots_[0].path)) return -1;
    for (size_t i = 0; i < slots_.size(); ++i) {
      Slot& slot = slots_[i];
      bool expected = false;
      if (!slot.taken.compare_exchange_strong(expected, true)) continue;
      std::memcpy(slot.path, path.constData(), static_cast<size_t>(path.size()) + 1);
      slot.filled.store(true);
      return static_cast<int>(i);
    }
    return -1;  // more than the slots at once: that one is not removed on a signal
  }

  void forget(int slot) {
    if (slot < 0) return;
    slots_[static_cast<size_t>(slot)].filled.store(false);
    slots_[static_cast<size_t>(slot)].taken.store(false);
  }

  // Async-signal-safe: atomic loads and unlink only.
  void removeAll() {
    for (Slot& slot : slots_)
      if (slot.filled.load()) ::unlink(slot.path);
  }

 private:
  struct Slot {
    std::atomic<bool> taken{false};
    std::atomic<bool> filled{false};  // the path is whole
    char path[4096];
  };
  std::array<Slot, 16> slots_;
};

void onEndingSignal(int signal) {
  OpenTemporaries::ofProcess().removeAll();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// A named file beside the target, created new (O_EXCL: never an existing file
// or a link planted at the name) with the mode any new file gets. A named file
// rather than an unnamed O_TMPFILE one: linking that into the folder goes
// through the file system's orphan list, one lock for all parallel jobs. The
// name is the one the project's other safe writes use: a leading dot, the
// target's name, a random tail and ".tmp".
int createTemporary(const QString& target, QByteArray& temporaryPath, int& slot, int& error) {
  const QFileInfo info(target);
  const QByteArray stem = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()) + '.';
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporaryPath = stem + QByteArray::number(QRandomGenerator::global()->generate64(), 36).left(8) + ".tmp";
    // Remembered before it exists, so that no moment passes in which the file
    // is there and an ending signal would leave it behind.
    slot = OpenTemporaries::ofProcess().remember(temporaryPath);
    const int fd = ::open(temporaryPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) return fd;
    error = errno;
    OpenTemporaries::ofProcess().forget(slot);
    slot = -1;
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
// descriptor, syncs it and renames it over the target: rename() replaces the
// directory entry, a symbolic link included, in one step. Without the sync a
// power cut after the rename could leave the name on an empty file, the old
// file gone. A failed file is removed.
bool writeThroughTemporary(const QString& target, const std::function<bool(int fd, const QString&, QString*)>& fill,
                           QString* reason) {
  const auto fail = [&](const QString& why) {
    if (reason) *reason = target + QStringLiteral(": ") + why;
    return false;
  };
  QByteArray temporaryPath;
  int error = 0;
  int slot = -1;
  const int fd = createTemporary(target, temporaryPath, slot, error);
  if (fd < 0) return fail(systemError(error));
  const auto discard = [&](const QString& why) {
    ::unlink(temporaryPath.constData());
    OpenTemporaries::ofProcess().forget(slot);
    return fail(why);
  };
  QString why;
  if (!fill(fd, QFile::decodeName(temporaryPath), &why)) {
    ::close(fd);
    return discard(why);
  }
  if (::fsync(fd) != 0 && errno != EINVAL) {  // EINVAL: a file system without sync
    const int err = errno;
    ::close(fd);
    return discard(systemError(err));
  }
  if (::close(fd) != 0) return discard(systemError(errno));
  if (std::rename(temporaryPath.constData(), QFile::encodeName(QFileInfo(target).absoluteFilePath()).constData()) != 0)
    return discard(systemError(errno));
  OpenTemporaries::ofProcess().forget(slot);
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

bool writeAtomically(const QString& target, const DeviceProducer& produce, QString* reason) {
  return writeThroughTemporary(
      target,
      [&produce](int fd, const QString&, QString* why) {
        DescriptorDevice device(fd);
        device.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        const bool produced = produce(device, why);
        device.close();
        if (device.firstError() != 0) {
          *why = systemError(device.firstError());
          return false;
        }
        if (!produced && why->isEmpty()) *why = systemError(EIO);
        return produced;
      },
      reason);
}

bool isTemporaryName(const QString& fileName) {
  static const QRegularExpression form(QStringLiteral("^\\..+\\.[0-9a-z]{1,8}\\.tmp$"));
  return form.match(fileName).hasMatch();
}

int removeStaleTemporaries(const QString& folder, qint64 maxAgeSeconds) {
  const QDir dir(folder);
  const QDateTime now = QDateTime::currentDateTimeUtc();
  int removed = 0;
  for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
    if (!isTemporaryName(entry.fileName()) || entry.isSymLink()) continue;
    if (entry.lastModified().toUTC().secsTo(now) <= maxAgeSeconds) continue;  // may be another run's
    if (::unlink(QFile::encodeName(entry.absoluteFilePath()).constData()) == 0) ++removed;
  }
  return removed;
}

void removeTemporariesOnSignals() {
  OpenTemporaries::ofProcess();  // made here, never first inside the handler
  struct sigaction action {};
  action.sa_handler = onEndingSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old {};
    // A signal the caller ignores (nohup) stays ignored.
    if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
}

bool syncFolder(const QString& folder) { return SyncToDisk(folder); }

}  // namespace exporter
