// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/analysis/SoundingAnalysis.h"

#include "core/thermo/Thermo.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace analysis {

namespace {

constexpr double TropopauseLapseRate = 2.0;     // K/km
constexpr double TropopauseDepthGpm = TropopauseObservedAboveGpm;
constexpr double SecondLayerLapseRate = 3.0;    // K/km
constexpr double SecondLayerDepthGpm = 1000;
// The sonde's noise of a few tenths of a kelvin between levels tens of metres apart is a lapse
// rate of several K/km, so where levels are that close no lapse rate is taken over a thin layer:
// the rate at a level is taken from 50 m below it to 175 m above it, and the averages up to the
// higher levels skip those nearer than 250 m. 50 m below keeps a sharp break at its own level
// when levels are 30 m or more apart and the lapse rate under the break is above 4.5 K/km.
// Where the next level lies 175 m or more above, nothing is smoothed: the rate at a level is that
// of the layer up to the next one (blending in the layer below would move a tropopause down).
constexpr double LocalBelowGpm = 50;
constexpr double LocalAboveGpm = 175;
constexpr double MinimumLayerGpm = 250;
// The highest tropopause observed anywhere (about 18 km) and the 2 km needed to confirm it.
constexpr double HighestTropopauseCheckGpm = 20000;

constexpr double GapSeconds = 30;
constexpr double InversionDepthGpm = 100;
constexpr double SuperadiabaticDepthGpm = 200;
constexpr double SuperadiabaticLapseRate = 10.0;  // K/km

// The levels the lapse rates are taken on: T and H are numbers, and H rises above every
// level before it (a level that falls back is marked, not used).
struct Column {
  std::vector<int> level;
  std::vector<double> h, t;

  int size() const { return int(h.size()); }
  double top() const { return h.back(); }

  // T at height z, linear between the neighbouring levels, held at the ends; `near` is a
  // level close to z, where the walk starts.
  double temperatureAt(int near, double z) const {
    int a = near;
    while (a > 0 && h[size_t(a)] > z) --a;
    while (a + 1 < size() && h[size_t(a + 1)] <= z) ++a;
    if (a + 1 >= size() || h[size_t(a)] >= z) return t[size_t(a)];
    const double f = (z - h[size_t(a)]) / (h[size_t(a + 1)] - h[size_t(a)]);
    return t[size_t(a)] + f * (t[size_t(a + 1)] - t[size_t(a)]);
  }

  // The lapse rate (K/km) at level k: over the window around it where the next level is close,
  // else over the layer up to the next level.
  double localLapseRate(int k) const {
    if (k + 1 < size() && h[size_t(k + 1)] - h[size_t(k)] >= LocalAboveGpm) return lapseRate(k, k + 1);
    const double low = std::max(h[size_t(k)] - LocalBelowGpm, h.front());
    const double high = h[size_t(k)] + LocalAboveGpm;
    return (temperatureAt(k, low) - temperatureAt(k, high)) / (high - low) * 1000;
  }

  double lapseRate(int from, int to) const {
    return (t[size_t(from)] - t[size_t(to)]) / (h[size_t(to)] - h[size_t(from)]) * 1000;
  }

  // The layer of `depth` above level k, judged over its whole depth: the average lapse rate from k
  // to every higher level in it (those nearer than 250 m skipped) and to its top, where T is taken
  // between the levels around the top, must each pass `passes`. A layer that reaches above the
  // highest level, or whose top falls in a gap between levels wider than the layer itself, has not
  // been observed and does not pass.
  template <typename Test>
  bool layerPasses(int k, double depth, Test passes) const {
    const double top = h[size_t(k)] + depth;
    if (this->top() < top) return false;
    int j = k + 1;
    for (; h[size_t(j)] < top; ++j) {
      if (h[size_t(j)] - h[size_t(k)] < MinimumLayerGpm) continue;
      if (!passes(lapseRate(k, j))) return false;
    }
    // Now h[j - 1] < top <= h[j].
    if (h[size_t(j)] - h[size_t(j - 1)] > depth) return false;
    return passes((t[size_t(k)] - temperatureAt(j, top)) / depth * 1000);
  }

  // The tropopause criterion at level k: the lapse rate has come down to 2 K/km or less, and
  // the average over the 2 km above, to every higher level and to the top, does not exceed
  // 2 K/km either.
  bool meetsTropopauseCriterion(int k) const {
    if (localLapseRate(k) > TropopauseLapseRate) return false;
    return layerPasses(k, TropopauseDepthGpm, [](double rate) { return rate <= TropopauseLapseRate; });
  }

