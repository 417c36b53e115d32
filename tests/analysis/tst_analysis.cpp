// SPDX-License-Identifier: GPL-3.0-or-later
// The sounding analysis on hand-computed cases and profiles built by code: dew point, WMO
// tropopauses (also under a sonde's noise), maximum wind, quality marks and the summary.

#include "core/analysis/SoundingAnalysis.h"

#include <QFile>
#include <QTest>

#include <cmath>
#include <functional>
#include <limits>
#include <random>

using analysis::QualityKind;

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// A profile of layers of constant lapse rate: each layer starts at its height (gpm) with its
// lapse rate (K/km, negative when the air warms upwards). Levels 50 m and 10 s apart from 0 gpm
// up to top, 15 °C at the ground, 50 % humidity, a light westerly.
struct Layer {
  double fromGpm;
  double lapseRate;
};
using Layers = QList<Layer>;

std::vector<tEdtLevel> profile(const Layers& layers, double top, double spacing = 50) {
  std::vector<tEdtLevel> levels;
  double t = 15;
  for (int i = 0; i * spacing <= top + 1e-6; ++i) {
    const double h = i * spacing;
    if (i > 0) {
      // The temperature change over (h - spacing, h], layer by layer.
      for (qsizetype k = 0; k < layers.size(); ++k) {
        const double lo = std::max(layers[k].fromGpm, h - spacing);
        const double hi = std::min(k + 1 < layers.size() ? layers[k + 1].fromGpm : 1e9, h);
        if (hi > lo) t -= layers[k].lapseRate * (hi - lo) / 1000;
      }
    }
    tEdtLevel l{};
    l.Time = float(10 * i * spacing / 50);
    l.H = float(h);
    l.Z = float(h);
    l.T = float(t);
    l.U = 50;
    l.WindDir = 270;
    l.WindSpeed = 10;
    levels.push_back(l);
  }
  return levels;
}

// Troposphere at 6.5 K/km to 11 km, isothermal above, up to 22 km: a clean, complete ascent.
const Layers Standard{{0, 6.5}, {11000, 0}};

QList<double> tropopauseHeights(const analysis::Summary& s) {
  QList<double> h;
  for (const analysis::Tropopause& t : s.tropopauses) h << t.heightGpm;
  return h;
}

QString toText(const QList<double>& heights) {
  QStringList t;
  for (double h : heights) t << QString::number(h);
  return t.join(QLatin1Char(','));
}

QStringList marksOf(const analysis::Summary& s) {
  QStringList m;
  for (const analysis::QualityMark& q : s.quality)
    m << QStringLiteral("%1 %2-%3").arg(analysis::qualityKindName(q.kind)).arg(q.fromLevel).arg(q.toLevel);
  return m;
}

enum class Noise { Random, Alternating };

// A sonde's noise of ±0.2 K on every level.
std::vector<tEdtLevel> withNoise(std::vector<tEdtLevel> levels, Noise kind, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> uniform(-0.2, 0.2);
  for (size_t i = 0; i < levels.size(); ++i)
    levels[i].T += float(kind == Noise::Random ? uniform(rng) : ((i + seed) % 2 ? 0.2 : -0.2));
  return levels;
}

}  // namespace

// Levels given by height (gpm) and temperature (°C), as a sonde rising at 5 m/s would take them.
using Points = QList<std::pair<double, double>>;

std::vector<tEdtLevel> levelsAt(const Points& points) {
  std::vector<tEdtLevel> levels;
  for (const auto& [h, t] : points) {
    tEdtLevel l{};
    l.Time = float((h - points.front().first) / 5);
    l.H = float(h);
    l.Z = float(h);
    l.T = float(t);
    l.U = 50;
    levels.push_back(l);
  }
  return levels;
}

