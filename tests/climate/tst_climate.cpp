// SPDX-License-Identifier: GPL-3.0-or-later
// The climate of an archive: one ascent on the grid, the statistics of a small
// archive whose answers are known by hand, the selection, the anomaly, the cache
// and the section, and the files they are written to.

#include "core/analysis/SoundingAnalysis.h"
#include "core/climate/ClimateWriters.h"
#include "core/climate/Climatology.h"
#include "core/climate/GridCache.h"
#include "tests/climate/ClimateFixture.h"
#include "tests/common/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <charconv>
#include <cmath>

using namespace climate;
using namespace climatefixture;

namespace {

Selection january() {
  Selection s;
  s.from = *parseTerm("25010100");
  s.to = *parseTerm("25013123");
  return s;
}

double sd(std::initializer_list<double> v) {
  double mean = 0;
  for (double x : v) mean += x;
  mean /= double(v.size());
  double m2 = 0;
  for (double x : v) m2 += (x - mean) * (x - mean);
  return std::sqrt(m2 / double(v.size() - 1));
}

double dew(double t, double u) { return float(*analysis::dewPoint(float(t), float(u))); }

float parseFloat(const QByteArray& text) {
  float v = NAN;
  std::from_chars(text.constData(), text.constData() + text.size(), v);
  return v;
}

// A CSV as its header and rows of cells.
QList<QList<QByteArray>> cellsOf(const QByteArray& csv) {
  QList<QList<QByteArray>> rows;
  for (const QByteArray& line : csv.split('\n'))
    if (!line.isEmpty()) rows << line.split(',');
  return rows;
}

}  // namespace

class TestClimate : public QObject {
  Q_OBJECT

 private:
  TestEnv env_;
  QString root_;
  int runs_ = 0;

  ScanOptions options(bool noCache = false) {
    ScanOptions o;
    o.noCache = noCache;
    o.cacheFolder = env_.Path(QStringLiteral("cache/quorx-archive/"));
    return o;
  }

 private slots:
  void initTestCase() {
    root_ = env_.Path(QStringLiteral("arc/"));
    writeArchive(root_);
  }

  void gridOfOneAscent_data() {
    QTest::addColumn<QList<double>>("heights");  // the levels' heights, T = -H/100, U 50 except where noted
    QTest::addColumn<double>("at");
    QTest::addColumn<double>("temperature");  // NaN: no value
    QTest::addColumn<bool>("dewPoint");
    QTest::addColumn<bool>("wind");
    QTest::addColumn<int>("dryLevel");   // a level without humidity, -1: none
    QTest::addColumn<int>("calmLevel");  // a level without wind, -1: none
    const double none = NAN;
    QTest::newRow("on a level") << QList<double>{50, 100, 150} << 100.0 << -1.0 << true << true << -1 << -1;
    QTest::newRow("between levels") << QList<double>{80, 130} << 100.0 << -1.0 << true << true << -1 << -1;
    QTest::newRow("a layer of exactly 300 gpm") << QList<double>{0, 300} << 100.0 << -1.0 << true << true << -1 << -1;
    QTest::newRow("a gap wider than 300 gpm") << QList<double>{0, 301} << 100.0 << none << false << false << -1 << -1;
    QTest::newRow("below the first level") << QList<double>{150, 250} << 100.0 << none << false << false << -1 << -1;
    QTest::newRow("above the last level") << QList<double>{0, 50} << 100.0 << none << false << false << -1 << -1;
    QTest::newRow("a falling pair brackets nothing") << QList<double>{150, 50} << 100.0 << none << false << false << -1 << -1;
    // The balloon falls back through the height and rises again: the first rising pair gives it.
    QTest::newRow("the first pair in file order") << QList<double>{60, 140, 90, 110} << 100.0 << -1.0 << true << true
                                                  << -1 << -1;
    QTest::newRow("one level without humidity") << QList<double>{50, 150} << 100.0 << -1.0 << false << true << 1 << -1;
    QTest::newRow("one level without wind") << QList<double>{50, 150} << 100.0 << -1.0 << true << false << -1 << 0;
    // A level on the grid height: the pair below it lacks humidity (or wind), the pair
    // above has it at both levels and gives the level's own value.
    QTest::newRow("on a level, dry below it") << QList<double>{50, 100, 150} << 100.0 << -1.0 << true << true << 0
                                              << -1;
    QTest::newRow("on a level, calm below it") << QList<double>{50, 100, 150} << 100.0 << -1.0 << true << true << -1
                                               << 0;
    // The first rising pair has no humidity; the balloon falls back and a later pair has it.
    QTest::newRow("humidity from a later pair") << QList<double>{60, 140, 90, 110} << 100.0 << -1.0 << true << true
                                                << 1 << -1;
  }

