// SPDX-License-Identifier: GPL-3.0-or-later
// The pool of forked copies: every index answered once, in this process, and
// a copy that dies fails only the ascent it held.
#include "core/export/ForkedJobs.h"

#include <QtTest>
#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

using namespace exporter;

class TestForkedJobs : public QObject {
  Q_OBJECT
 private slots:
  void everyIndexIsAnsweredOnceWithItsFields_data() {
    QTest::addColumn<int>("jobs");
    QTest::addColumn<int>("count");
    QTest::newRow("more ascents than jobs") << 4 << 37;
    QTest::newRow("more jobs than ascents") << 6 << 2;
    QTest::newRow("one job") << 1 << 5;
    QTest::newRow("nothing to do") << 3 << 0;
  }
  void everyIndexIsAnsweredOnceWithItsFields() {
    QFETCH(int, jobs);
    QFETCH(int, count);
    const pid_t parent = getpid();
    QList<int> answers(count, 0);
    QStringList lost;
    const bool ran = runForked(
        jobs, count,
        [&](int i) {
          // Tabs, line ends and non-Latin text cross the pipe unchanged.
          return QStringList{QString::number(i * i), QStringLiteral("имя\t%1\n").arg(i),
                             QString::number(getpid() != parent)};
        },
        [&](int i, const QStringList& fields) {
          ++answers[i];
          QCOMPARE(fields, (QStringList{QString::number(i * i), QStringLiteral("имя\t%1\n").arg(i), QStringLiteral("1")}));
        },
        [&](int i) { lost << QString::number(i); });
    QVERIFY(ran);
    QCOMPARE(answers, QList<int>(count, 1));
    QVERIFY2(lost.isEmpty(), qPrintable(lost.join(u',')));
  }

  void aCopyThatDiesLosesOnlyTheIndexItHeld() {
    QList<int> answered;
    QList<int> lost;
    QVERIFY(runForked(
        3, 12,
        [](int i) {
          if (i == 5) std::abort();  // the library under an ascent crashed
          return QStringList{QStringLiteral("ok")};
        },
        [&](int i, const QStringList&) { answered << i; }, [&](int i) { lost << i; }));
    QCOMPARE(lost, QList<int>{5});
    std::sort(answered.begin(), answered.end());
    QCOMPARE(answered, (QList<int>{0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11}));
  }

  void whenEveryCopyDiesTheRestIsLost() {
    QList<int> lost;
    int answered = 0;
    QVERIFY(runForked(
        2, 6, [](int) -> QStringList { _exit(3); }, [&](int, const QStringList&) { ++answered; },
        [&](int i) { lost << i; }));
    QCOMPARE(answered, 0);
    QCOMPARE(lost, (QList<int>{0, 1, 2, 3, 4, 5}));
  }

  // A copy that holds its index past the limit (a file that never delivers its
  // bytes) is stopped, that index timed out, and a new copy takes the rest:
  // with one job, too.
  void aCopyOverItsTimeIsStoppedAndReplaced_data() {
    QTest::addColumn<int>("jobs");
    QTest::newRow("one job") << 1;
    QTest::newRow("three jobs") << 3;
  }
  void aCopyOverItsTimeIsStoppedAndReplaced() {
    QFETCH(int, jobs);
    QList<int> answered, lost, timedOut;
    QVERIFY(runForked(
        jobs, 8,
        [](int i) {
          if (i == 2 || i == 5) {
            std::signal(SIGTERM, SIG_DFL);  // ended quietly, without the test's crash report
            ::pause();                      // waits for ever
          }
          return QStringList{QStringLiteral("ok")};
        },
        [&](int i, const QStringList&) { answered << i; }, [&](int i) { lost << i; }, 2,
        [&](int i) { timedOut << i; }));
    std::sort(answered.begin(), answered.end());
    std::sort(timedOut.begin(), timedOut.end());
    QCOMPARE(answered, (QList<int>{0, 1, 3, 4, 6, 7}));
    QCOMPARE(timedOut, (QList<int>{2, 5}));
    QVERIFY(lost.isEmpty());
    QCOMPARE(::waitpid(-1, nullptr, WNOHANG), -1);  // every copy reaped
  }
};

QTEST_GUILESS_MAIN(TestForkedJobs)
#include "tst_forkedjobs.moc"