// A published sounding kept in the test data: lines of PRES HGHT TEMP DWPT DRCT SKNT, "-" where
// the listing has no value, "#" lines naming the source. A line without a height or a temperature
// is no observed level (a standard level below the ground) and is left out; the time is that of
// a sonde rising at 5 m/s from the first level.
std::vector<tEdtLevel> publishedSounding(const QString& name) {
  QFile file(QStringLiteral(QUORX_SOUNDINGS_DIR) + name);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    qWarning("cannot read %s", qPrintable(file.fileName()));
    return {};
  }
  std::vector<tEdtLevel> levels;
  while (!file.atEnd()) {
    const QString line = QString::fromLatin1(file.readLine()).trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (f.size() != 6 || f[1] == QLatin1String("-") || f[2] == QLatin1String("-")) continue;
    auto value = [&](int i) { return f[i] == QLatin1String("-") ? NaN : f[i].toFloat(); };
    tEdtLevel l{};
    l.H = value(1);
    l.Z = l.H;
    l.T = value(2);
    const std::optional<double> td = f[3] == QLatin1String("-") ? std::nullopt : std::optional<double>(value(3));
    // The humidity that gives the listed dew point, by the same Magnus form.
    l.U = td ? float(100 * std::exp(17.625 * *td / (*td + 243.04) - 17.625 * l.T / (l.T + 243.04))) : 0.0f;
    l.WindDir = value(4);
    l.WindSpeed = value(5) * 0.514444f;
    l.Time = levels.empty() ? 0.0f : float((l.H - levels.front().H) / 5);
    levels.push_back(l);
  }
  return levels;
}

// A dense ascent made from a sounding's levels: a level every 10 s at 6 m/s, the temperature
// taken between the sounding's levels and rounded to 0.1 °C as a sonde reports it, and no level
// for three minutes from `gapFromGpm` on.
std::vector<tEdtLevel> denseAscent(const std::vector<tEdtLevel>& sounding, double gapFromGpm) {
  std::vector<tEdtLevel> levels;
  size_t below = 0;
  for (int i = 0;; ++i) {
    const double h = sounding.front().H + 60.0 * i;
    if (h > sounding.back().H) break;
    if (h >= gapFromGpm && h < gapFromGpm + 180 * 6) continue;
    while (below + 2 < sounding.size() && sounding[below + 1].H <= h) ++below;
    const tEdtLevel& a = sounding[below];
    const tEdtLevel& b = sounding[below + 1];
    const double t = a.T + (h - a.H) / (b.H - a.H) * (b.T - a.T);
    tEdtLevel l{};
    l.Time = float(10 * i);
    l.H = float(h);
    l.Z = float(h);
    l.T = float(std::round(t * 10) / 10);
    l.U = 50;
    levels.push_back(l);
  }
  return levels;
}

// A change made to a clean profile to give it one fault.
using Edit = std::function<void(std::vector<tEdtLevel>&)>;

Q_DECLARE_METATYPE(Layers)
Q_DECLARE_METATYPE(Noise)
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(Points)

class TestAnalysis : public QObject {
  Q_OBJECT

 private slots:
  void dewPoint_data() {
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("u");
    QTest::addColumn<bool>("has");
    QTest::addColumn<double>("td");
    QTest::newRow("20 °C, 50 %") << 20.0 << 50.0 << true << 9.26;
    QTest::newRow("-30 °C, 80 %") << -30.0 << 80.0 << true << -32.34;
    QTest::newRow("saturated") << -12.5 << 100.0 << true << -12.5;
    QTest::newRow("U = 0") << 20.0 << 0.0 << false << 0.0;
    QTest::newRow("U below 0") << 20.0 << -3.0 << false << 0.0;
    QTest::newRow("U not a number") << 20.0 << double(NaN) << false << 0.0;
    QTest::newRow("T not a number") << double(NaN) << 50.0 << false << 0.0;
  }
  void dewPoint() {
    QFETCH(double, t);
    QFETCH(double, u);
    QFETCH(bool, has);
    QFETCH(double, td);
    const std::optional<double> d = analysis::dewPoint(t, u);
    QCOMPARE(d.has_value(), has);
    if (has) QVERIFY2(std::fabs(*d - td) <= 0.01, qPrintable(QString::number(*d, 'f', 4)));
  }