  // The layer that admits a second tropopause: the average lapse rate from level m over the 1 km
  // above, to every higher level and to the top, exceeds 3 K/km.
  bool startsSteepLayer(int m) const {
    return layerPasses(m, SecondLayerDepthGpm, [](double rate) { return rate > SecondLayerLapseRate; });
  }
};

Column columnOf(const tEdtLevel* levels, int count) {
  Column c;
  c.level.reserve(size_t(count));
  c.h.reserve(size_t(count));
  c.t.reserve(size_t(count));
  double highest = -std::numeric_limits<double>::infinity();
  for (int i = 0; i < count; ++i) {
    const double h = levels[i].H, t = levels[i].T;
    if (!std::isfinite(h) || !std::isfinite(t) || h <= highest) continue;
    highest = h;
    c.level.push_back(i);
    c.h.push_back(h);
    c.t.push_back(t);
  }
  return c;
}

// Column indexes of the first and second tropopause, -1 where there is none.
std::pair<int, int> findTropopauses(const Column& c) {
  int first = -1;
  for (int k = 0; k < c.size(); ++k) {
    if (c.h[size_t(k)] < TropopauseSearchStartGpm) continue;
    if (c.top() < c.h[size_t(k)] + TropopauseDepthGpm) break;
    if (c.meetsTropopauseCriterion(k)) {
      first = k;
      break;
    }
  }
  if (first < 0) return {-1, -1};
  for (int m = first + 1; m < c.size(); ++m) {
    if (c.top() < c.h[size_t(m)] + SecondLayerDepthGpm) break;
    if (!c.startsSteepLayer(m)) continue;
    // The second lies within or above the layer; the search ends with the first such layer.
    for (int k = m; k < c.size(); ++k) {
      if (c.top() < c.h[size_t(k)] + TropopauseDepthGpm) break;
      if (c.meetsTropopauseCriterion(k)) return {first, k};
    }
    break;
  }
  return {first, -1};
}

bool hasWind(const tEdtLevel& l) {
  // A value that is not a number counts as no wind, as in the last-wind rule.
  return l.WindDir != 0 && l.WindSpeed != 0 && !std::isnan(l.WindDir) && !std::isnan(l.WindSpeed);
}

bool humidityMissing(const tEdtLevel& l) { return !(l.U > 0); }

QualityMark markOf(QualityKind kind, const tEdtLevel* levels, int from, int to) {
  QualityMark m;
  m.kind = kind;
  m.fromLevel = from;
  m.toLevel = to;
  m.fromTimeS = levels[from].Time;
  m.toTimeS = levels[to].Time;
  m.fromHeightGpm = levels[from].H;
  m.toHeightGpm = levels[to].H;
  return m;
}

// Appends the mark, or widens the last mark of its kind when the two layers touch.
void addOrMerge(QList<QualityMark>& marks, const QualityMark& mark, const tEdtLevel* levels) {
  for (auto it = marks.rbegin(); it != marks.rend(); ++it) {
    if (it->kind != mark.kind) continue;
    if (mark.fromLevel <= it->toLevel) {
      const QualityMark merged = markOf(mark.kind, levels, it->fromLevel, std::max(it->toLevel, mark.toLevel));
      *it = merged;
      return;
    }
    break;
  }
  marks.append(mark);
}

void markQuality(const tEdtLevel* levels, int count, const Column& column, int firstTropopauseLevel,
                 QList<QualityMark>& marks) {
  // gap and height_not_increasing: between consecutive levels.
  for (int i = 1; i < count; ++i) {
    if (levels[i].Time - levels[i - 1].Time > GapSeconds) marks.append(markOf(QualityKind::Gap, levels, i - 1, i));
    if (!(levels[i].H > levels[i - 1].H))
      addOrMerge(marks, markOf(QualityKind::HeightNotIncreasing, levels, i - 1, i), levels);
  }

  // humidity_missing: each run of levels without humidity is one layer.
  for (int i = 0; i < count; ++i) {
    if (!humidityMissing(levels[i])) continue;
    int j = i;
    while (j + 1 < count && humidityMissing(levels[j + 1])) ++j;
    marks.append(markOf(QualityKind::HumidityMissing, levels, i, j));
    i = j;
  }

  // inversion: a run of levels over which T rises with H, at least 100 m deep, below the first
  // tropopause (over the whole ascent when there is none).
  const int inversionEnd = firstTropopauseLevel >= 0 ? firstTropopauseLevel : count - 1;
  auto rising = [&](int i) {  // from level i - 1 to level i
    return levels[i].H > levels[i - 1].H && levels[i].T > levels[i - 1].T;
  };
  for (int i = 1; i <= inversionEnd; ++i) {
    if (!rising(i)) continue;
    int j = i;
    while (j + 1 <= inversionEnd && rising(j + 1)) ++j;
    if (levels[j].H - levels[i - 1].H >= InversionDepthGpm)
      marks.append(markOf(QualityKind::Inversion, levels, i - 1, j));
    i = j;
  }

  // superadiabatic: from each level to the first one at least 200 m higher, a mean lapse rate
  // above 10 K/km; overlapping layers are one mark.
  for (int a = 0, b = 0; a < column.size(); ++a) {
    b = std::max(b, a + 1);
    while (b < column.size() && column.h[size_t(b)] - column.h[size_t(a)] < SuperadiabaticDepthGpm) ++b;
    if (b >= column.size()) break;
    if (column.lapseRate(a, b) > SuperadiabaticLapseRate)
      addOrMerge(marks, markOf(QualityKind::Superadiabatic, levels, column.level[size_t(a)], column.level[size_t(b)]),
                 levels);
  }

  // early_end: the ascent stopped below 5,000 gpm; or it found no tropopause and stopped below
  // 20,000 gpm, the highest tropopause observed anywhere with the 2 km that confirm it, so it
  // ended below a tropopause it did not reach.
  if (count > 0) {
    const double reached = column.size() > 0 ? column.top() : -std::numeric_limits<double>::infinity();
    if (reached < TropopauseSearchStartGpm || (firstTropopauseLevel < 0 && reached < HighestTropopauseCheckGpm))
      marks.append(markOf(QualityKind::EarlyEnd, levels, count - 1, count - 1));
  }

  std::stable_sort(marks.begin(), marks.end(), [](const QualityMark& x, const QualityMark& y) {
    if (x.fromLevel != y.fromLevel) return x.fromLevel < y.fromLevel;
    return int(x.kind) < int(y.kind);
  });
}

}  // namespace

