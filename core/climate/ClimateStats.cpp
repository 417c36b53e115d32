// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/climate/ClimateStats.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace climate {

const HeightStats* Climate::at(double heightGpm) const {
  const int k = grid.indexOf(heightGpm);
  return k >= 0 && size_t(k) < heights.size() ? &heights[size_t(k)] : nullptr;
}

namespace {

constexpr int Buckets = 4096;

}  // namespace

// The values are spread over buckets of equal width between their least and
// greatest (a mapping that keeps their order), the buckets that hold the wanted
// order statistics found from the counts, and only those buckets' values ordered.
void percentiles(const std::vector<float>& values, const double* ps, int count, double* out) {
  const size_t n = values.size();
  if (n == 0) {
    for (int i = 0; i < count; ++i) out[i] = NoStat;
    return;
  }
  const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
  const double low = *lowest, span = double(*highest) - low;
  const double scale = span > 0 ? (Buckets - 1) / span : 0;
  const auto bucketOf = [&](float x) { return std::min(Buckets - 1, int((double(x) - low) * scale)); };
  std::vector<int> counts(Buckets, 0);
  for (float x : values) ++counts[size_t(bucketOf(x))];
  std::vector<size_t> before(Buckets + 1, 0);  // values in the buckets below
  for (int b = 0; b < Buckets; ++b) before[size_t(b) + 1] = before[size_t(b)] + size_t(counts[size_t(b)]);

  // Every rank wanted: the one at or below each position and the one above it.
  std::vector<size_t> ranks;
  for (int i = 0; i < count; ++i) {
    const double h = (double(n) - 1) * std::clamp(ps[i], 0.0, 1.0);
    ranks.push_back(size_t(std::floor(h)));
    ranks.push_back(std::min(n - 1, size_t(std::floor(h)) + 1));
  }
  std::vector<int> wanted;  // the buckets that hold them
  for (size_t r : ranks) {
    const int b = int(std::upper_bound(before.begin(), before.end(), r) - before.begin()) - 1;
    if (std::find(wanted.begin(), wanted.end(), b) == wanted.end()) wanted.push_back(b);
  }
  std::vector<std::vector<float>> held(wanted.size());
  for (size_t w = 0; w < wanted.size(); ++w) held[w].reserve(size_t(counts[size_t(wanted[w])]));
  for (float x : values) {
    const int b = bucketOf(x);
    for (size_t w = 0; w < wanted.size(); ++w)
      if (wanted[w] == b) held[w].push_back(x);
  }
  for (std::vector<float>& h : held) std::sort(h.begin(), h.end());
  const auto valueAt = [&](size_t r) {
    const int b = int(std::upper_bound(before.begin(), before.end(), r) - before.begin()) - 1;
    const size_t w = size_t(std::find(wanted.begin(), wanted.end(), b) - wanted.begin());
    return double(held[w][r - before[size_t(b)]]);
  };
  for (int i = 0; i < count; ++i) {
    const double h = (double(n) - 1) * std::clamp(ps[i], 0.0, 1.0);
    const size_t lo = size_t(std::floor(h));
    const double a = valueAt(lo);
    out[i] = lo + 1 >= n || h == double(lo) ? a : a + (h - double(lo)) * (valueAt(lo + 1) - a);
  }
}

double percentile(const std::vector<float>& values, double p) {
  double out = NoStat;
  percentiles(values, &p, 1, &out);
  return out;
}

void Moments::merge(const Moments& later) {
  if (later.count == 0) return;
  if (count == 0) {
    *this = later;
    return;
  }
  const double na = count, nb = later.count, n = na + nb;
  const double meanA = shift + sum / na, meanB = later.shift + later.sum / nb;
  const double m2a = std::max(0.0, sumSq - sum * sum / na), m2b = std::max(0.0, later.sumSq - later.sum * later.sum / nb);
  const double delta = meanB - meanA;
  // Kept about the new mean: the deviations then sum to 0.
  shift = meanA + delta * nb / n;
  sum = 0;
  sumSq = m2a + m2b + delta * delta * na * nb / n;
  count += later.count;
}