  // The summary carries one dew point per level, NaN where there is none.
  void dewPointsPerLevel() {
    std::vector<tEdtLevel> l = profile(Standard, 300);
    l[2].U = 0;
    l[3].U = NaN;
    const analysis::Summary s = analysis::analyse(l);
    QCOMPARE(s.dewPointsC.size(), l.size());
    QVERIFY(std::isnan(s.dewPointsC[2]) && std::isnan(s.dewPointsC[3]));
    QVERIFY(std::fabs(s.dewPointsC[0] - 4.65f) < 0.01f);  // 15 °C, 50 %
    QVERIFY(s.dewPointsC[1] < s.dewPointsC[0]);
  }

  void tropopauses_data() {
    QTest::addColumn<Layers>("layers");
    QTest::addColumn<double>("top");
    QTest::addColumn<QList<double>>("heights");
    QTest::newRow("one") << Standard << 22000.0 << QList<double>{11000};
    QTest::newRow("double") << Layers{{0, 6.5}, {10000, 0}, {14000, 6}, {17000, 0}} << 22000.0
                            << QList<double>{10000, 17000};
    QTest::newRow("second lies within the steep layer")
        << Layers{{0, 6.5}, {10000, 0}, {14000, 6}, {14800, 0.5}} << 22000.0 << QList<double>{10000, 14800};
    QTest::newRow("steep layer too thin for a second")
        << Layers{{0, 6.5}, {10000, 0}, {14000, 6}, {14400, 0}} << 22000.0 << QList<double>{10000};
    QTest::newRow("a stable layer of 1 km is none")
        << Layers{{0, 6.5}, {9000, 0}, {10000, 6.5}, {12000, 0}} << 22000.0 << QList<double>{12000};
    QTest::newRow("weak lapse rate above 2 K/km is none") << Layers{{0, 6.5}, {10000, 2.2}} << 22000.0 << QList<double>{};
    QTest::newRow("search starts at 5000 gpm") << Layers{{0, 6.5}, {3000, 0}} << 12000.0 << QList<double>{5000};
    QTest::newRow("2 km above not observed") << Standard << 12900.0 << QList<double>{};
    QTest::newRow("2 km above just observed") << Standard << 13000.0 << QList<double>{11000};
    QTest::newRow("ends at 8 km") << Standard << 8000.0 << QList<double>{};
  }
  void tropopauses() {
    QFETCH(Layers, layers);
    QFETCH(double, top);
    QFETCH(QList<double>, heights);
    const std::vector<tEdtLevel> l = profile(layers, top);
    const analysis::Summary s = analysis::analyse(l);
    QCOMPARE(tropopauseHeights(s), heights);
    for (const analysis::Tropopause& t : s.tropopauses) {
      QCOMPARE(t.heightGpm, double(l[size_t(t.level)].H));
      QCOMPARE(t.temperatureC, double(l[size_t(t.level)].T));
    }
  }

