// SPDX-License-Identifier: GPL-3.0-or-later
// The whole analysis of one ascent: dew points, tropopauses, maximum wind, quality marks.

#include "core/analysis/SoundingAnalysis.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <random>

namespace {

// A typical ascent: 720 levels 10 s and 50 m apart, a tropopause at 11 km, a jet below it,
// a sonde's noise of a tenth of a kelvin.
std::vector<tEdtLevel> typicalAscent() {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> noise(-0.1, 0.1);
  std::vector<tEdtLevel> levels(720);
  for (int i = 0; i < 720; ++i) {
    tEdtLevel& l = levels[size_t(i)];
    const double h = 170 + 50.0 * i;
    const double t = h < 11000 ? 15 - 6.5 * (h - 170) / 1000 : 15 - 6.5 * 10.83 + 0.5 * (h - 11000) / 1000;
    l.Time = 10.0f * i;
    l.H = float(h);
    l.Z = float(h - 170);
    l.T = float(t + noise(rng));
    l.U = float(h < 9000 ? 80 - h / 150 : 5);
    l.WindDir = float(250 + h / 500);
    l.WindSpeed = float(5 + 45 * std::exp(-std::pow((h - 10500) / 3000, 2)));
  }
  return levels;
}

void BM_AnalyseTypicalAscent(benchmark::State& state) {
  const std::vector<tEdtLevel> levels = typicalAscent();
  for (auto _ : state) {
    analysis::Summary s = analysis::analyse(levels);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_AnalyseTypicalAscent)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
