// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The climate of a set of ascents on a grid: at every grid height the count,
// mean, spread and percentiles of each quantity and the mean wind; the statistics
// of the tropopauses and of the final heights.

#include "core/climate/AscentGrid.h"
#include "core/climate/Selection.h"

#include <QList>
#include <QString>
#include <cmath>
#include <limits>
#include <vector>

namespace climate {

inline constexpr double NoStat = std::numeric_limits<double>::quiet_NaN();

// Count, mean and sample standard deviation (n - 1; NaN below two values).
struct ValueStats {
  int count = 0;
  double mean = NoStat;
  double sd = NoStat;
};

struct HeightStats {
  double heightGpm = 0;
  ValueStats temperature;  // its count is the row's count
  double temperatureP10 = NoStat, temperatureP50 = NoStat, temperatureP90 = NoStat;
  ValueStats dewPoint;
  double dewPointP10 = NoStat, dewPointP90 = NoStat;  // the window's range (the files keep their columns)
  ValueStats humidity;
  // Wind: the vector mean (its components, direction it blows from and speed), the
  // scalar mean speed with its deviation, and the steadiness (vector / scalar speed).
  int windCount = 0;
  double windUMean = NoStat, windVMean = NoStat;
  double windSpeedVector = NoStat, windDirectionVector = NoStat;
  ValueStats windSpeed;
  double windSteadiness = NoStat;
};

// Tropopauses and final heights: count, height and temperature statistics.
struct MarkStats {
  int count = 0;
  ValueStats height;
  ValueStats temperature;  // not kept for the final height
};

// An ascent that was asked for but could not be read; or a month folder that
// could not be listed (its name is then the folder's, "yymm").
struct Skipped {
  QString name;
  QString path;
  QString reason;
};

struct Climate {
  Grid grid;
  Selection selection;
  int ascents = 0;        // the ascents used
  QList<Skipped> skipped; // in term order
  std::vector<HeightStats> heights;  // one per grid height, counts of 0 included
  MarkStats tropopause1, tropopause2, finalHeight;

  // The statistics at a grid height; nullptr when it is no grid height.
  const HeightStats* at(double heightGpm) const;
};

// Linear between the order statistics (the k-th of n sorted values lies at
// p = (k - 1) / (n - 1)); NaN for no values. The values must be numbers.
double percentile(const std::vector<float>& values, double p);
// Several at once (out[i] for ps[i]), in a few passes over the values.
void percentiles(const std::vector<float>& values, const double* ps, int count, double* out);

// Running sums over values in order, about the first value (which keeps the sums
// small, so the variance loses no precision), mergeable with later ones (Chan et al.).
struct Moments {
  int count = 0;
  double shift = 0;
  double sum = 0;    // of (x - shift)
  double sumSq = 0;  // of (x - shift)^2
  void add(double x) {
    if (count == 0) shift = x;
    const double d = x - shift;
    sum += d;
    sumSq += d * d;
    ++count;
  }
  void merge(const Moments& later);
  ValueStats stats() const;
};

// Collects ascents one by one into parts (a month, as a rule), and whole parts
// that are merged in their order. The parts are summed up only by finish(), one
// height at a time on several threads, always in the same order: the same ascents
// in the same parts give the same climate bit for bit, however many threads made
// the parts.
class ClimateAccumulator {
 public:
  explicit ClimateAccumulator(const Grid& grid);
  void add(const AscentOnGrid& ascent);
  // Room for this many more ascents in the last part.
  void reserve(int ascents);
  // Takes in the parts of `later`, whose ascents all come after this one's.
  void merge(ClimateAccumulator&& later);
  int ascents() const { return ascents_; }
  // The statistics, on up to `jobs` threads; the values are used up (the
  // accumulator is left empty).
  void finish(Climate& climate, int jobs = 1);

 private:
  struct AtHeight {
    Moments temperature, dewPoint, humidity, windSpeed;
    double sumU = 0, sumV = 0;
  };
  struct AtMark {
    Moments height, temperature;
  };
  // The ascents of a part; its temperatures (for the percentiles) are kept in one
  // block, `room` values for each height: one allocation a part, not one a height.
  struct Part {
    std::vector<AtHeight> heights;
    size_t room = 0;
    std::vector<float> temperatures;  // height k's at [k * room, k * room + its count)
    std::vector<float> dewPoints;     // the same for the dew point
    AtMark tropopause1, tropopause2, final;
    void makeRoom(size_t ascents);
  };
  Part& last();
  Grid grid_;
  int ascents_ = 0;
  int ascentsInLast_ = 0;  // of the last part
  std::vector<Part> parts_;
};

// Direction the wind blows from (degrees, 0..360) of the components east and north.
double directionOf(double east, double north);

}  // namespace climate
