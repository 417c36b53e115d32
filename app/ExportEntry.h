#pragma once
// The command-line side of the program: `quorx-archive export ...`, and
// --help / --version. It runs before, and instead of, the window: no
// single-instance check, no window, no display needed. Qt Core only: the chart
// formats are drawn by the window module, which hands in ChartSupport.

#include <QCoreApplication>
#include <memory>

#include "core/export/ExportRun.h"

struct ArchiveSettings;

// What the chart formats need: a GUI application object (offscreen) and the
// chart writer. Given by the window module.
struct ChartSupport {
  std::unique_ptr<QCoreApplication> (*makeApplication)(int& argc, char** argv);
  std::unique_ptr<exporter::ChartWriter> (*makeWriter)(const ArchiveSettings& settings);
};

// True when argv asks for the command-line side.
bool IsCommandLineRun(int argc, char** argv);
// True when that command line asks for a chart format (and so for ChartSupport).
bool CommandLineNeedsCharts(int argc, char** argv);
// Runs it; the result is the process's exit status. charts null: chart formats
// are refused as not available.
int runExport(int& argc, char** argv, const ChartSupport* charts);
