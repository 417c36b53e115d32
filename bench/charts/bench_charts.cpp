// SPDX-License-Identifier: GPL-3.0-or-later
// Plotting a typical ascent (720 levels, its telemetry and coordinates) into the
// series, and drawing the six charts offscreen at a typical window size.

#include "tools/demo/DemoModel.h"
#include "core/analysis/SoundingAnalysis.h"
#include "gui/charts/arcchart.h"
#include "core/data/arcdata.h"
#include "gui/charts/Chart.h"
#include "bench/common/BareDraw.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

constexpr int kWidth = 900, kHeight = 700;

ArchiveState Archive;  // the record arrays the demo ascents are put into
ChartSet Plots;        // the series on the six charts
Chart* Charts[6] = {};
demo::DemoAscent Primary, Secondary;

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
    for (Chart* c : Charts) c->replot(QCustomPlot::rpImmediateRefresh);
}
BENCHMARK(BM_ReplotSixCharts)->Unit(benchmark::kMillisecond);

// The same redraw without (0) and with (1) the sounding analysis on the charts: the dew points of
// both ascents, the tropopause lines, the quality bands and the maximum wind. The two figures side
// by side give what the analysis adds to a redraw.
void BM_ReplotSixChartsAnalysis(benchmark::State& state) {
  const bool withAnalysis = state.range(0) != 0;
  PlotEverything();
  const analysis::Summary primary = analysis::analyse(Primary.Levels);
  const analysis::Summary secondary = analysis::analyse(Secondary.Levels);
  if (withAnalysis) {
    Plots.PlotAnalysis(primary, Primary.Levels.data(), int(Primary.Levels.size()));
    Plots.PlotSecondaryAnalysis(secondary, Secondary.Levels.data(), int(Secondary.Levels.size()));
  } else {
    Plots.ClearAnalysis();
    Plots.ClearSecondaryAnalysis();
  }
  for (Chart* c : Charts) {
    c->AutoScale();  // the same axes either way, as far as the dew point allows
    c->replot(QCustomPlot::rpImmediateRefresh);
  }
  for (auto _ : state)
    for (Chart* c : Charts) c->replot(QCustomPlot::rpImmediateRefresh);
  state.counters["dewPoints"] = double(Plots.srDewPoint->Count() + Plots.srDewPointSec->Count());
  state.counters["marks"] = double(Plots.AnalysisItems(AnalysisMarks::Tropopause).size() +
                                   Plots.AnalysisItems(AnalysisMarks::Quality).size() +
                                   Plots.AnalysisItems(AnalysisMarks::MaxWind).size());
  Plots.ClearAnalysis();
  Plots.ClearSecondaryAnalysis();
}
BENCHMARK(BM_ReplotSixChartsAnalysis)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The six charts rendered into pictures of the window's size, as the output commands do.
void BM_RenderSixChartsToPixmap(benchmark::State& state) {
  PlotEverything();
  for (auto _ : state)
    for (Chart* c : Charts) benchmark::DoNotOptimize(c->toPixmap(kWidth, kHeight));
}
BENCHMARK(BM_RenderSixChartsToPixmap)->Unit(benchmark::kMillisecond);


// The six charts drawn as on the screen, beside a bare QPainter drawing the same
// points and lines into images of the same size, in the same run.
void DrawBeside(benchmark::State& state) {
  for (Chart* c : Charts) c->replot(QCustomPlot::rpImmediateRefresh);
  bare::Plot plots[6];
  for (int i = 0; i < 6; ++i) plots[i] = bare::Capture(Charts[i]);
  QImage image;
  double chart = 0, yardstick = 0;
  for (auto _ : state) {
    const double c = bare::Seconds([] {
      for (Chart* c : Charts) c->replot(QCustomPlot::rpImmediateRefresh);
    });
    yardstick += bare::Seconds([&] {
      for (const bare::Plot& p : plots) bare::Draw(p, image);
    });
    chart += c;
    state.SetIterationTime(c);
  }
  state.counters["bare_ms"] = benchmark::Counter(yardstick * 1e3 / double(state.iterations()));
  state.counters["vs_bare"] = yardstick > 0 ? chart / yardstick : 0;
}

void BM_DrawSixCharts(benchmark::State& state) {
  PlotEverything();
  DrawBeside(state);
}
BENCHMARK(BM_DrawSixCharts)->Unit(benchmark::kMillisecond)->UseManualTime();

// A record array of `count` records resampled over the flight time of `source`
// (linear between its records, with a little deterministic ripple).
template <typename Record, typename Fill>
void Resample(const std::vector<Record>& source, int count, tBaseArray& into, Fill fill) {
  into.Clear();
  into.Reserve(count);
  const double last = double(source.size() - 1);
  for (int i = 0; i < count; ++i) {
    const double at = last * i / (count - 1);
    const size_t k = std::min(size_t(at), source.size() - 2);
    const double f = at - double(k);
    Record r{};
    fill(r, source[k], source[k + 1], f, 1.0 + 0.002 * std::sin(i * 0.7));
    into.AppendItem(&r);
  }
}

// Six charts with telemetry and coordinate files of 65,535 records each.
void BM_DrawBigAscent(benchmark::State& state) {
  PlotEverything();
  auto mix = [](float a, float b, double f) { return float(a + (b - a) * f); };
  Resample(Primary.Tlm, 65535, Archive.TlmRecords,
           [&](tTlmRecord& r, const tTlmRecord& a, const tTlmRecord& b, double f, double ripple) {
             r.Time = mix(a.Time, b.Time, f);
             r.Period1 = float(mix(a.Period1, b.Period1, f) * ripple);
             r.Period2 = float(mix(a.Period2, b.Period2, f) * ripple);
             r.Period3 = float(mix(a.Period3, b.Period3, f) * ripple);
             r.Period4 = float(mix(a.Period4, b.Period4, f) * ripple);
           });
  Resample(Primary.Crd, 65535, Archive.CrdRecords,
           [&](tCrdRecord& r, const tCrdRecord& a, const tCrdRecord& b, double f, double ripple) {
             r.Time = mix(a.Time, b.Time, f);
             r.Distance = float(mix(a.Distance, b.Distance, f) * ripple);
             r.Angle1 = float(mix(a.Angle1, b.Angle1, f) * ripple);
             r.Angle2 = float(mix(a.Angle2, b.Angle2, f) * ripple);
           });
  Plots.ClearRawCharts();
  Plots.PlotRawData(Archive.TlmRecords, Archive.CrdRecords);
  if (Plots.srTlm1->Count() != 65534 || Plots.srCrdDist->Count() != 65534) state.SkipWithError("not plotted");
  DrawBeside(state);
}
BENCHMARK(BM_DrawBigAscent)->Unit(benchmark::kMillisecond)->UseManualTime();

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
  for (Chart* c : Charts) delete c;
  return 0;
}
