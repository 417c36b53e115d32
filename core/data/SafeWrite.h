// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing a file so that a reader never sees half of it and nothing is written
// through a link: the bytes go into a new temporary file beside the target
// (same folder, created exclusively), are flushed to the disk, and the
// temporary is then renamed over the target. A symbolic link standing at the
// target is replaced by the new file; the file it points to stays as it was.
// On any failure the target is untouched, the temporary is removed and the
// reason is the system's text ("No space left on device").

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>
#include <memory>
#include <sys/types.h>

struct WriteResult {
  bool ok = false;
  QString reason;  // the system's text when !ok
  explicit operator bool() const { return ok; }
};

// A write-only device over an open file descriptor (not owned): every write
// goes out whole or fails with the system's reason, and the first failure is
// kept, so a writer that ignores the results of its writes (a PDF or image
// encoder) cannot hide a full disk. A plain QFile reports a short write on a
// full disk as a count, not as an error.
class DescriptorDevice : public QIODevice {
 public:
  explicit DescriptorDevice(int fd) : Fd(fd) {}
  // errno of the first write that failed; 0 when every write went out.
  int firstError() const { return FirstError; }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 len) override;

 private:
  int Fd;
  int FirstError = 0;
};

// Mode of a new file when no regular file stands at the target (an existing
// regular file keeps its permission bits). The umask applies.
inline constexpr mode_t kNewFileMode = 0644;

// The streaming form:
//   SafeFile out(path);
//   if (!out.open()) ... out.errorString();
//   out.device() / out.write(bytes) ...
//   if (!out.commit()) ... out.errorString();
// Destroying a SafeFile that was not committed removes its temporary.
class SafeFile {
 public:
  explicit SafeFile(const QString& target, mode_t mode = kNewFileMode);
  ~SafeFile();
  SafeFile(const SafeFile&) = delete;
  SafeFile& operator=(const SafeFile&) = delete;

  bool open();
  // The open temporary, for writers that take a device (image encoders).
  QIODevice& device();
  bool write(const QByteArray& bytes);
  // Flushes and syncs the temporary to the disk and closes it; the target is
  // not touched yet. For writing a set of files that lands whole or not at all.
  bool finish();
  // finish() when not yet done, then renames the temporary over the target.
  bool commit();
  // Removes the temporary; the target stays as it was.
  void cancel();
  // Gives up with the system's reason for `err` (a writer that found the
  // medium full; 0: what the device last failed with, or an I/O error), then
  // as cancel(). Always false.
  bool failWith(int err = 0);

  QString target() const { return Target; }
  QString temporaryPath() const { return TempPath; }
  QString errorString() const { return Error; }
  WriteResult result() const { return {Error.isEmpty(), Error}; }

 private:
  bool fail(int err);

  QString Target;
  QString TempPath;
  mode_t Mode;
  int Fd = -1;
  std::unique_ptr<DescriptorDevice> File;
  bool Finished = false;
  bool Committed = false;
  QString Error;
};

// The whole-bytes form.
WriteResult WriteFileSafely(const QString& target, const QByteArray& bytes, mode_t mode = kNewFileMode);
// The callback form: `produce` writes into the temporary and says whether it
// succeeded; a false answer cancels with `failure` as the reason (or the
// device's error text).
WriteResult WriteFileSafely(const QString& target, const std::function<bool(QIODevice&)>& produce,
                            mode_t mode = kNewFileMode);

// The system's text for an errno value, in the program's string type.
QString SystemReason(int err);

// Makes a file or a folder (its entries: the renames into it) durable: open and
// fsync. False when it could not be opened or synced (a file system without
// sync counts as synced).
bool SyncToDisk(const QString& path);

// Whether two paths name the same file (device and inode), following links;
// false when either does not exist.
bool SameFile(const QString& a, const QString& b);
// Whether a path is a symbolic link itself (not followed).
bool IsSymLink(const QString& path);
