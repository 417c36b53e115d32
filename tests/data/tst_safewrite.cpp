// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a file through a temporary beside it: the new content lands whole or
// not at all, a link at the target is replaced and never written through, and
// a failure names the system's reason.

#include "core/data/SafeWrite.h"
#include "tests/common/SmallDisk.h"
#include "tests/common/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QtTest>
#include <sys/stat.h>

namespace {

QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

mode_t ModeOf(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

}  // namespace

class TestSafeWrite : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ::umask(022); }
  void targets_data();
  void targets();
  void qsaveFileFollowsLinks();
  void streamingForm();
  void failures_data();
  void failures();
  void fullDisk();
  void sameFile();
};

void TestSafeWrite::targets_data() {
  QTest::addColumn<QString>("standing");  // what stands at the target before
  QTest::addColumn<uint>("mode");         // the new file's mode
  QTest::newRow("nothing") << "none" << 0644u;
  QTest::newRow("regular file keeps its mode") << "file" << 0600u;
  QTest::newRow("link to an archive file") << "link" << 0644u;
  QTest::newRow("dangling link") << "dangling" << 0644u;
}

void TestSafeWrite::targets() {
  QFETCH(QString, standing);
  QFETCH(uint, mode);
  TestEnv env;
  const QString archived = env.Write(QStringLiteral("arc/RESULT/26122200.EDT"), QByteArray(3000, 'E'));
  const QByteArray archiveSum = TreeChecksum(env.Path(QStringLiteral("arc")));
  QDir().mkpath(env.Path(QStringLiteral("out")));
  const QString target = env.Path(QStringLiteral("out/26122200.BMP"));
  if (standing == QLatin1String("file")) {
    env.Write(QStringLiteral("out/26122200.BMP"), "old");
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }
  if (standing == QLatin1String("link")) QVERIFY(QFile::link(archived, target));
  if (standing == QLatin1String("dangling")) QVERIFY(QFile::link(env.Path(QStringLiteral("gone")), target));

  const WriteResult r = WriteFileSafely(target, QByteArray("BM new picture"));
  QVERIFY2(r.ok, qPrintable(r.reason));
  QVERIFY(r.reason.isEmpty());
  QVERIFY(!IsSymLink(target));
  QVERIFY(QFileInfo(target).isFile());
  QCOMPARE(ReadAll(target), QByteArray("BM new picture"));
  QCOMPARE(uint(ModeOf(target)), mode);
  QCOMPARE(Entries(env.Path(QStringLiteral("out"))), QStringList{QStringLiteral("26122200.BMP")});  // no temporary left
  QCOMPARE(TreeChecksum(env.Path(QStringLiteral("arc"))), archiveSum);
}

// Why the helper exists: Qt's own safe writer resolves a link and replaces the
// file the link points to.
void TestSafeWrite::qsaveFileFollowsLinks() {
  TestEnv env;
  const QString archived = env.Write(QStringLiteral("arc/x.EDT"), "levels");
  const QString link = env.Path(QStringLiteral("x.BMP"));
  QVERIFY(QFile::link(archived, link));
  QSaveFile save(link);
  QVERIFY(save.open(QIODevice::WriteOnly));
  save.write("picture");
  QVERIFY(save.commit());
  QCOMPARE(ReadAll(archived), QByteArray("picture"));
  QVERIFY(IsSymLink(link));
}

void TestSafeWrite::streamingForm() {
  TestEnv env;
  const QString target = env.Write(QStringLiteral("out/a.ZIP"), "old");
  {
    SafeFile out(target);
    QVERIFY(out.open());
    QVERIFY(out.device().write("part one, ") == 10);
    QVERIFY(out.write("part two"));
    QVERIFY(QFileInfo::exists(out.temporaryPath()));
    QCOMPARE(QFileInfo(out.temporaryPath()).path(), QFileInfo(target).path());
    QCOMPARE(ReadAll(target), QByteArray("old"));  // nothing shows before the commit
    QVERIFY(out.commit());
  }
  QCOMPARE(ReadAll(target), QByteArray("part one, part two"));
  {
    SafeFile out(target);
    QVERIFY(out.open());
    QVERIFY(out.write("abandoned"));
    QVERIFY(out.finish());
  }  // destroyed without commit
  QCOMPARE(ReadAll(target), QByteArray("part one, part two"));
  const WriteResult r = WriteFileSafely(target, [](QIODevice& d) { return d.write("x") == 1 && false; });
  QVERIFY(!r.ok);
  QVERIFY(!r.reason.isEmpty());
  QCOMPARE(ReadAll(target), QByteArray("part one, part two"));
  QCOMPARE(Entries(env.Path(QStringLiteral("out"))), QStringList{QStringLiteral("a.ZIP")});
}

void TestSafeWrite::failures_data() {
  QTest::addColumn<QString>("how");
  QTest::addColumn<QString>("reason");
  QTest::newRow("no folder") << "nofolder" << "No such file or directory";
  QTest::newRow("a folder at the target") << "folder" << "Is a directory";
}

void TestSafeWrite::failures() {
  QFETCH(QString, how);
  QFETCH(QString, reason);
  TestEnv env;
  QString target = env.Path(QStringLiteral("missing/x.BMP"));
  if (how == QLatin1String("folder")) {
    target = env.Path(QStringLiteral("x.BMP"));
    QDir().mkpath(target);
  }
  const WriteResult r = WriteFileSafely(target, QByteArray("data"));
  QVERIFY(!r.ok);
  QCOMPARE(r.reason, reason);
}

void TestSafeWrite::fullDisk() {
  TestEnv env;
  const QString folder = env.Path(QStringLiteral("disk"));
  SmallDisk disk(folder, 64 * 1024);
  if (!disk.Mounted()) QSKIP("a small file system needs root here");
  const QString target = folder + QStringLiteral("/x.BMP");
  QVERIFY(WriteFileSafely(target, QByteArray("old picture")).ok);
  const WriteResult r = WriteFileSafely(target, QByteArray(200 * 1024, 'B'));
  QVERIFY(!r.ok);
  QCOMPARE(r.reason, QStringLiteral("No space left on device"));
  QCOMPARE(ReadAll(target), QByteArray("old picture"));
  QCOMPARE(Entries(folder), QStringList{QStringLiteral("x.BMP")});
  const WriteResult s = WriteFileSafely(target, [](QIODevice& d) {
    const QByteArray chunk(16 * 1024, 'C');
    for (int i = 0; i < 10; ++i)
      if (d.write(chunk) != chunk.size()) return false;
    return true;
  });
  QVERIFY(!s.ok);
  QCOMPARE(s.reason, QStringLiteral("No space left on device"));
  QCOMPARE(ReadAll(target), QByteArray("old picture"));
  QCOMPARE(Entries(folder), QStringList{QStringLiteral("x.BMP")});
}

void TestSafeWrite::sameFile() {
  TestEnv env;
  const QString a = env.Write(QStringLiteral("a"), "1");
  const QString b = env.Write(QStringLiteral("b"), "1");
  const QString link = env.Path(QStringLiteral("sub/link"));
  QDir().mkpath(env.Path(QStringLiteral("sub")));
  QVERIFY(QFile::link(QStringLiteral("../a"), link));
  QVERIFY(SameFile(a, link));
  QVERIFY(SameFile(link, a));
  QVERIFY(!SameFile(a, b));
  QVERIFY(!SameFile(a, env.Path(QStringLiteral("none"))));
}

QTEST_GUILESS_MAIN(TestSafeWrite)
#include "tst_safewrite.moc"
