// The command-line export as a whole process: a month of 60 ascents with one
// and with four jobs.

#include "DemoModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

QTemporaryDir* Work = nullptr;
QString Root;

// A month of the demo archive: January 2026, two terms a day less its gaps, one
// ascent between the terms: 60 ascents.
const QString kFrom = QStringLiteral("26010100");
const QString kTo = QStringLiteral("26013123");

bool runExport(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(QUORX_PROGRAM), QStringList{QStringLiteral("export")} + args);
  return p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

double monthSeconds(int jobs, benchmark::State& state) {
  const QString out = Work->path() + QStringLiteral("/out%1").arg(jobs);
  QElapsedTimer clock;
  clock.start();
  if (!runExport({QStringLiteral("--archive"), Root, QStringLiteral("--from"), kFrom, QStringLiteral("--to"), kTo,
                  QStringLiteral("--format"), QStringLiteral("csv,json,nc"), QStringLiteral("--out"), out,
                  QStringLiteral("--quiet"), QStringLiteral("--jobs"), QString::number(jobs)}))
    state.SkipWithError("the export failed");
  return clock.nsecsElapsed() / 1e9;
}

int ascentsInRange() {
  int n = 0;
  for (const QString& f : QDir(Root + QStringLiteral("RESULT/2601")).entryList({QStringLiteral("*.EDT")}, QDir::Files))
    if (f.left(8) >= kFrom && f.left(8) <= kTo) ++n;
  return n;
}

void BM_MonthJobs(benchmark::State& state) {
  const int jobs = static_cast<int>(state.range(0));
  for (auto _ : state) state.SetIterationTime(monthSeconds(jobs, state));
  state.counters["ascents"] = ascentsInRange();
}
BENCHMARK(BM_MonthJobs)->Arg(1)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Both in one run, one after the other, so the ratio compares like with like.
void BM_MonthJobs4VsJobs1(benchmark::State& state) {
  double one = 0, four = 0;
  for (auto _ : state) {
    one += monthSeconds(1, state);
    four += monthSeconds(4, state);
    state.SetIterationTime(one + four);
  }
  state.counters["speedup"] = four > 0 ? one / four : 0;
}
BENCHMARK(BM_MonthJobs4VsJobs1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir work;
  Work = &work;
  Root = work.path() + QStringLiteral("/arc/");
  demo::tArchiveOptions o;
  o.Now = QDateTime(QDate(2026, 2, 1), QTime(1, 0));
  o.Days = 31;
  if (!demo::WriteDemoArchive(Root, o).isValid()) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
