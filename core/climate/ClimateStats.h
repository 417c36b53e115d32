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

// An ascent that was asked for but could not be read.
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
// p = (k - 1) / (n - 1)); NaN for no values. Reorders `values`.
double percentile(std::vector<float>& values, double p);

// Running sums over values in order (Welford), mergeable with later ones (Chan).
struct Moments {
  int count = 0;
  double mean = 0;
  double m2 = 0;
  void add(double x) {
    ++count;
    const double delta = x - mean;
    mean += delta / count;
    m2 += delta * (x - mean);
  }
  void merge(const Moments& later);
  ValueStats stats() const;
};

// Collects ascents one by one, or whole parts that are merged in their order, so
// that the same ascents in the same parts give the same climate bit for bit
// whatever the number of threads that made the parts.
class ClimateAccumulator {
 public:
  explicit ClimateAccumulator(const Grid& grid);
  void add(const AscentOnGrid& ascent);
  // Takes in the ascents of `later`, which all come after this one's.
  void merge(ClimateAccumulator&& later);
  int ascents() const { return ascents_; }
  // The statistics; the accumulator keeps its values.
  void finish(Climate& climate, int jobs = 1) const;

 private:
  struct AtHeight {
    Moments temperature, dewPoint, humidity, windSpeed;
    double sumU = 0, sumV = 0;
    std::vector<float> temperatures;  // for the percentiles
  };
  struct AtMark {
    Moments height, temperature;
  };
  void addMark(AtMark& at, const Mark& mark, bool withTemperature);
  Grid grid_;
  int ascents_ = 0;
  std::vector<AtHeight> heights_;
  AtMark tropopause1_, tropopause2_, final_;
};

// Direction the wind blows from (degrees, 0..360) of the components east and north.
double directionOf(double east, double north);

}  // namespace climate
