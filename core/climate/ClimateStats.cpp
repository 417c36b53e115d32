#include "core/climate/ClimateStats.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace climate {

const HeightStats* Climate::at(double heightGpm) const {
  const int k = grid.indexOf(heightGpm);
  return k >= 0 && size_t(k) < heights.size() ? &heights[size_t(k)] : nullptr;
}

double percentile(std::vector<float>& values, double p) {
  if (values.empty()) return NoStat;
  const double h = (double(values.size()) - 1) * std::clamp(p, 0.0, 1.0);
  const size_t lo = size_t(std::floor(h));
  std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(lo), values.end());
  const double a = values[lo];
  if (lo + 1 >= values.size() || h == double(lo)) return a;
  const double b = *std::min_element(values.begin() + std::ptrdiff_t(lo) + 1, values.end());
  return a + (h - double(lo)) * (b - a);
}

void Moments::merge(const Moments& later) {
  if (later.count == 0) return;
  if (count == 0) {
    *this = later;
    return;
  }
  const double n = double(count) + later.count;
  const double delta = later.mean - mean;
  mean += delta * later.count / n;
  m2 += later.m2 + delta * delta * double(count) * later.count / n;
  count += later.count;
}

ValueStats Moments::stats() const {
  ValueStats s;
  s.count = count;
  if (count > 0) s.mean = mean;
  if (count > 1) s.sd = std::sqrt(std::max(0.0, m2) / (count - 1));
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

ClimateAccumulator::ClimateAccumulator(const Grid& grid) : grid_(grid), heights_(size_t(grid.size())) {}

void ClimateAccumulator::addMark(AtMark& at, const Mark& mark, bool withTemperature) {
  if (!mark.found()) return;
  at.height.add(mark.heightGpm);
  if (withTemperature && !std::isnan(mark.temperatureC)) at.temperature.add(mark.temperatureC);
}

void ClimateAccumulator::add(const AscentOnGrid& a) {
  ++ascents_;
  addMark(tropopause1_, a.tropopause1, true);
  addMark(tropopause2_, a.tropopause2, true);
  addMark(final_, Mark{a.finalHeightGpm, NoValue}, false);
  const int n = std::min(a.heights, int(heights_.size()));
  const float* t = a.column(Quantity::Temperature);
  const float* td = a.column(Quantity::DewPoint);
  const float* u = a.column(Quantity::Humidity);
  const float* wu = a.column(Quantity::WindU);
  const float* wv = a.column(Quantity::WindV);
  for (int k = 0; k < n; ++k) {
    AtHeight& h = heights_[size_t(k)];
    if (!std::isnan(t[k])) {
      h.temperature.add(t[k]);
      h.temperatures.push_back(t[k]);
    }
    if (!std::isnan(td[k])) h.dewPoint.add(td[k]);
    if (!std::isnan(u[k])) h.humidity.add(u[k]);
    if (!std::isnan(wu[k]) && !std::isnan(wv[k])) {
      h.sumU += wu[k];
      h.sumV += wv[k];
      h.windSpeed.add(std::hypot(double(wu[k]), double(wv[k])));
    }
  }
}

void ClimateAccumulator::merge(ClimateAccumulator&& later) {
  ascents_ += later.ascents_;
  for (auto [to, from] : {std::pair{&tropopause1_, &later.tropopause1_}, std::pair{&tropopause2_, &later.tropopause2_},
                          std::pair{&final_, &later.final_}}) {
    to->height.merge(from->height);
    to->temperature.merge(from->temperature);
  }
  const size_t n = std::min(heights_.size(), later.heights_.size());
  for (size_t k = 0; k < n; ++k) {
    AtHeight& h = heights_[k];
    AtHeight& l = later.heights_[k];
    h.temperature.merge(l.temperature);
    h.dewPoint.merge(l.dewPoint);
    h.humidity.merge(l.humidity);
    h.windSpeed.merge(l.windSpeed);
    h.sumU += l.sumU;
    h.sumV += l.sumV;
    if (h.temperatures.empty())
      h.temperatures = std::move(l.temperatures);
    else
      h.temperatures.insert(h.temperatures.end(), l.temperatures.begin(), l.temperatures.end());
  }
  later.heights_.clear();
}

void ClimateAccumulator::finish(Climate& c, int jobs) const {
  c.grid = grid_;
  c.ascents = ascents_;
  c.heights.assign(heights_.size(), HeightStats{});
  const auto markOf = [](const AtMark& m, bool withTemperature) {
    MarkStats s;
    s.count = m.height.count;
    s.height = m.height.stats();
    if (withTemperature) s.temperature = m.temperature.stats();
    return s;
  };
  c.tropopause1 = markOf(tropopause1_, true);
  c.tropopause2 = markOf(tropopause2_, true);
  c.finalHeight = markOf(final_, false);

  const auto heightsFrom = [&](size_t first, size_t step) {
    std::vector<float> values;
    for (size_t k = first; k < heights_.size(); k += step) {
      const AtHeight& h = heights_[k];
      HeightStats& s = c.heights[k];
      s.heightGpm = grid_.heightAt(int(k));
      s.temperature = h.temperature.stats();
      values = h.temperatures;
      s.temperatureP10 = percentile(values, 0.1);
      s.temperatureP50 = percentile(values, 0.5);
      s.temperatureP90 = percentile(values, 0.9);
      s.dewPoint = h.dewPoint.stats();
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
  if (threads == 1 || heights_.size() < 64) {
    heightsFrom(0, 1);
    return;
  }
  std::vector<std::thread> workers;
  for (size_t i = 1; i < threads; ++i) workers.emplace_back(heightsFrom, i, threads);
  heightsFrom(0, threads);
  for (std::thread& w : workers) w.join();
}

}  // namespace climate
