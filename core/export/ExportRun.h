// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command-line export: options, the choice of ascents, the parallel run
// and the exit status (0 all exported; 1 some failed, a part of the archive
// could not be read, or nothing matched; 2 a usage error).

#include "core/export/AscentSource.h"
#include "core/export/NativePaths.h"
#include "core/analysis/SoundingAnalysis.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

class QCommandLineParser;
#include <cstdio>

namespace exporter {

// The chart formats (png, svg, pdf, emf, bmp, report) need the chart module,
// which lives with the widgets; the command-line entry hands one in.
class ChartWriter {
 public:
  virtual ~ChartWriter() = default;
  // Writes the requested chart formats of one ascent into outDir (every file
  // through writeAtomically); false with a reason on failure.
  virtual bool write(const Ascent& ascent, const analysis::Summary& summary, const ArchiveContext& context,
                     const QStringList& formats, QSize size, const QString& outDir, QString* reason) = 0;
  // Whether this process can draw these formats at all (a process under a
  // thread limit may not); a job that cannot leaves its ascents to the run.
  virtual bool canDraw(const QStringList& /*formats*/) { return true; }
};

// Settings of the station that the export needs, read by the caller.
struct ExportSettings {
  bool byYears = false;
  int hourShift = 2;
  uint32_t stationIndex = 0;
  geo::StationPosition station;  // not valid when AE_STN.INI does not give it
  int bufrCentre = 255;
  int bufrSubCentre = 0;
  QString archiveRoot;  // from the settings file; empty when not set
  QString currentDir;   // where the program was started (the program-folder rule)
  thermo::ThermoSettings thermo;  // ARCHIVE.INI [Анализ]
  QString surfacePressureStore;   // the user's kept surface pressures; empty: none
  // How the paths of the command line were made usable (paths that are no
  // UTF-8); null when none needed it. The run makes its output folder through it.
  PathAliases* paths = nullptr;
};

inline const QStringList allFormats = {QStringLiteral("csv"), QStringLiteral("json"), QStringLiteral("png"),
                                       QStringLiteral("svg"), QStringLiteral("pdf"), QStringLiteral("emf"),
                                       QStringLiteral("bmp"), QStringLiteral("report"), QStringLiteral("nc"),
                                       QStringLiteral("kml"), QStringLiteral("gpx"), QStringLiteral("bufr")};
inline const QStringList chartFormats = {QStringLiteral("png"), QStringLiteral("svg"), QStringLiteral("pdf"),
                                         QStringLiteral("emf"), QStringLiteral("bmp"), QStringLiteral("report")};

// True when the formats of this command line need the chart writer (and so a
// GUI application object on the offscreen platform).
bool needsCharts(const QStringList& arguments);

// True when the --format list of a subcommand's command line (the program, the
// subcommand, then its options, which addOptions declares) names one of wanted.
// A command line that does not parse asks for nothing: its command reports it.
bool formatsAskFor(const QStringList& arguments, const std::function<void(QCommandLineParser&)>& addOptions,
                   const QStringList& wanted);

// arguments: the program, "export", then the options and files. charts may be
// null; chart formats are then refused as not available.
int runExport(const QStringList& arguments, const ExportSettings& settings, ChartWriter* charts,
              FILE* out = stdout, FILE* err = stderr);

// `quorx-archive --help` / `--version` without a subcommand; commands: the
// lines that list the subcommands.
int runTopLevel(const QStringList& arguments, const QString& commands, FILE* out = stdout);

// Whether path lies in or below folder; both are compared as canonical paths,
// the part of path that does not exist yet taken as written.
bool isInside(const QString& path, const QString& folder);

}  // namespace exporter