  // Significant levels far apart: each layer is judged over its whole depth, and a level's lapse
  // rate is that of the layer up to the next level.
  void tropopausesOnSparseLevels_data() {
    QTest::addColumn<Points>("points");
    QTest::addColumn<QList<double>>("heights");
    // The upper levels of a July sounding: from 14,130 gpm the next level is 1,158 m up, so no
    // layer of 1 km above it was observed, let alone one cooling at more than 3 K/km.
    QTest::newRow("July upper levels: no second at 14,130")
        << Points{{13164, -61.6}, {14130, -55.7}, {15288, -55.5}, {16700, -58.5}} << QList<double>{13164};
    // 11,000 gpm has 1 K/km below and 2.17 K/km up to the next level 200 m above: not a tropopause.
    QTest::newRow("lapse rate to the next level 2.17 K/km")
        << Points{{0, 15}, {5000, -17.5}, {10000, -50}, {10850, -56.8}, {11000, -56.95}, {11200, -57.384},
                  {11600, -57.384}, {12000, -57.384}, {12500, -57.384}, {13000, -57.384}, {13600, -57.384},
                  {14000, -57.384}}
        << QList<double>{11200};
    // Nothing was observed between 11,100 and 13,700 gpm, so the 2 km above 11,000 confirm nothing.
    QTest::newRow("2 km top in a gap wider than 2 km")
        << Points{{0, 15}, {5000, -17.5}, {11000, -56.5}, {11100, -56.5}, {13700, -56.5}, {14500, -56.3},
                  {15200, -56.1}, {16000, -56.0}}
        << QList<double>{13700};
    // A top in a gap narrower than the layer is taken between the levels around it.
    QTest::newRow("1 km top in a gap of 800 m")
        << Points{{0, 15}, {5000, -17.5}, {10000, -50}, {11000, -50}, {12000, -50}, {12600, -53.6},
                  {13400, -58.4}, {13900, -58.4}, {14400, -58.4}, {15400, -58.4}, {16000, -58.4}}
        << QList<double>{10000, 13400};
    QTest::newRow("2 km top in a gap of 1,900 m")
        << Points{{0, 15}, {5000, -17.5}, {10000, -50}, {10400, -50.2}, {12300, -50.5}, {13000, -50.6}}
        << QList<double>{10000};
  }
  void tropopausesOnSparseLevels() {
    QFETCH(Points, points);
    QFETCH(QList<double>, heights);
    QCOMPARE(tropopauseHeights(analysis::analyse(levelsAt(points))), heights);
  }

