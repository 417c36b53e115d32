// SPDX-License-Identifier: GPL-3.0-or-later
// which ascent to propose, and the neighbour search
#include "core/selection/AscentSearch.h"

#include "resources/rs_selection.h"

#include <QDate>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int64_t SecsPerDay = 86400;
constexpr int64_t SecsPerHour = 3600;
// The automatic search stops after the first pass that lies more than 36.5 hours
// away from the loaded ascent.
constexpr int64_t SearchReachSecs = 36 * SecsPerHour + SecsPerHour / 2;

const QDate DayZero(1899, 12, 30);

// All arithmetic on times is done in whole seconds, so that adding hours to a day
// count never drifts and a term always names the hour it stands for.
int64_t SecsOf(double days) { return std::llround(days * double(SecsPerDay)); }
double DaysOf(int64_t secs) { return double(secs) / double(SecsPerDay); }
// The clock keeps its milliseconds: a time just short of a whole or half hour must
// not be rounded up to it when hours are truncated or rounded.
constexpr int64_t MsPerSec = 1000;
int64_t MsOf(double days) { return std::llround(days * double(SecsPerDay * MsPerSec)); }
double DaysOfMs(int64_t ms) { return double(ms) / double(SecsPerDay * MsPerSec); }

int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

int Interval(const ArchiveState& state) { return state.SoundingInterval > 0 ? state.SoundingInterval : 12; }

// The clock minus the hour shift and another half hour, in milliseconds.
int64_t ShiftedNow(const ArchiveState& state, double now) {
  return MsOf(now) - (int64_t(state.HourShift) * SecsPerHour + SecsPerHour / 2) * MsPerSec;
}

bool IsPrevious(SelectMode mode) { return mode == smPrimaryPrev || mode == smSecondaryPrev; }

}  // namespace

double DayHour(int64_t days, int hour) { return DaysOf(days * SecsPerDay + int64_t(hour) * SecsPerHour); }

bool IsNeighbourMode(SelectMode mode) {
  return mode == smPrimaryPrev || mode == smPrimaryNext || mode == smSecondaryPrev || mode == smSecondaryNext;
}

double ProposeAscentTime(const ArchiveState& state, SelectMode mode, double now) {
  const int interval = Interval(state);
  const double AscentTime = state.AscentTime;
  switch (mode) {
    case smPrimaryFirst: {
      // the latest standard term that began at least HourShift + 0.5 hours ago
      const int64_t t = FloorDiv(ShiftedNow(state, now), MsPerSec);  // whole seconds, truncated
      const int64_t day = FloorDiv(t, SecsPerDay);
      int hour = int((t - day * SecsPerDay) / SecsPerHour);
      hour = hour / interval * interval;
      return DayHour(day, hour);
    }
    case smPrimaryPrev:
    case smSecondaryPrev:
    case smPrimaryNext:
    case smSecondaryNext:
      // both the primary and the secondary commands step from the primary's term
      if (AscentTime > 0) {
        const int64_t step = int64_t(interval) * SecsPerHour;
        return DaysOf(SecsOf(AscentTime) + (IsPrevious(mode) ? -step : step));
      }
      // without a dated primary there is no neighbour: propose as "Открыть" does
      return DaysOfMs(ShiftedNow(state, now));
    case smPrimary:
    case smSecondary:
    default:
      if (AscentTime > 0) return AscentTime;
      return DaysOfMs(ShiftedNow(state, now));
  }
}

std::vector<double> NeighbourCandidates(const ArchiveState& state, SelectMode mode) {
  std::vector<double> out;
  const double AscentTime = state.AscentTime;
  if (!IsNeighbourMode(mode) || AscentTime <= 0) return out;
  const bool previous = IsPrevious(mode);
  const int64_t d = (previous ? -1 : 1) * int64_t(Interval(state)) * SecsPerHour;
  const int64_t f = (previous ? -1 : 1) * SecsPerHour;
  const int64_t start = SecsOf(AscentTime);
  int64_t e = start;
  do {
    e += d;
    // the hour nearer to the loaded ascent, the standard term, the hour beyond it
    out.push_back(DaysOf(e - f));
    out.push_back(DaysOf(e));
    out.push_back(DaysOf(e + f));
  } while (std::llabs(e - start) <= SearchReachSecs);
  return out;
}

QString EdtPathOf(const ArchiveState& state, double when) {
  // the pieces built here are upper case; the root is kept as it was found on disk
  return state.ArcRoot + AscentRelPath(true, when, state.ByYears).toUpper() + rsSelEdtExt;
}

QString FindNeighbour(const ArchiveState& state, SelectMode mode) {
  for (double candidate : NeighbourCandidates(state, mode)) {
    const QString path = EdtPathOf(state, candidate);
    if (FileExists(path)) return path;
  }
  return {};
}

