// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/climate/AscentGrid.h"

#include "core/analysis/SoundingAnalysis.h"
#include "core/data/arcdata.h"
#include "core/data/tBaseArray.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace climate {

namespace {

// More heights than this are no sounding's resolution (10 gpm up to 30 km).
constexpr int MaxGridHeights = 3000;
constexpr double Degree = M_PI / 180;

bool hasHumidity(const tEdtLevel& l) { return l.U > 0 && std::isfinite(l.U); }

// The last-wind rule: both direction and speed non-zero, and numbers.
bool hasWind(const tEdtLevel& l) {
  return l.WindDir != 0 && l.WindSpeed != 0 && !std::isnan(l.WindDir) && !std::isnan(l.WindSpeed);
}

// Exact at both ends, so a grid height on a level takes that level's value.
float between(double a, double b, double f) {
  if (f <= 0) return float(a);
  if (f >= 1) return float(b);
  return float(a + f * (b - a));
}

}  // namespace

int Grid::indexOf(double heightGpm) const {
  const int n = size();
  if (n == 0) return -1;
  const double k = heightGpm / stepGpm - 1;
  if (k < 0 || k >= n || k != std::floor(k)) return -1;
  return int(k);
}

QString gridError(const Grid& grid) {
  if (grid.stepGpm <= 0) return QStringLiteral("the height step must be above 0 gpm");
  if (grid.topGpm < grid.stepGpm) return QStringLiteral("the top must not lie below the height step");
  if (grid.size() > MaxGridHeights)
    return QStringLiteral("more than %1 grid heights; take a larger step or a lower top").arg(MaxGridHeights);
  return {};
}

AscentOnGrid placeOnGrid(const tEdtLevel* levels, int count, const Grid& grid) {
  AscentOnGrid a;
  const int n = grid.size();
  a.heights = n;
  a.values.assign(size_t(QuantityCount) * size_t(n), NoValue);
  if (!levels || count <= 0) return a;

  const analysis::Summary summary = analysis::analyse(levels, count);
  if (std::isfinite(levels[count - 1].H)) a.finalHeightGpm = levels[count - 1].H;
  Mark* marks[] = {&a.tropopause1, &a.tropopause2};
  for (int i = 0; i < std::min<int>(2, int(summary.tropopauses.size())); ++i)
    *marks[i] = Mark{float(summary.tropopauses[i].heightGpm), float(summary.tropopauses[i].temperatureC)};
  if (n == 0) return a;

  float* t = a.column(Quantity::Temperature);
  float* td = a.column(Quantity::DewPoint);
  float* u = a.column(Quantity::Humidity);
  float* wu = a.column(Quantity::WindU);
  float* wv = a.column(Quantity::WindV);
  // Each quantity from the first pair (file order) that brackets the height and has
  // it at both levels: a level on the grid height whose lower neighbour has no
  // humidity still gives its own.
  std::vector<bool> takenT(size_t(n), false), takenU(size_t(n), false), takenDew(size_t(n), false),
      takenWind(size_t(n), false);
  const auto windOf = [](const tEdtLevel& l, double& east, double& north) {
    const double d = double(l.WindDir) * Degree;
    east = -double(l.WindSpeed) * std::sin(d);
    north = -double(l.WindSpeed) * std::cos(d);
  };
  const auto take = [](std::vector<bool>& taken, int k) {
    if (taken[size_t(k)]) return false;
    taken[size_t(k)] = true;
    return true;
  };
  const double step = grid.stepGpm;
  for (int i = 0; i + 1 < count; ++i) {
    const tEdtLevel& lo = levels[i];
    const tEdtLevel& hi = levels[i + 1];
    const double h0 = lo.H, h1 = hi.H;
    // Also false for a height that is not a number.
    if (!(h0 <= h1) || !(h1 - h0 <= MaxBracketGpm)) continue;
    const int first = std::max(0, int(std::ceil(h0 / step)) - 1);
    const int last = std::min(n - 1, int(std::floor(h1 / step)) - 1);
    if (first > last) continue;
    const bool warm = std::isfinite(lo.T) && std::isfinite(hi.T);
    const bool humid = hasHumidity(lo) && hasHumidity(hi);
    const double dew0 = summary.dewPointsC[size_t(i)], dew1 = summary.dewPointsC[size_t(i + 1)];
    const bool dew = humid && !std::isnan(dew0) && !std::isnan(dew1);
    const bool windy = hasWind(lo) && hasWind(hi);
    double u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    if (windy) {
      windOf(lo, u0, v0);
      windOf(hi, u1, v1);
    }
    for (int k = first; k <= last; ++k) {
      const double z = double(k + 1) * step;
      const double f = h1 > h0 ? (z - h0) / (h1 - h0) : 0;
      if (warm && take(takenT, k)) t[k] = between(lo.T, hi.T, f);
      if (humid && take(takenU, k)) u[k] = between(lo.U, hi.U, f);
      if (dew && take(takenDew, k)) td[k] = between(dew0, dew1, f);
      if (windy && take(takenWind, k)) {
        wu[k] = between(u0, u1, f);
        wv[k] = between(v0, v1, f);
      }
    }
  }
  return a;
}

QDateTime termOfName(const QString& name) {
  if (name.size() != 8) return {};
  for (QChar c : name)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return {};
  const int yy = name.left(2).toInt();
  const QDate date(yy + (yy < 98 ? 2000 : 1900), name.mid(2, 2).toInt(), name.mid(4, 2).toInt());
  if (!date.isValid()) return {};
  // The station's clock reading, taken as UTC; an hour above 23 runs into the next day.
  return QDateTime(date, QTime(0, 0), Qt::UTC).addSecs(3600 * qint64(name.right(2).toInt()));
}

std::optional<AscentOnGrid> loadAscent(const QString& edtPath, const Grid& grid, QString* reason) {
  tBaseArray levels(720, sizeof(tEdtLevel));
  int lastWind = -1;
  const ReadResult read = LoadLevels(edtPath, levels, lastWind);
  if (!read) {
    if (reason) *reason = read.reason();
    return std::nullopt;
  }
  AscentOnGrid a = placeOnGrid(levels.Count() ? reinterpret_cast<const tEdtLevel*>(levels.Item(0)) : nullptr,
                               levels.Count(), grid);
  a.name = BaseName(QFileInfo(edtPath).fileName()).left(8);
  a.term = termOfName(a.name);
  return a;
}

}  // namespace climate
