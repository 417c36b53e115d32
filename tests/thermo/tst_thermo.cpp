// SPDX-License-Identifier: GPL-3.0-or-later
// The thermodynamics library on published soundings (their measured pressure and published
// indices) and on hand-computed cases: the surface pressure and its source, the levels'
// pressure, the formulas, parcels, CAPE/CIN and the indices, and what is undefined.

#include "core/thermo/Indices.h"
#include "core/thermo/Parcel.h"
#include "core/thermo/Pressure.h"
#include "core/thermo/Profile.h"
#include "core/thermo/Thermo.h"

#include <QFile>
#include <QTest>

#include <cmath>
#include <limits>
#include <random>

using namespace thermo;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double MsPerKnot = 0.514444;

// The tolerances the published indices are held to.
constexpr double CapeRelative = 0.15;        // CAPE within 15 % ...
constexpr double CapeAbsoluteJKg = 150;      // ... or 150 J/kg
constexpr double LiftedIndexK = 1.5;         // lifted and Showalter index
constexpr double KAndTotalsK = 1;            // K index and Total Totals
constexpr double WaterRelative = 0.06;       // precipitable water within 6 % ...
constexpr double WaterAbsoluteMm = 1.5;      // ... or 1.5 mm
constexpr double LclHpa = 10;                // LCL pressure
// Not among the tolerances, ours: CIN within 15 % or 25 J/kg, the LFC within 10 hPa.
constexpr double CinAbsoluteJKg = 25;
constexpr double LfcHpa = 10;
constexpr double MeasuredPressureRelative = 0.01;  // computed pressure against the measured one

// A published sounding: the levels as the station's file would carry them (height,
// temperature, humidity from the dew point, wind in m/s) and the measured pressure of each.
struct Sounding {
  std::vector<Level> levels;
  std::vector<double> measuredHpa;
};

// Reads a text listing of fixed 7-character columns PRES HGHT TEMP DWPT RELH MIXR DRCT SKNT;
// lines starting with '#' name the source. A blank field is missing.
Sounding readListing(const QString& name) {
  Sounding s;
  QFile file(QFINDTESTDATA(QStringLiteral("data/") + name));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return s;
  while (!file.atEnd()) {
    const QString line = QString::fromUtf8(file.readLine()).remove(QLatin1Char('\n'));
    if (line.startsWith(QLatin1Char('#')) || line.trimmed().isEmpty()) continue;
    const auto field = [&](int column) {
      bool ok = false;
      const double v = line.mid(column * 7, 7).trimmed().toDouble(&ok);
      return ok ? v : NaN;
    };
    Level l;
    l.heightGpm = field(1);
    l.temperatureC = field(2);
    const double td = field(3);
    l.humidityPct = std::isfinite(td) ? relativeHumidityPct(l.temperatureC, td) : NaN;
    l.windDirDeg = field(6);
    l.windSpeedMs = field(7) * MsPerKnot;
    s.levels.push_back(l);
    s.measuredHpa.push_back(field(0));
  }
  return s;
}

// The profile of a sounding with its pressure computed from the measured surface pressure.
Profile computedProfile(const Sounding& s) {
  return buildProfile(s.levels, levelPressures(s.levels, s.measuredHpa.front()));
}

bool withinCape(double actual, double published) {
  return std::abs(actual - published) <= std::max(CapeRelative * std::abs(published), CapeAbsoluteJKg);
}

// Levels 100 m apart from 0 to topGpm with the temperature of a function of height, the same
// humidity (NaN: none) and a westerly growing 2 m/s per km.
template <typename Temperature>
std::vector<Level> syntheticLevels(double topGpm, Temperature temperature, double humidityPct) {
  std::vector<Level> levels;
  for (double h = 0; h <= topGpm + 1e-6; h += 100) {
    Level l;
    l.timeS = h / 5;
    l.heightGpm = h;
    l.temperatureC = temperature(h);
    l.humidityPct = humidityPct;
    l.windDirDeg = 270;
    l.windSpeedMs = 2 * h / 1000;
    levels.push_back(l);
  }
  return levels;
}

// A tropical-looking ascent: warm, moist boundary layer, 6.5 K/km aloft, a tropopause at 16 km.
std::vector<Level> convectiveLevels(double topGpm) {
  return syntheticLevels(
      topGpm, [](double h) { return h < 16000 ? 30 - 6.5 * h / 1000 : 30 - 6.5 * 16 + 2 * (h - 16000) / 1000; }, 75);
}

}  // namespace

class TestThermo : public QObject {
  Q_OBJECT

 private slots:
  void measuredPressureIsRecovered_data();
  void measuredPressureIsRecovered();
  void wyomingIndices();
  void mandatoryLevelIndices_data();
  void mandatoryLevelIndices();
  void formulasMatchTheOpenTools();
  void standardAtmosphere();
  void profileWithoutHumidity();
  void ascentEndingBelow500HpaLeavesIndicesNull();
  void parcelWithoutFreeConvection();
  void buoyantParcel();
  void mostUnstableParcel();
  void mixedLayerParcelOfTheLowest100Hpa();
  void protocolPressure_data();
  void protocolPressure();
  void surfacePressureSources_data();
  void surfacePressureSources();
  void levelsOwnPressure();
  void heightNotIncreasingKeepsPressure();
  void interpolationAndPath();
  void randomAscentsKeepTheInvariants();
};

void TestThermo::measuredPressureIsRecovered_data() {
  QTest::addColumn<QString>("file");
  QTest::newRow("VTCC 2021-04-24 00Z, humid tropics") << QStringLiteral("vtcc_20210424_00z.txt");
  QTest::newRow("OUN 2011-05-22 12Z, capped spring") << QStringLiteral("oun_20110522_12z.txt");
  QTest::newRow("OUN 2013-01-20 12Z, winter with a warm nose") << QStringLiteral("oun_20130120_12z.txt");
}

