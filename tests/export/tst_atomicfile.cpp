// Output files appear whole or not at all: a file produced piece by piece holds
// every piece in order, and one whose producer fails leaves the target as it was
// and no temporary file behind.
#include "core/export/AtomicFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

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
