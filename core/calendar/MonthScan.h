// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The archive calendar's month scan: which terms of a month were flown, which
// lack a protocol or raw data, which have notes, and the month's statistics.
// Only the month's own folders are read, each once; no global state is used.

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct CalendarParameters {
  QString archiveRoot;        // the folder holding RESULT/ and DATA/, ending in "/"
  bool byYears = false;       // a year folder level: RESULT/yyyy/yymm/
  int soundingInterval = 12;  // hours between terms; the terms are its multiples from 00
  int hourShift = 2;          // the raw files are named by the term's hour plus this, give or take one
};

enum class TermState { Missing, RawOnly, NoProtocol, Processed, InProgress };

struct CalendarCell {
  QDate date;
  int hour = 0;
  bool standardTerm = true;
  TermState state = TermState::Missing;
  bool hasNotes = false;   // a .CMT beside the .EDT's place
  bool noRawData = false;  // an .EDT whose telemetry the raw-data rule does not find
  QString edtPath;         // empty when the term has no .EDT
  QString telemetryPath;   // the telemetry file the raw-data rule found, empty when none
};

struct CalendarDay {
  QDate date;
  QList<CalendarCell> terms;   // one per term hour, in the order of termHours
  QList<CalendarCell> others;  // the day's off-term ascents, by hour
};

struct MonthScan {
  int year = 0;
  int month = 0;
  QList<int> termHours;
  QList<CalendarDay> days;
  QStringList listedFolders;  // the folders that were read, each once
};

// 00, interval, 2 x interval ... below 24; an interval outside 1..24 counts as 24.
QList<int> termHours(int soundingInterval);

// Reads the month's RESULT folder and the DATA month folders that the hour
// shift reaches; a term is in progress by ascentInProgress (its term recent by
// the clock and one of its files changed within ten minutes of `now`).
MonthScan scanMonth(const CalendarParameters& parameters, int year, int month, const QDateTime& now);

QString stateText(TermState state);
// "DD.MM.YYYY HH: state" followed by ", mark" for each mark.
QString cellDescription(const CalendarCell& cell);

// The H of the last whole level of a processed-levels file; nothing when the
// file cannot be read, holds no whole level or the height is not a number.
std::optional<double> readFinalHeight(const QString& edtPath);
// Every .EDT of the scan, terms and off-term ascents.
QStringList ascentEdtPaths(const MonthScan& scan);
// readFinalHeight for each path; those without a height are left out. Safe to
// run in a worker thread.
QHash<QString, double> readFinalHeights(const QStringList& edtPaths);

struct MonthStatistics {
  int termsFlown = 0;     // terms up to now with any state but "нет"
  int termsExpected = 0;  // terms of the month up to now
  int withoutProtocol = 0;
  int withoutRawData = 0;
  int withNotes = 0;
  int heightsRead = 0;
  double meanFinalHeight = 0;
  double lowestFinalHeight = 0;
};

MonthStatistics monthStatistics(const MonthScan& scan, const QDateTime& now,
                                const QHash<QString, double>& finalHeights);
// One line for a person; `heightsPending` while the heights are still being read.
QString statisticsText(const MonthStatistics& statistics, bool heightsPending);