  // Published soundings (significant and standard levels) with the tropopauses their levels show.
  void publishedSoundings_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QList<double>>("heights");
    // 3.3 km without a level below the tropopause, a warming stratosphere with levels up to 1.3 km apart.
    QTest::newRow("BNA 28 July 2014 00Z") << "bna_2014072800.txt" << QList<double>{15942};
    QTest::newRow("OUN 22 May 2011 12Z") << "oun_2011052212.txt" << QList<double>{12711};
    QTest::newRow("a 20 January ascent") << "wyoming_20jan.txt" << QList<double>{10464};
    // A double tropopause: a layer of 5 K/km over 1 km from 15,348 gpm; heights listed out of order.
    QTest::newRow("BOI 9 December 2010 12Z, up to 7.5 hPa") << "boi_2010120912.txt" << QList<double>{11188, 16703};
    // Tropical: the tropopause at 17,500 gpm and 86 hPa, the stratosphere above warming with levels up
    // to 1 km apart and no layer cooling at more than 3 K/km.
    QTest::newRow("Petrolina 1 March 2005 12Z, up to 24 hPa") << "petrolina_2005030112.txt" << QList<double>{17500};
    // Winter by a jet: the first at 12,221 gpm, warming of 3.8 K above it, then cooling at 4.8 K/km
    // over the kilometre from 16,269 gpm to a second at 17,483; heights listed out of order at 44 hPa.
    QTest::newRow("OUN 22 December 2018 12Z, up to 7 hPa") << "oun_2018122212.txt" << QList<double>{12221, 17483};
  }
  void publishedSoundings() {
    QFETCH(QString, file);
    QFETCH(QList<double>, heights);
    const std::vector<tEdtLevel> levels = publishedSounding(file);
    QVERIFY(levels.size() > 25);
    QList<double> found;
    for (double h : tropopauseHeights(analysis::analyse(levels))) found << std::round(h);
    QCOMPARE(found, heights);
  }

  // A dense ascent with no level for three minutes (190 s, 1,140 m between two levels) in the
  // stratosphere: the 1 km above the last level before the gap was not observed and starts no
  // layer for a second tropopause.
  void denseAscentAcrossAGap() {
    const std::vector<tEdtLevel> sounding = publishedSounding(QStringLiteral("oun_2011052212.txt"));
    QVERIFY(!sounding.empty());
    const std::vector<tEdtLevel> levels = denseAscent(sounding, 13000);
    const analysis::Summary s = analysis::analyse(levels);
    QVERIFY(marksOf(s).contains(QStringLiteral("gap 210-211")));
    QCOMPARE(levels[210].H, 12945.0f);
    QCOMPARE(levels[211].H, 14085.0f);
    // The sounding's tropopause lies at 12,711 gpm, at the dense level of 12,705 (index 206).
    QCOMPARE(s.tropopauses.size(), 1);
    QVERIFY2(std::abs(s.tropopauses.front().level - 206) <= 1, qPrintable(QString::number(s.tropopauses.front().heightGpm)));
    // Without the gap, the same.
    const analysis::Summary whole = analysis::analyse(denseAscent(sounding, 1e9));
    QCOMPARE(whole.tropopauses.size(), 1);
    QCOMPARE(whole.tropopauses.front().level, s.tropopauses.front().level);
  }

  // Every published sounding made a dense ascent, with the three minutes without levels put at
  // each height from 5 km up: a gap may hide a tropopause or the layer that admits the second,
  // never add one; and away from the tropopauses (a gap ending 1 km below the first or starting
  // 2 km above the last) it changes none.
  void denseAscentsWithAGap_data() {
    QTest::addColumn<QString>("file");
    for (const char* f : {"bna_2014072800.txt", "oun_2011052212.txt", "wyoming_20jan.txt", "boi_2010120912.txt",
                          "petrolina_2005030112.txt", "oun_2018122212.txt"})
      QTest::newRow(f) << QString::fromLatin1(f);
  }
  void denseAscentsWithAGap() {
    QFETCH(QString, file);
    const std::vector<tEdtLevel> sounding = publishedSounding(file);
    QVERIFY(!sounding.empty());
    const QList<double> whole = tropopauseHeights(analysis::analyse(denseAscent(sounding, 1e9)));
    QVERIFY(!whole.isEmpty());
    constexpr double gapDepth = 180 * 6;
    int clear = 0;
    for (double gap = 5000; gap + gapDepth + 500 < sounding.back().H; gap += 250) {
      const QList<double> found = tropopauseHeights(analysis::analyse(denseAscent(sounding, gap)));
      const QString where = QStringLiteral("gap from %1 gpm: %2").arg(gap).arg(toText(found));
      QVERIFY2(found.size() <= whole.size(), qPrintable(where));
      if (gap + gapDepth < whole.front() - 1000 || gap > whole.back() + 2000) {
        ++clear;
        QVERIFY2(found.size() == whole.size(), qPrintable(where));
        for (qsizetype i = 0; i < found.size(); ++i) QVERIFY2(std::abs(found[i] - whole[i]) <= 60, qPrintable(where));
      }
    }
    QVERIFY(clear > 5);
  }

  // Levels whose height falls back or is not a number are left out of the search.
  void tropopauseSkipsBadHeights() {
    std::vector<tEdtLevel> l = profile(Standard, 22000);
    l[150].H = 100;   // 7,500 gpm falls back to 100
    l[240].H = NaN;   // within the 2 km above the tropopause
    l[230].T = NaN;
    const analysis::Summary s = analysis::analyse(l);
    QCOMPARE(tropopauseHeights(s), QList<double>{11000});
    QCOMPARE(s.tropopauses.front().level, 220);
  }

  // ±0.2 K between levels 50 m apart neither makes a tropopause nor moves one by more than a level.
  void noise_data() {
    QTest::addColumn<Layers>("layers");
    QTest::addColumn<Noise>("noise");
    QTest::addColumn<unsigned>("seed");
    const QList<std::pair<const char*, Layers>> profiles{
        {"steady 6.5 K/km", Layers{{0, 6.5}}},
        {"steady 3 K/km", Layers{{0, 3}}},
        {"one", Standard},
        {"double", Layers{{0, 6.5}, {10000, 0}, {14000, 6}, {17000, 0}}},
        {"warming stratosphere", Layers{{0, 6.5}, {11000, -1}}},
    };
    for (const auto& [name, layers] : profiles) {
      for (unsigned seed = 1; seed <= 12; ++seed)
        QTest::addRow("%s, random %u", name, seed) << layers << Noise::Random << seed;
      for (unsigned phase = 0; phase < 2; ++phase)
        QTest::addRow("%s, alternating %u", name, phase) << layers << Noise::Alternating << phase;
    }
  }
  void noise() {
    QFETCH(Layers, layers);
    QFETCH(Noise, noise);
    QFETCH(unsigned, seed);
    const std::vector<tEdtLevel> clean = profile(layers, 22000);
    const analysis::Summary expected = analysis::analyse(clean);
    const analysis::Summary s = analysis::analyse(withNoise(clean, noise, seed));
    QCOMPARE(s.tropopauses.size(), expected.tropopauses.size());
    for (qsizetype i = 0; i < s.tropopauses.size(); ++i)
      QVERIFY2(std::abs(s.tropopauses[i].level - expected.tropopauses[i].level) <= 1,
               qPrintable(QStringLiteral("%1 instead of %2").arg(s.tropopauses[i].level).arg(expected.tropopauses[i].level)));
  }

  void earlyEnd_data() {
    QTest::addColumn<Layers>("layers");
    QTest::addColumn<double>("top");
    QTest::addColumn<bool>("tropopause");
    QTest::addColumn<bool>("earlyEnd");
    QTest::newRow("ends at 8 km") << Standard << 8000.0 << false << true;
    QTest::newRow("ends at 4 km") << Standard << 4000.0 << false << true;
    QTest::newRow("ends below 5 km over an isothermal layer") << Layers{{0, 6.5}, {2000, 0}} << 4950.0 << false << true;
    QTest::newRow("ends 1 km above the tropopause") << Standard << 12000.0 << false << true;
    QTest::newRow("ends 2 km above the tropopause") << Standard << 13000.0 << true << false;
    QTest::newRow("no tropopause up to 20 km") << Layers{{0, 6.5}, {9000, 3}} << 20000.0 << false << false;
    QTest::newRow("no tropopause up to 19 km") << Layers{{0, 6.5}, {9000, 3}} << 19000.0 << false << true;
  }
  void earlyEnd() {
    QFETCH(Layers, layers);
    QFETCH(double, top);
    QFETCH(bool, tropopause);
    QFETCH(bool, earlyEnd);
    const std::vector<tEdtLevel> l = profile(layers, top);
    const analysis::Summary s = analysis::analyse(l);
    QCOMPARE(!s.tropopauses.isEmpty(), tropopause);
    const int last = int(l.size()) - 1;
    const QString mark = QStringLiteral("early_end %1-%1").arg(last);
    QCOMPARE(marksOf(s).contains(mark), earlyEnd);
    if (earlyEnd) {
      const analysis::QualityMark& m = s.quality.back();
      QCOMPARE(m.kind, QualityKind::EarlyEnd);
      QCOMPARE(m.toHeightGpm, double(l.back().H));
      QCOMPARE(m.toTimeS, double(l.back().Time));
    }
  }

  // Each kind of mark on a small fault of an otherwise clean, complete ascent.
  void quality_data() {
    QTest::addColumn<Layers>("layers");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QStringList>("marks");
    const Edit none = [](std::vector<tEdtLevel>&) {};
    QTest::newRow("clean") << Standard << none << QStringList{};
    QTest::newRow("gap of 40 s") << Standard
                                 << Edit([](std::vector<tEdtLevel>& l) {
                                      for (size_t i = 100; i < l.size(); ++i) l[i].Time += 30;
                                    })
                                 << QStringList{"gap 99-100"};
    QTest::newRow("30 s is no gap") << Standard
                                    << Edit([](std::vector<tEdtLevel>& l) {
                                         for (size_t i = 100; i < l.size(); ++i) l[i].Time += 20;
                                       })
                                    << QStringList{};
    QTest::newRow("humidity missing") << Standard
                                      << Edit([](std::vector<tEdtLevel>& l) {
                                           for (size_t i = 100; i < 105; ++i) l[i].U = 0;
                                           l[105].U = NaN;
                                           l[300].U = -1;
                                         })
                                      << QStringList{"humidity_missing 100-105", "humidity_missing 300-300"};
    QTest::newRow("inversion") << Layers{{0, 6.5}, {1000, -6}, {1200, 6.5}, {11000, 0}} << none
                               << QStringList{"inversion 20-24"};
    QTest::newRow("warming over 50 m is no inversion") << Layers{{0, 6.5}, {1000, -6}, {1050, 6.5}, {11000, 0}}
                                                       << none << QStringList{};
    QTest::newRow("warming above the tropopause is no inversion") << Layers{{0, 6.5}, {11000, 0}, {15000, -2}} << none
                                                                  << QStringList{};
    // Every 200 m window starting below 150 m has a mean above 10 K/km: levels 0 to 350 m.
    QTest::newRow("superadiabatic") << Layers{{0, 12}, {300, 6.5}, {11000, 0}} << none
                                    << QStringList{"superadiabatic 0-7"};
    QTest::newRow("10 K/km is not superadiabatic") << Layers{{0, 10}, {500, 6.5}, {11000, 0}} << none
                                                   << QStringList{};
    QTest::newRow("height not increasing") << Standard
                                           << Edit([](std::vector<tEdtLevel>& l) {
                                                l[50].H = l[49].H;
                                                l[51].H = l[49].H - 10;
                                              })
                                           << QStringList{"height_not_increasing 49-51"};
    QTest::newRow("several, in order") << Standard
                                       << Edit([](std::vector<tEdtLevel>& l) {
                                            l[60].U = NaN;
                                            for (size_t i = 60; i < l.size(); ++i) l[i].Time += 50;
                                            l.resize(90);
                                          })
                                       << QStringList{"gap 59-60", "humidity_missing 60-60", "early_end 89-89"};
  }
  void quality() {
    QFETCH(Layers, layers);
    QFETCH(Edit, edit);
    QFETCH(QStringList, marks);
    std::vector<tEdtLevel> l = profile(layers, 22000);
    edit(l);
    const analysis::Summary s = analysis::analyse(l);
    QCOMPARE(marksOf(s), marks);
    for (const analysis::QualityMark& m : s.quality) {
      QCOMPARE(m.fromTimeS, double(l[size_t(m.fromLevel)].Time));
      QCOMPARE(m.toTimeS, double(l[size_t(m.toLevel)].Time));
      QCOMPARE(m.fromHeightGpm, double(l[size_t(m.fromLevel)].H));
      QCOMPARE(m.toHeightGpm, double(l[size_t(m.toLevel)].H));
    }
  }

  void kindNames() {
    QCOMPARE(analysis::qualityKindName(QualityKind::Gap), QStringLiteral("gap"));
    QCOMPARE(analysis::qualityKindName(QualityKind::HumidityMissing), QStringLiteral("humidity_missing"));
    QCOMPARE(analysis::qualityKindName(QualityKind::Inversion), QStringLiteral("inversion"));
    QCOMPARE(analysis::qualityKindName(QualityKind::Superadiabatic), QStringLiteral("superadiabatic"));
    QCOMPARE(analysis::qualityKindName(QualityKind::HeightNotIncreasing), QStringLiteral("height_not_increasing"));
    QCOMPARE(analysis::qualityKindName(QualityKind::EarlyEnd), QStringLiteral("early_end"));
  }

  void maxWind_data() {
    QTest::addColumn<QList<float>>("directions");
    QTest::addColumn<QList<float>>("speeds");
    QTest::addColumn<int>("level");  // -1: none
    QTest::newRow("greatest") << QList<float>{90, 180, 270, 300} << QList<float>{5, 30, 12, 8} << 1;
    QTest::newRow("tie: the lowest") << QList<float>{90, 180, 270, 300} << QList<float>{5, 30, 30, 8} << 1;
    QTest::newRow("direction 0 is no wind") << QList<float>{90, 0, 270, 300} << QList<float>{5, 30, 12, 8} << 2;
    QTest::newRow("not a number is no wind")
        << QList<float>{90, NaN, 270, 300} << QList<float>{5, 30, NaN, 8} << 3;
    QTest::newRow("speed 0 everywhere") << QList<float>{90, 180, 270, 300} << QList<float>{0, 0, 0, 0} << -1;
  }
  void maxWind() {
    QFETCH(QList<float>, directions);
    QFETCH(QList<float>, speeds);
    QFETCH(int, level);
    std::vector<tEdtLevel> l = profile(Standard, 150);
    for (size_t i = 0; i < l.size(); ++i) {
      l[i].WindDir = directions[qsizetype(i)];
      l[i].WindSpeed = speeds[qsizetype(i)];
    }
    const analysis::Summary s = analysis::analyse(l);
    QCOMPARE(s.maxWind.has_value(), level >= 0);
    if (level < 0) return;
    QCOMPARE(s.maxWind->level, level);
    QCOMPARE(s.maxWind->heightGpm, double(l[size_t(level)].H));
    QCOMPARE(s.maxWind->directionDeg, double(directions[level]));
    QCOMPARE(s.maxWind->speedMs, double(speeds[level]));
  }

  void summaryValues() {
    std::vector<tEdtLevel> l(4);
    const float t[] = {12.5f, -3.0f, NaN, -7.25f};
    for (int i = 0; i < 4; ++i) {
      l[size_t(i)].Time = 10.0f * i;
      l[size_t(i)].H = 150 + 60.0f * i;
      l[size_t(i)].Z = 48.0f * i;
      l[size_t(i)].T = t[i];
      l[size_t(i)].U = 60;
      l[size_t(i)].WindDir = 200;
      l[size_t(i)].WindSpeed = 4.0f + i;
    }
    const analysis::Summary s = analysis::analyse(l);
    QCOMPARE(s.levels, 4);
    QCOMPARE(s.durationS, 30.0);
    QCOMPARE(s.finalHeightGpm, 330.0);
    QCOMPARE(s.finalAltitudeM, 144.0);
    QVERIFY(s.lowestTemperatureC.has_value());
    QCOMPARE(*s.lowestTemperatureC, -7.25);
    QCOMPARE(s.meanAscentRateMs, 4.8);
    QVERIFY(s.tropopauses.isEmpty());
    QCOMPARE(s.maxWind->level, 3);
    QCOMPARE(marksOf(s), QStringList{"early_end 3-3"});
  }

  void summaryOfNothing() {
    const analysis::Summary empty = analysis::analyse(nullptr, 0);
    QCOMPARE(empty.levels, 0);
    QVERIFY(empty.quality.isEmpty() && empty.tropopauses.isEmpty() && empty.dewPointsC.empty());
    QVERIFY(!empty.maxWind && !empty.lowestTemperatureC);

    std::vector<tEdtLevel> one(1);  // a single level at release: time 0, no temperature
    one[0].T = NaN;
    const analysis::Summary s = analysis::analyse(one);
    QCOMPARE(s.levels, 1);
    QCOMPARE(s.meanAscentRateMs, 0.0);  // no duration
    QVERIFY(!s.lowestTemperatureC);
    QCOMPARE(marksOf(s), (QStringList{"humidity_missing 0-0", "early_end 0-0"}));
  }
};

QTEST_GUILESS_MAIN(TestAnalysis)
#include "tst_analysis.moc"
