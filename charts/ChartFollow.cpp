// Continuing the charts of an ascent in progress: records appended to what is
// shown, without clearing and without touching the user's zoom. The redraw is
// the caller's, so that only the chart on view is drawn at once.
#include "arcchart.h"
#include "records.h"
#include "tChart.h"

#include <QVector>
#include <algorithm>
#include <cstring>

namespace {

// Points gathered for one series, appended in one go.
struct PendingPoints {
  QVector<QCPCurveData> data;
  void add(double x, double y) { data.append(QCPCurveData(0, x, y)); }
  void flushTo(tSeries* s) {
    if (s && !data.isEmpty()) s->AppendData(std::move(data));
    data.clear();
  }
};

tEdtLevel LevelAt(const tBaseArray& levels, int i) {
  tEdtLevel l;
  std::memcpy(&l, levels.Item(i), sizeof l);
  return l;
}

void Clear(std::initializer_list<tSeries*> series) {
  for (tSeries* s : series)
    if (s) s->Clear();
}

}  // namespace

void ChartSet::AppendLevels(const tBaseArray& levels, int from, int lastWind) {
  if (!srTemp) return;
  const int n = levels.Count();
  from = std::clamp(from, 0, n);
  PendingPoints temp, tempPts, humPts, hum, windDir, windSpeed, windDirPts, windSpeedPts, z, va, xy, marks;
  QStringList markTexts;
  for (int i = from; i < n; ++i) {
    const tEdtLevel L = LevelAt(levels, i);
    const double h = double(L.H) / 1000;
    temp.add(L.T, h);
    hum.add(L.U, h);
    if (L.Flags & efTempHum) {
      tempPts.add(L.T, h);
      humPts.add(L.U, h);
    }
    z.add(L.Time, double(L.Z) / 1000);
    // The ascent rate over the six levels before, as the whole plot draws it:
    // the index is the level's place in the ascent, not in this piece.
    if (i % 6 == 0 && i > 0) va.add(L.Time, (double(L.Z) - double(LevelAt(levels, i - 6).Z)) / 60);
    const double x = double(L.X) / 1000, y = double(L.Y) / 1000;
    xy.add(x, y);
    if (i % 60 == 0 && i > 0) {
      marks.add(x, y);
      markTexts.append(FormatFixed(4, 0, L.Time));
    }
  }
  // The wind runs up to the last level with wind; a wind that arrives later
  // also brings the earlier levels up to it.
  const int windEnd = std::min(n, lastWind + 1);
  for (int i = srWindDir ? srWindDir->Count() : windEnd; i < windEnd; ++i) {
    const tEdtLevel L = LevelAt(levels, i);
    const double h = double(L.H) / 1000;
    windDir.add(L.WindDir, h);
    windSpeed.add(L.WindSpeed, h);
    if (L.Flags & efWind) {
      windDirPts.add(L.WindDir, h);
      windSpeedPts.add(L.WindSpeed, h);
    }
  }
  temp.flushTo(srTemp);
  tempPts.flushTo(srTempPts);
  humPts.flushTo(srHumPts);
  hum.flushTo(srHum);
  windDir.flushTo(srWindDir);
  windSpeed.flushTo(srWindSpeed);
  windDirPts.flushTo(srWindDirPts);
  windSpeedPts.flushTo(srWindSpeedPts);
  z.flushTo(srZ);
  va.flushTo(srVa);
  xy.flushTo(srXY);
  if (srXYMarks) {
    const int first = srXYMarks->Count();
    marks.flushTo(srXYMarks);
    for (int k = 0; k < markTexts.size(); ++k)
      AddLabel(srXYMarks->XValue(first + k), srXYMarks->YValue(first + k), markTexts[k]);
  }
}

void ChartSet::AppendRawData(const tBaseArray& telemetry, int telemetryFrom, const tBaseArray& coordinates,
                             int coordinatesFrom) {
  // The first record of each file is not drawn, as in the whole plot.
  if (srTlm1) {
    PendingPoints p[5];
    for (int i = std::max(1, telemetryFrom); i < telemetry.Count(); ++i) {
      tTlmRecord r;
      std::memcpy(&r, telemetry.Item(i), sizeof r);
      p[1].add(r.Time, r.Period1);
      p[2].add(r.Time, r.Period2);
      p[3].add(r.Time, r.Period3);
      p[4].add(r.Time, r.Period4);
    }
    for (int k = 1; k <= 4; ++k) p[k].flushTo(srTlm[k]);
  }
  if (srCrdDist) {
    PendingPoints dist, angle2, angle1;
    for (int i = std::max(1, coordinatesFrom); i < coordinates.Count(); ++i) {
      tCrdRecord r;
      std::memcpy(&r, coordinates.Item(i), sizeof r);
      dist.add(r.Time, r.Distance);
      angle2.add(r.Time, r.Angle2);
      angle1.add(r.Time, r.Angle1);
    }
    dist.flushTo(srCrdDist);
    angle2.flushTo(srCrdAngle2);
    angle1.flushTo(srCrdAngle1);
  }
}

void ChartSet::ClearPrimaryLevelsKeepingZoom() {
  Clear({srLapse, srTemp, srTempPts, srHumPts, srHum, srWindDir, srWindSpeed, srWindSpeedPts, srWindDirPts, srZ, srVa,
         srXY, srXYMarks});
  RemoveLabels();
}

void ChartSet::ClearTelemetryKeepingZoom() { Clear({srTlm1, srTlm2, srTlm3, srTlm4}); }

void ChartSet::ClearCoordinatesKeepingZoom() { Clear({srCrdDist, srCrdAngle2, srCrdAngle1}); }
