// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a month of the archive calendar on a 20-year archive of 14,600
// ascents (two terms a day), beside a plain listing of the same folders.

#include "core/calendar/MonthScan.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kYears = 20;
constexpr int kDaysPerYear = 365;
const QDate kFirstDay(2005, 1, 1);

void touch(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) std::abort();
}

// Empty files are enough: the scan looks at names and times only.
struct Archive {
  QTemporaryDir dir;
  bool byYears;

  explicit Archive(bool years) : byYears(years) {
    if (!dir.isValid()) std::abort();
    const QString root = dir.path() + QLatin1Char('/');
    QString madeFor;
    for (int i = 0; i < kYears * kDaysPerYear; ++i) {
      const QDate day = kFirstDay.addDays(i);
      const QString month = (byYears ? day.toString(QStringLiteral("yyyy/")) : QString()) +
                            day.toString(QStringLiteral("yyMM/"));
      const QString result = root + QStringLiteral("RESULT/") + month;
      const QString data = root + QStringLiteral("DATA/") + month;
      if (madeFor != month) {
        QDir().mkpath(result);
        QDir().mkpath(data);
        madeFor = month;
      }
      const QString stem = day.toString(QStringLiteral("yyMMdd"));
      for (const char* term : {"00", "12"}) {
        const QString name = stem + QLatin1String(term);
        const QString raw = stem + (term[0] == '0' ? QStringLiteral("02") : QStringLiteral("14"));
        touch(result + name + QStringLiteral(".EDT"));
        touch(result + name + QStringLiteral(".RES"));
        if (i % 10 == 0) touch(result + name + QStringLiteral(".CMT"));
        touch(data + name + QStringLiteral(".STG"));
        touch(data + raw + QStringLiteral(".TLM"));
        touch(data + raw + QStringLiteral(".CRM"));
      }
    }
  }
  CalendarParameters parameters() const { return {dir.path() + QLatin1Char('/'), byYears, 12, 2}; }
};

Archive& archive(bool byYears) {
  static std::unique_ptr<Archive> archives[2];
  auto& a = archives[byYears ? 1 : 0];
  if (!a) a = std::make_unique<Archive>(byYears);
  return *a;
}

// A day after the files were made, so that no term counts as in progress.
QDateTime later() { return QDateTime::currentDateTime().addDays(1); }

void BM_MonthScan(benchmark::State& state) {
  const Archive& a = archive(state.range(0) != 0);
  const CalendarParameters p = a.parameters();
  const QDateTime now = later();
  for (auto _ : state) {
    const MonthScan scan = scanMonth(p, 2015, 6, now);
    benchmark::DoNotOptimize(scan.days.size());
    if (scan.days.size() != 30 || scan.days[14].terms[1].state != TermState::Processed) std::abort();
  }
  state.SetLabel(state.range(0) ? "year folders" : "month folders only");
}
BENCHMARK(BM_MonthScan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Yardstick: listing the same three folders with their times and nothing else.
void BM_ListMonthFolders(benchmark::State& state) {
  const Archive& a = archive(state.range(0) != 0);
  const QString root = a.dir.path() + QLatin1Char('/');
  const QString year = state.range(0) ? QStringLiteral("2015/") : QString();
  const QStringList folders{root + "RESULT/" + year + "1506/", root + "DATA/" + year + "1506/",
                            root + "DATA/" + year + "1507/"};
  for (auto _ : state) {
    qint64 newest = 0;
    for (const QString& f : folders)
      for (const QFileInfo& fi : QDir(f).entryInfoList(QDir::Files, QDir::Unsorted))
        newest = std::max(newest, fi.lastModified().toSecsSinceEpoch());
    benchmark::DoNotOptimize(newest);
  }
}
BENCHMARK(BM_ListMonthFolders)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Reading every final height of a month, as the window's worker does.
void BM_MonthFinalHeights(benchmark::State& state) {
  const Archive& a = archive(false);
  const QStringList paths = ascentEdtPaths(scanMonth(a.parameters(), 2015, 6, later()));
  for (auto _ : state) benchmark::DoNotOptimize(readFinalHeights(paths).size());
  state.counters["files"] = static_cast<double>(paths.size());
}
BENCHMARK(BM_MonthFinalHeights)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
