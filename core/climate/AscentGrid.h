// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One ascent on a fixed height grid: the values a climatology averages and a
// time-height section draws. Heights are k * step gpm (k = 1, 2, ...) up to top.
// A grid height takes each value from the first pair of consecutive levels (in
// file order) that brackets it, spans no more than 300 gpm and has that value at
// both levels, linear in height; there is no value outside the levels and none
// across a wider gap.

#include "core/data/records.h"

#include <QDateTime>
#include <QString>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace climate {

// Levels further apart than this are a gap in the data, not a layer to interpolate.
inline constexpr double MaxBracketGpm = 300;

struct Grid {
  int stepGpm = 100;
  int topGpm = 30000;

  // The number of grid heights; 0 when the grid is unusable.
  int size() const { return stepGpm > 0 && topGpm >= stepGpm ? topGpm / stepGpm : 0; }
  double heightAt(int k) const { return double(k + 1) * stepGpm; }
  // The index of a grid height, -1 when it is none.
  int indexOf(double heightGpm) const;
  bool operator==(const Grid&) const = default;
};

// Why a grid cannot be used (a step of 0, a top below the step, more heights than
// any sounding needs); empty when it can.
QString gridError(const Grid& grid);

// The quantities kept per grid height. Wind is kept as its components, so that
// means and interpolation are those of vectors.
enum class Quantity : int { Temperature, DewPoint, Humidity, WindU, WindV };
inline constexpr int QuantityCount = 5;

inline constexpr float NoValue = std::numeric_limits<float>::quiet_NaN();

// A tropopause or the top of the ascent: height and temperature; NaN when none.
struct Mark {
  float heightGpm = NoValue;
  float temperatureC = NoValue;
  bool found() const { return !std::isnan(heightGpm); }
};

struct AscentOnGrid {
  QString name;     // "yymmddhh"
  QDateTime term;   // from the name; invalid when the name is no term
  int heights = 0;  // grid heights
  // QuantityCount columns of `heights` values each, one quantity after the other;
  // NaN where the ascent has no value. Floats: twenty years of ascents stay small.
  std::vector<float> values;
  Mark tropopause1, tropopause2;
  float finalHeightGpm = NoValue;  // height of the last level

  const float* column(Quantity q) const { return values.data() + size_t(q) * size_t(heights); }
  float* column(Quantity q) { return values.data() + size_t(q) * size_t(heights); }
  float value(Quantity q, int k) const { return column(q)[k]; }
  // Speed from the interpolated components; NaN without wind.
  float windSpeed(int k) const {
    const float u = value(Quantity::WindU, k), v = value(Quantity::WindV, k);
    return std::sqrt(u * u + v * v);
  }
};

// The ascent's levels (file order) on the grid, with its tropopauses (those of the
// sounding analysis) and final height. The name and term are left to the caller.
AscentOnGrid placeOnGrid(const tEdtLevel* levels, int count, const Grid& grid);
inline AscentOnGrid placeOnGrid(const std::vector<tEdtLevel>& levels, const Grid& grid) {
  return placeOnGrid(levels.data(), int(levels.size()), grid);
}

// The term of an ascent's name ("yymmddhh"); invalid when it is none.
QDateTime termOfName(const QString& name);

// Reads an ascent's levels file and places it on the grid, named after the file;
// nullopt with the reader's reason when the file cannot be read whole.
std::optional<AscentOnGrid> loadAscent(const QString& edtPath, const Grid& grid, QString* reason = nullptr);

}  // namespace climate