// From the measured surface pressure and the heights, every level's computed pressure stays
// within 1 % of its measured pressure, up to 100–200 hPa.
void TestThermo::measuredPressureIsRecovered() {
  QFETCH(QString, file);
  const Sounding s = readListing(file);
  QVERIFY(s.levels.size() > 50);
  const std::vector<double> computed = levelPressures(s.levels, s.measuredHpa.front());
  QCOMPARE(computed.size(), s.levels.size());
  double worst = 0;
  for (size_t i = 0; i < computed.size(); ++i) {
    const double error = std::abs(computed[i] - s.measuredHpa[i]) / s.measuredHpa[i];
    if (error > MeasuredPressureRelative)
      QFAIL(qPrintable(QStringLiteral("level %1: computed %2 hPa, measured %3 hPa")
                           .arg(i).arg(computed[i]).arg(s.measuredHpa[i])));
    worst = std::max(worst, error);
  }
  qInfo("%s: worst relative error %.4f %%", qPrintable(file), worst * 100);
}

// The published indices of the University of Wyoming listing of 48327 VTCC, 24 Apr 2021 00Z,
// from the profile whose pressure is computed from the surface pressure alone.
// The service lifts "a parcel with the average pressure, temperature and dew point of the
// layer 500 m above the surface" for its LCL, CAPE, CIN and lifted index: that is not our
// surface-based parcel, so those are compared with the same 500 m mean parcel here. Its
// "LIFT" uses the temperature, "LFTV" and "CAPV"/"CINV" the virtual temperature, as we do.
// Its Showalter index uses the temperature: ours (virtual) is compared with it within the
// tolerance, the difference being a few tenths of a kelvin at 500 hPa.
void TestThermo::wyomingIndices() {
  const Sounding s = readListing(QStringLiteral("vtcc_20210424_00z.txt"));
  const Profile profile = computedProfile(s);
  QCOMPARE(profile.size(), s.levels.size());

  // Published: K index 40.70, Totals totals 46.60, Precipitable water 49.05 mm.
  const std::optional<double> k = kIndex(profile);
  const std::optional<double> tt = totalTotals(profile);
  const std::optional<double> pw = precipitableWaterMm(profile);
  QVERIFY(k && tt && pw);
  QVERIFY2(std::abs(*k - 40.70) <= KAndTotalsK, qPrintable(QString::number(*k)));
  QVERIFY2(std::abs(*tt - 46.60) <= KAndTotalsK, qPrintable(QString::number(*tt)));
  QVERIFY2(std::abs(*pw - 49.05) <= std::max(WaterRelative * 49.05, WaterAbsoluteMm), qPrintable(QString::number(*pw)));

  // Published: mean mixed layer potential temperature 305.53 K, mixing ratio 17.87 g/kg.
  const std::optional<Parcel> mixed = mixedLayerParcelByHeight(profile, 500);
  QVERIFY(mixed);
  QVERIFY(std::abs(potentialTemperatureK(mixed->pressureHpa, mixed->temperatureC) - 305.53) < 0.5);
  QVERIFY(std::abs(1000 * mixingRatio(mixed->pressureHpa, mixed->dewPointC) - 17.87) < 0.5);

  // Published: LCL 871.32 hPa; CAPV 2505.88 J/kg; CINV −97.53 J/kg; LFTV −4.72; LFC (virtual)
  // 759.57 hPa; no equilibrium level (the parcel is still buoyant at the top, 129 hPa).
  const ParcelResult wyoming = liftParcel(profile, *mixed);
  QVERIFY2(std::abs(wyoming.lclPressureHpa - 871.32) <= LclHpa, qPrintable(QString::number(wyoming.lclPressureHpa)));
  QVERIFY2(wyoming.capeJKg && withinCape(*wyoming.capeJKg, 2505.88), qPrintable(QString::number(*wyoming.capeJKg)));
  QVERIFY2(wyoming.cinJKg && *wyoming.cinJKg <= 0 &&
               std::abs(*wyoming.cinJKg - -97.53) <= std::max(CapeRelative * 97.53, CinAbsoluteJKg),
           qPrintable(QString::number(*wyoming.cinJKg)));
  QVERIFY(wyoming.liftedIndexC);
  QVERIFY2(std::abs(*wyoming.liftedIndexC - -4.72) <= LiftedIndexK, qPrintable(QString::number(*wyoming.liftedIndexC)));
  QVERIFY(wyoming.lfcPressureHpa);
  QVERIFY2(std::abs(*wyoming.lfcPressureHpa - 759.57) <= LfcHpa, qPrintable(QString::number(*wyoming.lfcPressureHpa)));
  QVERIFY(!wyoming.elPressureHpa);

  // Published: Showalter index −1.77.
  const StabilityIndices all = stabilityIndices(profile);
  QVERIFY(all.showalterIndexC);
  QVERIFY2(std::abs(*all.showalterIndexC - -1.77) <= LiftedIndexK, qPrintable(QString::number(*all.showalterIndexC)));

  // Our own parcels on the same ascent: all defined, the most unstable at least as unstable
  // as the surface one, and the mixed layers (100 hPa and 500 m) close together.
  QVERIFY(all.surfaceBased.capeJKg && all.mostUnstable.capeJKg && all.mixedLayer.capeJKg);
  QVERIFY(*all.mostUnstable.capeJKg >= *all.surfaceBased.capeJKg);
  QVERIFY(all.liftedIndexC && all.freezingLevelGpm && all.bulkShear06Ms);
  // The Showalter index lifts only to 500 hPa; the full lift gives the same within its steps.
  QVERIFY(std::abs(*all.showalterIndexC - *liftParcel(profile, *parcelAtPressure(profile, 850)).liftedIndexC) < 0.01);
  qInfo("VTCC: K %.2f TT %.2f PW %.2f; 500 m parcel LCL %.1f CAPE %.0f CIN %.0f LI %.2f LFC %.1f; "
        "SB CAPE %.0f CIN %.0f LI %.2f; ML CAPE %.0f; MU CAPE %.0f; SI %.2f; 0 °C %.0f gpm; shear %.1f m/s",
        *k, *tt, *pw, wyoming.lclPressureHpa, *wyoming.capeJKg, *wyoming.cinJKg, *wyoming.liftedIndexC,
        *wyoming.lfcPressureHpa, *all.surfaceBased.capeJKg, *all.surfaceBased.cinJKg, *all.liftedIndexC,
        *all.mixedLayer.capeJKg, *all.mostUnstable.capeJKg, *all.showalterIndexC, *all.freezingLevelGpm,
        *all.bulkShear06Ms);
}