ValueStats Moments::stats() const {
  ValueStats s;
  s.count = count;
  if (count > 0) s.mean = shift + sum / count;
  if (count > 1) s.sd = std::sqrt(std::max(0.0, sumSq - sum * sum / count) / (count - 1));
  return s;
}

double directionOf(double east, double north) {
  if (east == 0 && north == 0) return NoStat;
  // The wind blows from the opposite of where it goes.
  double d = std::atan2(-east, -north) * 180 / M_PI;
  if (d < 0) d += 360;
  if (d >= 360) d -= 360;
  return d;
}

ClimateAccumulator::ClimateAccumulator(const Grid& grid) : grid_(grid) {}

ClimateAccumulator::Part& ClimateAccumulator::last() {
  if (parts_.empty()) {
    parts_.emplace_back();
    parts_.back().heights.resize(size_t(grid_.size()));
    ascentsInLast_ = 0;
  }
  return parts_.back();
}

void ClimateAccumulator::Part::makeRoom(size_t ascents) {
  if (ascents <= room) return;
  const size_t n = heights.size();
  const auto grow = [&](std::vector<float>& block, const auto count) {
    std::vector<float> moved(n * ascents);
    for (size_t k = 0; k < n; ++k)
      std::copy_n(block.begin() + std::ptrdiff_t(k * room), count(heights[k]), moved.begin() + std::ptrdiff_t(k * ascents));
    block = std::move(moved);
  };
  grow(temperatures, [](const AtHeight& h) { return h.temperature.count; });
  grow(dewPoints, [](const AtHeight& h) { return h.dewPoint.count; });
  room = ascents;
}

void ClimateAccumulator::reserve(int ascents) {
  last().makeRoom(size_t(ascentsInLast_) + size_t(std::max(0, ascents)));
}

namespace {

template <typename AtMark>
void addMark(AtMark& at, const Mark& mark, bool withTemperature) {
  if (!std::isfinite(mark.heightGpm)) return;
  at.height.add(mark.heightGpm);
  if (withTemperature && std::isfinite(mark.temperatureC)) at.temperature.add(mark.temperatureC);
}

}  // namespace

void ClimateAccumulator::add(const AscentOnGrid& a) {
  Part& part = last();
  // Every height holds at most one value of each ascent of the part.
  if (size_t(ascentsInLast_) >= part.room) part.makeRoom(std::max<size_t>(16, part.room * 2));
  ++ascents_;
  ++ascentsInLast_;
  addMark(part.tropopause1, a.tropopause1, true);
  addMark(part.tropopause2, a.tropopause2, true);
  addMark(part.final, Mark{a.finalHeightGpm, NoValue}, false);
  const int n = std::min(a.heights, int(part.heights.size()));
  const float* t = a.column(Quantity::Temperature);
  const float* td = a.column(Quantity::DewPoint);
  const float* u = a.column(Quantity::Humidity);
  const float* wu = a.column(Quantity::WindU);
  const float* wv = a.column(Quantity::WindV);
  for (int k = 0; k < n; ++k) {
    AtHeight& h = part.heights[size_t(k)];
    // A value that is no number (an infinity in a damaged file) counts as none.
    if (std::isfinite(t[k])) {
      part.temperatures[size_t(k) * part.room + size_t(h.temperature.count)] = t[k];
      h.temperature.add(t[k]);
    }
    if (std::isfinite(td[k])) {
      part.dewPoints[size_t(k) * part.room + size_t(h.dewPoint.count)] = td[k];
      h.dewPoint.add(td[k]);
    }
    if (std::isfinite(u[k])) h.humidity.add(u[k]);
    if (std::isfinite(wu[k]) && std::isfinite(wv[k])) {
      h.sumU += wu[k];
      h.sumV += wv[k];
      h.windSpeed.add(std::sqrt(double(wu[k]) * wu[k] + double(wv[k]) * wv[k]));
    }
  }
}

