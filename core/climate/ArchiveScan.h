// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The walk over the archive's results branch that every climatology and section
// makes: the month folders in order, the ascents of each that the selection takes,
// placed on the grid from the cache or from their levels files, several months at
// once on worker threads.

#include "core/climate/ClimateStats.h"
#include "core/climate/Selection.h"

#include <QDate>
#include <QString>
#include <any>
#include <functional>
#include <vector>

namespace climate {

struct ScanOptions {
  Grid grid;
  bool byYears = false;  // the archive has year folders above the month folders
  int jobs = 0;          // worker threads; 0: one per processor, at most MaxDefaultJobs
  bool noCache = false;  // neither read nor write the cache
  QString cacheFolder;   // empty: defaultCacheFolder()
};

// A walk of small files is bound by the kernel's locks beyond this many threads,
// which then only cost more.
inline constexpr int MaxDefaultJobs = 8;
// The threads a walk with these options uses.
int jobsFor(const ScanOptions& options);

// Reported once per month folder, in month order, on the calling thread.
struct Progress {
  int monthsDone = 0;
  int monthsTotal = 0;
  QString month;  // the folder's name, "yymm"
  int ascents = 0;  // taken so far
  int skipped = 0;  // could not be read so far
};
// Returns false to cancel the walk.
using ProgressFunction = std::function<bool(const Progress&)>;

// The ascents of one month folder that the selection takes, in term order.
struct MonthAscents {
  QDate month;     // its first day
  QString folder;  // with "/"
  std::vector<AscentOnGrid> ascents;
  QList<Skipped> skipped;
  std::any digest;  // what the digest step made of the ascents
};

struct ScanOutcome {
  QString error;  // the results branch is missing, the grid is unusable, memory ran out
  bool cancelled = false;
  int months = 0;  // month folders walked
  bool ok() const { return error.isEmpty() && !cancelled; }
};

// The month folders of the results branch below root that may hold ascents of the
// selection, in month order.
std::vector<MonthAscents> monthFolders(const QString& root, bool byYears, const Selection& selection);

// Walks the archive: every month goes to `digest` on a worker thread (months in
// any order, several at once; it may fold the ascents into month.digest and drop
// them), then to `merge` on the calling thread in month order. Nothing is written
// in the archive; the cache is brought up to date for the months walked.
ScanOutcome scanArchive(const QString& root, const Selection& selection, const ScanOptions& options,
                        const ProgressFunction& progress, const std::function<void(MonthAscents&)>& digest,
                        const std::function<void(MonthAscents&)>& merge);

}  // namespace climate
