// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/export/AscentSource.h"

#include "core/data/arcdata.h"
#include "core/export/Messages.h"
#include "resources/rs_data.h"
#include "resources/rs_main.h"
#include "resources/rs_selection.h"
#include "core/data/tBaseArray.h"
#include "core/export/AscentSelection.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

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

// The first folder on the way from root down to folder (a path below root)
// that exists but cannot be listed; empty when there is none, a missing one
// included. Each step takes the spelling found on disk.
QString unreadableOnTheWay(const QString& root, const QString& folder, int& error) {
  QString at = WithSlash(root);
  for (const QString& part : folder.mid(at.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    const QString next = ResolvePath(at + part);
    error = listingError(next);
    if (error) return WithSlash(next);
    if (!FolderExists(next)) return {};
    at = WithSlash(next);
  }
  return {};
}

// When no raw data was found: a folder it would lie in that exists but cannot
// be listed, so that the ascent is not exported without its raw data unsaid.
QString unreadableRawFolder(const ArchiveState& state, bool inArchive) {
  QStringList folders;
  if (inArchive && state.AscentTime > 0) {
    for (int d = state.HourShift - 1; d <= state.HourShift + 1; ++d)
      folders << FolderOf(state.ArcRoot + AscentRelPath(false, state.AscentTime + HoursToDays(d), state.ByYears));
  }
  if (!state.ArcRoot.isEmpty()) folders << state.ArcRoot + rsDataFolder;
  folders.removeDuplicates();
  for (const QString& folder : std::as_const(folders)) {
    int error = 0;
    const QString found = unreadableOnTheWay(state.ArcRoot, folder, error);
    if (!found.isEmpty()) return unreadableText(found, error);
  }
  if (const int error = state.DataDir.isEmpty() ? 0 : listingError(state.DataDir))
    return unreadableText(state.DataDir, error);
  return {};
}

// The system's error when a file that exists cannot be opened for reading; 0 when it can.
int openError(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno;
  ::close(fd);
  return 0;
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
  // A protocol that is there but cannot be read fails the ascent: the report
  // would leave it out without a word.
  if (const int error = ascent.protocolPath.isEmpty() ? 0 : openError(ascent.protocolPath)) {
    result.reason = unreadableText(ascent.protocolPath, error);
    return result;
  }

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
  } else if (const QString unreadable = unreadableRawFolder(state, inArchive); !unreadable.isEmpty()) {
    result.reason = unreadable;
    return result;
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
