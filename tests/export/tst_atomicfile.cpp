// SPDX-License-Identifier: GPL-3.0-or-later
// Output files appear whole or not at all: a file produced piece by piece holds
// every piece in order, and one whose producer fails leaves the target as it was
// and no temporary file behind.
#include "core/export/AtomicFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace exporter;

namespace {

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

}  // namespace

class TestAtomicFile : public QObject {
  Q_OBJECT
 private slots:
  void producedWholeOrNotAtAll_data() {
    QTest::addColumn<int>("pieces");
    QTest::addColumn<int>("failAt");  // -1: the producer succeeds
    QTest::newRow("nothing") << 0 << -1;
    QTest::newRow("one piece") << 1 << -1;
    QTest::newRow("many pieces") << 300 << -1;
    QTest::newRow("fails before writing") << 300 << 0;
    QTest::newRow("fails half-way") << 300 << 150;
  }
  void producedWholeOrNotAtAll() {
    QFETCH(int, pieces);
    QFETCH(int, failAt);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("05031512.telemetry.csv"));
    {
      QFile old(target);
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("the file before\n");
    }
    QByteArray expected;
    QString why;
    const bool ok = writeAtomically(
        target,
        StreamProducer([&](const ChunkWriter& write) {
          for (int i = 0; i < pieces; ++i) {
            if (i == failAt) return false;
            const QByteArray piece = QByteArray::number(i).repeated(1 + i % 97) + '\n';
            expected += piece;
            if (!write(piece.constData(), piece.size())) return false;
          }
          return true;
        }),
        &why);
    QCOMPARE(ok, failAt < 0);
    QCOMPARE(ReadAll(target), ok ? expected : QByteArray("the file before\n"));
    if (!ok) QVERIFY(why.startsWith(target));
    // Nothing but the target in the folder: no temporary left.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("05031512.telemetry.csv")});
  }

  // A device whose writes fail part-way (a writer that ignores the results of
  // its writes, as the PDF writer does): the file fails, with the system's
  // reason, and the earlier file stays.
  void deviceWriteFailureFailsTheFile() {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("05031512.report.pdf"));
    {
      QFile old(target);
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("the report before\n");
    }
    const pid_t child = fork();
    if (child == 0) {
      // A file-size limit makes the writes fail after the first 8 KiB.
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{8192, 8192};
      setrlimit(RLIMIT_FSIZE, &limit);
      QString why;
      const bool ok = writeAtomically(target, DeviceProducer([](QIODevice& device, QString*) {
        for (int i = 0; i < 100; ++i) device.write(QByteArray(1024, 'x'));  // results not looked at
        return true;  // and success claimed
      }), &why);
      _exit(!ok && why.startsWith(target) && why.contains(QStringLiteral("File too large")) ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(ReadAll(target), QByteArray("the report before\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("05031512.report.pdf")});
  }

  // A run ended by a signal while a file is half written removes its
  // temporary, and ends as the signal ends it.
  void signalRemovesTheTemporary_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
  }
  void signalRemovesTheTemporary() {
    QFETCH(int, signal);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("05031512.levels.csv"));
    int ready[2];
    QCOMPARE(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
      removeTemporariesOnSignals();
      QString why;
      writeAtomically(target, StreamProducer([&](const ChunkWriter& write) {
        write("time_s\n", 7);
        ::write(ready[1], "x", 1);
        for (;;) pause();  // the signal comes half-way
        return true;
      }), &why);
      _exit(0);
    }
    char byte = 0;
    QCOMPARE(::read(ready[0], &byte, 1), ssize_t(1));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);  // the temporary
    ::kill(child, signal);
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(WTERMSIG(status), signal);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    ::close(ready[0]);
    ::close(ready[1]);
  }

  void temporaryNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ours");
    QTest::newRow("export file") << ".26030300.json.k3j4h5g6.tmp" << true;
    QTest::newRow("short tail") << ".26030300.temp.png.7.tmp" << true;
    QTest::newRow("not hidden") << "26030300.json.k3j4h5g6.tmp" << false;
    QTest::newRow("no tail") << ".notes.tmp" << false;
    QTest::newRow("tail too long") << ".26030300.json.k3j4h5g6x.tmp" << false;
    QTest::newRow("other suffix") << ".26030300.json.k3j4h5g6.part" << false;
    QTest::newRow("capitals") << ".26030300.json.K3J4H5G6.tmp" << false;
  }
  void temporaryNames() {
    QFETCH(QString, name);
    QFETCH(bool, ours);
    QCOMPARE(isTemporaryName(name), ours);
  }

  void staleTemporariesOnly() {
    QTemporaryDir dir;
    const auto make = [&](const QString& name, qint64 ageSeconds) {
      const QString path = dir.filePath(name);
      QFile f(path);
      f.open(QIODevice::WriteOnly);
      f.close();
      const struct timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - ageSeconds, 0}};
      utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
      return path;
    };
    make(QStringLiteral(".26030300.json.k3j4h5g6.tmp"), 25 * 3600);
    make(QStringLiteral(".26030300.json.a1b2c3d4.tmp"), 3600);  // perhaps a run at work now
    make(QStringLiteral(".hidden"), 90 * 24 * 3600);             // not ours
    QCOMPARE(removeStaleTemporaries(dir.path()), 1);
    const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(left, (QStringList{QStringLiteral(".26030300.json.a1b2c3d4.tmp"), QStringLiteral(".hidden")}));
  }

  // A folder that is not there: a reason naming the target, nothing written.
  void noFolder() {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("gone/05031512.json"));
    QString why;
    QVERIFY(!writeAtomically(target, QByteArray("{}"), &why));
    QVERIFY(why.startsWith(target));
    QVERIFY(!QFile::exists(target));
  }
};

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"
