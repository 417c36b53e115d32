// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command-line side of the program: its subcommands (`quorx-archive
// export ...`), --help / --version, and the check of a command line meant for
// the window. It runs before, and instead of, the window: no single-instance
// check, no window, no display needed. Qt Core only: the chart formats are
// drawn by the window module, which hands in ChartSupport.

#include <QCoreApplication>
#include <cstdio>
#include <memory>
#include <span>

#include "core/export/ExportRun.h"

struct ArchiveSettings;
namespace climate {
class SectionPictureWriter;
}

// What the chart formats need: a GUI application object (offscreen) and the
// chart writer. Given by the window module.
struct ChartSupport {
  std::unique_ptr<QCoreApplication> (*makeApplication)(int& argc, char** argv);
  std::unique_ptr<exporter::ChartWriter> (*makeWriter)(const ArchiveSettings& settings);
  // The pictures of a time-height section; null: not available.
  std::unique_ptr<climate::SectionPictureWriter> (*makeSectionWriter)() = nullptr;
};

// One subcommand of the command line. Every list of subcommands (the usage
// errors, --help, the no-display message) and the choice between the command
// line and the window come from the one table of these (ExportEntry.cpp): a new
// subcommand is a new row there.
struct Subcommand {
  const char* name;
  const char* summary;  // one line for the lists
  // Whether this command line needs the window module (its charts); null: never.
  bool (*needsWindowModule)(int argc, char** argv);
  // Runs it; the result is the process's exit status. charts null: the window
  // module is not loaded.
  int (*run)(int& argc, char** argv, const ChartSupport* charts);
};
std::span<const Subcommand> Subcommands();

// True when argv asks for the command-line side (a subcommand, --help, --version).
bool IsCommandLineRun(int argc, char** argv);
// True when that command line needs the window module (a chart format).
bool CommandLineNeedsCharts(int argc, char** argv);
// Runs it; the result is the process's exit status.
int runExport(int& argc, char** argv, const ChartSupport* charts);

// For a command line meant for the window: -1 when the window may start;
// otherwise the message is written to err and the result is the exit status (2
// an unknown option or word, a path that is neither a folder nor an ascent
// file, more than one path; 1 no display to show the window on).
int CheckWindowCommandLine(int argc, char** argv, FILE* err = stderr);