void TestThermo::mandatoryLevelIndices_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<double>("kIndex");
  QTest::addColumn<double>("totalTotals");
  QTest::addColumn<double>("freezingLevel");
  // By hand from the listings' own 850, 700 and 500 hPa lines, and the first level where the
  // temperature reaches 0 °C between two listed levels (linear in height).
  // OUN 2011: (22.0 + 11.1) + 6.0 − (7.6 + 9.4) = 22.1; 22.0 + 6.0 + 22.2 = 50.2;
  //           3839 + 0.6 / 3.5 · 423 = 3911.5 gpm.
  QTest::newRow("OUN 2011-05-22") << QStringLiteral("oun_20110522_12z.txt") << 22.1 << 50.2 << 3911.5;
  // OUN 2013: (−1.3 + 15.9) − 3.7 − (0.2 + 5.8) = 4.9; −1.3 − 3.7 + 31.8 = 26.8;
  //           1219 + 0.4 / 1.7 · 259 = 1279.9 gpm (the lowest of its three 0 °C crossings).
  QTest::newRow("OUN 2013-01-20") << QStringLiteral("oun_20130120_12z.txt") << 4.9 << 26.8 << 1279.9;
}

void TestThermo::mandatoryLevelIndices() {
  QFETCH(QString, file);
  QFETCH(double, kIndex);
  QFETCH(double, totalTotals);
  QFETCH(double, freezingLevel);
  const StabilityIndices indices = stabilityIndices(computedProfile(readListing(file)));
  QVERIFY(indices.kIndexC && indices.totalTotalsC && indices.freezingLevelGpm);
  QVERIFY2(std::abs(*indices.kIndexC - kIndex) <= KAndTotalsK, qPrintable(QString::number(*indices.kIndexC)));
  QVERIFY2(std::abs(*indices.totalTotalsC - totalTotals) <= KAndTotalsK, qPrintable(QString::number(*indices.totalTotalsC)));
  QVERIFY2(std::abs(*indices.freezingLevelGpm - freezingLevel) < 1, qPrintable(QString::number(*indices.freezingLevelGpm)));
}

// The formulas against the values MetPy's own tests publish (its constants differ slightly
// from ours, hence the small tolerances) and against hand computation.
void TestThermo::formulasMatchTheOpenTools() {
  // MetPy test_lcl: 1000 hPa, 30 °C, Td 20 °C → 864.806 hPa, 17.676 °C.
  const PressureTemperature lcl = liftingCondensationLevel(1000, 30, 20);
  QVERIFY2(std::abs(lcl.pressureHpa - 864.806) < 1, qPrintable(QString::number(lcl.pressureHpa)));
  QVERIFY2(std::abs(lcl.temperatureC - 17.676) < 0.2, qPrintable(QString::number(lcl.temperatureC)));
  // At the LCL the parcel's mixing ratio is the saturation mixing ratio and θ is kept.
  QVERIFY(std::abs(mixingRatio(lcl.pressureHpa, lcl.temperatureC) - mixingRatio(1000, 20)) < 1e-6);
  QVERIFY(std::abs(potentialTemperatureK(lcl.pressureHpa, lcl.temperatureC) - potentialTemperatureK(1000, 30)) < 1e-6);

  // MetPy test_moist_lapse: 293 K at 1000 hPa → 284.64, 272.81, 264.42, 252.91 K.
  const std::vector<double> pressures{800, 600, 500, 400};
  const std::vector<double> published{284.64, 272.81, 264.42, 252.91};
  const std::vector<double> moist = moistAdiabatC(1000, 293 - ZeroCelsius, pressures);
  for (size_t i = 0; i < pressures.size(); ++i) {
    QVERIFY2(std::abs(moist[i] + ZeroCelsius - published[i]) < 0.3, qPrintable(QString::number(moist[i] + ZeroCelsius)));
    // One integration for all levels and one per level agree.
    QVERIFY(std::abs(moist[i] - moistAdiabatTemperatureC(1000, 293 - ZeroCelsius, pressures[i])) < 1e-9);
  }
  // Downwards from 500 hPa the same pseudo-adiabat comes back to 293 K.
  QVERIFY(std::abs(moistAdiabatTemperatureC(500, moist[2], 1000) - (293 - ZeroCelsius)) < 1e-3);

  // MetPy test_equivalent_potential_temperature: 1000 hPa, 293 K, Td 280 K → 311.186 K.
  const double thetaE = equivalentPotentialTemperatureK(1000, 293 - ZeroCelsius, 280 - ZeroCelsius);
  QVERIFY2(std::abs(thetaE - 311.186) < 0.1, qPrintable(QString::number(thetaE)));
  // MetPy test_dry_lapse_2_levels: 293 K from 1000 to 500 hPa → 240.37 K.
  QVERIFY(std::abs(temperatureOnDryAdiabatC(500, potentialTemperatureK(1000, 293 - ZeroCelsius)) + ZeroCelsius - 240.37) < 0.02);

  // By hand, Magnus (Alduchov & Eskridge): 20 °C, 50 % → Td 9.261 °C; at 1000 hPa w 7.342 g/kg.
  const std::optional<double> td = dewPointC(20, 50);
  QVERIFY(td);
  QVERIFY(std::abs(*td - 9.261) < 0.001);
  QVERIFY(std::abs(1000 * mixingRatio(1000, *td) - 7.342) < 0.001);
  QVERIFY(std::abs(relativeHumidityPct(20, *td) - 50) < 1e-9);
  QVERIFY(std::abs(temperatureAtMixingRatioC(1000, mixingRatio(1000, *td)) - *td) < 1e-9);
  QVERIFY(!dewPointC(20, 0) && !dewPointC(20, NaN) && !dewPointC(NaN, 50));
  // θ of 20 °C at 850 hPa: 293.15 · (1000/850)^0.2857 = 307.08 K.
  QVERIFY(std::abs(potentialTemperatureK(850, 20) - 307.08) < 0.01);
  // Virtual temperature of 288 K with w = 0.0016 (MetPy test_virtual_temperature: 288.2796 K).
  QVERIFY(std::abs(virtualTemperatureK(288, 0.0016) - 288.2796) < 0.01);
  QCOMPARE(virtualTemperatureK(288, NaN), 288.0);
}

