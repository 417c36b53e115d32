// SPDX-License-Identifier: GPL-3.0-or-later
// Readers of the processed-levels file and of the raw telemetry and coordinate
// files. They catch every failure (out of memory included) and return its reason.

#include "core/data/DAT_FILE.h"
#include "core/data/MappedFile.h"
#include "core/data/arcdata.h"

#include <QFile>
#include <QScopeGuard>
#include <new>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstddef>
#include <memory>
#include <numeric>
#include <cmath>
#include <cstring>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

constexpr int64_t kChunkBytes = 64 * 1024;  // a chunk stays in the cache
constexpr int64_t kMaxChunkBytes = 256 * 1024;
constexpr size_t kPage = 4096;
constexpr int64_t kMapBytes = 256 * 1024;  // records from which a file is mapped, not read

// The records read into the buffer at a time. The kernel's copy into user memory
// runs up to ten times slower when the buffer lies a few bytes ahead of the file's
// bytes within a page (measured on AMD machines), so where a chunk of whole pages
// fits the cache, the buffer is placed at the page offset of the first record and
// every chunk then starts there.
struct ChunkPlan {
  int64_t records;
  bool aligned;
};

ChunkPlan PlanChunks(int recSize) {
  const int64_t pageRecords = static_cast<int64_t>(kPage) / std::gcd(static_cast<int64_t>(recSize), static_cast<int64_t>(kPage));
  if (pageRecords * recSize <= kMaxChunkBytes) return {pageRecords * std::max<int64_t>(1, kChunkBytes / (pageRecords * recSize)), true};
  return {std::max<int64_t>(1, kChunkBytes / recSize), false};
}

// The first address in `room` (which has kPage bytes to spare) at `offset` within a page.
unsigned char* AtPageOffset(unsigned char* room, int64_t offset) {
  const auto at = reinterpret_cast<uintptr_t>(room);
  return room + ((static_cast<uintptr_t>(offset) - at) & (kPage - 1));
}

bool HasValue(float v) { return v != 0.0f && !std::isnan(v); }

ReadResult Failed(ReadError error, const tBaseArray& array) {
  ReadResult r;
  r.error = error;
  r.records = array.Count();
  return r;
}

ReadResult Succeeded(const tBaseArray& array, const FileTaken& taken) {
  ReadResult r;
  r.records = array.Count();
  r.taken = taken;
  return r;
}

// A record file opened to be read once from its start: the name as given, else
// found case-insensitively. A regular file only: a folder is no record file, and
// a named pipe would block the window (hence O_NONBLOCK, which regular files ignore).
class RecordFile {
 public:
  explicit RecordFile(const QString& name) {
    if (!name.isEmpty()) fd_ = openRegular(QFile::encodeName(name));
    if (fd_ < 0) fd_ = openRegular(QFile::encodeName(ResolvePath(name)));
  }
  ~RecordFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  // Whether the file is at least `bytes` long now.
  bool stillHolds(int64_t bytes) const {
    struct stat st;
    return ::fstat(fd_, &st) == 0 && st.st_size >= bytes;
  }
  int64_t size() const { return size_; }
  // The file as it was opened, having given `bytes` of records of `recSize`.
  FileTaken taken(int64_t bytes, int recSize) const {
    FileTaken t;
    t.known = true;
    t.inode = inode_;
    t.size = size_;
    t.mtimeNs = mtimeNs_;
    t.bytes = bytes;
    t.recSize = recSize;
    return t;
  }
  // Reads up to n bytes at the current place, into `to` and then (readv) into
  // `more`; the bytes read, fewer only at the end of the file, -1 on an error.
  int64_t read(void* to, size_t n, void* more = nullptr, size_t moreBytes = 0) {
    iovec parts[2] = {{to, n}, {more, moreBytes}};
    ssize_t got;
    do got = ::readv(fd_, parts, more ? 2 : 1);
    while (got < 0 && errno == EINTR);
    return got;
  }

