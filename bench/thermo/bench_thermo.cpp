// SPDX-License-Identifier: GPL-3.0-or-later
// The thermodynamics of one 2,000-level ascent: the surface pressure from the protocol, every
// level's pressure, the profile, the three parcels and every index (the target is under 2 ms),
// and the skew-T's parcel path. Each is timed beside a bare pass over the same levels that
// does only the moist thermodynamics every index needs once per level (vapour pressure, mixing
// ratio, virtual temperature, hypsometric step): its ratio is vs_bare.

#include "core/thermo/Indices.h"
#include "core/thermo/Parcel.h"
#include "core/thermo/Pressure.h"
#include "core/thermo/Thermo.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <random>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A summer ascent of 2,000 levels 15 gpm and 3 s apart up to 30 km: a moist boundary layer
// under a weak cap, 6.5 K/km aloft, the tropopause at 12 km, humidity up to 12 km (none above,
// as sondes report), a westerly jet at 11 km, a sonde's noise of a tenth of a kelvin.
std::vector<thermo::Level> ascent() {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> noise(-0.1, 0.1);
  std::vector<thermo::Level> levels(2000);
  for (size_t i = 0; i < levels.size(); ++i) {
    thermo::Level& l = levels[i];
    const double h = 150 + 15.0 * double(i);
    double t = h < 1200 ? 28 - 8.0 * (h - 150) / 1000 : h < 1500 ? 19.6 : 19.6 - 6.5 * (h - 1500) / 1000;
    if (h > 12000) t = 19.6 - 6.5 * 10.5 + 1.0 * (h - 12000) / 1000;
    l.timeS = 3.0 * double(i);
    l.heightGpm = h;
    l.temperatureC = t + noise(rng);
    l.humidityPct = h < 1200 ? 80 : h < 12000 ? 60 - 40 * (h - 1200) / 10800 : NaN;
    l.windDirDeg = 240 + h / 1000;
    l.windSpeedMs = 5 + 35 * std::exp(-std::pow((h - 11000) / 3000, 2));
  }
  return levels;
}

const QString Protocol = QStringLiteral("Станция 48327\nВыпуск 00 ч\nДавление у земли: 1002,4 гПа\nT0 = 28.0\n");

// The bare pass: for each level the saturation vapour pressure and humidity, the mixing ratio,
// the virtual temperature and the hypsometric step to the next.
double barePass(const std::vector<thermo::Level>& levels, double surfaceHpa) {
  double p = surfaceHpa, lastTv = 0, lastH = 0, sum = 0;
  for (size_t i = 0; i < levels.size(); ++i) {
    const thermo::Level& l = levels[i];
    const double e = std::isfinite(l.humidityPct)
                         ? l.humidityPct / 100 * 6.1094 * std::exp(17.625 * l.temperatureC / (l.temperatureC + 243.04))
                         : 0;
    const double w = 0.622 * e / (p - e);
    const double tv = (l.temperatureC + 273.15) * (w + 0.622) / (0.622 * (1 + w));
    if (i > 0) p *= std::exp(-9.80665 * (l.heightGpm - lastH) / (287.05 * (tv + lastTv) / 2));
    lastTv = tv;
    lastH = l.heightGpm;
    sum += p;
  }
  return sum;
}

double seconds(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

template <typename Work>
void besideBare(benchmark::State& state, const std::vector<thermo::Level>& levels, Work work) {
  double ours = 0, bare = 0;
  for (auto _ : state) {
    auto t = std::chrono::steady_clock::now();
    work();
    const double w = seconds(t);
    t = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(barePass(levels, 1002.4));
    bare += seconds(t);
    ours += w;
    state.SetIterationTime(w);
  }
  const double n = double(std::max<int64_t>(1, state.iterations()));
  state.counters["bare_us"] = benchmark::Counter(bare * 1e6 / n);
  state.counters["vs_bare"] = bare > 0 ? ours / bare : 0;
}

void BM_AllIndices2000Levels(benchmark::State& state) {
  const std::vector<thermo::Level> levels = ascent();
  bool defined = true;
  besideBare(state, levels, [&] {
    const thermo::SurfacePressure surface = thermo::chooseSurfacePressure(
        std::nullopt, std::nullopt, Protocol, thermo::DefaultProtocolPressurePattern, levels.front().heightGpm);
    const thermo::Thermodynamics t = thermo::analyseAscent(levels, surface);
    defined = defined && t.indices.surfaceBased.capeJKg && t.indices.kIndexC && t.indices.bulkShear06Ms;
    benchmark::DoNotOptimize(t);
  });
  if (!defined) state.SkipWithError("an index of the test ascent is undefined");
}
BENCHMARK(BM_AllIndices2000Levels)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_LevelPressures2000Levels(benchmark::State& state) {
  const std::vector<thermo::Level> levels = ascent();
  besideBare(state, levels, [&] { benchmark::DoNotOptimize(thermo::levelPressures(levels, 1002.4)); });
}
BENCHMARK(BM_LevelPressures2000Levels)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_SurfaceParcelPathTo100Hpa(benchmark::State& state) {
  const std::vector<thermo::Level> levels = ascent();
  besideBare(state, levels, [&] { benchmark::DoNotOptimize(thermo::parcelPath({1002.4, 28.0, 24.2}, 100)); });
}
BENCHMARK(BM_SurfaceParcelPathTo100Hpa)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
