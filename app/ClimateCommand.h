// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The archive as a data set on the command line: `quorx-archive climate`
// (the climate of a selection of ascents, and one ascent against it) and
// `quorx-archive section` (a time-height section). Qt Core only; the section's
// pictures are drawn by a writer the window module hands in.

#include <QString>
#include <QStringList>
#include <cstdio>

namespace climate {
class SectionPictureWriter;
}
namespace exporter {
class PathAliases;
}

// What both commands read from the settings files.
struct ClimateCommandSettings {
  QString archiveRoot;  // ARCHIVE.INI "Архив"; empty when not set
  bool byYears = false;
  QString currentDir;   // where the program was started
  QString cacheFolder;  // empty: the user's cache folder
  // How the paths of the command line were reached (see NativePaths.h); null: as Qt gives them.
  exporter::PathAliases* paths = nullptr;
};

// arguments: the program, the subcommand, then its options. The result is the
// exit status: 0 done, 1 an ascent was skipped (or none was found), 2 a usage error.
int runClimateCommand(const QStringList& arguments, const ClimateCommandSettings& settings, FILE* out = stdout,
                      FILE* err = stderr);
// pictures null: png, svg and pdf are refused as not available.
int runSectionCommand(const QStringList& arguments, const ClimateCommandSettings& settings,
                      climate::SectionPictureWriter* pictures, FILE* out = stdout, FILE* err = stderr);

// Whether the section's formats on this command line need the picture writer.
bool sectionNeedsPictures(const QStringList& arguments);

// The rows of the subcommand table (ExportEntry.cpp).
struct ChartSupport;
int climateSubcommand(int& argc, char** argv, const ChartSupport* charts);
bool sectionNeedsWindowModule(int argc, char** argv);
int sectionSubcommand(int& argc, char** argv, const ChartSupport* charts);
