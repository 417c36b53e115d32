// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/follow/AppendReader.h"

#include "core/data/DAT_FILE.h"

#include <QFile>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>
#include <sys/stat.h>
#include <vector>

namespace {

bool HasValue(float v) { return v != 0.0f && !std::isnan(v); }

int ItemSizeOf(AppendReader::Kind kind) {
  switch (kind) {
    case AppendReader::Kind::Levels: return sizeof(tEdtLevel);
    case AppendReader::Kind::Telemetry: return sizeof(tTlmRecord);
    case AppendReader::Kind::Coordinates: return sizeof(tCrdRecord);
  }
  return 1;
}

int CapacityOf(AppendReader::Kind kind) {
  switch (kind) {
    case AppendReader::Kind::Levels: return 720;
    case AppendReader::Kind::Telemetry: return 1800;
    case AppendReader::Kind::Coordinates: return 7200;
  }
  return 16;
}

}  // namespace

int LastWindIndex(const tBaseArray& levels, int from, int lastWind) {
  for (int i = from; i < levels.Count(); ++i) {
    tEdtLevel level;
    std::memcpy(&level, levels.Item(i), sizeof level);
    if (HasValue(level.WindDir) && HasValue(level.WindSpeed)) lastWind = i;
  }
  return lastWind;
}

AppendReader::AppendReader(Kind kind) : Kind_(kind), Records_(CapacityOf(kind), ItemSizeOf(kind)) {}

void AppendReader::reset(const QString& path) {
  Path_ = path;
  Missing_ = false;
  HaveFile_ = Settled_ = false;
  Seen_ = Stat{};
  startOver();
}

bool AppendReader::adopt(const QByteArray& records, int lastWind, const FileTaken& taken) {
  const int headerSize = Kind_ == Kind::Levels ? EdtHeaderSize : t_Dat_File::HeaderSize;
  const qsizetype item = Records_.ItemSize();
  if (Path_.isEmpty() || !taken.known || records.size() % item != 0 || taken.recSize <= 0 ||
      taken.bytes < headerSize)
    return false;
  startOver();
  if (!records.isEmpty()) Records_.AppendItems(records.constData(), static_cast<int>(records.size() / item));
  LastWind_ = Kind_ == Kind::Levels ? lastWind : -1;
  Taken_ = taken.bytes;
  RecSize_ = taken.recSize;
  HaveFile_ = Settled_ = true;
  Missing_ = false;
  Inode_ = taken.inode;
  Seen_ = Stat{true, taken.inode, taken.size, taken.mtimeNs};
  return true;
}

void AppendReader::startOver() {
  Records_.Clear();
  LastWind_ = -1;
  Taken_ = 0;
  RecSize_ = 0;
}

AppendReader::Stat AppendReader::statPath(const QString& path) {
  Stat s;
  struct stat st {};
  if (path.isEmpty() || ::stat(QFile::encodeName(ResolvePath(path)).constData(), &st) != 0 || !S_ISREG(st.st_mode))
    return s;
  s.exists = true;
  s.inode = static_cast<uint64_t>(st.st_ino);
  s.size = static_cast<qint64>(st.st_size);
  s.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return s;
}

bool AppendReader::looksChanged() const {
  if (Path_.isEmpty()) return false;
  return !(statPath(Path_) == Seen_);
}

bool AppendReader::stillHolds(const unsigned char* data) const {
  const int headerSize = Kind_ == Kind::Levels ? EdtHeaderSize : t_Dat_File::HeaderSize;
  // Of the header only a record file's record size counts: the rest is the
  // writer's own (it may keep a count or a time there that changes as it appends).
  if (Kind_ != Kind::Levels && (data[15] | (data[16] << 8)) != RecSize_) return false;
  const size_t item = static_cast<size_t>(Records_.ItemSize());
  const qint64 count = (Taken_ - headerSize) / RecSize_;
  const unsigned char* taken = data + headerSize;
  const unsigned char* held = Records_.Count() > 0 ? Records_.Item(0) : nullptr;
  const bool filtering = Kind_ == Kind::Coordinates && RecSize_ == static_cast<int>(sizeof(tCrdRecordEx));
  if (!filtering && static_cast<size_t>(RecSize_) == item)
    return count == Records_.Count() && (count == 0 || std::memcmp(taken, held, size_t(count) * item) == 0);
  constexpr size_t statusOffset = offsetof(tCrdRecordEx, Status);
  int k = 0;
  for (qint64 j = 0; j < count; ++j) {
    const unsigned char* rec = taken + j * RecSize_;
    if (filtering && rec[statusOffset] > 1) continue;
    if (k >= Records_.Count() || std::memcmp(rec, held + size_t(k) * item, item) != 0) return false;
    ++k;
  }
  return k == Records_.Count();
}

AppendReader::Result AppendReader::read() {
  Result result;
  if (Path_.isEmpty()) return result;
  try {
    for (int attempt = 0; attempt < MaxAttempts; ++attempt)
      if (readOnce(result)) return result;
    // The writer kept changing the file: nothing of it is taken now; the next
    // read (the file still looks changed) tries again.
    return result;
  } catch (const std::bad_alloc&) {
    result.outcome = Outcome::Failed;
    result.error = ReadError::OutOfMemory;
    return result;
  }
}