// The standard atmosphere: its pressure at 500 gpm by hand (954.61 hPa) as the estimate of last
// resort, and the levels of a dry standard troposphere get back the standard pressures.
void TestThermo::standardAtmosphere() {
  const SurfacePressure estimate = chooseSurfacePressure(std::nullopt, std::nullopt, QString(),
                                                         DefaultProtocolPressurePattern, 500);
  QCOMPARE(estimate.source, PressureSource::StandardAtmosphere);
  QCOMPARE(pressureSourceName(estimate.source), QStringLiteral("standard_atmosphere"));
  QVERIFY2(std::abs(estimate.hpa - 954.61) < 0.01, qPrintable(QString::number(estimate.hpa)));
  QVERIFY(estimate.messages.isEmpty());

  const std::vector<Level> levels = syntheticLevels(11000, [](double h) { return 15 - 6.5 * h / 1000; }, NaN);
  const std::vector<double> p = levelPressures(levels, StandardSeaLevelHpa);
  for (size_t i = 0; i < levels.size(); ++i)
    QVERIFY2(std::abs(p[i] - standardAtmospherePressureHpa(levels[i].heightGpm)) < 0.02,
             qPrintable(QStringLiteral("%1 gpm: %2").arg(levels[i].heightGpm).arg(p[i])));
  // By hand: 5000 gpm is 540.23 hPa, 11000 gpm 226.32 hPa in the standard atmosphere.
  QVERIFY(std::abs(p[50] - 540.23) < 0.05);
  QVERIFY(std::abs(p[110] - 226.32) < 0.05);
}

// Without humidity the layers use the temperature, and every index that needs humidity is null
// (not 0) while those of temperature and wind alone are still given.
void TestThermo::profileWithoutHumidity() {
  // An isothermal 0 °C layer of 1000 gpm: p = 1000 · exp(−9.80665 · 1000 / (287.05 · 273.15))
  // = 882.43 hPa by hand; saturated air is lighter, its layer spans less pressure.
  const std::vector<Level> dry = syntheticLevels(1000, [](double) { return 0.0; }, NaN);
  const std::vector<Level> moist = syntheticLevels(1000, [](double) { return 0.0; }, 100);
  const double pDry = levelPressures(dry, 1000).back();
  const double pMoist = levelPressures(moist, 1000).back();
  QVERIFY2(std::abs(pDry - 882.43) < 0.01, qPrintable(QString::number(pDry)));
  QVERIFY2(pMoist - pDry > 0.2 && pMoist - pDry < 0.35, qPrintable(QString::number(pMoist - pDry)));

  const std::vector<Level> levels = syntheticLevels(12000, [](double h) { return 20 - 6.5 * h / 1000; }, NaN);
  const StabilityIndices i = stabilityIndices(buildProfile(levels, levelPressures(levels, 1000)));
  QVERIFY(!i.surfaceBased.capeJKg && !i.surfaceBased.lclPressureHpa && !i.surfaceBased.cinJKg);
  QVERIFY(!i.mixedLayer.capeJKg && !i.mostUnstable.capeJKg);
  QVERIFY(!i.liftedIndexC && !i.showalterIndexC && !i.kIndexC && !i.totalTotalsC && !i.precipitableWaterMm);
  QVERIFY(i.freezingLevelGpm);
  QVERIFY(std::abs(*i.freezingLevelGpm - 20 / 6.5 * 1000) < 0.5);
  // The westerly grows 2 m/s per km: 12 m/s over 0–6 km.
  QVERIFY(i.bulkShear06Ms);
  QVERIFY(std::abs(*i.bulkShear06Ms - 12) < 1e-6);
  // Freezing at the ground: the freezing level is the ground; never freezing: unknown.
  const std::vector<Level> cold = syntheticLevels(3000, [](double) { return -5.0; }, NaN);
  QCOMPARE(freezingLevelGpm(buildProfile(cold, levelPressures(cold, 1000))), std::optional<double>(0.0));
  const std::vector<Level> warm = syntheticLevels(3000, [](double) { return 5.0; }, NaN);
  QVERIFY(!freezingLevelGpm(buildProfile(warm, levelPressures(warm, 1000))));
}

// An ascent that ended at 4.4 km (about 600 hPa): what needs 500 hPa or 6 km is null.
void TestThermo::ascentEndingBelow500HpaLeavesIndicesNull() {
  Sounding s = readListing(QStringLiteral("vtcc_20210424_00z.txt"));
  while (s.levels.back().heightGpm > 4400) {
    s.levels.pop_back();
    s.measuredHpa.pop_back();
  }
  const Profile profile = computedProfile(s);
  QVERIFY(profile.pressureHpa.back() > 550);
  const StabilityIndices i = stabilityIndices(profile);
  QVERIFY(!i.liftedIndexC && !i.surfaceBased.liftedIndexC && !i.showalterIndexC);
  QVERIFY(!i.kIndexC && !i.totalTotalsC && !i.bulkShear06Ms);
  // The parcel is still buoyant where the ascent stopped: an LFC, no EL, CAPE up to the top.
  QVERIFY(i.surfaceBased.lclPressureHpa && i.surfaceBased.lclHeightGpm && i.surfaceBased.lfcPressureHpa);
  QVERIFY(!i.surfaceBased.elPressureHpa);
  QVERIFY(*i.surfaceBased.capeJKg > 0);
  QVERIFY(i.precipitableWaterMm);
  // It stopped at +4.2 °C: the freezing level is unknown.
  QVERIFY(!i.freezingLevelGpm);
  // An ascent of one level has no layer at all.
  s.levels.resize(1);
  const StabilityIndices one = stabilityIndices(buildProfile(s.levels, levelPressures(s.levels, 972)));
  QVERIFY(!one.surfaceBased.capeJKg && !one.surfaceBased.lfcPressureHpa && !one.precipitableWaterMm);
  QVERIFY(!one.bulkShear06Ms && !one.freezingLevelGpm);
  const StabilityIndices none = stabilityIndices(Profile());
  QVERIFY(!none.surfaceBased.lclPressureHpa && !none.kIndexC && !none.freezingLevelGpm);
}