  void gridOfOneAscent() {
    QFETCH(QList<double>, heights);
    QFETCH(double, at);
    QFETCH(double, temperature);
    QFETCH(bool, dewPoint);
    QFETCH(bool, wind);
    QFETCH(int, dryLevel);
    QFETCH(int, calmLevel);
    std::vector<tEdtLevel> levels;
    for (int i = 0; i < heights.size(); ++i) {
      tEdtLevel l{};
      l.H = float(heights[i]);
      l.T = float(-heights[i] / 100);
      l.U = i == dryLevel ? 0.0f : 50.0f;
      l.WindDir = i == calmLevel ? 0.0f : 180.0f;
      l.WindSpeed = 10;
      levels.push_back(l);
    }
    const AscentOnGrid a = placeOnGrid(levels, Grid{100, 300});
    const int k = Grid{100, 300}.indexOf(at);
    QCOMPARE(a.heights, 3);
    if (std::isnan(temperature)) {
      QVERIFY(std::isnan(a.value(Quantity::Temperature, k)));
    } else {
      QCOMPARE(a.value(Quantity::Temperature, k), float(temperature));
    }
    QCOMPARE(!std::isnan(a.value(Quantity::DewPoint, k)), dewPoint);
    QCOMPARE(!std::isnan(a.value(Quantity::Humidity, k)), dewPoint);
    QCOMPARE(!std::isnan(a.windSpeed(k)), wind);
    if (wind) {
      // From the south at 10 m/s: blowing northwards.
      QVERIFY(std::abs(a.value(Quantity::WindU, k)) < 1e-5);
      QCOMPARE(a.value(Quantity::WindV, k), 10.0f);
      QCOMPARE(a.windSpeed(k), 10.0f);
    }
    // On a level the dew point is that level's (between levels it is interpolated, not taken from T).
    if (dewPoint && heights.contains(at)) QCOMPARE(a.value(Quantity::DewPoint, k), float(*analysis::dewPoint(-1, 50)));
  }

  void gridLimits_data() {
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("top");
    QTest::addColumn<bool>("usable");
    QTest::addColumn<int>("heights");
    QTest::newRow("default") << 100 << 30000 << true << 300;
    QTest::newRow("top not a multiple") << 100 << 250 << true << 2;
    QTest::newRow("step 0") << 0 << 30000 << false << 0;
    QTest::newRow("negative step") << -100 << 30000 << false << 0;
    QTest::newRow("top below step") << 100 << 50 << false << 0;
    QTest::newRow("too fine") << 1 << 30000 << false << 30000;
  }

  void gridLimits() {
    QFETCH(int, step);
    QFETCH(int, top);
    QFETCH(bool, usable);
    QFETCH(int, heights);
    const Grid g{step, top};
    QCOMPARE(gridError(g).isEmpty(), usable);
    QCOMPARE(g.size(), heights);
    if (!usable) {
      const ClimateRun run = computeClimate(root_, january(), ScanOptions{g, false, 1, true, {}});
      QVERIFY(!run.ok());
      QVERIFY(!run.error.isEmpty());
    }
  }

