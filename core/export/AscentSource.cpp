#include "core/export/AscentSource.h"

#include "core/data/arcdata.h"
#include "core/export/Messages.h"
#include "resources/rs_data.h"
#include "resources/rs_main.h"
#include "resources/rs_selection.h"
#include "core/data/tBaseArray.h"

#include <utility>

namespace exporter {

namespace {

template <typename Record>
std::vector<Record> takeRecords(const tBaseArray& array) {
  std::vector<Record> records(static_cast<size_t>(array.Count()));
  for (int i = 0; i < array.Count(); ++i) array.GetItem(i, &records[static_cast<size_t>(i)]);
  return records;
}

QString existingOrEmpty(const QString& path) { return FileExists(path) ? ResolvePath(path) : QString(); }

// The coordinate file of a telemetry file, as opening an ascent derives it: the
// same name with the telemetry letter; for the letter M any coordinate letter.
QString coordinatesBeside(const QString& telemetryPath, FolderListings& listings) {
  if (telemetryPath.right(1).toUpper() == QLatin1String("M"))
    return listings.FirstMatch(ChangeExt(telemetryPath, rsExtCrMask));
  return existingOrEmpty(ChangeExt(telemetryPath, rsExtCr + telemetryPath.right(1)));
}

}  // namespace

AscentRead readAscent(const QString& edtPath, const ArchiveContext& context, FolderListings& listings) {
  AscentRead result;
  const QString path = ResolvePath(edtPath);
  if (!FileExists(path)) {
    result.reason = edtPath + fileNotFoundText();
    return result;
  }

  Ascent ascent;
  ascent.edtPath = path;
  ascent.name = BaseName(path).left(8);
  ascent.protocolPath = existingOrEmpty(ChangeExt(path, rsExtRes));
  ascent.notesPath = existingOrEmpty(ChangeExt(path, rsExtCmt));

  // A state of its own for every ascent: jobs share nothing.
  ArchiveState state;
  state.ByYears = context.byYears;
  state.HourShift = static_cast<int8_t>(context.hourShift);
  state.StationIndex = context.stationIndex;
  const auto readFailed = [&](const QString& file, const ::ReadResult& read) {
    result.reason = file + fileReadErrorText() + QStringLiteral(" (") + commandReason(read.reason()) + QLatin1Char(')');
    return result;
  };

  if (const ::ReadResult read = LoadLevels(path, state.PrimaryLevels, state.PrimaryLastWind); !read)
    return readFailed(path, read);
  ascent.lastWind = state.PrimaryLastWind;

  state.ResultDir = FolderOf(path);
  state.PrimaryName = ascent.name;
  const bool inArchive = LocateAscent(state);
  if (inArchive) ascent.term = DaysToDateTime(state.AscentTime);

  QString tlm;
  if (FindRawData(state, true, inArchive, tlm, &listings)) {
    ascent.telemetryPath = ResolvePath(tlm);
    ascent.coordinatesPath = coordinatesBeside(ascent.telemetryPath, listings);
  }
  if (!ascent.telemetryPath.isEmpty()) {
    if (const ::ReadResult read = LoadTelemetry(ascent.telemetryPath, state.TlmRecords); !read)
      return readFailed(ascent.telemetryPath, read);
  }
  if (!ascent.coordinatesPath.isEmpty()) {
    if (const ::ReadResult read = LoadCoordinates(ascent.coordinatesPath, state.CrdRecords); !read)
      return readFailed(ascent.coordinatesPath, read);
  }
  ascent.levels = takeRecords<tEdtLevel>(state.PrimaryLevels);
  ascent.telemetry = takeRecords<tTlmRecord>(state.TlmRecords);
  ascent.coordinates = takeRecords<tCrdRecord>(state.CrdRecords);
  result.ascent = std::move(ascent);
  return result;
}

}  // namespace exporter