// A parcel that never becomes buoyant: CAPE 0 and CIN 0, LFC and EL null.
void TestThermo::parcelWithoutFreeConvection() {
  // A strong inversion over a dry ground: isothermal 10 °C, 30 %.
  const std::vector<Level> levels = syntheticLevels(14000, [](double) { return 10.0; }, 30);
  const Profile profile = buildProfile(levels, levelPressures(levels, 1000));
  const ParcelResult r = liftParcel(profile, *surfaceParcel(profile));
  QVERIFY(!r.lfcPressureHpa && !r.elPressureHpa);
  QCOMPARE(r.capeJKg, std::optional<double>(0.0));
  QCOMPARE(r.cinJKg, std::optional<double>(0.0));
  QVERIFY(r.lclHeightGpm);
  // Very stable at 500 hPa: the parcel is far colder than its environment.
  QVERIFY(r.liftedIndexC && *r.liftedIndexC > 20);
  const StabilityIndices i = stabilityIndices(profile);
  QCOMPARE(*i.surfaceBased.capeJKg, 0.0);
  QCOMPARE(*i.surfaceBased.cinJKg, 0.0);
  QVERIFY(!i.surfaceBased.lfcPressureHpa && !i.surfaceBased.elPressureHpa);
}

// A warm, moist ascent: LCL below LFC below EL, CAPE against an integration of the buoyancy by
// the trapezoidal rule on a fine pressure grid, CIN at or below 0.
void TestThermo::buoyantParcel() {
  const std::vector<Level> levels = convectiveLevels(20000);
  const Profile profile = buildProfile(levels, levelPressures(levels, 1000));
  const Parcel parcel = *surfaceParcel(profile);
  const ParcelResult r = liftParcel(profile, parcel);
  QVERIFY(r.lfcPressureHpa && r.elPressureHpa);
  QVERIFY(r.lclPressureHpa >= *r.lfcPressureHpa && *r.lfcPressureHpa > *r.elPressureHpa);
  QVERIFY(r.capeJKg && r.cinJKg && *r.cinJKg <= 0);
  // The environment is linear in height between levels 100 m apart; the buoyancy on a grid of
  // 0.1 hPa, positive part only, gives CAPE independently of the curve's crossings.
  const ParcelAscent ascent(parcel, profile.pressureHpa.back());
  double cape = 0;
  double lastP = *r.lfcPressureHpa, lastB = 0;
  for (double p = *r.lfcPressureHpa - 0.1; p > *r.elPressureHpa; p -= 0.1) {
    const double b = ascent.virtualTemperatureK(p) - interpolateAtPressure(profile, p)->virtualTemperatureK;
    cape += DryGasConstant * (std::max(b, 0.0) + std::max(lastB, 0.0)) / 2 * std::log(lastP / p);
    lastP = p;
    lastB = b;
  }
  QVERIFY2(std::abs(*r.capeJKg - cape) < 0.01 * cape, qPrintable(QStringLiteral("%1 against %2").arg(*r.capeJKg).arg(cape)));
  QVERIFY(*r.capeJKg > 1000);
  // At the EL the parcel and the environment have the same virtual temperature.
  QVERIFY(std::abs(ascent.virtualTemperatureK(*r.elPressureHpa) -
                   interpolateAtPressure(profile, *r.elPressureHpa)->virtualTemperatureK) < 0.05);
  QVERIFY(r.liftedIndexC && *r.liftedIndexC < 0);
}

// The most unstable parcel is the level of highest θe within 300 hPa of the ground, here a moist
// layer at 800 gpm over a dry ground; a moister one higher up is out of reach.
void TestThermo::mostUnstableParcel() {
  std::vector<Level> levels = convectiveLevels(16000);
  for (Level& l : levels) l.humidityPct = 20;
  levels[8].humidityPct = 95;   // 800 gpm
  levels[40].humidityPct = 100; // 4000 gpm, more than 300 hPa above the ground
  const Profile profile = buildProfile(levels, levelPressures(levels, 1000));
  const std::optional<Parcel> mu = thermo::mostUnstableParcel(profile, 300);
  QVERIFY(mu);
  QCOMPARE(mu->pressureHpa, profile.pressureHpa[8]);
  QCOMPARE(mu->temperatureC, levels[8].temperatureC);
  QVERIFY(std::abs(mu->dewPointC - *dewPointC(levels[8].temperatureC, 95)) < 1e-9);
  const StabilityIndices i = stabilityIndices(profile);
  QVERIFY(*i.mostUnstable.capeJKg > *i.surfaceBased.capeJKg);
  QVERIFY(*i.mostUnstable.lclPressureHpa < profile.pressureHpa[8]);
  // With all the layer dry but the ground, the surface air is the most unstable.
  for (Level& l : levels) l.humidityPct = 10;
  levels[0].humidityPct = 90;
  const Profile dryAloft = buildProfile(levels, levelPressures(levels, 1000));
  QCOMPARE(thermo::mostUnstableParcel(dryAloft, 300)->pressureHpa, 1000.0);
  const StabilityIndices j = stabilityIndices(dryAloft);
  QCOMPARE(j.mostUnstable.capeJKg, j.surfaceBased.capeJKg);
}