// One formula for the whole program: the diagram's and the exports' dew points are these.
std::optional<double> dewPoint(double temperatureC, double humidityPct) { return thermo::dewPointC(temperatureC, humidityPct); }

QString qualityKindName(QualityKind kind) {
  switch (kind) {
    case QualityKind::Gap: return QStringLiteral("gap");
    case QualityKind::HumidityMissing: return QStringLiteral("humidity_missing");
    case QualityKind::Inversion: return QStringLiteral("inversion");
    case QualityKind::Superadiabatic: return QStringLiteral("superadiabatic");
    case QualityKind::HeightNotIncreasing: return QStringLiteral("height_not_increasing");
    case QualityKind::EarlyEnd: return QStringLiteral("early_end");
  }
  return {};
}

Summary analyse(const tEdtLevel* levels, int count) {
  Summary s;
  if (!levels || count <= 0) return s;
  s.levels = count;
  const tEdtLevel& last = levels[count - 1];
  s.durationS = last.Time;
  s.finalHeightGpm = last.H;
  s.finalAltitudeM = last.Z;
  s.meanAscentRateMs = s.durationS > 0 ? s.finalAltitudeM / s.durationS : 0;

  s.dewPointsC.resize(size_t(count));
  std::optional<MaxWind> wind;
  for (int i = 0; i < count; ++i) {
    const tEdtLevel& l = levels[i];
    const std::optional<double> td = dewPoint(l.T, l.U);
    s.dewPointsC[size_t(i)] = td ? float(*td) : std::numeric_limits<float>::quiet_NaN();
    if (std::isfinite(l.T) && (!s.lowestTemperatureC || l.T < *s.lowestTemperatureC)) s.lowestTemperatureC = l.T;
    if (!hasWind(l)) continue;
    // On equal speeds the lowest level wins.
    if (!wind || l.WindSpeed > wind->speedMs || (l.WindSpeed == wind->speedMs && l.H < wind->heightGpm)) {
      wind = MaxWind{i, l.H, l.WindDir, l.WindSpeed};
    }
  }
  s.maxWind = wind;

  const Column column = columnOf(levels, count);
  const auto [first, second] = findTropopauses(column);
  for (int k : {first, second}) {
    if (k < 0) continue;
    const int level = column.level[size_t(k)];
    s.tropopauses.append(Tropopause{level, levels[level].H, levels[level].T});
  }
  markQuality(levels, count, column, first >= 0 ? column.level[size_t(first)] : -1, s.quality);
  return s;
}

}  // namespace analysis
