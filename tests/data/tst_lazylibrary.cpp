// SPDX-License-Identifier: GPL-3.0-or-later
// A library loaded on first use: its functions when it is there, and a reason
// naming what is missing when it or one of its functions is not.
#include "core/data/LazyLibrary.h"

#include <QtTest>

class TestLazyLibrary : public QObject {
  Q_OBJECT
 private slots:
  void functionsAndReasons() {
    LazyLibrary math(QStringLiteral("libm.so.6"));
    double (*cosine)(double) = nullptr;
    math.Take(cosine, "cos");
    QVERIFY(math.Error().isEmpty());
    QVERIFY(cosine);
    QCOMPARE(cosine(0.0), 1.0);

    double (*missing)(double) = nullptr;
    math.Take(missing, "quorx_no_such_function");
    QVERIFY(!missing);
    QCOMPARE(math.Error(), QStringLiteral("libm.so.6: quorx_no_such_function is missing"));
    double (*later)(double) = nullptr;
    math.Take(later, "sin");  // after a missing one nothing more is taken
    QVERIFY(!later);

    LazyLibrary absent(QStringLiteral("libquorx-not-there.so.1"));
    QVERIFY(!absent.Error().isEmpty());
    double (*fromAbsent)(double) = nullptr;
    absent.Take(fromAbsent, "cos");
    QVERIFY(!fromAbsent);
  }
};

QTEST_GUILESS_MAIN(TestLazyLibrary)
#include "tst_lazylibrary.moc"
