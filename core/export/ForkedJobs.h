// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Parallel jobs as copies of this process. A copy made by fork() starts at
// once with everything loaded (the netCDF library among it), shares no heap,
// lock or library state with the others, and holds one ascent at a time.

#include <QByteArray>
#include <QStringList>
#include <functional>

namespace exporter {

// One line of an exchange between processes: percent-encoded fields separated by tabs.
QByteArray encodeLine(const QStringList& fields);
QStringList decodeLine(const QByteArray& line);

// Runs work(i) for every i of [0, count) in `jobs` copies of this process. The
// copies take the next index from a counter they share, so a long ascent holds
// up no other, and each sends its results back on a pipe of its own; finished(i,
// fields) is called in this process as each result arrives. An index taken by a
// copy that died before answering, or left when every copy had died, goes to
// lost(i). False when not one copy could be made: nothing was run.
// A copy that says nothing for longer than secondsPerIndex (0: no limit), with
// an index or between two, is stopped, the index it held goes to timedOut(i),
// and a new copy takes its place: a job that waits for ever (a file that never
// delivers its bytes) holds up the run no longer than that.
// Only a process with one thread may call this (a copy has the caller's thread only).
bool runForked(int jobs, int count, const std::function<QStringList(int)>& work,
               const std::function<void(int, const QStringList&)>& finished, const std::function<void(int)>& lost,
               int secondsPerIndex = 0, const std::function<void(int)>& timedOut = {});

}  // namespace exporter
