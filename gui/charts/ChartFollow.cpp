// Continuing the charts of an ascent in progress: records appended to what is
// shown, without clearing and without touching the user's zoom. The redraw is
// the caller's, so that only the chart on view is drawn at once.
#include "gui/charts/arcchart.h"
#include "gui/charts/PlotPoints.h"
#include "core/data/records.h"
#include "gui/charts/Chart.h"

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

void ChartSet::AppendLevels(const tBaseArray& levels, int from, int lastWind) {
  if (!srTemp) return;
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
  for (int i = srWindDir ? srWindDir->Count() : windEnd; i < windEnd; ++i) {
    const tEdtLevel L = LevelAt(levels, i);
    const double h = double(L.H) / 1000;
    windDir.Add(L.WindDir, h);
    windSpeed.Add(L.WindSpeed, h);
    if (L.Flags & efWind) {
      windDirPts.Add(L.WindDir, h);
      windSpeedPts.Add(L.WindSpeed, h);
    }
  }
  temp.FlushTo(srTemp);
  tempPts.FlushTo(srTempPts);
  humPts.FlushTo(srHumPts);
  hum.FlushTo(srHum);
  windDir.FlushTo(srWindDir);
  windSpeed.FlushTo(srWindSpeed);
  windDirPts.FlushTo(srWindDirPts);
  windSpeedPts.FlushTo(srWindSpeedPts);
  z.FlushTo(srZ);
  va.FlushTo(srVa);
  xy.FlushTo(srXY);
  if (srXYMarks) {
    const int first = srXYMarks->Count();
    marks.FlushTo(srXYMarks);
    for (int k = 0; k < markTexts.size(); ++k)
      AddLabel(srXYMarks->XValue(first + k), srXYMarks->YValue(first + k), markTexts[k]);
  }
}

void ChartSet::AppendRawData(const tBaseArray& telemetry, int telemetryFrom, const tBaseArray& coordinates,
                             int coordinatesFrom) {
  // The first record of each file is not drawn, as in the whole plot.
  if (srTlm1) {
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
    for (int k = 1; k <= 4; ++k) p[k].FlushTo(srTlm[k]);
  }
  if (srCrdDist) {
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
    dist.FlushTo(srCrdDist);
    angle2.FlushTo(srCrdAngle2);
    angle1.FlushTo(srCrdAngle1);
  }
}

void ChartSet::ClearPrimaryLevelsKeepingZoom() {
  Clear({srLapse, srTemp, srTempPts, srHumPts, srHum, srWindDir, srWindSpeed, srWindSpeedPts, srWindDirPts, srZ, srVa,
         srXY, srXYMarks});
  RemoveLabels();
}

void ChartSet::ClearTelemetryKeepingZoom() { Clear({srTlm1, srTlm2, srTlm3, srTlm4}); }

void ChartSet::ClearCoordinatesKeepingZoom() { Clear({srCrdDist, srCrdAngle2, srCrdAngle1}); }
