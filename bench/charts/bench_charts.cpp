// Plotting a typical ascent (720 levels, its telemetry and coordinates) into the
// series, and drawing the six charts offscreen at a typical window size.

#include "DemoModel.h"
#include "arcchart.h"
#include "arcdata.h"
#include "tChart.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 900, kHeight = 700;

ArchiveState Archive;  // the record arrays the demo ascents are put into
ChartSet Plots;        // the series on the six charts
tChart* Charts[6] = {};
demo::tDemoAscent Primary, Secondary;

void FillPrimary() {
  demo::LoadIntoArrays(Primary, Archive, true, true);
}

// The levels and raw data of one ascent into the series (the arrays filled beforehand).
void BM_PlotAscent(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Plots.ClearSecondaryCharts();
    Plots.ClearLevelCharts();
    FillPrimary();
    state.ResumeTiming();
    Plots.PlotLevels(Archive.PrimaryLevels, Archive.PrimaryLastWind);
    Plots.PlotRawData(Archive.TlmRecords, Archive.CrdRecords);
  }
  state.counters["points"] = double(Plots.srTemp->Count() * 4 + Plots.srZ->Count() * 2 + Plots.srVa->Count() +
                                    Plots.srTempPts->Count() * 2 + Plots.srWindDir->Count() * 2 +
                                    Plots.srXYMarks->Count() + Plots.srTlm1->Count() * 4 + Plots.srCrdDist->Count() * 3);
}
BENCHMARK(BM_PlotAscent)->Unit(benchmark::kMicrosecond);

// The same with the filling of the arrays and the clearing of the charts.
void BM_ClearFillPlotAscent(benchmark::State& state) {
  for (auto _ : state) {
    Plots.ClearSecondaryCharts();
    Plots.ClearLevelCharts();
    FillPrimary();
    Plots.PlotLevels(Archive.PrimaryLevels, Archive.PrimaryLastWind);
    Plots.PlotRawData(Archive.TlmRecords, Archive.CrdRecords);
  }
}
BENCHMARK(BM_ClearFillPlotAscent)->Unit(benchmark::kMicrosecond);

void PlotEverything() {
  Plots.ClearSecondaryCharts();
  Plots.ClearLevelCharts();
  FillPrimary();
  Plots.PlotLevels(Archive.PrimaryLevels, Archive.PrimaryLastWind);
  Plots.PlotRawData(Archive.TlmRecords, Archive.CrdRecords);
  demo::LoadIntoArrays(Secondary, Archive, false, false);
  Plots.PlotSecondaryLevels(Archive.SecondaryLevels, Archive.SecondaryLastWind);
}

// A full redraw of the six shown charts (primary, secondary and raw data), as on the screen.
void BM_ReplotSixCharts(benchmark::State& state) {
  PlotEverything();
  for (auto _ : state)
    for (tChart* c : Charts) c->replot(QCustomPlot::rpImmediateRefresh);
}
BENCHMARK(BM_ReplotSixCharts)->Unit(benchmark::kMillisecond);

// The six charts rendered into pictures of the window's size, as the output commands do.
void BM_RenderSixChartsToPixmap(benchmark::State& state) {
  PlotEverything();
  for (auto _ : state)
    for (tChart* c : Charts) benchmark::DoNotOptimize(c->toPixmap(kWidth, kHeight));
}
BENCHMARK(BM_RenderSixChartsToPixmap)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  const QDateTime term(QDate(2024, 5, 15), QTime(12, 0));
  Primary = demo::MakeAscent(term, 7, 720);
  Secondary = demo::MakeAscent(term.addSecs(-12 * 3600), 11, 720);
  for (int id = 0; id < 6; ++id) {
    Charts[id] = CreateChart(ChartId(id), nullptr);
    Charts[id]->resize(kWidth, kHeight);
    Charts[id]->show();
  }
  Plots.CreateSeries(Charts[0], Charts[1], Charts[2], Charts[3], Charts[4], Charts[5]);
  QApplication::processEvents();

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  Plots.FreeSeries();
  for (tChart* c : Charts) delete c;
  return 0;
}