// The mixed-layer parcel is the mean θ and mixing ratio of the lowest 100 hPa: levels every
// 25 hPa from 1000 to 700 hPa whose θ grows by 1 K and whose mixing ratio falls by 0.5 g/kg
// every 10 hPa upwards. Linear in p, their means over 1000–900 hPa are those at 950 hPa by
// hand: θ 305 K, 9.5 g/kg (50 hPa would give 302.5 K, 300 hPa 315 K).
void TestThermo::mixedLayerParcelOfTheLowest100Hpa() {
  std::vector<Level> levels;
  std::vector<double> pressures;
  for (double p = 1000; p >= 700; p -= 25) {
    const double theta = 300 + 0.1 * (1000 - p);
    const double ratio = (12 - 0.05 * (1000 - p)) / 1000;
    Level l;
    l.heightGpm = 100 + 8 * (1000 - p);  // only its order counts here
    l.temperatureC = temperatureOnDryAdiabatC(p, theta);
    l.humidityPct = relativeHumidityPct(l.temperatureC, temperatureAtMixingRatioC(p, std::max(ratio, 0.0005)));
    l.windDirDeg = NaN;
    l.windSpeedMs = NaN;
    levels.push_back(l);
    pressures.push_back(p);
  }
  const Profile profile = buildProfile(levels, pressures);
  QCOMPARE(profile.size(), levels.size());
  const std::optional<Parcel> ml = mixedLayerParcel(profile, 100);
  QVERIFY(ml);
  QCOMPARE(ml->pressureHpa, 1000.0);
  QVERIFY2(std::abs(potentialTemperatureK(ml->pressureHpa, ml->temperatureC) - 305) < 0.01,
           qPrintable(QString::number(potentialTemperatureK(ml->pressureHpa, ml->temperatureC))));
  QVERIFY2(std::abs(1000 * mixingRatio(ml->pressureHpa, ml->dewPointC) - 9.5) < 0.01,
           qPrintable(QString::number(1000 * mixingRatio(ml->pressureHpa, ml->dewPointC))));
  // The indices' mixed layer is that parcel.
  const StabilityIndices i = stabilityIndices(profile);
  const PressureTemperature lcl = liftingCondensationLevel(ml->pressureHpa, ml->temperatureC, ml->dewPointC);
  QVERIFY(i.mixedLayer.lclPressureHpa);
  QVERIFY(std::abs(*i.mixedLayer.lclPressureHpa - lcl.pressureHpa) < 1e-9);
  QVERIFY(std::abs(*i.surfaceBased.lclPressureHpa - lcl.pressureHpa) > 5);
}

void TestThermo::protocolPressure_data() {
  QTest::addColumn<QString>("protocol");
  QTest::addColumn<double>("hpa");  // NaN: no value
  QTest::addColumn<bool>("reported");
  QTest::newRow("hPa after a colon") << QStringLiteral("Станция 12345\nДавление у земли: 1001.5 гПа\n") << 1001.5 << false;
  QTest::newRow("upper case, no unit") << QStringLiteral("ДАВЛЕНИЕ У ЗЕМЛИ 990") << 990.0 << false;
  QTest::newRow("P0 with a decimal comma") << QStringLiteral("T0=12.3\r\nP0=987,4 mb\r\n") << 987.4 << false;
  // 745.3 mm Hg × 1.333224 = 993.65 hPa by hand.
  QTest::newRow("millimetres of mercury") << QStringLiteral("Po: 745,3 мм рт. ст.") << 993.652 << false;
  QTest::newRow("the first matching line wins") << QStringLiteral("P0 = 1002\nДавление у земли 950") << 1002.0 << false;
  QTest::newRow("above 1100 hPa") << QStringLiteral("P0 = 1234") << NaN << true;
  // 300 mm Hg is 399.97 hPa, below 500 hPa.
  QTest::newRow("below 500 hPa in mm Hg") << QStringLiteral("Po: 300 мм") << NaN << true;
  QTest::newRow("no pressure line") << QStringLiteral("Выпуск 2021-04-24 00 ч\nT0 = 27.4") << NaN << false;
}

void TestThermo::protocolPressure() {
  QFETCH(QString, protocol);
  QFETCH(double, hpa);
  QFETCH(bool, reported);
  const SurfacePressure s = chooseSurfacePressure(std::nullopt, std::nullopt, protocol, DefaultProtocolPressurePattern, 200);
  if (std::isfinite(hpa)) {
    QCOMPARE(s.source, PressureSource::Protocol);
    QVERIFY2(std::abs(s.hpa - hpa) < 0.001, qPrintable(QString::number(s.hpa, 'f', 4)));
  } else {
    // Nothing usable: the estimate, and the ignored value in the log.
    QCOMPARE(s.source, PressureSource::StandardAtmosphere);
    QVERIFY(std::abs(s.hpa - standardAtmospherePressureHpa(200)) < 1e-9);
  }
  QCOMPARE(s.messages.size(), reported ? 1 : 0);
  if (reported) QVERIFY(s.messages.front().contains(QStringLiteral("не использовано")));
}

void TestThermo::surfacePressureSources_data() {
  QTest::addColumn<std::optional<double>>("user");
  QTest::addColumn<std::optional<std::vector<float>>>("own");
  QTest::addColumn<QString>("pattern");
  QTest::addColumn<int>("source");
  QTest::addColumn<double>("hpa");
  QTest::addColumn<int>("messages");
  const std::vector<float> good{995.5f, 990.0f, 980.0f};
  const std::vector<float> badFirst{0.0f, 990.0f, 980.0f};
  const std::vector<float> rising{995.5f, 996.0f, 1200.0f, 980.0f};
  const QString protocolPattern = DefaultProtocolPressurePattern;
  QTest::newRow("the user's value first") << std::optional<double>(1003.2) << std::optional(good) << protocolPattern
                                          << int(PressureSource::User) << 1003.2 << 0;
  QTest::newRow("then the levels' own") << std::optional<double>() << std::optional(good) << protocolPattern
                                        << int(PressureSource::Levels) << 995.5 << 0;
  QTest::newRow("levels' values that rise or leave 1-1100 hPa, reported once")
      << std::optional<double>() << std::optional(rising) << protocolPattern << int(PressureSource::Levels) << 995.5 << 1;
  QTest::newRow("an unusable first level: the protocol")
      << std::optional<double>() << std::optional(badFirst) << protocolPattern << int(PressureSource::Protocol) << 1001.5 << 1;
  QTest::newRow("no levels' values: the protocol") << std::optional<double>() << std::optional<std::vector<float>>()
                                                   << protocolPattern << int(PressureSource::Protocol) << 1001.5 << 0;
  QTest::newRow("a user's value out of bounds is reported and skipped")
      << std::optional<double>(20.0) << std::optional<std::vector<float>>() << protocolPattern
      << int(PressureSource::Protocol) << 1001.5 << 1;
  QTest::newRow("an invalid pattern: reported, the default used")
      << std::optional<double>() << std::optional<std::vector<float>>() << QStringLiteral("(P0") << int(PressureSource::Protocol)
      << 1001.5 << 1;
  QTest::newRow("an empty pattern: the protocol is no source")
      << std::optional<double>() << std::optional<std::vector<float>>() << QString() << int(PressureSource::StandardAtmosphere)
      << standardAtmospherePressureHpa(300) << 0;
  QTest::newRow("a pattern of one's own") << std::optional<double>() << std::optional<std::vector<float>>()
                                          << QStringLiteral("QFE\\s+(\\d+)") << int(PressureSource::Protocol) << 998.0 << 0;
}

