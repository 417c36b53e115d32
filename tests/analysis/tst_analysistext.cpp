// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis as a person reads it: grouped numbers with the true minus sign, the labels of
// the marks, the summary rows that stand side by side, and the differences between ascents.
#include "core/analysis/AnalysisText.h"

#include <QtTest>

using namespace analysis;

class TestAnalysisText : public QObject {
  Q_OBJECT
 private slots:
  void numbers_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    const QString m = QString(QChar(0x2212));
    QTest::newRow("thousands") << 10520.0 << 0 << "10 520";
    QTest::newRow("millions") << 1234567.0 << 0 << "1 234 567";
    QTest::newRow("under a thousand") << 999.0 << 0 << "999";
    QTest::newRow("a thousand") << 1000.0 << 0 << "1 000";
    QTest::newRow("rounds up into a group") << 9999.6 << 0 << "10 000";
    QTest::newRow("negative decimal") << -56.44 << 1 << m + "56.4";
    QTest::newRow("negative thousands") << -1520.25 << 1 << m + "1 520.3";
    QTest::newRow("no minus zero") << -0.04 << 1 << "0.0";
    QTest::newRow("not a number") << qQNaN() << 1 << "—";
  }
  void numbers() {
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(numberText(value, decimals), text);
  }

  void labels() {
    Tropopause t;
    t.heightGpm = 10520;
    t.temperatureC = -56.4;
    QCOMPARE(tropopauseLabel(1, t), QStringLiteral("Тропопауза 1: 10 520 гпм, −56.4 °C"));
    MaxWind w;
    w.heightGpm = 12300.4;
    w.directionDeg = 270;
    w.speedMs = 45;
    QCOMPARE(maxWindLabel(w), QStringLiteral("Максимальный ветер: 12 300 гпм, 270°, 45.0 м/с"));
    QualityMark q;
    q.kind = QualityKind::Inversion;
    q.fromHeightGpm = 1200;
    q.toHeightGpm = 1450;
    q.fromTimeS = 125;
    q.toTimeS = 170;
    QCOMPARE(qualityLine(q), QStringLiteral("инверсия: 1 200–1 450 гпм, 125–170 с"));
  }

  // A person reads the kinds in Russian; the files for programs keep the codes.
  void qualityTitles_data() {
    QTest::addColumn<int>("kindValue");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("code");
    QTest::newRow("gap") << int(QualityKind::Gap) << QStringLiteral("разрыв") << QStringLiteral("gap");
    QTest::newRow("humidity") << int(QualityKind::HumidityMissing) << QStringLiteral("нет влажности")
                              << QStringLiteral("humidity_missing");
    QTest::newRow("inversion") << int(QualityKind::Inversion) << QStringLiteral("инверсия") << QStringLiteral("inversion");
    QTest::newRow("superadiabatic") << int(QualityKind::Superadiabatic) << QStringLiteral("сверхадиабатический слой")
                                    << QStringLiteral("superadiabatic");
    QTest::newRow("height") << int(QualityKind::HeightNotIncreasing) << QStringLiteral("высота не растёт")
                            << QStringLiteral("height_not_increasing");
    QTest::newRow("early end") << int(QualityKind::EarlyEnd) << QStringLiteral("ранний конец") << QStringLiteral("early_end");
  }
  void qualityTitles() {
    QFETCH(int, kindValue);
    const auto kind = static_cast<QualityKind>(kindValue);
    QFETCH(QString, title);
    QFETCH(QString, code);
    QCOMPARE(qualityTitle(kind), title);
    QCOMPARE(qualityKindName(kind), code);
    QualityMark q;
    q.kind = kind;
    QVERIFY(qualityLine(q).startsWith(title + QLatin1Char(':')));
  }

  // Two summaries, one with two tropopauses and a maximum wind, one with none: the same rows
  // in the same order, the differences only where both have a number.
  void rowsSideBySide() {
    Summary a;
    a.levels = 720;
    a.durationS = 5400;
    a.finalHeightGpm = 30120;
    a.finalAltitudeM = 30250;
    a.lowestTemperatureC = -62.3;
    a.meanAscentRateMs = 5.6;
    a.tropopauses = {{100, 10520, -56.4}, {400, 17100, -70.2}};
    a.maxWind = MaxWind{120, 11800, 265, 48.5};
    a.quality = {QualityMark{}};
    Summary b;
    b.levels = 400;
    b.finalHeightGpm = 7900;
    const QList<SummaryRow> ra = summaryRows(a), rb = summaryRows(b);
    QCOMPARE(ra.size(), rb.size());
    for (int i = 0; i < ra.size(); ++i) QCOMPARE(ra[i].name, rb[i].name);
    auto row = [](const QList<SummaryRow>& rows, const QString& name) {
      for (const SummaryRow& r : rows)
        if (r.name == name) return r;
      return SummaryRow{};
    };
    QCOMPARE(row(ra, "Тропопауза 2").value, QStringLiteral("17 100 гпм, −70.2 °C"));
    QCOMPARE(row(rb, "Тропопауза 1").value, QStringLiteral("нет"));
    QCOMPARE(row(ra, "Максимальный ветер").value, QStringLiteral("11 800 гпм, 265°, 48.5 м/с"));
    QCOMPARE(differenceText(row(ra, "Уровней"), row(rb, "Уровней")), QStringLiteral("−320"));
    QCOMPARE(differenceText(row(rb, "Конечная высота H"), row(ra, "Конечная высота H")), QStringLiteral("+22 220 гпм"));
    QCOMPARE(differenceText(row(ra, "Тропопауза 1"), row(rb, "Тропопауза 1")), QString());
    QCOMPARE(differenceText(row(ra, "Уровней"), row(ra, "Уровней")), QStringLiteral("0"));
    const QString search = row(ra, "Поиск тропопаузы").value;
    QVERIFY2(search.contains("5 000 гпм") && search.contains("2 км"), qPrintable(search));
    for (const SummaryRow& r : ra) QCOMPARE(r.common, r.name == QStringLiteral("Поиск тропопаузы"));
  }
};

QTEST_GUILESS_MAIN(TestAnalysisText)
#include "tst_analysistext.moc"
