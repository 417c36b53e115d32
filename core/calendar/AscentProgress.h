// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether an ascent is still being flown or processed by the station's software.
// A fresh change alone is not enough: an archive copied from a backup or another
// disk has every file new. The ascent must also be recent by its term.

#include <QDateTime>

// The files count as changing when their newest change lies within this many
// seconds of the clock, on either side (a writer's clock may run a little ahead).
constexpr qint64 ascentChangeSeconds = 10 * 60;
// After the term interval, the station's software still works on an ascent for
// up to this many hours (a late release, the long processing of a deep ascent).
constexpr int ascentOverrunHours = 3;

// `term` is the ascent's term as its files name it: its date and time are the
// term's wall-clock reading (the day and hour of "yymmddhh"); its time zone is
// ignored (a local date-time in an hour the clock skipped still counts by its
// fields). The computer clock reads the term plus `hourShift` hours. The ascent
// is in progress when that clock time lies less than `soundingInterval` +
// ascentOverrunHours hours before `now` (and not more than one interval after
// it: a clock or shift set wrong), and `newestChange` (the newest last write of
// its files) lies within ascentChangeSeconds of `now`. An invalid `term` (a file
// whose name carries no date) or `newestChange` is never in progress.
bool ascentInProgress(const QDateTime& term, int hourShift, int soundingInterval, const QDateTime& newestChange,
                      const QDateTime& now);
