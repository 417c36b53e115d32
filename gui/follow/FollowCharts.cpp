// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/follow/FollowCharts.h"

#include "core/data/records.h"
#include "gui/charts/Chart.h"
#include "gui/charts/PlotPoints.h"

#include <QVector>
#include <algorithm>
#include <cstring>

namespace {

tEdtLevel LevelAt(const tBaseArray& levels, int i) {
  tEdtLevel l;
  std::memcpy(&l, levels.Item(i), sizeof l);
  return l;
}

void Clear(std::initializer_list<ChartSeries*> series) {
  for (ChartSeries* s : series)
    if (s) s->Clear();
}

}  // namespace

void appendLevels(ChartSet& charts, const tBaseArray& levels, int from, int lastWind) {
  ChartSet& c = charts;
  if (!c.srTemp) return;
  const int n = levels.Count();
  from = std::clamp(from, 0, n);
  PlotPoints temp, tempPts, humPts, hum, windDir, windSpeed, windDirPts, windSpeedPts, z, va, xy, marks;
  QStringList markTexts;
  for (int i = from; i < n; ++i) {
    const tEdtLevel L = LevelAt(levels, i);
    const double h = double(L.H) / 1000;
    temp.Add(L.T, h);
    hum.Add(L.U, h);
    if (L.Flags & efTempHum) {
      tempPts.Add(L.T, h);
      humPts.Add(L.U, h);
    }
    z.Add(L.Time, double(L.Z) / 1000);
    // The ascent rate over the six levels before, as the whole plot draws it:
    // the index is the level's place in the ascent, not in this piece.
    if (i % 6 == 0 && i > 0) va.Add(L.Time, (double(L.Z) - double(LevelAt(levels, i - 6).Z)) / 60);
    const double x = double(L.X) / 1000, y = double(L.Y) / 1000;
    xy.Add(x, y);
    if (i % 60 == 0 && i > 0) {
      marks.Add(x, y);
      markTexts.append(FormatFixed(4, 0, L.Time));
    }
  }
  // The wind runs up to the last level with wind; a wind that arrives later
  // also brings the earlier levels up to it.
  const int windEnd = std::min(n, lastWind + 1);
  for (int i = c.srWindDir ? c.srWindDir->Count() : windEnd; i < windEnd; ++i) {
    const tEdtLevel L = LevelAt(levels, i);
    const double h = double(L.H) / 1000;
    windDir.Add(L.WindDir, h);
    windSpeed.Add(L.WindSpeed, h);
    if (L.Flags & efWind) {
      windDirPts.Add(L.WindDir, h);
      windSpeedPts.Add(L.WindSpeed, h);
    }
  }
  temp.FlushTo(c.srTemp);
  tempPts.FlushTo(c.srTempPts);
  humPts.FlushTo(c.srHumPts);
  hum.FlushTo(c.srHum);
  windDir.FlushTo(c.srWindDir);
  windSpeed.FlushTo(c.srWindSpeed);
  windDirPts.FlushTo(c.srWindDirPts);
  windSpeedPts.FlushTo(c.srWindSpeedPts);
  z.FlushTo(c.srZ);
  va.FlushTo(c.srVa);
  xy.FlushTo(c.srXY);
  if (c.srXYMarks) {
    const int first = c.srXYMarks->Count();
    marks.FlushTo(c.srXYMarks);
    for (int k = 0; k < markTexts.size(); ++k)
      c.AddLabel(c.srXYMarks->XValue(first + k), c.srXYMarks->YValue(first + k), markTexts[k]);
  }
}

void appendRawData(ChartSet& charts, const tBaseArray& telemetry, int telemetryFrom, const tBaseArray& coordinates,
                   int coordinatesFrom) {
  ChartSet& c = charts;
  // The first record of each file is not drawn, as in the whole plot.
  if (c.srTlm1) {
    const int start = std::max(1, telemetryFrom);
    PlotPoints p[5];
    for (int k = 1; k <= 4; ++k) p[k].Reserve(telemetry.Count() - start);
    for (int i = start; i < telemetry.Count(); ++i) {
      tTlmRecord r;
      std::memcpy(&r, telemetry.Item(i), sizeof r);
      p[1].Add(r.Time, r.Period1);
      p[2].Add(r.Time, r.Period2);
      p[3].Add(r.Time, r.Period3);
      p[4].Add(r.Time, r.Period4);
    }
    for (int k = 1; k <= 4; ++k) p[k].FlushTo(c.srTlm[k]);
  }
  if (c.srCrdDist) {
    const int start = std::max(1, coordinatesFrom);
    PlotPoints dist, angle2, angle1;
    for (PlotPoints* q : {&dist, &angle2, &angle1}) q->Reserve(coordinates.Count() - start);
    for (int i = start; i < coordinates.Count(); ++i) {
      tCrdRecord r;
      std::memcpy(&r, coordinates.Item(i), sizeof r);
      dist.Add(r.Time, r.Distance);
      angle2.Add(r.Time, r.Angle2);
      angle1.Add(r.Time, r.Angle1);
    }
    dist.FlushTo(c.srCrdDist);
    angle2.FlushTo(c.srCrdAngle2);
    angle1.FlushTo(c.srCrdAngle1);
  }
}

void clearPrimaryLevelsKeepingZoom(ChartSet& c) {
  Clear({c.srLapse, c.srTemp, c.srTempPts, c.srHumPts, c.srHum, c.srWindDir, c.srWindSpeed, c.srWindSpeedPts,
         c.srWindDirPts, c.srZ, c.srVa, c.srXY, c.srXYMarks});
  c.RemoveLabels();
}

void clearTelemetryKeepingZoom(ChartSet& c) { Clear({c.srTlm1, c.srTlm2, c.srTlm3, c.srTlm4}); }

void clearCoordinatesKeepingZoom(ChartSet& c) { Clear({c.srCrdDist, c.srCrdAngle2, c.srCrdAngle1}); }
