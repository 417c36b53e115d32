// Readers of the processed-levels file and of the raw telemetry and coordinate
// files. They catch every failure (out of memory included) and return its reason.

#include "DAT_FILE.h"
#include "arcdata.h"

#include <QFile>
#include <QFileInfo>
#include <new>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstddef>
#include <memory>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int64_t kChunkBytes = 64 * 1024;  // a chunk stays in the cache

bool HasValue(float v) { return v != 0.0f && !std::isnan(v); }

ReadResult Failed(ReadError error, const tBaseArray& array) { return ReadResult{error, array.Count()}; }

// Copies the first `item` bytes of each of `count` records of `recSize` bytes to `to`,
// leaving out those whose status byte is above 1 when `filtering`; returns the records
// kept. Item is the item size when known at compile time (a fixed-size copy), else 0.
template <size_t Item>
int CopyKept(const unsigned char* from, int64_t count, int recSize, bool filtering, int item, unsigned char* to) {
  const size_t size = Item ? Item : static_cast<size_t>(item);
  constexpr size_t statusOffset = offsetof(tCrdRecordEx, Status);
  unsigned char* const start = to;
  for (int64_t j = 0; j < count; ++j, from += recSize) {
    if (filtering && from[statusOffset] > 1) continue;
    std::memcpy(to, from, Item ? Item : size);
    to += size;
  }
  return static_cast<int>((to - start) / static_cast<ptrdiff_t>(size));
}

// Reads the record file into `array`: every record (only those with status 0 or 1
// when `statusFilter` and the records are 21 bytes long), its first ItemSize bytes.
ReadResult LoadRecordFile(const QString& fileName, tBaseArray& records, bool statusFilter) {
  tBaseArray* array = &records;
  try {
    array->Truncate(0);  // the room of an earlier load is reused
    const std::unique_ptr<t_Dat_File> file = t_Dat_File::Create(fileName);
    if (!file) {
      const QFileInfo fi(ResolvePath(fileName));
      return Failed(fi.isFile() && fi.isReadable() ? ReadError::HeaderShort : ReadError::CannotOpen, *array);
    }
    const int recSize = file->GetRecSize();
    // shorter than our record: nothing to take
    if (recSize < array->ItemSize()) return Failed(ReadError::RecordTooShort, *array);
    const bool filtering = statusFilter && recSize == static_cast<int>(sizeof(tCrdRecordEx));

    // The count is taken once, from the size the file has when the load starts.
    const int64_t n = file->RecCount;  // as the file was opened
    if (n > INT_MAX || t_Dat_File::HeaderSize + n * recSize > MaxRawFileSize) return Failed(ReadError::TooLarge, *array);
    const int item = array->ItemSize();
    array->Reserve(static_cast<int>(n));
    if (!filtering && recSize == item) {
      // The file's records are ours byte for byte: read them straight into the store.
      unsigned char* to = array->AppendUninitialised(static_cast<int>(n));
      const int64_t got = n == 0 ? 0 : file->ReadNextRecs(n, to);  // one transfer
      array->Truncate(static_cast<int>(std::max<int64_t>(got, 0)));
      if (got < n) return Failed(ReadError::FileShrank, *array);
      return ReadResult{ReadError::None, array->Count()};
    }
    // Longer records (or a status to look at): read in chunks that stay in the cache,
    // the first ItemSize bytes of each record kept copied straight into the store.
    const int64_t chunk = std::max<int64_t>(1, kChunkBytes / recSize);
    const int64_t bufRecs = std::min(chunk, std::max<int64_t>(n, 1));
    const std::unique_ptr<unsigned char[]> buf(new unsigned char[static_cast<size_t>(bufRecs * recSize)]);
    for (int64_t i = 0; i < n;) {
      const int64_t want = std::min(bufRecs, n - i);
      const int64_t got = file->ReadNextRecs(want, buf.get());
      if (got <= 0) return Failed(ReadError::FileShrank, *array);
      const int before = array->Count();
      unsigned char* to = array->AppendUninitialised(static_cast<int>(got));
      const int kept = item == static_cast<int>(sizeof(tCrdRecord))
                           ? CopyKept<sizeof(tCrdRecord)>(buf.get(), got, recSize, filtering, item, to)
                           : CopyKept<0>(buf.get(), got, recSize, filtering, item, to);
      array->Truncate(before + kept);
      i += got;
      if (got < want) return Failed(ReadError::FileShrank, *array);
    }
    return ReadResult{ReadError::None, array->Count()};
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
    // The name as given first: the case-insensitive search only when that fails.
    constexpr QIODevice::OpenMode mode = QIODevice::ReadOnly | QIODevice::ExistingOnly | QIODevice::Unbuffered;
    QFile f(fileName);
    if (fileName.isEmpty() || !f.open(mode)) {
      f.setFileName(ResolvePath(fileName));
      if (!f.open(mode)) return Failed(ReadError::CannotOpen, *array);
    }
    if (f.size() > MaxLevelsFileSize) return Failed(ReadError::TooLarge, *array);
    char header[EdtHeaderSize];
    if (f.read(header, EdtHeaderSize) != EdtHeaderSize) return Failed(ReadError::HeaderShort, *array);
    const qint64 expected = (f.size() - EdtHeaderSize) / static_cast<qint64>(sizeof(tEdtLevel));
    if (expected > 0 && expected < INT_MAX) array->Reserve(static_cast<int>(expected));

    constexpr size_t recSize = sizeof(tEdtLevel);
    // the whole file in one read as a rule; a file that grows meanwhile takes more
    const size_t bufSize = recSize * static_cast<size_t>(std::clamp<qint64>(expected + 1, 64, 64 * 1024));
    const std::unique_ptr<char[]> buf(new char[bufSize]);
    size_t have = 0;  // bytes in buf not yet taken (a part of a level)
    int counter = 0;
    int lastWind = -1;
    for (;;) {
      const qint64 got = f.read(buf.get() + have, static_cast<qint64>(bufSize - have));
      if (got < 0) return Failed(ReadError::CannotOpen, *array);
      if (got == 0) break;  // the end of the file as it is now
      have += static_cast<size_t>(got);
      const size_t whole = have / recSize;
      array->AppendItems(buf.get(), static_cast<int>(whole));
      for (size_t j = 0; j < whole; ++j) {
        const char* rec = buf.get() + j * recSize;
        tEdtLevel level;
        std::memcpy(&level, rec, recSize);
        if (HasValue(level.WindDir) && HasValue(level.WindSpeed)) lastWind = counter;
        ++counter;
      }
      const size_t used = whole * recSize;
      if (used != 0 && have > used) std::memmove(buf.get(), buf.get() + used, have - used);
      have -= used;
    }
    if (have != 0) return Failed(ReadError::PartialRecord, *array);  // a trailing part shorter than one level
    // The last-wind index changes only with a whole read, so a failed read leaves
    // the one of the levels shown before.
    lastWindOut = lastWind;
    return ReadResult{ReadError::None, array->Count()};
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
