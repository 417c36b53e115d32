#include "AscentSource.h"

#include "arcdata.h"
#include "rs_data.h"
#include "rs_main.h"
#include "rs_selection.h"
#include "tBaseArray.h"

#include <QMutex>
#include <QMutexLocker>
#include <QScopeGuard>
#include <utility>

namespace exporter {

namespace {

// The data unit's readers and search work on its shared state; one ascent at a
// time goes through them, the rest of an export runs in parallel.
QMutex& dataUnitLock() {
  static QMutex lock;
  return lock;
}

template <typename Record>
std::vector<Record> takeRecords(const tBaseArray& array) {
  std::vector<Record> records(static_cast<size_t>(array.Count()));
  for (int i = 0; i < array.Count(); ++i) array.GetItem(i, &records[static_cast<size_t>(i)]);
  return records;
}

QString existingOrEmpty(const QString& path) { return FileExists(path) ? ResolvePath(path) : QString(); }

// The coordinate file of a telemetry file, as opening an ascent derives it: the
// same name with the telemetry letter; for the letter M any coordinate letter.
QString coordinatesBeside(const QString& telemetryPath) {
  if (telemetryPath.right(1).toUpper() == QLatin1String("M"))
    return FirstMatch(ChangeExt(telemetryPath, rsExtCrMask));
  return existingOrEmpty(ChangeExt(telemetryPath, rsExtCr + telemetryPath.right(1)));
}

}  // namespace

ReadResult readAscent(const QString& edtPath, const ArchiveContext& context) {
  ReadResult result;
  const QString path = ResolvePath(edtPath);
  if (!FileExists(path)) {
    result.reason = edtPath + rsSelFileNotFound;
    return result;
  }

  Ascent ascent;
  ascent.edtPath = path;
  ascent.name = BaseName(path).left(8);
  ascent.protocolPath = existingOrEmpty(ChangeExt(path, rsExtRes));
  ascent.notesPath = existingOrEmpty(ChangeExt(path, rsExtCmt));

  tBaseArray levels(720, sizeof(tEdtLevel));
  tBaseArray telemetry(1800, sizeof(tTlmRecord));
  tBaseArray coordinates(7200, sizeof(tCrdRecord));
  {
    QMutexLocker locker(&dataUnitLock());
    // The shared state is borrowed for this ascent and given back as it was.
    const auto saved = std::make_tuple(PrimaryLevels, TlmRecords, CrdRecords, PrimaryLastWind, ByYears, HourShift,
                                       ResultDir, DataDir, ArcRoot, PrimaryName, RawName, AscentTime, InfoBeep);
    const auto restore = qScopeGuard([&] {
      std::tie(PrimaryLevels, TlmRecords, CrdRecords, PrimaryLastWind, ByYears, HourShift, ResultDir, DataDir,
               ArcRoot, PrimaryName, RawName, AscentTime, InfoBeep) = saved;
    });
    PrimaryLevels = &levels;
    TlmRecords = &telemetry;
    CrdRecords = &coordinates;
    ByYears = context.byYears;
    HourShift = static_cast<int8_t>(context.hourShift);
    InfoBeep = nullptr;

    if (!LoadLevels(path, true)) {
      result.reason = path + rsMainReadError;
      return result;
    }
    ascent.lastWind = PrimaryLastWind;

    ResultDir = FolderOf(path);
    PrimaryName = ascent.name;
    const bool inArchive = LocateAscent();
    if (inArchive) ascent.term = DaysToDateTime(AscentTime);

    QString tlm;
    if (FindRawData(true, inArchive, tlm)) {
      ascent.telemetryPath = ResolvePath(tlm);
      ascent.coordinatesPath = coordinatesBeside(ascent.telemetryPath);
    }
    if (!ascent.telemetryPath.isEmpty() && !LoadTelemetry(ascent.telemetryPath)) {
      result.reason = ascent.telemetryPath + rsMainReadError;
      return result;
    }
    if (!ascent.coordinatesPath.isEmpty() && !LoadCoordinates(ascent.coordinatesPath)) {
      result.reason = ascent.coordinatesPath + rsMainReadError;
      return result;
    }
  }
  ascent.levels = takeRecords<tEdtLevel>(levels);
  ascent.telemetry = takeRecords<tTlmRecord>(telemetry);
  ascent.coordinates = takeRecords<tCrdRecord>(coordinates);
  result.ascent = std::move(ascent);
  return result;
}

}  // namespace exporter