 private:
  int openRegular(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      return -1;
    }
    size_ = st.st_size;
    inode_ = static_cast<uint64_t>(st.st_ino);
    mtimeNs_ = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return fd;
  }
  int fd_ = -1;
  int64_t size_ = 0;
  uint64_t inode_ = 0;
  int64_t mtimeNs_ = 0;
};

// Copies the first `item` bytes of each of `count` records of `recSize` bytes to
// `to`. Item is the item size when known at compile time (a fixed-size copy), else 0.
template <size_t Item>
void CopyPrefixes(const unsigned char* from, int64_t count, int recSize, int item, unsigned char* to) {
  const size_t size = Item ? Item : static_cast<size_t>(item);
  for (int64_t j = 0; j < count; ++j, from += recSize, to += size) std::memcpy(to, from, Item ? Item : size);
}

// Copies the coordinates of each of `count` 21-byte records to `to`, leaving out
// those whose status byte is above 1; returns the records kept. Four at a time: a
// block of four kept records (nearly every block) is one test and four fixed copies.
int CopyKeptCoordinates(const unsigned char* from, int64_t count, unsigned char* to) {
  constexpr size_t in = sizeof(tCrdRecordEx);
  constexpr size_t out = sizeof(tCrdRecord);
  constexpr size_t status = offsetof(tCrdRecordEx, Status);
  unsigned char* const start = to;
  int64_t j = 0;
  for (; j + 4 <= count; j += 4, from += 4 * in) {
    // A status of 0 or 1 is kept; the four together are at most 1 only when each is.
    if ((from[status] | from[in + status] | from[2 * in + status] | from[3 * in + status]) <= 1) {
      std::memcpy(to, from, out);
      std::memcpy(to + out, from + in, out);
      std::memcpy(to + 2 * out, from + 2 * in, out);
      std::memcpy(to + 3 * out, from + 3 * in, out);
      to += 4 * out;
      continue;
    }
    for (size_t k = 0; k < 4; ++k)
      if (from[k * in + status] <= 1) {
        std::memcpy(to, from + k * in, out);
        to += out;
      }
  }
  for (; j < count; ++j, from += in)
    if (from[status] <= 1) {
      std::memcpy(to, from, out);
      to += out;
    }
  return static_cast<int>((to - start) / static_cast<ptrdiff_t>(out));
}

// Copies the first `item` bytes of each of `count` records of `recSize` bytes to
// `to`, only those with status 0 or 1 when `filtering`; returns the records kept.
int CopyRecords(const unsigned char* from, int64_t count, int recSize, int item, bool filtering, unsigned char* to) {
  if (filtering) return CopyKeptCoordinates(from, count, to);
  if (item == static_cast<int>(sizeof(tCrdRecord)))
    CopyPrefixes<sizeof(tCrdRecord)>(from, count, recSize, item, to);
  else
    CopyPrefixes<0>(from, count, recSize, item, to);
  return static_cast<int>(count);
}

// Maps the first `bytes` of `file` and runs `copy` (the records' start -> the
// records kept) over it; the records kept, or -1 when the file cannot be mapped or
// was cut short before the copy ended.
template <typename Copy>
int CopyMapped(const RecordFile& file, int64_t bytes, Copy copy) {
  const MappedFile map(file.fd(), static_cast<size_t>(bytes));
  if (!map.isMapped()) return -1;
  int kept = 0;
  auto run = [&] { kept = copy(map.data() + t_Dat_File::HeaderSize); };
  // A cut short within the last page reads as zeros instead of a bus error, hence
  // the size looked at again once the copy is done.
  if (!RunGuarded(run) || !file.stillHolds(bytes)) return -1;
  return kept;
}

