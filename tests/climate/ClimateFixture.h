// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small archive of the climate tests: ascents with constant lapse rates whose
// statistics are known by hand, written by code.

#include "core/data/records.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTest>
#include <algorithm>
#include <vector>

namespace climatefixture {

// An ascent with a constant lapse rate up to its tropopause, isothermal above, one
// level every 50 gpm from the ground to its top.
struct Profile {
  double surfaceC = 10;
  double lapseKPerKm = 6.5;
  double tropopauseGpm = 11000;
  double topGpm = 16000;
  double humidityPct = 50;
  double windDirDeg = 270;
  double windSpeedMs = 10;
  double dryFrom = -1, dryTo = -1;      // no humidity on the levels within, both ends included
  double gapFrom = -1, gapTo = -1;      // no levels strictly between
  double calmAbove = 1e9;               // no wind on the levels above
};

inline float temperatureAt(const Profile& p, double h) {
  return float(p.surfaceC - p.lapseKPerKm * std::min(h, p.tropopauseGpm) / 1000);
}

inline std::vector<tEdtLevel> levelsOf(const Profile& p) {
  std::vector<tEdtLevel> levels;
  for (double h = 0; h <= p.topGpm; h += 50) {
    if (h > p.gapFrom && h < p.gapTo) continue;
    tEdtLevel l{};
    l.Time = float(h / 5);
    l.T = temperatureAt(p, h);
    l.U = h >= p.dryFrom && h <= p.dryTo ? 0.0f : float(p.humidityPct);
    l.H = float(h);
    if (h <= p.calmAbove) {
      l.WindDir = float(p.windDirDeg);
      l.WindSpeed = float(p.windSpeedMs);
    }
    l.Z = float(h);
    levels.push_back(l);
  }
  return levels;
}

inline QByteArray edtBytes(const std::vector<tEdtLevel>& levels) {
  QByteArray bytes(EdtHeaderSize, 'h');
  bytes.append(reinterpret_cast<const char*>(levels.data()), qsizetype(levels.size() * sizeof(tEdtLevel)));
  return bytes;
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(f.write(bytes), bytes.size());
}

// The small archive: three ascents in January 2025 whose statistics are known by
// hand, one that cannot be read, one in February far from the others, and files
// that are no ascents.
//   A 25011500: 10 °C at the ground, tropopause 10,500, top 16,000; 50 %; wind 270° 10 m/s;
//               a gap of exactly 300 gpm (5,500-5,800), which is still interpolated.
//   B 25011512: 12 °C, 11,000, 16,500; 60 %; 90° 10 m/s, calm above 14,000;
//               a gap of 400 gpm (5,000-5,400), which is not.
//   C 25011600: 14 °C, 11,500, 17,000; 70 % but none from 2,000 to 3,000; 270° 20 m/s.
//   D 25011612: cut short in its last level.
//   E 25021500: 40 °C, in the next month's folder.
inline Profile profileA() {
  Profile p;
  p.surfaceC = 10, p.tropopauseGpm = 10500, p.topGpm = 16000, p.humidityPct = 50, p.windDirDeg = 270, p.windSpeedMs = 10;
  p.gapFrom = 5500, p.gapTo = 5800;
  return p;
}
inline Profile profileB() {
  Profile p;
  p.surfaceC = 12, p.tropopauseGpm = 11000, p.topGpm = 16500, p.humidityPct = 60, p.windDirDeg = 90, p.windSpeedMs = 10;
  p.gapFrom = 5000, p.gapTo = 5400;
  p.calmAbove = 14000;
  return p;
}
inline Profile profileC() {
  Profile p;
  p.surfaceC = 14, p.tropopauseGpm = 11500, p.topGpm = 17000, p.humidityPct = 70, p.windDirDeg = 270, p.windSpeedMs = 20;
  p.dryFrom = 2000, p.dryTo = 3000;
  return p;
}

inline void writeArchive(const QString& root) {
  writeFile(root + "RESULT/2501/25011500.EDT", edtBytes(levelsOf(profileA())));
  writeFile(root + "RESULT/2501/25011512.EDT", edtBytes(levelsOf(profileB())));
  writeFile(root + "RESULT/2501/25011600.EDT", edtBytes(levelsOf(profileC())));
  writeFile(root + "RESULT/2501/25011612.EDT", edtBytes(levelsOf(profileA())).chopped(7));
  Profile e;
  e.surfaceC = 40;
  writeFile(root + "RESULT/2502/25021500.EDT", edtBytes(levelsOf(e)));
  writeFile(root + "RESULT/2501/25011500.RES", "protocol");
  writeFile(root + "RESULT/2501/NOTES.EDT", edtBytes(levelsOf(e)));
  writeFile(root + "RESULT/2501/2501150.EDT", edtBytes(levelsOf(e)));
}

}  // namespace climatefixture