  void percentiles_data() {
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<double>("p");
    QTest::addColumn<double>("expected");
    QTest::newRow("one value") << QList<double>{7} << 0.9 << 7.0;
    QTest::newRow("two values, p10") << QList<double>{1, 11} << 0.1 << 2.0;
    QTest::newRow("median of an even count") << QList<double>{4, 1, 3, 2} << 0.5 << 2.5;
    QTest::newRow("p90 of 1..10") << QList<double>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1} << 0.9 << 9.1;
    QTest::newRow("p10 of 1..10") << QList<double>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1} << 0.1 << 1.9;
    QTest::newRow("all equal") << QList<double>{5, 5, 5} << 0.1 << 5.0;
    QTest::newRow("ties, between buckets") << QList<double>{0, 0, 0, 0, 1000, 1000} << 0.7 << 500.0;
    QTest::newRow("ties, within one") << QList<double>{0, 0, 0, 0, 1000, 1000} << 0.5 << 0.0;
    QTest::newRow("negative") << QList<double>{-60.75, -59.5, -58.25} << 0.9 << -58.5;
  }

  void percentiles() {
    QFETCH(QList<double>, values);
    QFETCH(double, p);
    QFETCH(double, expected);
    std::vector<float> v;
    for (double x : values) v.push_back(float(x));
    QVERIFY(std::abs(percentile(v, p) - expected) < 1e-5);
  }

  // Many values of a wide spread against a plain sort.
  void percentilesAgainstSort() {
    std::vector<float> v;
    for (int i = 0; i < 20011; ++i) v.push_back(float(std::sin(i * 0.37) * 40 + (i % 7 == 0 ? 300 : 0) - 20));
    std::vector<float> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    for (double p : {0.0, 0.1, 0.5, 0.9, 1.0}) {
      const double h = (double(sorted.size()) - 1) * p;
      const size_t lo = size_t(std::floor(h));
      const double expected =
          lo + 1 < sorted.size() ? sorted[lo] + (h - double(lo)) * (double(sorted[lo + 1]) - sorted[lo]) : sorted[lo];
      QCOMPARE(percentile(v, p), expected);
    }
  }

  // The second tropopause and the final height are counted apart from the first,
  // also when the ascents come in parts that are merged (the months of a walk).
  void markStatisticsOverParts() {
    const Grid grid{100, 1000};
    const auto ascent = [&](float t1, float t2, float final) {
      AscentOnGrid a = placeOnGrid(nullptr, 0, grid);
      a.tropopause1 = Mark{t1, -55};
      if (!std::isnan(t2)) a.tropopause2 = Mark{t2, t2 / -300};
      a.finalHeightGpm = final;
      return a;
    };
    ClimateAccumulator first(grid), later(grid);
    first.add(ascent(10000, 18000, 30000));
    first.add(ascent(11000, NAN, 31000));
    later.add(ascent(12000, 21000, 35000));
    first.merge(std::move(later));
    Climate c;
    first.finish(c, 2);
    QCOMPARE(c.ascents, 3);
    QCOMPARE(c.tropopause1.count, 3);
    QCOMPARE(c.tropopause1.height.mean, 11000.0);
    QCOMPARE(c.tropopause1.height.sd, 1000.0);
    QCOMPARE(c.tropopause1.temperature.sd, 0.0);
    QCOMPARE(c.tropopause2.count, 2);
    QCOMPARE(c.tropopause2.height.mean, 19500.0);
    QVERIFY(std::abs(c.tropopause2.height.sd - sd({18000, 21000})) < 1e-9);
    QVERIFY(std::abs(c.tropopause2.temperature.mean - (-60 - 70) / 2.0) < 1e-4);
    QCOMPARE(c.finalHeight.count, 3);
    QCOMPARE(c.finalHeight.height.mean, 32000.0);
    QVERIFY(std::abs(c.finalHeight.height.sd - sd({30000, 31000, 35000})) < 1e-9);
    QCOMPARE(c.finalHeight.temperature.count, 0);
  }

  void climateOfTheSmallArchive() {
    const ClimateRun run = computeClimate(root_, january(), options(true));
    QVERIFY2(run.ok(), qPrintable(run.error));
    const Climate& c = run.climate;
    QCOMPARE(c.ascents, 3);
    QCOMPARE(c.skipped.size(), 1);
    QCOMPARE(c.skipped[0].name, QStringLiteral("25011612"));
    QVERIFY(!c.skipped[0].reason.isEmpty());
    QCOMPARE(int(c.heights.size()), 300);

    const auto near = [](double a, double b) { return std::abs(a - b) < 1e-4; };
    // 1,000 gpm: 3.5, 5.5 and 7.5 °C.
    const HeightStats* s = c.at(1000);
    QVERIFY(s);
    QCOMPARE(s->temperature.count, 3);
    QVERIFY(near(s->temperature.mean, 5.5));
    QVERIFY(near(s->temperature.sd, 2));
    QVERIFY(near(s->temperatureP10, 3.9));
    QVERIFY(near(s->temperatureP50, 5.5));
    QVERIFY(near(s->temperatureP90, 7.1));
    QCOMPARE(s->humidity.count, 3);
    QVERIFY(near(s->humidity.mean, 60));
    QVERIFY(near(s->humidity.sd, 10));
    QCOMPARE(s->dewPoint.count, 3);
    const double d1 = dew(3.5, 50), d2 = dew(5.5, 60), d3 = dew(7.5, 70);
    QVERIFY(near(s->dewPoint.mean, (d1 + d2 + d3) / 3));
    QVERIFY(near(s->dewPoint.sd, sd({d1, d2, d3})));
    // The dew point's 10-90 % range, between its order statistics as for temperature.
    const double dLow = std::min({d1, d2, d3}), dHigh = std::max({d1, d2, d3}), dMid = d1 + d2 + d3 - dLow - dHigh;
    QVERIFY(near(s->dewPointP10, dLow + 0.2 * (dMid - dLow)));
    QVERIFY(near(s->dewPointP90, dMid + 0.8 * (dHigh - dMid)));
    // Wind: 10 m/s from the west, 10 from the east, 20 from the west.
    QCOMPARE(s->windCount, 3);
    QVERIFY(near(s->windUMean, 20.0 / 3));
    QVERIFY(near(s->windVMean, 0));
    QVERIFY(near(s->windSpeedVector, 20.0 / 3));
    QVERIFY(near(s->windDirectionVector, 270));
    QVERIFY(near(s->windSpeed.mean, 40.0 / 3));
    QVERIFY(near(s->windSpeed.sd, sd({10, 10, 20})));
    QVERIFY(near(s->windSteadiness, 0.5));

    // C has no humidity from 2,000 to 3,000: neither dew point nor humidity there.
    for (double h : {2000.0, 2500.0, 3000.0}) {
      QCOMPARE(c.at(h)->temperature.count, 3);
      QCOMPARE(c.at(h)->dewPoint.count, 2);
      QVERIFY(c.at(h)->dewPointP10 < c.at(h)->dewPointP90);  // from A's and B's alone
      QCOMPARE(c.at(h)->humidity.count, 2);
      QVERIFY(near(c.at(h)->humidity.mean, 55));
      QVERIFY(near(c.at(h)->humidity.sd, sd({50, 60})));
    }
    QCOMPARE(c.at(1900)->dewPoint.count, 3);
    QCOMPARE(c.at(3100)->dewPoint.count, 3);

    // B's gap of 400 gpm gives it nothing from 5,100 to 5,300; on its bounds it has values.
    for (double h : {5100.0, 5200.0, 5300.0}) {
      QCOMPARE(c.at(h)->temperature.count, 2);
      QVERIFY(near(c.at(h)->temperature.mean, 12 - 6.5 * h / 1000));
      QVERIFY(near(c.at(h)->temperature.sd, std::sqrt(8.0)));
    }
    QCOMPARE(c.at(5000)->temperature.count, 3);
    QCOMPARE(c.at(5400)->temperature.count, 3);
    // A's gap of exactly 300 gpm is interpolated: its linear profile stays exact.
    for (double h : {5600.0, 5700.0}) {
      QCOMPARE(c.at(h)->temperature.count, 3);
      QVERIFY(near(c.at(h)->temperature.mean, 12 - 6.5 * h / 1000));
    }

    // 12,000 gpm, above every tropopause: -58.25, -59.5, -60.75 °C.
    s = c.at(12000);
    QVERIFY(near(s->temperature.mean, -59.5));
    QVERIFY(near(s->temperature.sd, 1.25));
    QVERIFY(near(s->temperatureP10, -60.5));
    QVERIFY(near(s->temperatureP90, -58.5));

    // B is calm above 14,000 gpm.
    QCOMPARE(c.at(14000)->windCount, 3);
    s = c.at(14100);
    QCOMPARE(s->windCount, 2);
    QVERIFY(near(s->windSpeedVector, 15));
    QVERIFY(near(s->windSteadiness, 1));

    // The tops: 16,000, 16,500, 17,000.
    QCOMPARE(c.at(16000)->temperature.count, 3);
    QCOMPARE(c.at(16100)->temperature.count, 2);
    s = c.at(17000);
    QCOMPARE(s->temperature.count, 1);
    QVERIFY(std::isnan(s->temperature.sd));
    QCOMPARE(s->temperatureP10, s->temperature.mean);
    QCOMPARE(c.at(17100)->temperature.count, 0);

    QCOMPARE(c.tropopause1.count, 3);
    QVERIFY(near(c.tropopause1.height.mean, 11000));
    QVERIFY(near(c.tropopause1.height.sd, 500));
    QVERIFY(near(c.tropopause1.temperature.mean, -59.5));
    QVERIFY(near(c.tropopause1.temperature.sd, 1.25));
    QCOMPARE(c.tropopause2.count, 0);
    QVERIFY(std::isnan(c.tropopause2.height.mean));
    QCOMPARE(c.finalHeight.count, 3);
    QVERIFY(near(c.finalHeight.height.mean, 16500));
    QVERIFY(near(c.finalHeight.height.sd, 500));
  }

  void selection_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("months");
    QTest::addColumn<QString>("terms");
    QTest::addColumn<QStringList>("taken");  // by their temperature at 1,000 gpm
    QTest::addColumn<int>("skipped");
    QTest::newRow("January") << "25010100" << "25013123" << "" << "" << QStringList{"3.5", "5.5", "7.5"} << 1;
    QTest::newRow("term 00 only") << "25010100" << "25013123" << "" << "0" << QStringList{"3.5", "7.5"} << 0;
    QTest::newRow("term 12 only") << "" << "" << "" << "12" << QStringList{"5.5"} << 1;
    QTest::newRow("February by month") << "" << "" << "2" << "" << QStringList{"33.5"} << 0;
    QTest::newRow("the bounds are inclusive") << "25011512" << "25011600" << "" << "" << QStringList{"5.5", "7.5"} << 0;
    QTest::newRow("everything") << "" << "" << "" << "" << QStringList{"3.5", "5.5", "7.5", "33.5"} << 1;
    QTest::newRow("nothing") << "24010100" << "24123123" << "" << "" << QStringList{} << 0;
  }

  void selection() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, months);
    QFETCH(QString, terms);
    QFETCH(QStringList, taken);
    QFETCH(int, skipped);
    Selection s;
    if (!from.isEmpty()) s.from = *parseTerm(from);
    if (!to.isEmpty()) s.to = *parseTerm(to);
    s.months = *parseNumberList(months, 1, 12);
    s.terms = *parseNumberList(terms, 0, 23);
    const SectionRun run = computeSection(root_, s, SectionQuantity::Temperature, options(true));
    QVERIFY(run.ok());
    QStringList got;
    for (const SectionColumn& c : run.section.columns) got << QString::fromLatin1(numberText(c.values[9]));
    QCOMPARE(got, taken);
    QCOMPARE(int(run.section.skipped.size()), skipped);
  }

  void parsing_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("term");
    QTest::addColumn<bool>("months");
    QTest::newRow("a term") << "25011512" << true << false;
    QTest::newRow("hour 24") << "25011524" << false << false;
    QTest::newRow("month 13") << "25131500" << false << false;
    QTest::newRow("letters") << "2501151x" << false << false;
    QTest::newRow("short") << "2501151" << false << false;
    QTest::newRow("a list") << "12,1,2" << false << true;
    QTest::newRow("spaces in a list") << "12, 1" << false << true;
    QTest::newRow("0 is no month") << "0,1" << false << false;
    QTest::newRow("no number") << "1,,2" << false << false;
  }

  void parsing() {
    QFETCH(QString, text);
    QFETCH(bool, term);
    QFETCH(bool, months);
    QCOMPARE(parseTerm(text).has_value(), term);
    QCOMPARE(parseNumberList(text, 1, 12).has_value(), months);
  }

  void climateCsvAndJson() {
    const ClimateRun run = computeClimate(root_, january(), options(true));
    const QList<QList<QByteArray>> rows = cellsOf(climateCsv(run.climate));
    QCOMPARE(rows[0].join(','),
             QByteArray("height_gpm,count,temperature_mean_c,temperature_sd_c,temperature_p10_c,temperature_p50_c,"
                        "temperature_p90_c,dew_point_count,dew_point_mean_c,dew_point_sd_c,humidity_mean_pct,"
                        "humidity_sd_pct,wind_count,wind_u_mean_ms,wind_v_mean_ms,wind_speed_vector_ms,"
                        "wind_direction_vector_deg,wind_speed_mean_ms,wind_speed_sd_ms,wind_steadiness"));
    // 100 to 17,000 gpm; the heights without values are left out.
    QCOMPARE(rows.size(), 1 + 170);
    QCOMPARE(rows[1][0], QByteArray("100"));
    QCOMPARE(rows.last()[0], QByteArray("17000"));
    for (const QList<QByteArray>& r : rows) QCOMPARE(r.size(), 20);
    QCOMPARE(rows[10][1], QByteArray("3"));
    QCOMPARE(rows[10][2], QByteArray("5.5"));
    QCOMPARE(rows[10][3], QByteArray("2"));
    // 17,000 gpm: one ascent, no spread.
    QCOMPARE(rows.last()[1], QByteArray("1"));
    QCOMPARE(rows.last()[3], QByteArray());

    const QJsonObject o = QJsonDocument::fromJson(climateJson(run.climate)).object();
    QCOMPARE(o["ascents"].toInt(), 3);
    QCOMPARE(o["skipped"].toArray(), QJsonArray{"25011612"});
    QCOMPARE(o["selection"]["from"].toString(), QStringLiteral("25010100"));
    QCOMPARE(o["selection"]["to"].toString(), QStringLiteral("25013123"));
    QCOMPARE(o["selection"]["step_gpm"].toInt(), 100);
    const QJsonObject t1 = o["tropopause_1"].toObject();
    QCOMPARE(t1.keys(), (QStringList{"count", "height_mean_gpm", "height_sd_gpm", "temperature_mean_c", "temperature_sd_c"}));
    QCOMPARE(t1["count"].toInt(), 3);
    QCOMPARE(t1["height_mean_gpm"].toDouble(), 11000.0);
    QCOMPARE(t1["temperature_mean_c"].toDouble(), -59.5);
    QVERIFY(o["tropopause_2"]["height_mean_gpm"].isNull());
    QCOMPARE(o["final_height"].toObject().keys(), (QStringList{"count", "height_mean_gpm", "height_sd_gpm"}));
    QCOMPARE(o["final_height"]["height_sd_gpm"].toDouble(), 500.0);
  }

  // The threads share out months, and the sums of the months are added in month
  // order: any number of them gives the same bytes.
  void jobsGiveTheSameClimate() {
    ScanOptions one = options(true), many = options(true);
    one.jobs = 1;
    many.jobs = 4;
    const Selection all;
    QCOMPARE(climateCsv(computeClimate(root_, all, one).climate), climateCsv(computeClimate(root_, all, many).climate));
  }

  void netcdfFile() {
    if (QStandardPaths::findExecutable(QStringLiteral("ncdump")).isEmpty()) QSKIP("ncdump (netcdf-bin) is not installed");
    const ClimateRun run = computeClimate(root_, january(), options(true));
    const QString path = env_.Path(QStringLiteral("climate.nc"));
    QString reason;
    QVERIFY2(writeClimateNetcdf(path, run.climate, &reason), qPrintable(reason));
    QProcess dump;
    dump.start(QStringLiteral("ncdump"), {QStringLiteral("-h"), path});
    QVERIFY(dump.waitForFinished(30000));
    const QByteArray header = dump.readAllStandardOutput();
    QVERIFY2(header.contains("height = 170 ;"), header.constData());
    QVERIFY(header.contains(":Conventions = \"CF-1.8\""));
    QVERIFY(header.contains("air_temperature_mean:standard_name = \"air_temperature\""));
    QVERIFY(header.contains("air_temperature_sd:cell_methods = \"time: standard_deviation\""));
    QVERIFY(header.contains("wind_speed_mean:cell_methods = \"time: mean\""));
    QVERIFY(header.contains(":tropopause_1_count = 3"));
    dump.start(QStringLiteral("ncdump"), {QStringLiteral("-v"), QStringLiteral("air_temperature_mean"), path});
    QVERIFY(dump.waitForFinished(30000));
    // 100 gpm: 12 - 0.65 °C = 284.5 K.
    const QByteArray data = dump.readAllStandardOutput();
    QVERIFY2(data.contains("air_temperature_mean = 284.5,"), data.mid(data.indexOf("data:"), 200).constData());
  }

  // Three ascents whose middle one is their mean profile.
  void anomalyOfTheMean() {
    const QString root = env_.Path(QStringLiteral("mean/"));
    Profile low, mean, high;
    low.surfaceC = 8, mean.surfaceC = 12, high.surfaceC = 16;
    low.windSpeedMs = 10, mean.windSpeedMs = 20, high.windSpeedMs = 30;
    writeFile(root + "RESULT/2503/25031000.EDT", edtBytes(levelsOf(low)));
    writeFile(root + "RESULT/2503/25031100.EDT", edtBytes(levelsOf(mean)));
    writeFile(root + "RESULT/2503/25031200.EDT", edtBytes(levelsOf(high)));
    const ClimateRun run = computeClimate(root, Selection{}, options(true));
    QCOMPARE(run.climate.ascents, 3);
    QString reason;
    const std::optional<AscentOnGrid> a = loadAscent(root + "RESULT/2503/25031100.EDT", Grid{}, &reason);
    QVERIFY2(a, qPrintable(reason));
    QCOMPARE(a->name, QStringLiteral("25031100"));
    const std::vector<AnomalyRow> rows = anomalyOf(*a, run.climate);
    QCOMPARE(int(rows.size()), 160);
    for (const AnomalyRow& r : rows) {
      QVERIFY(std::abs(r.temperatureC - r.temperatureMeanC) < 1e-4);
      QVERIFY(std::abs(r.temperatureZ) < 1e-4);
      QVERIFY(std::abs(r.windSpeedMs - r.windSpeedMeanMs) < 1e-4);
    }
    QVERIFY(std::abs(anomalyAt(rows, 5000)->temperatureSdC - 4) < 1e-4);
    const MarkAnomaly t = markAnomaly(a->tropopause1, run.climate.tropopause1);
    QVERIFY(std::abs(t.heightDifferenceGpm) < 1e-6);
    QVERIFY(std::abs(t.temperatureDifferenceC) < 1e-4);
    const QList<QList<QByteArray>> cells = cellsOf(anomalyCsv(rows));
    QCOMPARE(cells[0].join(','), QByteArray("height_gpm,temperature_c,temperature_mean_c,temperature_sd_c,temperature_z,"
                                            "dew_point_c,dew_point_mean_c,wind_speed_ms,wind_speed_mean_ms"));
    QCOMPARE(cells.size(), 161);
    QCOMPARE(cells[1][0], QByteArray("100"));
    QCOMPARE(anomalyFileName(a->name), QStringLiteral("25031100.anomaly.csv"));
  }

  void sectionCsvIsTheGrids() {
    const SectionRun run = computeSection(root_, january(), SectionQuantity::Temperature, options(true));
    QVERIFY(run.ok());
    const QList<QList<QByteArray>> rows = cellsOf(sectionCsv(run.section));
    QCOMPARE(rows[0].size(), 301);
    QCOMPARE(rows[0][0], QByteArray("time"));
    QCOMPARE(rows[0][1], QByteArray("100"));
    QCOMPARE(rows[0][300], QByteArray("30000"));
    // The unreadable ascent is no row.
    QCOMPARE(rows.size(), 4);
    const QStringList names = {"25011500", "25011512", "25011600"};
    const QList<QByteArray> times = {"2025-01-15T00:00:00Z", "2025-01-15T12:00:00Z", "2025-01-16T00:00:00Z"};
    for (int i = 0; i < 3; ++i) {
      QCOMPARE(rows[i + 1][0], times[i]);
      const std::optional<AscentOnGrid> a = loadAscent(root_ + "RESULT/2501/" + names[i] + ".EDT", Grid{});
      QVERIFY(a);
      for (int k = 0; k < 300; ++k) {
        const float v = a->value(Quantity::Temperature, k);
        const QByteArray& cell = rows[i + 1][k + 1];
        if (std::isnan(v))
          QVERIFY(cell.isEmpty());
        else
          QCOMPARE(parseFloat(cell), v);
      }
    }
    QCOMPARE(sectionFileName(SectionQuantity::Temperature, "csv"), QStringLiteral("section.temperature.csv"));
  }

  void sectionQuantities() {
    const SectionRun depression = computeSection(root_, january(), SectionQuantity::DewPointDepression, options(true));
    const std::optional<AscentOnGrid> c = loadAscent(root_ + "RESULT/2501/25011600.EDT", Grid{});
    const SectionColumn& column = depression.section.columns[2];
    QCOMPARE(column.values[9], float(c->value(Quantity::Temperature, 9) - c->value(Quantity::DewPoint, 9)));
    QVERIFY(std::isnan(column.values[24]));  // C's dry layer
    QCOMPARE(column.tropopause1.heightGpm, 11500.0f);

    // The anomaly is against January of every year: A, B, C here (E is February's).
    const SectionRun anomaly = computeSection(root_, january(), SectionQuantity::TemperatureAnomaly, options(true));
    QVERIFY(anomaly.ok());
    QCOMPARE(anomaly.section.anomalyAscents, 3);
    QCOMPARE(int(anomaly.section.columns.size()), 3);
    QVERIFY(std::abs(anomaly.section.columns[0].values[9] - -2) < 1e-4);
    QVERIFY(std::abs(anomaly.section.columns[1].values[9]) < 1e-4);
    QVERIFY(std::abs(anomaly.section.columns[2].values[9] - 2) < 1e-4);
    for (const QString name : {"temperature", "dew_point_depression", "humidity", "wind_speed", "temperature_anomaly"})
      QCOMPARE(sectionQuantityName(*sectionQuantityFromName(name)), name);
    QVERIFY(!sectionQuantityFromName("pressure"));
  }

  // The cache gives what the files give, follows a file that changes, and a
  // damaged cache file is read as none and written anew.
  void cacheEqualsNoCache() {
    const QString root = env_.Path(QStringLiteral("cached/"));
    writeArchive(root);
    const QByteArray before = TreeChecksum(root);
    const auto csvOf = [&](bool noCache) {
      const ClimateRun run = computeClimate(root, Selection{}, options(noCache));
      return climateCsv(run.climate) + climateJson(run.climate);
    };
    const QByteArray truth = csvOf(true);
    QCOMPARE(csvOf(false), truth);  // fills the cache
    const MonthCache january(options().cacheFolder, root + "RESULT/2501/", Grid{});
    QVERIFY(QFile::exists(january.fileName()));
    QCOMPARE(csvOf(false), truth);  // from it
    QCOMPARE(TreeChecksum(root), before);  // the archive itself is never written to

    // Every ascent of the month is taken from the cache, whatever the selection.
    MonthCache read(options().cacheFolder, root + "RESULT/2501/", Grid{});
    std::vector<char> room;
    QVERIFY(read.read(room));
    QCOMPARE(read.entries(), 3);

    // B changes: its file is read again.
    Profile warmer = profileB();
    warmer.surfaceC = 30;
    const QString b = root + "RESULT/2501/25011512.EDT";
    writeFile(b, edtBytes(levelsOf(warmer)));
    {
      QFile f(b);
      QVERIFY(f.open(QIODevice::ReadWrite));
      QVERIFY(f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(60), QFileDevice::FileModificationTime));
    }
    const QByteArray changed = csvOf(true);
    QVERIFY(changed != truth);
    QCOMPARE(csvOf(false), changed);

    // The cache file cut short, then one byte of it altered.
    QFile cut(january.fileName());
    const qint64 size = cut.size();
    QVERIFY(cut.resize(size - 100));
    QVERIFY(!read.read(room));
    QCOMPARE(csvOf(false), changed);
    QCOMPARE(QFileInfo(january.fileName()).size(), size);
    QVERIFY(read.read(room));
    {
      QFile f(january.fileName());
      QVERIFY(f.open(QIODevice::ReadWrite));
      QVERIFY(f.seek(size / 2));
      char c = 0;
      QVERIFY(f.getChar(&c));
      QVERIFY(f.seek(size / 2));
      QVERIFY(f.putChar(char(c ^ 0x10)));
    }
    QVERIFY(!read.read(room));
    QCOMPARE(csvOf(false), changed);
    QVERIFY(read.read(room));

    // A file removed leaves the cache with it.
    QVERIFY(QFile::remove(root + "RESULT/2501/25011600.EDT"));
    const QByteArray after = TreeChecksum(root);
    QCOMPARE(csvOf(false), csvOf(true));
    QVERIFY(read.read(room));
    QCOMPARE(read.entries(), 2);
    QCOMPARE(TreeChecksum(root), after);
  }

  void cacheInTheUsersCacheFolder() {
    QCOMPARE(defaultCacheFolder(), env_.Path(QStringLiteral("cache/quorx-archive/")));
    const QString root = env_.Path(QStringLiteral("xdg/"));
    writeArchive(root);
    ScanOptions o;
    QVERIFY(computeClimate(root, january(), o).ok());
    QVERIFY(QFile::exists(MonthCache(defaultCacheFolder(), root + "RESULT/2501/", Grid{}).fileName()));
    // Without the cache nothing is written.
    o.noCache = true;
    const QString other = env_.Path(QStringLiteral("xdg2/"));
    writeArchive(other);
    QVERIFY(computeClimate(other, january(), o).ok());
    QVERIFY(!QFile::exists(MonthCache(defaultCacheFolder(), other + "RESULT/2501/", Grid{}).fileName()));
  }

  // A run that takes some terms keeps in the cache what another took, and the
  // month's cache then serves both.
  void cacheKeepsTheOtherTerms() {
    const QString root = env_.Path(QStringLiteral("terms/"));
    writeArchive(root);
    std::vector<char> room;
    Selection noon = january();
    noon.terms = {12};
    Selection midnight = january();
    midnight.terms = {0};
    QCOMPARE(computeClimate(root, noon, options()).climate.ascents, 1);
    MonthCache read(options().cacheFolder, root + "RESULT/2501/", Grid{});
    QVERIFY(read.read(room));
    QCOMPARE(read.entries(), 1);
    QCOMPARE(computeClimate(root, midnight, options()).climate.ascents, 2);
    QVERIFY(read.read(room));
    QCOMPARE(read.entries(), 3);
    QCOMPARE(climateCsv(computeClimate(root, noon, options()).climate),
             climateCsv(computeClimate(root, noon, options(true)).climate));
  }

  void progressAndCancel() {
    QStringList months;
    const auto seen = [&](const Progress& p) {
      months << p.month;
      return true;
    };
    QVERIFY(computeClimate(root_, Selection{}, options(true), seen).ok());
    QCOMPARE(months, (QStringList{"2501", "2502"}));
    const ClimateRun cancelled = computeClimate(root_, Selection{}, options(true), [](const Progress&) { return false; });
    QVERIFY(cancelled.cancelled);
    QVERIFY(!cancelled.ok());
  }

  void missingArchive() {
    const ClimateRun run = computeClimate(env_.Path(QStringLiteral("nowhere/")), Selection{}, options(true));
    QVERIFY(!run.ok());
    QVERIFY(run.error.contains(QStringLiteral("RESULT")));
  }

  void yearFolders() {
    const QString root = env_.Path(QStringLiteral("years/"));
    writeFile(root + "RESULT/2025/2501/25011500.EDT", edtBytes(levelsOf(profileA())));
    ScanOptions o = options(true);
    o.byYears = true;
    const ClimateRun run = computeClimate(root, Selection{}, o);
    QCOMPARE(run.climate.ascents, 1);
  }
};

QTEST_GUILESS_MAIN(TestClimate)
#include "tst_climate.moc"
