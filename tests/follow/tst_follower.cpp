// SPDX-License-Identifier: GPL-3.0-or-later
// The follower without a window: when it starts by itself, what each check
// reports of the levels file, and the protocol read again when it changes.
#include "core/follow/AscentFollower.h"
#include "tests/common/TestEnv.h"
#include "tests/data/DataFixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

namespace {

QByteArray LevelBytes(int from, int to) {
  QByteArray b;
  for (int i = from; i < to; ++i) b += Bytes(Level(i, i < 5 ? 0.0f : 200.0f, i < 5 ? 0.0f : 7.0f));
  return b;
}

bool Write(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode = QIODevice::Truncate) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | mode) && f.write(bytes) == bytes.size();
}

}  // namespace

class TestFollower : public QObject {
  Q_OBJECT
 private:
  std::unique_ptr<TestEnv> Env;
  ArchiveState State;
  QDateTime Clock;
  QString Edt, Res;

  // The ascent 05031512 in its month folder, without raw data; its term's hour
  // on the computer's clock is 14:00 (the shift of 2 hours).
  void Put(int levels) {
    Edt = Env->Write(QStringLiteral("RESULT/0503/05031512.EDT"), EdtHeader() + LevelBytes(0, levels));
    Res = Env->Write(QStringLiteral("RESULT/0503/05031512.RES"), "TABLE\r\n");
    State.clear();
    State.PrimaryName = QStringLiteral("05031512");
    State.PrimaryEdtPath = Edt;
    State.PrimaryResPath = Res;
    State.AscentTime = AscentNameToTime(State.PrimaryName);
  }
  void WrittenAt(const QDateTime& when) {
    QVERIFY(SetModified(Edt, when));
    QVERIFY(SetModified(Res, when));
  }

 private slots:
  void init() {
    Env = std::make_unique<TestEnv>();
    State.clear();
    Clock = QDateTime(QDate(2005, 3, 15), QTime(14, 30));
  }
  void cleanup() { Env.reset(); }

  // Started by the rule only for an ascent in progress; the rule is told as a switch.
  void startsForAnAscentInProgress_data() {
    QTest::addColumn<int>("termHoursAgo");
    QTest::addColumn<int>("fileAge");
    QTest::addColumn<bool>("on");
    QTest::newRow("written now") << 1 << 10 << true;
    QTest::newRow("a copy of an old ascent") << 24 * 30 << 10 << false;
    QTest::newRow("not written for a while") << 1 << 20 * 60 << false;
  }
  void startsForAnAscentInProgress() {
    QFETCH(int, termHoursAgo);
    QFETCH(int, fileAge);
    QFETCH(bool, on);
    Put(10);
    Clock = QDateTime(QDate(2005, 3, 15), QTime(14, 0)).addSecs(termHoursAgo * 3600);
    WrittenAt(Clock.addSecs(-fileAge));
    AscentFollower follower(State, [this] { return Clock; });
    QSignalSpy switched(&follower, &AscentFollower::switched);
    QSignalSpy updated(&follower, &AscentFollower::updated);
    QCOMPARE(follower.shouldFollow(), on);
    follower.primaryOpened(false);
    QCOMPARE(follower.isOn(), on);
    QCOMPARE(switched.count(), 1);
    QCOMPARE(switched.at(0).at(0).toBool(), on);
    QCOMPARE(updated.count(), on ? 1 : 0);
  }