void ClimateAccumulator::merge(ClimateAccumulator&& later) {
  ascents_ += later.ascents_;
  for (Part& p : later.parts_) parts_.push_back(std::move(p));
  ascentsInLast_ = later.ascentsInLast_;
  later.parts_.clear();
  later.ascents_ = 0;
  later.ascentsInLast_ = 0;
}

void ClimateAccumulator::finish(Climate& c, int jobs) {
  c.grid = grid_;
  c.ascents = ascents_;
  const size_t n = size_t(grid_.size());
  c.heights.assign(n, HeightStats{});
  const auto markOf = [&](AtMark Part::*which, bool withTemperature) {
    AtMark total;
    for (const Part& p : parts_) {
      total.height.merge((p.*which).height);
      total.temperature.merge((p.*which).temperature);
    }
    MarkStats s;
    s.count = total.height.count;
    s.height = total.height.stats();
    if (withTemperature) s.temperature = total.temperature.stats();
    return s;
  };
  c.tropopause1 = markOf(&Part::tropopause1, true);
  c.tropopause2 = markOf(&Part::tropopause2, true);
  c.finalHeight = markOf(&Part::final, false);

  const auto heightsFrom = [&](size_t first, size_t step) {
    std::vector<float> temperatures, dewPoints;
    for (size_t k = first; k < n; k += step) {
      AtHeight h;
      temperatures.clear();
      dewPoints.clear();
      for (const Part& p : parts_) {
        const AtHeight& at = p.heights[k];
        h.temperature.merge(at.temperature);
        h.dewPoint.merge(at.dewPoint);
        h.humidity.merge(at.humidity);
        h.windSpeed.merge(at.windSpeed);
        h.sumU += at.sumU;
        h.sumV += at.sumV;
        const auto from = p.temperatures.begin() + std::ptrdiff_t(k * p.room);
        temperatures.insert(temperatures.end(), from, from + at.temperature.count);
        const auto dewFrom = p.dewPoints.begin() + std::ptrdiff_t(k * p.room);
        dewPoints.insert(dewPoints.end(), dewFrom, dewFrom + at.dewPoint.count);
      }
      HeightStats& s = c.heights[k];
      s.heightGpm = grid_.heightAt(int(k));
      s.temperature = h.temperature.stats();
      static constexpr double wanted[3] = {0.1, 0.5, 0.9};
      double p[3];
      percentiles(temperatures, wanted, 3, p);
      s.temperatureP10 = p[0];
      s.temperatureP50 = p[1];
      s.temperatureP90 = p[2];
      s.dewPoint = h.dewPoint.stats();
      static constexpr double range[2] = {0.1, 0.9};
      double d[2];
      percentiles(dewPoints, range, 2, d);
      s.dewPointP10 = d[0];
      s.dewPointP90 = d[1];
      s.humidity = h.humidity.stats();
      s.windCount = h.windSpeed.count;
      s.windSpeed = h.windSpeed.stats();
      if (s.windCount > 0) {
        s.windUMean = h.sumU / s.windCount;
        s.windVMean = h.sumV / s.windCount;
        s.windSpeedVector = std::hypot(s.windUMean, s.windVMean);
        s.windDirectionVector = directionOf(s.windUMean, s.windVMean);
        if (s.windSpeed.mean > 0) s.windSteadiness = s.windSpeedVector / s.windSpeed.mean;
      }
    }
  };
  // The percentiles of a long archive take a while: the heights are shared out.
  const size_t threads = size_t(std::clamp(jobs, 1, 16));
  if (threads == 1 || n < 64) {
    heightsFrom(0, 1);
  } else {
    std::vector<std::thread> workers;
    for (size_t i = 1; i < threads; ++i) workers.emplace_back(heightsFrom, i, threads);
    heightsFrom(0, threads);
    for (std::thread& w : workers) w.join();
  }
  parts_.clear();
  ascents_ = 0;
  ascentsInLast_ = 0;
}

}  // namespace climate
