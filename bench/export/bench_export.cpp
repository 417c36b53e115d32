// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line export as a whole process: one ascent's six charts to PNG
// beside the matplotlib yardstick drawing the same charts from the same files,
// and a month of 60 ascents with one and with four jobs.

#include "tools/demo/DemoModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdlib>

namespace {

QTemporaryDir* Work = nullptr;
QString Root;

// A month of the demo archive: January 2026, two terms a day less its gaps, one
// ascent between the terms: 60 ascents.
const QString kFrom = QStringLiteral("26010100");
const QString kTo = QStringLiteral("26013123");

bool runProcess(const QString& program, const QStringList& args, QByteArray* out = nullptr) {
  QProcess p;
  p.start(program, args);
  const bool ok = p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  if (out) *out = p.readAllStandardOutput();
  return ok;
}

bool runExport(const QStringList& args) {
  return runProcess(QStringLiteral(QUORX_PROGRAM), QStringList{QStringLiteral("export")} + args);
}

// One ascent with its raw data: the levels, telemetry and coordinate files.
QString Edt, Tlm, Crd;

bool pickAscent() {
  Edt = Root + QStringLiteral("RESULT/2601/26011512.EDT");
  const QString out = Work->path() + QStringLiteral("/pick");
  if (!runExport({QStringLiteral("--format"), QStringLiteral("json"), QStringLiteral("--out"), out,
                  QStringLiteral("--quiet"), Edt}))
    return false;
  QFile f(out + QStringLiteral("/26011512.json"));
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QJsonObject files = QJsonDocument::fromJson(f.readAll()).object()[QStringLiteral("files")].toObject();
  Tlm = files[QStringLiteral("telemetry")].toString();
  Crd = files[QStringLiteral("coordinates")].toString();
  return !Tlm.isEmpty() && !Crd.isEmpty();
}

double oursSeconds(benchmark::State& state) {
  QElapsedTimer clock;
  clock.start();
  if (!runExport({QStringLiteral("--format"), QStringLiteral("png"), QStringLiteral("--out"),
                  Work->path() + QStringLiteral("/png"), QStringLiteral("--quiet"), QStringLiteral("--jobs"),
                  QStringLiteral("1"), Edt}))
    state.SkipWithError("the export failed");
  return clock.nsecsElapsed() / 1e9;
}

double yardstickSeconds(benchmark::State& state) {
  QElapsedTimer clock;
  clock.start();
  if (!runProcess(QStringLiteral("/usr/bin/python3"), {QStringLiteral(QUORX_YARDSTICKS "/mpl_six.py"), Edt, Tlm, Crd,
                                                       Work->path() + QStringLiteral("/mpl")}))
    state.SkipWithError("the yardstick failed (python3-matplotlib installed?)");
  return clock.nsecsElapsed() / 1e9;
}

// Both drawers in turn in every iteration, so the ratio compares like with like.
void BM_SixChartsPng(benchmark::State& state) {
  double ours = 0, bare = 0;
  for (auto _ : state) {
    const double o = oursSeconds(state);
    bare += yardstickSeconds(state);
    ours += o;
    state.SetIterationTime(o);
  }
  state.counters["vs_bare"] = ours > 0 ? bare / ours : 0;
  state.counters["yardstick_ms"] = benchmark::Counter(bare * 1000 / std::max<double>(1, state.iterations()));
}
BENCHMARK(BM_SixChartsPng)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The default formats (threads for the jobs), with netCDF, and the chart
// pictures (job processes for both).
const QStringList kFormats = {QStringLiteral("csv,json"), QStringLiteral("csv,json,nc"), QStringLiteral("png")};

double monthSeconds(int jobs, const QString& formats, benchmark::State& state) {
  // A fresh folder each time: replacing existing files costs a writeback per
  // file on ext4 (its rename-over safeguard), which would hide the jobs.
  const QString out = Work->path() + QStringLiteral("/out%1").arg(jobs);
  QDir(out).removeRecursively();
  QElapsedTimer clock;
  clock.start();
  if (!runExport({QStringLiteral("--archive"), Root, QStringLiteral("--from"), kFrom, QStringLiteral("--to"), kTo,
                  QStringLiteral("--format"), formats, QStringLiteral("--out"), out,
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
  const QString formats = kFormats[state.range(1)];
  state.SetLabel(formats.toStdString());
  for (auto _ : state) state.SetIterationTime(monthSeconds(jobs, formats, state));
  state.counters["ascents"] = ascentsInRange();
}
BENCHMARK(BM_MonthJobs)->ArgsProduct({{1, 4}, {0, 1, 2}})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Both in one run, one after the other, so the ratio compares like with like.
void BM_MonthJobs4VsJobs1(benchmark::State& state) {
  const QString formats = kFormats[state.range(0)];
  state.SetLabel(formats.toStdString());
  double one = 0, four = 0;
  for (auto _ : state) {
    const double a = monthSeconds(1, formats, state);
    const double b = monthSeconds(4, formats, state);
    one += a;
    four += b;
    state.SetIterationTime(a + b);
  }
  state.counters["speedup"] = four > 0 ? one / four : 0;
}
BENCHMARK(BM_MonthJobs4VsJobs1)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir work;
  Work = &work;
  Root = work.path() + QStringLiteral("/arc/");
  demo::ArchiveOptions o;
  o.Now = QDateTime(QDate(2026, 2, 1), QTime(1, 0));
  o.Days = 31;
  if (!demo::WriteDemoArchive(Root, o).isValid() || !pickAscent()) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
