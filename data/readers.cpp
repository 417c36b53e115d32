// Readers of the processed-levels file and of the raw telemetry and coordinate
// files. They catch every failure (out of memory included) and return false.

#include "DAT_FILE.h"
#include "arcdata.h"

#include <QFile>
#include <algorithm>
#include <climits>
#include <cstddef>
#include <memory>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

bool HasValue(float v) { return v != 0.0f && !std::isnan(v); }

// Reads the record file into `array`: every record (only those with status 0 or 1
// when `statusFilter` and the records are 21 bytes long), its first ItemSize bytes.
bool LoadRecordFile(const QString& fileName, tBaseArray* array, bool statusFilter) {
  if (!array) return false;
  try {
    array->Clear();
    const std::unique_ptr<t_Dat_File> file = t_Dat_File::Create(fileName);
    if (!file) return false;
    const int recSize = file->GetRecSize();
    if (recSize < array->ItemSize()) return false;  // shorter than our record: nothing to take
    const bool filtering = statusFilter && recSize == static_cast<int>(sizeof(tCrdRecordEx));
    constexpr size_t statusOffset = offsetof(tCrdRecordEx, Status);

    // The count is taken once, from the size the file has when the load starts.
    const int64_t n = file->GetRecCount();
    if (n > INT_MAX) return false;
    array->Reserve(static_cast<int>(n));
    const int64_t chunk = std::max<int64_t>(1, (64 * 1024) / recSize);
    std::vector<unsigned char> buf(static_cast<size_t>(std::min(chunk, std::max<int64_t>(n, 1)) * recSize));
    const int64_t bufRecs = static_cast<int64_t>(buf.size()) / recSize;
    for (int64_t i = 0; i < n;) {
      const int64_t want = std::min(bufRecs, n - i);
      const int64_t got = file->ReadRecs(i, want, buf.data());
      if (got <= 0) return false;  // the file shrank meanwhile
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
      if (got < want) return false;
    }
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

bool LoadLevels(const QString& fileName, bool primary) {
  tBaseArray* array = primary ? PrimaryLevels : SecondaryLevels;
  if (!array) return false;
  try {
    array->Clear();
    QFile f(ResolvePath(fileName));
    if (!f.open(QIODevice::ReadOnly | QIODevice::ExistingOnly)) return false;
    char header[EdtHeaderSize];
    if (f.read(header, EdtHeaderSize) != EdtHeaderSize) return false;
    const qint64 expected = (f.size() - EdtHeaderSize) / static_cast<qint64>(sizeof(tEdtLevel));
    if (expected > 0 && expected < INT_MAX) array->Reserve(static_cast<int>(expected));

    constexpr size_t recSize = sizeof(tEdtLevel);
    std::vector<char> buf(recSize * 1024);
    size_t have = 0;  // bytes in buf not yet taken (a part of a level)
    int counter = 0;
    int lastWind = -1;
    for (;;) {
      const qint64 got = f.read(buf.data() + have, static_cast<qint64>(buf.size() - have));
      if (got < 0) return false;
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
    if (have != 0) return false;  // a trailing part shorter than one level
    (primary ? PrimaryLastWind : SecondaryLastWind) = lastWind;
    return true;
  } catch (...) {
    return false;
  }
}

bool LoadTelemetry(const QString& fileName) { return LoadRecordFile(fileName, TlmRecords, false); }

bool LoadCoordinates(const QString& fileName) { return LoadRecordFile(fileName, CrdRecords, true); }
