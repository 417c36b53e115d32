// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calendar/MonthScan.h"

#include "core/calendar/AscentProgress.h"

#include "core/data/arcdata.h"
#include "core/data/records.h"
#include "resources/Language.h"
#include "resources/rs_calendar.h"
#include "resources/rs_data.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Hours counted from the start of the Julian day count. Archive names carry the
// wall-clock hour with no daylight-saving steps, so the shift is added to this
// plain count rather than to a local date-time.
qint64 hourIndex(const QDate& date, int hour) { return date.toJulianDay() * 24 + hour; }
QDate dateOf(qint64 index) { return QDate::fromJulianDay(index / 24); }
int hourOf(qint64 index) { return static_cast<int>(index % 24); }
int monthKey(const QDate& d) { return d.year() * 100 + d.month(); }

QString nameAt(qint64 index) {
  return dateOf(index).toString(QStringLiteral("yyMMdd")) + QStringLiteral("%1").arg(hourOf(index), 2, 10, QLatin1Char('0'));
}

struct Entry {
  QString path;
  qint64 time = 0;  // last write, seconds since the epoch, rounded down to even
};

// The files of one folder by upper-case name.
struct FolderIndex {
  QHash<QString, Entry> files;
  // Newest last write of the raw telemetry and coordinate files (".TL?", ".CR?") per base name.
  QHash<QString, qint64> rawTimes;

  const Entry* find(const QString& upperName) const {
    const auto it = files.constFind(upperName);
    return it == files.constEnd() ? nullptr : &*it;
  }
};

QString monthFolder(const CalendarParameters& p, const QString& branch, const QDate& month) {
  QString path = WithSlash(p.archiveRoot) + branch;
  if (p.byYears) path += month.toString(QStringLiteral("yyyy")) + QLatin1Char('/');
  return path + month.toString(QStringLiteral("yyMM")) + QLatin1Char('/');
}

bool isRawExtension(const QString& upperExt) {
  return upperExt.size() == 4 && (upperExt.startsWith(rsExtTl) || upperExt.startsWith(rsExtCr));
}

FolderIndex listFolder(const QString& folder, QStringList& listed) {
  FolderIndex index;
  const QString resolved = ResolvePath(folder);
  if (!QFileInfo(resolved).isDir()) return index;
  listed << resolved;
  QDirIterator it(resolved, QDir::Files | QDir::Hidden | QDir::System);
  while (it.hasNext()) {
    it.next();
    const QFileInfo fi = it.fileInfo();
    const QString upper = fi.fileName().toUpper();
    qint64 secs = fi.lastModified().toSecsSinceEpoch();
    secs -= ((secs % 2) + 2) % 2;
    index.files.insert(upper, Entry{fi.filePath(), secs});
    const qsizetype dot = upper.lastIndexOf(QLatin1Char('.'));
    if (dot > 0 && isRawExtension(upper.mid(dot))) {
      qint64& t = index.rawTimes[upper.left(dot)];
      t = std::max(t, secs);
    }
  }
  return index;
}

class Scanner {
 public:
  Scanner(const CalendarParameters& p, int year, int month, const QDateTime& now)
      : parameters(p), first(year, month, 1), now(now) {}

  MonthScan run() {
    MonthScan scan;
    scan.year = first.year();
    scan.month = first.month();
    scan.termHours = termHours(parameters.soundingInterval);
    if (!first.isValid()) return scan;

    result = listFolder(monthFolder(parameters, rsResultFolder, first), scan.listedFolders);
    // The DATA months that the shifted names of the month's hours reach.
    const QDate last = first.addDays(first.daysInMonth() - 1);
    const int shift = parameters.hourShift;
    const qint64 from = hourIndex(first, 0) + std::min(0, shift - 1);
    const qint64 to = hourIndex(last, 23) + std::max(0, shift + 1);
    QDate m(dateOf(from).year(), dateOf(from).month(), 1);
    for (; m <= dateOf(to); m = m.addMonths(1))
      data.insert(monthKey(m), listFolder(monthFolder(parameters, rsDataFolder, m), scan.listedFolders));

    QSet<int> terms(scan.termHours.cbegin(), scan.termHours.cend());
    QMap<qint64, bool> offTerm;  // hour index -> present; sorted by time
    collectOffTerm(result, rsExtEdt, terms, offTerm);
    if (const FolderIndex* own = dataFolder(monthKey(first))) collectOffTerm(*own, rsExtStg, terms, offTerm);

    for (QDate d = first; d <= last; d = d.addDays(1)) {
      CalendarDay day;
      day.date = d;
      for (int h : scan.termHours) day.terms << cell(d, h, true);
      for (auto it = offTerm.lowerBound(hourIndex(d, 0)); it != offTerm.cend() && dateOf(it.key()) == d; ++it)
        day.others << cell(d, hourOf(it.key()), false);
      scan.days << day;
    }
    return scan;
  }

