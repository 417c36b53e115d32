// Readers of the processed-levels file and of the raw telemetry and coordinate
// files. They catch every failure (out of memory included) and return its reason.

#include "DAT_FILE.h"
#include "arcdata.h"

#include <QFile>
#include <QFileInfo>
#include <new>
#include <algorithm>
#include <climits>
#include <cstddef>
#include <memory>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

bool HasValue(float v) { return v != 0.0f && !std::isnan(v); }

ReadResult Failed(ReadError error, const tBaseArray& array) { return ReadResult{error, array.Count()}; }

// Reads the record file into `array`: every record (only those with status 0 or 1
// when `statusFilter` and the records are 21 bytes long), its first ItemSize bytes.
ReadResult LoadRecordFile(const QString& fileName, tBaseArray& records, bool statusFilter) {
  tBaseArray* array = &records;
  try {
    array->Clear();
    if (QFileInfo(ResolvePath(fileName)).size() > MaxRawFileSize) return Failed(ReadError::TooLarge, *array);
    const std::unique_ptr<t_Dat_File> file = t_Dat_File::Create(fileName);
    if (!file) {
      const QFileInfo fi(ResolvePath(fileName));
      return Failed(fi.isFile() && fi.isReadable() ? ReadError::HeaderShort : ReadError::CannotOpen, *array);
    }
    const int recSize = file->GetRecSize();
    // shorter than our record: nothing to take
    if (recSize < array->ItemSize()) return Failed(ReadError::RecordTooShort, *array);
    const bool filtering = statusFilter && recSize == static_cast<int>(sizeof(tCrdRecordEx));
    constexpr size_t statusOffset = offsetof(tCrdRecordEx, Status);

    // The count is taken once, from the size the file has when the load starts.
    const int64_t n = file->GetRecCount();
    if (n > INT_MAX) return Failed(ReadError::TooLarge, *array);
    array->Reserve(static_cast<int>(n));
    const int64_t chunk = std::max<int64_t>(1, (64 * 1024) / recSize);
    std::vector<unsigned char> buf(static_cast<size_t>(std::min(chunk, std::max<int64_t>(n, 1)) * recSize));
    const int64_t bufRecs = static_cast<int64_t>(buf.size()) / recSize;
    for (int64_t i = 0; i < n;) {
      const int64_t want = std::min(bufRecs, n - i);
      const int64_t got = file->ReadRecs(i, want, buf.data());
      if (got <= 0) return Failed(ReadError::FileShrank, *array);
      // Pack the records to keep (their first ItemSize bytes) at the buffer's start.
      const size_t item = static_cast<size_t>(array->ItemSize());
      int kept = 0;
      for (int64_t j = 0; j < got; ++j) {
        const unsigned char* rec = buf.data() + j * recSize;
        if (filtering && rec[statusOffset] > 1) continue;
        unsigned char* to = buf.data() + kept * item;
        if (to != rec) std::memmove(to, rec, item);
        ++kept;
      }
      array->AppendItems(buf.data(), kept);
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
    array->Clear();
    QFile f(ResolvePath(fileName));
    if (!f.open(QIODevice::ReadOnly | QIODevice::ExistingOnly)) return Failed(ReadError::CannotOpen, *array);
    if (f.size() > MaxLevelsFileSize) return Failed(ReadError::TooLarge, *array);
    char header[EdtHeaderSize];
    if (f.read(header, EdtHeaderSize) != EdtHeaderSize) return Failed(ReadError::HeaderShort, *array);
    const qint64 expected = (f.size() - EdtHeaderSize) / static_cast<qint64>(sizeof(tEdtLevel));
    if (expected > 0 && expected < INT_MAX) array->Reserve(static_cast<int>(expected));

    constexpr size_t recSize = sizeof(tEdtLevel);
    std::vector<char> buf(recSize * 1024);
    size_t have = 0;  // bytes in buf not yet taken (a part of a level)
    int counter = 0;
    int lastWind = -1;
    for (;;) {
      const qint64 got = f.read(buf.data() + have, static_cast<qint64>(buf.size() - have));
      if (got < 0) return Failed(ReadError::CannotOpen, *array);
      if (got == 0) break;  // the end of the file as it is now
      have += static_cast<size_t>(got);
      const size_t whole = have / recSize;
      array->AppendItems(buf.data(), static_cast<int>(whole));
      for (size_t j = 0; j < whole; ++j) {
        const char* rec = buf.data() + j * recSize;
        tEdtLevel level;
        std::memcpy(&level, rec, recSize);
        if (HasValue(level.WindDir) && HasValue(level.WindSpeed)) lastWind = counter;
        ++counter;
      }
      const size_t used = whole * recSize;
      if (used != 0 && have > used) std::memmove(buf.data(), buf.data() + used, have - used);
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