void TestThermo::surfacePressureSources() {
  QFETCH(std::optional<double>, user);
  QFETCH(std::optional<std::vector<float>>, own);
  QFETCH(QString, pattern);
  QFETCH(int, source);
  QFETCH(double, hpa);
  QFETCH(int, messages);
  const QString protocol = QStringLiteral("Давление у земли: 1001.5 гПа\nQFE 998\n");
  const SurfacePressure s = chooseSurfacePressure(user, own, protocol, pattern, 300);
  QCOMPARE(int(s.source), source);
  QVERIFY2(std::abs(s.hpa - hpa) < 1e-4, qPrintable(QString::number(s.hpa)));
  QCOMPARE(s.messages.size(), messages);
  // Where another source came first the protocol's value is kept as the check.
  if (s.source == PressureSource::User || s.source == PressureSource::Levels) {
    QVERIFY(s.protocolHpa);
    QCOMPARE(*s.protocolHpa, 1001.5);
  } else {
    QVERIFY(!s.protocolHpa);
  }
}

// The levels' own values are each level's pressure where usable; an unusable one is replaced
// by the hypsometric value from the level below, and the result never rises.
void TestThermo::levelsOwnPressure() {
  const std::vector<Level> levels = syntheticLevels(400, [](double h) { return 15 - 6.5 * h / 1000; }, 50);
  const std::vector<float> own{1000.0f, 988.0f, 0.0f, 990.0f, 952.5f};
  QCOMPARE(usableLevelPressures(own), (std::vector<bool>{true, true, false, false, true}));
  const std::vector<double> p = levelPressures(levels, 1000, &own);
  const std::vector<double> computed = levelPressures(levels, 1000);
  QCOMPARE(p[0], 1000.0);
  QCOMPARE(p[1], 988.0);
  QCOMPARE(p[4], 952.5);
  // Level 2 continues from level 1's 988 hPa over 100 gpm: 988 / 1000 of the computed ratio.
  QVERIFY(std::abs(p[2] - 988 * computed[2] / computed[1]) < 0.01);
  QVERIFY(p[3] < p[2]);
  for (size_t i = 1; i < p.size(); ++i) QVERIFY(p[i] <= p[i - 1]);
  // analyseAscent takes the levels' values only when they are the source.
  SurfacePressure fromLevels = chooseSurfacePressure(std::nullopt, own, QStringLiteral("P0 = 1003.0"),
                                                     DefaultProtocolPressurePattern, 0);
  const Thermodynamics withCheck = analyseAscent(levels, fromLevels, &own);
  QCOMPARE(withCheck.levelPressuresHpa, p);
  // Beside the levels' own values, the pressure computed from the protocol's 1003 hPa.
  QCOMPARE(withCheck.checkPressuresHpa, levelPressures(levels, 1003));
  fromLevels.source = PressureSource::User;
  const Thermodynamics fromUser = analyseAscent(levels, fromLevels, &own);
  QCOMPARE(fromUser.levelPressuresHpa, computed);
  QVERIFY(fromUser.checkPressuresHpa.empty());
}

// A height that does not increase keeps the pressure below; a level without a temperature has
// none and the next layer starts from the last level that had one.
void TestThermo::heightNotIncreasingKeepsPressure() {
  std::vector<Level> levels = syntheticLevels(300, [](double h) { return 15 - 6.5 * h / 1000; }, 50);
  std::vector<Level> reference = levels;
  Level repeat = levels[1];
  repeat.temperatureC = 40;  // would change the layer if it were used
  Level lower = levels[1];
  lower.heightGpm = 90;
  levels.insert(levels.begin() + 2, {repeat, lower});
  Level broken = levels[4];
  broken.temperatureC = NaN;
  levels.insert(levels.begin() + 4, broken);
  const std::vector<double> p = levelPressures(levels, 1000);
  const std::vector<double> expected = levelPressures(reference, 1000);
  QCOMPARE(p.size(), size_t(7));
  QCOMPARE(p[2], p[1]);
  QCOMPARE(p[3], p[1]);
  QVERIFY(std::isnan(p[4]));
  QVERIFY(std::abs(p[5] - expected[2]) < 1e-9);
  QVERIFY(std::abs(p[6] - expected[3]) < 1e-9);
  // The profile keeps the levels with a pressure and a temperature, never rising.
  const Profile profile = buildProfile(levels, p);
  QCOMPARE(profile.size(), size_t(6));
  QCOMPARE(profile.levelIndex[4], size_t(5));
}