bool AppendReader::readOnce(Result& result) {
  const Stat before = statPath(Path_);
  // The file as the last read left it: nothing new (a partial record still partial).
  if (Settled_ && before == Seen_) return true;
  Settled_ = false;
  if (!before.exists) {
    Missing_ = true;
    Seen_ = before;
    result.outcome = Outcome::Missing;
    return true;
  }
  const bool wasMissing = Missing_;  // stays set until an attempt is kept
  QFile f(ResolvePath(Path_));
  if (!f.open(QIODevice::ReadOnly | QIODevice::ExistingOnly | QIODevice::Unbuffered)) {
    // Gone between the stat and the open, or no permission.
    result.outcome = statPath(Path_).exists ? Outcome::Failed : Outcome::Missing;
    result.error = ReadError::CannotOpen;
    Missing_ = result.outcome == Outcome::Missing;
    return true;
  }
  const Stat opened = [&] {
    Stat s = before;
    struct stat st {};
    if (::fstat(f.handle(), &st) == 0) {
      s.inode = static_cast<uint64_t>(st.st_ino);
      s.size = static_cast<qint64>(st.st_size);
      s.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    }
    return s;
  }();
  if (!(opened == before)) return false;  // replaced or written between the stat and the open

  // A new file under the name (another inode, or one that was gone: its inode
  // may be reused), or one shorter than what was taken: it is read from its
  // start, and what was taken of the old one goes.
  const bool replaced = (HaveFile_ && (before.inode != Inode_ || wasMissing)) || before.size < Taken_;
  const int headerSize = Kind_ == Kind::Levels ? EdtHeaderSize : t_Dat_File::HeaderSize;
  if (before.size < headerSize) {
    // A file just made, its header not yet written: it waits like a partial record.
    if (replaced) startOver();
    HaveFile_ = true;
    Missing_ = false;
    Inode_ = before.inode;
    Seen_ = before;
    if (replaced) result.outcome = Outcome::Reloaded;
    Settled_ = true;
    return true;
  }
  // The whole file is read every time: a writer may rewrite it in place (the
  // same inode, perhaps the same size), so what was taken is checked against
  // what the file holds now, and only what lies past it is new.
  Buffer_.resize(static_cast<size_t>(before.size));
  unsigned char* data = Buffer_.data();
  if (f.read(reinterpret_cast<char*>(data), before.size) != before.size) return false;
  const bool again = replaced || (Taken_ > 0 && !stillHolds(data));
  // What an attempt takes stays apart until the file proves unchanged.
  qint64 taken = again ? 0 : Taken_;
  int recSize = again ? 0 : RecSize_;
  if (taken == 0) {
    if (Kind_ == Kind::Levels) {
      recSize = sizeof(tEdtLevel);
    } else {
      recSize = data[15] | (data[16] << 8);
      const ReadError bad = recSize == 0                     ? ReadError::HeaderShort
                            : recSize < Records_.ItemSize() ? ReadError::RecordTooShort
                                                             : ReadError::None;
      if (bad != ReadError::None) {
        HaveFile_ = true;
        Missing_ = false;
        Inode_ = before.inode;
        Seen_ = before;
        result.outcome = Outcome::Failed;
        result.error = bad;
        return true;
      }
    }
    taken = headerSize;
  }

  const qint64 whole = (before.size - taken) / recSize;
  if (AfterRead_) AfterRead_();
  // A writer that rewrote the file in place while we read may have left a torn
  // record in what we got: the size or the time tells, and the read starts again.
  struct stat st {};
  if (::fstat(f.handle(), &st) != 0) return false;
  const int64_t mtimeAfter = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  if (static_cast<qint64>(st.st_size) != before.size || mtimeAfter != before.mtimeNs) return false;
  if (!(statPath(Path_) == before)) return false;  // renamed over while read

  if (again) startOver();
  const int firstNew = Records_.Count();
  const size_t item = static_cast<size_t>(Records_.ItemSize());
  const bool filtering = Kind_ == Kind::Coordinates && recSize == static_cast<int>(sizeof(tCrdRecordEx));
  constexpr size_t statusOffset = offsetof(tCrdRecordEx, Status);
  unsigned char* const fresh = data + taken;
  int kept = 0;
  for (qint64 j = 0; j < whole; ++j) {
    const unsigned char* rec = fresh + j * recSize;
    if (filtering && rec[statusOffset] > 1) continue;
    unsigned char* to = fresh + kept * item;
    if (to != rec) std::memmove(to, rec, item);
    ++kept;
  }
  Records_.AppendItems(fresh, kept);
  if (Kind_ == Kind::Levels) LastWind_ = LastWindIndex(Records_, firstNew, LastWind_);
  Taken_ = taken + whole * recSize;
  RecSize_ = recSize;
  HaveFile_ = true;
  Missing_ = false;
  Inode_ = before.inode;
  Seen_ = before;
  Settled_ = true;
  result.firstNew = again ? 0 : firstNew;
  result.outcome = again ? Outcome::Reloaded : (kept > 0 ? Outcome::Appended : Outcome::Unchanged);
  return true;
}