 private:
  const FolderIndex* dataFolder(int key) const {
    const auto it = data.constFind(key);
    return it == data.constEnd() ? nullptr : &*it;
  }

  // Files named after an hour of this month that is not a term.
  void collectOffTerm(const FolderIndex& index, const QString& ext, const QSet<int>& terms,
                      QMap<qint64, bool>& offTerm) const {
    for (auto it = index.files.cbegin(); it != index.files.cend(); ++it) {
      const QString& name = it.key();
      if (name.size() != 8 + ext.size() || !name.endsWith(ext)) continue;
      bool digits = true;
      for (int i = 0; i < 8; ++i) digits = digits && name[i].isDigit();
      if (!digits) continue;
      const int hour = name.mid(6, 2).toInt();
      const double days = AscentNameToTime(name.left(8));
      if (days < 0 || hour > 23 || terms.contains(hour)) continue;
      const QDate date = DaysToDateTime(days).date();
      if (date.year() != first.year() || date.month() != first.month()) continue;
      offTerm.insert(hourIndex(date, hour), true);
    }
  }

  CalendarCell cell(const QDate& date, int hour, bool standard) const {
    CalendarCell c;
    c.date = date;
    c.hour = hour;
    c.standardTerm = standard;
    const qint64 at = hourIndex(date, hour);
    const QString name = nameAt(at);
    // The newest last write of the term's files, whichever of them.
    qint64 newest = std::numeric_limits<qint64>::min();
    auto note = [&](const Entry* e) {
      if (e) newest = std::max(newest, e->time);
      return e;
    };

    const Entry* edt = note(result.find(name + rsExtEdt));
    const Entry* res = note(result.find(name + rsExtRes));
    c.hasNotes = note(result.find(name + rsExtCmt)) != nullptr;
    if (edt) c.edtPath = edt->path;

    // The term file lies in the term's own month folder under the term's name.
    bool rawFiles = false;
    const Entry* termFile = nullptr;
    if (const FolderIndex* own = dataFolder(monthKey(date))) {
      termFile = note(own->find(name + rsExtStg));
      const Entry* stb = note(own->find(name + rsExtStb));
      rawFiles = termFile || stb;
      if (termFile && stb) termFile = stb;
    }
    // Telemetry and coordinates are named by the term plus the shift, give or take one hour,
    // each in the folder of its own month.
    for (int d = parameters.hourShift - 1; d <= parameters.hourShift + 1; ++d) {
      const qint64 t = at + d;
      const FolderIndex* folder = dataFolder(monthKey(dateOf(t)));
      if (!folder) continue;
      const QString candidate = nameAt(t);
      const auto raw = folder->rawTimes.constFind(candidate);
      if (raw == folder->rawTimes.constEnd()) continue;
      rawFiles = true;
      newest = std::max(newest, *raw);
      if (!termFile || !c.telemetryPath.isEmpty()) continue;
      for (QChar letter : {QLatin1Char('M'), QLatin1Char('9'), QLatin1Char('3')}) {
        if (const Entry* tl = folder->find(candidate + rsExtTl + letter)) {
          // Only the first letter found counts, as in the search of the main window.
          if (tl->time >= termFile->time) c.telemetryPath = tl->path;
          break;
        }
      }
    }

    const bool anyFile = newest != std::numeric_limits<qint64>::min();
    if (anyFile && ascentInProgress(QDateTime(date, QTime(hour, 0), Qt::UTC), parameters.hourShift,
                                    parameters.soundingInterval, QDateTime::fromSecsSinceEpoch(newest), now))
      c.state = TermState::InProgress;
    else if (edt && res)
      c.state = TermState::Processed;
    else if (edt)
      c.state = TermState::NoProtocol;
    else if (rawFiles)
      c.state = TermState::RawOnly;
    c.noRawData = edt && c.telemetryPath.isEmpty();
    return c;
  }

  const CalendarParameters& parameters;
  const QDate first;
  const QDateTime now;
  FolderIndex result;
  QHash<int, FolderIndex> data;
};

}  // namespace

QList<int> termHours(int soundingInterval) {
  const int step = soundingInterval >= 1 && soundingInterval <= 24 ? soundingInterval : 24;
  QList<int> hours;
  for (int h = 0; h < 24; h += step) hours << h;
  return hours;
}