// The profile at a pressure between levels, and the parcel path the diagram draws.
void TestThermo::interpolationAndPath() {
  std::vector<Level> levels = syntheticLevels(1000, [](double h) { return 20 - h / 100; }, 60);
  levels[5].humidityPct = NaN;
  const std::vector<double> p = levelPressures(levels, 1000);
  const Profile profile = buildProfile(levels, p);
  // Half way in ln p between levels 2 and 3.
  const double mid = std::sqrt(p[2] * p[3]);
  const std::optional<ProfilePoint> point = interpolateAtPressure(profile, mid);
  QVERIFY(point);
  QVERIFY(std::abs(point->temperatureC - 17.5) < 1e-9);
  QVERIFY(std::abs(point->heightGpm - 250) < 1e-9);
  QVERIFY(point->dewPointC && point->mixingRatio && point->windU && point->windV);
  QVERIFY(std::abs(*point->windU - 0.5) < 1e-9 && std::abs(*point->windV) < 1e-9);
  // Next to a level without humidity the dew point is unknown, the temperature is not.
  const std::optional<ProfilePoint> gap = interpolateAtPressure(profile, std::sqrt(p[4] * p[5]));
  QVERIFY(gap && !gap->dewPointC && !gap->mixingRatio);
  QCOMPARE(gap->virtualTemperatureK, gap->temperatureC + ZeroCelsius);
  QVERIFY(!interpolateAtPressure(profile, 1000.5) && !interpolateAtPressure(profile, p.back() - 0.1));
  QVERIFY(interpolateAtPressure(profile, 1000));
  QVERIFY(std::abs(*heightAtPressure(profile, p[7]) - 700) < 1e-9);

  // The path: the start, θ kept to the LCL, then the pseudo-adiabat up to the top, in order.
  const Parcel parcel{1000, 30, 20};
  const std::vector<PressureTemperature> path = parcelPath(parcel, 200);
  QVERIFY(path.size() > 100);
  QCOMPARE(path.front().pressureHpa, 1000.0);
  QCOMPARE(path.front().temperatureC, 30.0);
  QVERIFY(std::abs(path.back().pressureHpa - 200) < 1e-9);
  const PressureTemperature lcl = liftingCondensationLevel(1000, 30, 20);
  const double theta = potentialTemperatureK(1000, 30);
  for (size_t i = 1; i < path.size(); ++i) {
    QVERIFY(path[i].pressureHpa < path[i - 1].pressureHpa);
    QVERIFY(path[i].temperatureC < path[i - 1].temperatureC);
    if (path[i].pressureHpa >= lcl.pressureHpa)
      QVERIFY(std::abs(potentialTemperatureK(path[i].pressureHpa, path[i].temperatureC) - theta) < 1e-9);
  }
  QVERIFY(std::abs(path.back().temperatureC - moistAdiabatTemperatureC(lcl.pressureHpa, lcl.temperatureC, 200)) < 1e-4);
  // Between the steps the ascent interpolates; at any pressure it is close to a direct
  // integration from the LCL.
  const ParcelAscent ascent(parcel, 200);
  for (double q : {700.0, 512.3, 333.3}) {
    QVERIFY(std::abs(ascent.temperatureC(q) - moistAdiabatTemperatureC(lcl.pressureHpa, lcl.temperatureC, q)) < 0.005);
  }
  QVERIFY(std::isnan(ascent.temperatureC(1001)) && std::isnan(ascent.temperatureC(199)));
}

// Ascents of every odd shape (heights that repeat or fall back, missing temperatures, humidity
// and wind, inversions and superadiabatic layers): whatever is defined is a number and the
// parcels keep CAPE >= 0, CIN <= 0, LCL >= LFC > EL in pressure.
void TestThermo::randomAscentsKeepTheInvariants() {
  std::mt19937 rng(2027);
  std::uniform_real_distribution<double> unit(0, 1);
  int withCape = 0;
  for (int round = 0; round < 300; ++round) {
    std::vector<Level> levels;
    const int count = 2 + int(unit(rng) * 400);
    double h = unit(rng) * 2000, t = 40 - 70 * unit(rng), lapse = 6.5;
    for (int i = 0; i < count; ++i) {
      if (i % 20 == 0) lapse = -5 + 17 * unit(rng);
      const double dz = unit(rng) < 0.05 ? -20 * unit(rng) : 5 + 95 * unit(rng);
      h += dz;
      t -= lapse * dz / 1000;
      Level l;
      l.heightGpm = h;
      l.temperatureC = unit(rng) < 0.02 ? NaN : t;
      l.humidityPct = unit(rng) < 0.2 ? NaN : 1 + 99 * unit(rng);
      l.windDirDeg = unit(rng) < 0.1 ? NaN : 360 * unit(rng);
      l.windSpeedMs = 40 * unit(rng);
      levels.push_back(l);
    }
    const SurfacePressure surface = chooseSurfacePressure(std::nullopt, std::nullopt, QString(), DefaultProtocolPressurePattern,
                                                          levels.front().heightGpm);
    const Thermodynamics a = analyseAscent(levels, surface);
    for (size_t i = 1; i < a.profile.size(); ++i) QVERIFY(a.profile.pressureHpa[i] <= a.profile.pressureHpa[i - 1]);
    const auto finite = [](const std::optional<double>& v) { return !v || std::isfinite(*v); };
    const StabilityIndices& x = a.indices;
    QVERIFY(finite(x.liftedIndexC) && finite(x.showalterIndexC) && finite(x.kIndexC) && finite(x.totalTotalsC));
    QVERIFY(finite(x.precipitableWaterMm) && finite(x.freezingLevelGpm) && finite(x.bulkShear06Ms));
    for (const ParcelIndices* p : {&x.surfaceBased, &x.mixedLayer, &x.mostUnstable}) {
      QVERIFY(finite(p->lclPressureHpa) && finite(p->lclHeightGpm) && finite(p->lfcPressureHpa));
      QVERIFY(finite(p->elPressureHpa) && finite(p->capeJKg) && finite(p->cinJKg) && finite(p->liftedIndexC));
      QCOMPARE(bool(p->capeJKg), bool(p->cinJKg));
      if (p->capeJKg) QVERIFY(*p->capeJKg >= 0 && *p->cinJKg <= 0);
      if (!p->lfcPressureHpa && p->capeJKg) QVERIFY(*p->capeJKg == 0 && *p->cinJKg == 0 && !p->elPressureHpa);
      if (p->lfcPressureHpa) QVERIFY(*p->lfcPressureHpa <= *p->lclPressureHpa * (1 + 1e-12));
      if (p->elPressureHpa) QVERIFY(*p->elPressureHpa < *p->lfcPressureHpa);
      if (p->capeJKg && *p->capeJKg > 0) ++withCape;
    }
  }
  // The shapes include unstable ones.
  QVERIFY(withCape > 20);
}

QTEST_GUILESS_MAIN(TestThermo)
#include "tst_thermo.moc"