  // Each check reports where the levels to show start: all of them at the
  // start, the appended ones after an append, none when nothing came, all again
  // when the file was cut short. The last wind follows the reader.
  void checksReportWhatTheLevelsGained() {
    Put(4);
    WrittenAt(Clock.addSecs(-5));
    AscentFollower follower(State, [this] { return Clock; });
    QList<FollowUpdate> updates;
    connect(&follower, &AscentFollower::updated, this, [&updates](const FollowUpdate& u) { updates << u; });
    follower.primaryOpened(false);
    QVERIFY(follower.isOn());
    QCOMPARE(updates.size(), 1);
    QCOMPARE(updates.last().levelsFrom, 0);
    QCOMPARE(updates.last().status, QStringLiteral("обновлено 14:30:00, 4 уровней"));
    QCOMPARE(State.PrimaryLastWind, -1);

    QVERIFY(Write(Edt, LevelBytes(4, 9), QIODevice::Append));
    Clock = Clock.addSecs(3);
    follower.checkNow();
    QCOMPARE(updates.last().levelsFrom, 4);
    QCOMPARE(follower.levels().records().Count(), 9);
    QCOMPARE(State.PrimaryLastWind, 8);
    QCOMPARE(updates.last().status, QStringLiteral("обновлено 14:30:03, 9 уровней"));

    Clock = Clock.addSecs(3);
    follower.checkNow();
    QCOMPARE(updates.last().levelsFrom, -1);
    QCOMPARE(updates.last().status, QStringLiteral("обновлено 14:30:03, 9 уровней"));  // the time of the last news

    QVERIFY(Write(Edt, EdtHeader() + LevelBytes(0, 3)));
    follower.checkNow();
    QCOMPARE(updates.last().levelsFrom, 0);
    QCOMPARE(follower.levels().records().Count(), 3);
    QCOMPARE(State.PrimaryLastWind, -1);
    QCOMPARE(updates.last().telemetryFrom, -1);  // no raw data followed
    QCOMPARE(updates.last().coordinatesFrom, -1);

    QVERIFY(QFile::remove(Edt));
    follower.checkNow();
    QCOMPARE(updates.last().levelsFrom, -1);
    QVERIFY(updates.last().status.endsWith(QStringLiteral("; нет файла 05031512.EDT")));
  }

  // What the open drew a moment ago is not reported again when following
  // starts on the same records; the next append is.
  void whatTheOpenDrewIsNotReportedAgain() {
    Put(6);
    WrittenAt(Clock.addSecs(-5));
    int lastWind = -1;
    const ReadResult read = LoadLevels(Edt, State.PrimaryLevels, lastWind);
    QVERIFY(read.ok());
    AscentFollower follower(State, [this] { return Clock; });
    QList<FollowUpdate> updates;
    connect(&follower, &AscentFollower::updated, this, [&updates](const FollowUpdate& u) { updates << u; });
    follower.drawnLevels(State.PrimaryLevels, lastWind, read.taken);
    follower.primaryOpened(false);
    QCOMPARE(updates.size(), 1);
    QCOMPARE(updates.last().levelsFrom, -1);
    QCOMPARE(follower.levels().records().Count(), 6);
    QVERIFY(Write(Edt, LevelBytes(6, 8), QIODevice::Append));
    follower.checkNow();
    QCOMPARE(updates.last().levelsFrom, 6);
  }

  // The protocol is read again (through the window's reader) when its file
  // changes; a read that fails is tried again at the next check.
  void protocolReadAgainWhenChanged() {
    Put(3);
    WrittenAt(Clock.addSecs(-5));
    AscentFollower follower(State, [this] { return Clock; });
    QStringList read;
    bool readable = false;
    follower.setProtocolReader([&](const QString& path) {
      read << QFileInfo(path).fileName();
      return readable;
    });
    follower.primaryOpened(false);
    QCOMPARE(read, QStringList());
    QVERIFY(Write(Res, "TABLE\r\nH 1000\r\n"));
    follower.checkNow();
    QCOMPARE(read, QStringList{QStringLiteral("05031512.RES")});
    readable = true;
    follower.checkNow();
    QCOMPARE(read.size(), 2);
    follower.checkNow();
    QCOMPARE(read.size(), 2);  // read: nothing changed since
  }
};

QTEST_GUILESS_MAIN(TestFollower)
#include "tst_follower.moc"