MonthScan scanMonth(const CalendarParameters& parameters, int year, int month, const QDateTime& now) {
  return Scanner(parameters, year, month, now).run();
}

QString stateText(TermState state) {
  switch (state) {
    case TermState::Processed: return rsStateProcessed;
    case TermState::NoProtocol: return rsStateNoProtocol;
    case TermState::RawOnly: return rsStateRawOnly;
    case TermState::InProgress: return rsStateInProgress;
    case TermState::Missing: break;
  }
  return rsStateMissing;
}

QString cellDescription(const CalendarCell& cell) {
  QString text = cell.date.toString(language::dateFormat()) +
                 QStringLiteral(" %1: ").arg(cell.hour, 2, 10, QLatin1Char('0')) + stateText(cell.state);
  if (cell.hasNotes) text += QStringLiteral(", ") + rsMarkNotes;
  if (cell.noRawData) text += QStringLiteral(", ") + rsMarkNoRawData;
  return text;
}

std::optional<double> readFinalHeight(const QString& edtPath) {
  QFile f(ResolvePath(edtPath));
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  // A file still being written may end in part of a level; the last whole one counts.
  const qint64 levels = (f.size() - EdtHeaderSize) / static_cast<qint64>(sizeof(tEdtLevel));
  if (levels <= 0 || !f.seek(EdtHeaderSize + (levels - 1) * static_cast<qint64>(sizeof(tEdtLevel))))
    return std::nullopt;
  tEdtLevel level;
  if (f.read(reinterpret_cast<char*>(&level), sizeof level) != static_cast<qint64>(sizeof level))
    return std::nullopt;
  if (!std::isfinite(level.H)) return std::nullopt;
  return static_cast<double>(level.H);
}

QStringList ascentEdtPaths(const MonthScan& scan) {
  QStringList paths;
  for (const CalendarDay& day : scan.days) {
    for (const CalendarCell& c : day.terms)
      if (!c.edtPath.isEmpty()) paths << c.edtPath;
    for (const CalendarCell& c : day.others)
      if (!c.edtPath.isEmpty()) paths << c.edtPath;
  }
  return paths;
}

QHash<QString, double> readFinalHeights(const QStringList& edtPaths) {
  QHash<QString, double> heights;
  for (const QString& path : edtPaths)
    if (const auto h = readFinalHeight(path)) heights.insert(path, *h);
  return heights;
}

MonthStatistics monthStatistics(const MonthScan& scan, const QDateTime& now,
                                const QHash<QString, double>& finalHeights) {
  MonthStatistics s;
  double sum = 0;
  double lowest = std::numeric_limits<double>::infinity();
  auto count = [&](const CalendarCell& c) {
    if (c.state == TermState::NoProtocol) ++s.withoutProtocol;
    if (c.noRawData) ++s.withoutRawData;
    if (c.hasNotes) ++s.withNotes;
    const auto h = finalHeights.constFind(c.edtPath);
    if (!c.edtPath.isEmpty() && h != finalHeights.constEnd()) {
      ++s.heightsRead;
      sum += *h;
      lowest = std::min(lowest, *h);
    }
  };
  for (const CalendarDay& day : scan.days) {
    for (const CalendarCell& c : day.terms) {
      const bool due = QDateTime(c.date, QTime(c.hour, 0)) <= now;
      if (due) ++s.termsExpected;
      // A term flown ahead of the clock still counts as flown.
      if (c.state != TermState::Missing) {
        ++s.termsFlown;
        if (!due) ++s.termsExpected;
      }
      count(c);
    }
    for (const CalendarCell& c : day.others) count(c);
  }
  if (s.heightsRead > 0) {
    s.meanFinalHeight = sum / s.heightsRead;
    s.lowestFinalHeight = lowest;
  }
  return s;
}

QString statisticsText(const MonthStatistics& s, bool heightsPending) {
  QString heights;
  if (heightsPending)
    heights = rsStatHeightsPending;
  else if (s.heightsRead == 0)
    heights = rsStatNoHeights;
  else
    heights = rsStatHeightsGpm.arg(qRound(s.meanFinalHeight)).arg(qRound(s.lowestFinalHeight));
  return QStringList{rsStatTerms.arg(s.termsFlown).arg(s.termsExpected), rsStatNoProtocol.arg(s.withoutProtocol),
                     rsStatNoRawData.arg(s.withoutRawData), rsStatNotes.arg(s.withNotes), heights}
      .join(QStringLiteral("; "));
}