// Reads the record file into `array`: every record (only those with status 0 or 1
// when `statusFilter` and the records are 21 bytes long), its first ItemSize bytes.
ReadResult LoadRecordFile(const QString& fileName, tBaseArray& records, bool statusFilter) {
  tBaseArray* array = &records;
  try {
    array->Truncate(0);  // the room of an earlier load is reused
    RecordFile file(fileName);
    if (!file.isOpen()) return Failed(ReadError::CannotOpen, *array);
    unsigned char header[t_Dat_File::HeaderSize];
    if (file.read(header, sizeof header) != static_cast<int64_t>(sizeof header))
      return Failed(ReadError::HeaderShort, *array);
    const int recSize = t_Dat_File::RecSizeOf(header);
    if (recSize == 0) return Failed(ReadError::HeaderShort, *array);
    // shorter than our record: nothing to take
    if (recSize < array->ItemSize()) return Failed(ReadError::RecordTooShort, *array);
    // Records with a status byte, taken into a store of coordinates.
    const bool filtering = statusFilter && recSize == static_cast<int>(sizeof(tCrdRecordEx)) &&
                           array->ItemSize() == static_cast<int>(sizeof(tCrdRecord));

    // The count is taken once, from the size the file has when the load starts.
    const int64_t n = file.size() > t_Dat_File::HeaderSize ? (file.size() - t_Dat_File::HeaderSize) / recSize : 0;
    if (n > INT_MAX || t_Dat_File::HeaderSize + n * recSize > MaxRawFileSize) return Failed(ReadError::TooLarge, *array);
    const int item = array->ItemSize();
    array->Reserve(static_cast<int>(n));
    if (!filtering && recSize == item) {
      // The file's records are ours byte for byte: read them straight into the store.
      unsigned char* to = array->AppendUninitialised(static_cast<int>(n));
      const int64_t got = n == 0 ? 0 : file.read(to, static_cast<size_t>(n * recSize));  // one transfer
      array->Truncate(static_cast<int>(std::max<int64_t>(got, 0) / recSize));
      if (got < n * recSize) return Failed(ReadError::FileShrank, *array);
      return Succeeded(*array, file.taken(t_Dat_File::HeaderSize + n * recSize, recSize));
    }
    // Longer records (or a status to look at) of a large file: copied out of a
    // mapping of the file, without the kernel's copy into a buffer first.
    if (n * recSize >= kMapBytes) {
      unsigned char* to = array->AppendUninitialised(static_cast<int>(n));
      const auto copy = [&](const unsigned char* from) { return CopyRecords(from, n, recSize, item, filtering, to); };
      const int kept = CopyMapped(file, t_Dat_File::HeaderSize + n * recSize, copy);
      // Not mapped, or cut short under the copy: the file is read as below, which
      // reports a file cut short as reading always has.
      array->Truncate(std::max(kept, 0));
      if (kept >= 0) return Succeeded(*array, file.taken(t_Dat_File::HeaderSize + n * recSize, recSize));
    }
    // Else read in chunks that stay in the cache,
    // the first ItemSize bytes of each record kept copied straight into the store.
    const ChunkPlan plan = PlanChunks(recSize);
    const int64_t bufRecs = std::min(plan.records, std::max<int64_t>(n, 1));
    const std::unique_ptr<unsigned char[]> room(new unsigned char[static_cast<size_t>(bufRecs * recSize) + kPage]);
    unsigned char* const buf = plan.aligned ? AtPageOffset(room.get(), t_Dat_File::HeaderSize) : room.get();
    for (int64_t i = 0; i < n;) {
      const int64_t want = std::min(bufRecs, n - i);
      const int64_t got = std::max<int64_t>(file.read(buf, static_cast<size_t>(want * recSize)), 0) / recSize;
      if (got <= 0) return Failed(ReadError::FileShrank, *array);
      const int before = array->Count();
      unsigned char* to = array->AppendUninitialised(static_cast<int>(got));
      array->Truncate(before + CopyRecords(buf, got, recSize, item, filtering, to));
      i += got;
      if (got < want) return Failed(ReadError::FileShrank, *array);
    }
    return Succeeded(*array, file.taken(t_Dat_File::HeaderSize + n * recSize, recSize));
  } catch (const std::bad_alloc&) {
    return Failed(ReadError::OutOfMemory, *array);
  } catch (...) {
    return Failed(ReadError::CannotOpen, *array);
  }
}

}  // namespace

