// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The demo archive: a physical model of a radiosonde ascent (standard
// atmosphere with a tropopause, a moist layer, a jet stream, a balloon that
// drifts with the wind and is followed by a radar) and the writers that lay
// such ascents out as a station archive (RESULT/, DATA/, PROG/).

#include "core/data/arcdata.h"
#include "core/data/records.h"

#include <QDateTime>
#include <QString>
#include <cstddef>
#include <vector>

namespace demo {

struct DemoAscent {
  std::vector<tEdtLevel> Levels;
  std::vector<tTlmRecord> Tlm;
  std::vector<tCrdRecord> Crd;
};

// A physically plausible ascent for a term, reproducible from seed; one level per 10 s.
// The telemetry has one record every 4 s, the coordinates one every second.
DemoAscent MakeAscent(const QDateTime& term, unsigned seed, int levels = 720);

// Puts an ascent into the record arrays as the readers would: its levels into
// PrimaryLevels or SecondaryLevels with the last wind level, and with `raw` its
// telemetry and coordinates into TlmRecords and CrdRecords. The arrays must exist.
void LoadIntoArrays(const DemoAscent& ascent, ArchiveState& state, bool primary, bool raw);

bool WriteEdt(const QString& path, const std::vector<tEdtLevel>& levels);  // 32-byte header + 44-byte levels
bool WriteRecordFile(const QString& path, int recSize, const void* records, size_t count);  // 17-byte header

struct ArchiveOptions {
  QDateTime Now;
  int HourShift = 2;
  int Interval = 12;
  bool ByYears = false;
  int Days = 15;
  // Only the processed levels (.EDT) of every ascent, with this many levels each:
  // an archive of twenty years for the climate's benchmarks stays a few hundred MB.
  bool LevelsOnly = false;
  int Levels = 720;
};

// Writes RESULT/, DATA/ and PROG/ below root; returns the term the program proposes on start
// (an invalid date-time when something could not be written).
QDateTime WriteDemoArchive(const QString& root, const ArchiveOptions& options);

// What an archive holds, for the tool's summary line.
struct ArchiveSummary {
  int Ascents = 0;  // ascents with a processed-levels file
  int Files = 0;    // files written
  QDateTime First;  // earliest and latest ascent
  QDateTime Last;
};
QDateTime WriteDemoArchive(const QString& root, const ArchiveOptions& options, ArchiveSummary* summary);

// ---- helpers of the generator, open to the command-line tool and the tests ----

// The latest standard term that began at least HourShift + 0.5 hours before now.
QDateTime ProposedTerm(const QDateTime& now, int hourShift, int interval);

// The marker file an archive written by the generator carries, relative to its root.
QString MarkerRelPath();  // "PROG/DEMO-ARCHIVE.TXT"

enum class FolderState { Free, EarlierDemo, Foreign };
// Free: missing or empty; EarlierDemo: holds the marker; Foreign: anything else.
FolderState ExamineFolder(const QString& root);
// Removes RESULT/, DATA/ and PROG/ of an earlier demo below root; nothing else is touched.
bool RemoveEarlierDemo(const QString& root);

// The protocol table of an ascent as Windows-1251 bytes with CR LF line ends.
QByteArray ProtocolText(const QString& ascentName, const QDateTime& term, const std::vector<tEdtLevel>& levels);

}  // namespace demo
