// SPDX-License-Identifier: GPL-3.0-or-later
// One running copy per user: the in-process hand-shake, and the real program
// started twice.
#include "gui/mainwindow/SingleInstance.h"
#include "tests/common/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <unistd.h>

class TestInstance : public QObject {
  Q_OBJECT
 private slots:
  void keyNamesTheUser_data() {
    QTest::addColumn<QString>("runtime");  // $XDG_RUNTIME_DIR below the test folder; null: unset
    QTest::addColumn<bool>("inRuntime");
    QTest::newRow("runtime folder") << "run" << true;
    QTest::newRow("no runtime folder") << QString() << false;
    QTest::newRow("runtime folder missing") << "gone" << false;
  }
  void keyNamesTheUser() {
    QFETCH(QString, runtime);
    QFETCH(bool, inRuntime);
    TestEnv env;
    QDir().mkpath(env.Path("run"));
    QDir().mkpath(env.Path("cache"));
    const QByteArray old = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray oldCache = qgetenv("XDG_CACHE_HOME");
    if (runtime.isNull())
      qunsetenv("XDG_RUNTIME_DIR");
    else
      qputenv("XDG_RUNTIME_DIR", QFile::encodeName(env.Path(runtime)));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(env.Path("cache")));
    const QString key = SingleInstanceKey();
    qputenv("XDG_RUNTIME_DIR", old);
    qputenv("XDG_CACHE_HOME", oldCache);
    const QString name = QStringLiteral("QuorxArchive%1").arg(getuid());
    // Without a runtime folder the socket lies in a folder of the user's own,
    // never in the shared temporary folder another user could take first.
    const QString privateFolder = env.Path("cache/quorx-archive/run/");
    QCOMPARE(key, inRuntime ? env.Path("run/") + name : privateFolder + name);
    if (!inRuntime) {
      QCOMPARE(int(QFileInfo(privateFolder).permissions() & 0x7777),
               int(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser |
                   QFile::ExeUser));
      // A folder there that others may write to is made private again.
      QFile::setPermissions(privateFolder, QFileDevice::Permissions(0x7777));
      qunsetenv("XDG_RUNTIME_DIR");
      qputenv("XDG_CACHE_HOME", QFile::encodeName(env.Path("cache")));
      QCOMPARE(SingleInstanceKey(), privateFolder + name);
      qputenv("XDG_RUNTIME_DIR", old);
      qputenv("XDG_CACHE_HOME", oldCache);
      QCOMPARE(int(QFileInfo(privateFolder).permissions() & 0x0077), 0);
    }
  }

  void secondCopyHandsOverItsFile() {
    const QString key = QStringLiteral("QuorxArchiveFile%1").arg(QCoreApplication::applicationPid());
    SingleInstance first(key);
    QVERIFY(first.Listen());
    QSignalSpy raised(&first, &SingleInstance::ActivateRequested);
    QSignalSpy opened(&first, &SingleInstance::OpenRequested);
    const QString file = QStringLiteral("/archive/RESULT/0503/05031512 копия\n.EDT");
    SingleInstance second(key);
    QVERIFY(second.NotifyRunning(2000, file));
    QTRY_COMPARE(raised.count(), 1);
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.front().front().toString(), file);
  }

  void secondCopyAsksTheFirst() {
    const QString key = QStringLiteral("QuorxArchiveTest%1").arg(QCoreApplication::applicationPid());
    SingleInstance first(key);
    QVERIFY(!first.NotifyRunning(200));  // nobody there yet
    QVERIFY(first.Listen());
    QSignalSpy raised(&first, &SingleInstance::ActivateRequested);
    SingleInstance second(key);
    QVERIFY(second.NotifyRunning());
    QTRY_COMPARE(raised.count(), 1);
  }

  void staleSocketReplaced() {
    const QString key = QStringLiteral("QuorxArchiveStale%1").arg(QCoreApplication::applicationPid());
    {
      SingleInstance crashed(key);
      QVERIFY(crashed.Listen());
    }
    SingleInstance next(key);
    QVERIFY(!next.NotifyRunning(200));
    QVERIFY(next.Listen());
    SingleInstance third(key);
    QVERIFY(third.NotifyRunning());
  }

  void realProgramStartedTwice() {
    TestEnv env;
    const QString exe = env.Path("prog/quorx-archive");
    QDir().mkpath(env.Path("prog"));
    QDir().mkpath(env.Path("tmp"));
    QDir().mkpath(env.Path("cwd"));
    QVERIFY(QFile::copy(QStringLiteral(QUORX_EXE), exe));
    QVERIFY(QFile::copy(QStringLiteral(QUORX_UI_MODULE_FILE), env.Path("prog/quorx-archive-ui.so")));
    QFile(exe).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString log = env.Path("prog/quorx-archive.LOG");

    QProcessEnvironment pe = QProcessEnvironment::systemEnvironment();
    pe.insert("QT_QPA_PLATFORM", "offscreen");
    pe.insert("XDG_CONFIG_HOME", env.Path("config"));
    pe.insert("XDG_STATE_HOME", env.Path("state"));
    pe.insert("XDG_CONFIG_DIRS", env.Path("etc-xdg"));
    // The instance socket stays private to this test.
    pe.insert("TMPDIR", env.Path("tmp"));
    pe.insert("XDG_RUNTIME_DIR", env.Path("tmp"));
    auto start = [&](QProcess& p) {
      p.setProcessEnvironment(pe);
      p.setWorkingDirectory(env.Path("cwd"));
      p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
      p.start(exe, {});
    };

    QProcess first;
    start(first);
    QVERIFY(first.waitForStarted());
    // Ready once it has written its log (no AE_STN.INI: the index line).
    QTRY_VERIFY_WITH_TIMEOUT(ReadAll(log) == QByteArray("INDEX\t0\r\n"), 60000);
    QTest::qWait(300);
    const QByteArray before = ReadAll(log);
    const QDateTime time = QFileInfo(log).lastModified();

    QProcess second;
    start(second);
    QVERIFY(second.waitForStarted());
    QVERIFY(second.waitForFinished(60000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(ReadAll(log), before);
    QCOMPARE(QFileInfo(log).lastModified(), time);
    QCOMPARE(first.state(), QProcess::Running);

    first.kill();
    QVERIFY(first.waitForFinished(30000));
  }
};

QTEST_MAIN(TestInstance)
#include "tst_instance.moc"