QString ReadResult::reason() const {
  switch (error) {
    case ReadError::None: return {};
    case ReadError::CannotOpen: return QStringLiteral("cannot open");
    case ReadError::HeaderShort: return QStringLiteral("header short");
    case ReadError::RecordTooShort: return QStringLiteral("records shorter than expected");
    case ReadError::PartialRecord: return QStringLiteral("partial record at the end");
    case ReadError::FileShrank: return QStringLiteral("file shrank while read");
    case ReadError::TooLarge: return QStringLiteral("file too large");
    case ReadError::OutOfMemory: return QStringLiteral("out of memory");
  }
  return {};
}

ReadResult LoadLevels(const QString& fileName, tBaseArray& levels, int& lastWindOut) {
  tBaseArray* array = &levels;
  try {
    array->Truncate(0);  // the room of an earlier load is reused
    RecordFile f(fileName);
    if (!f.isOpen()) return Failed(ReadError::CannotOpen, *array);
    if (f.size() > MaxLevelsFileSize) return Failed(ReadError::TooLarge, *array);
    const int64_t expected = std::max<int64_t>(0, f.size() - EdtHeaderSize) / static_cast<int64_t>(sizeof(tEdtLevel));
    constexpr size_t recSize = sizeof(tEdtLevel);
    // The levels are read straight into the store.
    int room = static_cast<int>(std::clamp<int64_t>(expected + 1, 64, INT_MAX / 2));
    size_t have = 0;  // bytes of the room filled
    // However the read ends (an exception included), the store keeps the whole
    // levels read; each return truncates first, so its count is that one.
    const auto keepWhole = qScopeGuard([&] { array->Truncate(static_cast<int>(have / recSize)); });
    unsigned char* base = array->AppendUninitialised(room);
    // The header and the levels in one read as a rule; a file that grows meanwhile
    // fills the room, and more is read into twice the room.
    char header[EdtHeaderSize];
    const int64_t first = f.read(header, sizeof header, base, static_cast<size_t>(room) * recSize);
    if (first < EdtHeaderSize) {
      array->Truncate(0);
      return Failed(first < 0 ? ReadError::CannotOpen : ReadError::HeaderShort, *array);
    }
    have = static_cast<size_t>(first - EdtHeaderSize);
    while (have == static_cast<size_t>(room) * recSize) {
      if (have >= static_cast<size_t>(MaxLevelsFileSize)) {
        array->Truncate(static_cast<int>(have / recSize));
        return Failed(ReadError::TooLarge, *array);
      }
      array->AppendUninitialised(room);  // the store may move
      room *= 2;
      base = const_cast<unsigned char*>(array->Item(0));
      const int64_t got = f.read(base + have, static_cast<size_t>(room) * recSize - have);
      if (got < 0) {
        array->Truncate(static_cast<int>(have / recSize));
        return Failed(ReadError::CannotOpen, *array);
      }
      have += static_cast<size_t>(got);
    }
    array->Truncate(static_cast<int>(have / recSize));
    int lastWind = -1;
    for (int j = 0; j < array->Count(); ++j) {
      tEdtLevel level;
      std::memcpy(&level, base + static_cast<size_t>(j) * recSize, recSize);
      if (HasValue(level.WindDir) && HasValue(level.WindSpeed)) lastWind = j;
    }
    if (have % recSize != 0) return Failed(ReadError::PartialRecord, *array);  // a trailing part shorter than one level
    // The last-wind index changes only with a whole read, so a failed read leaves
    // the one of the levels shown before.
    lastWindOut = lastWind;
    return Succeeded(*array, f.taken(EdtHeaderSize + static_cast<int64_t>(have), recSize));
  } catch (const std::bad_alloc&) {
    return Failed(ReadError::OutOfMemory, *array);
  } catch (...) {
    return Failed(ReadError::CannotOpen, *array);
  }
}

ReadResult LoadTelemetry(const QString& fileName, tBaseArray& records) {
  return LoadRecordFile(fileName, records, false);
}

ReadResult LoadCoordinates(const QString& fileName, tBaseArray& records) {
  return LoadRecordFile(fileName, records, true);
}
