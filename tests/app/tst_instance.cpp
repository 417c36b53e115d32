// One running copy per user: the in-process hand-shake, and the real program
// started twice.
#include "SingleInstance.h"
#include "TestEnv.h"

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
    const QByteArray old = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isNull())
      qunsetenv("XDG_RUNTIME_DIR");
    else
      qputenv("XDG_RUNTIME_DIR", QFile::encodeName(env.Path(runtime)));
    const QString key = SingleInstanceKey();
    qputenv("XDG_RUNTIME_DIR", old);
    const QString name = QStringLiteral("QuorxArchive%1").arg(getuid());
    QCOMPARE(key, inRuntime ? env.Path("run/") + name : name);
  }

  void secondCopyAsksTheFirst() {
    const QString key = QStringLiteral("QuorxArchiveTest%1").arg(QCoreApplication::applicationPid());
    tSingleInstance first(key);
    QVERIFY(!first.NotifyRunning(200));  // nobody there yet
    QVERIFY(first.Listen());
    QSignalSpy raised(&first, &tSingleInstance::ActivateRequested);
    tSingleInstance second(key);
    QVERIFY(second.NotifyRunning());
    QTRY_COMPARE(raised.count(), 1);
  }

  void staleSocketReplaced() {
    const QString key = QStringLiteral("QuorxArchiveStale%1").arg(QCoreApplication::applicationPid());
    {
      tSingleInstance crashed(key);
      QVERIFY(crashed.Listen());
    }
    tSingleInstance next(key);
    QVERIFY(!next.NotifyRunning(200));
    QVERIFY(next.Listen());
    tSingleInstance third(key);
    QVERIFY(third.NotifyRunning());
  }

  void realProgramStartedTwice() {
    TestEnv env;
    const QString exe = env.Path("prog/quorx-archive");
    QDir().mkpath(env.Path("prog"));
    QDir().mkpath(env.Path("tmp"));
    QDir().mkpath(env.Path("cwd"));
    QVERIFY(QFile::copy(QStringLiteral(QUORX_EXE), exe));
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
