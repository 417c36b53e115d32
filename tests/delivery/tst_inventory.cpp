// SPDX-License-Identifier: GPL-3.0-or-later
// The file inventory of the open ascents: exact text for full, partial and
// empty groups, times in two-second steps, sizes, and the window it shows in.

#include "AscentFixture.h"
#include "core/delivery/FileInventory.h"
#include "tests/common/RecordingSeam.h"

#include <QtTest>

namespace {

void SetTime(const QString& path, const QDateTime& when) {
  QFile f(path);
  if (f.exists() && f.open(QIODevice::ReadWrite)) f.setFileTime(when, QFileDevice::FileModificationTime);
}

QDateTime At(int y, int mo, int d, int h, int mi, int s) { return QDateTime(QDate(y, mo, d), QTime(h, mi, s)); }

}  // namespace

class TestInventory : public QObject {
  Q_OBJECT
 private slots:
  void text_data();
  void text();
  void shownWithTitle();
};

void TestInventory::text_data() {
  QTest::addColumn<bool>("notes");
  QTest::addColumn<bool>("raw");
  QTest::addColumn<QString>("secondary");  // "", "EDT" or "EDB"
  QTest::addColumn<QString>("expected");
  QTest::newRow("everything")
      << true << true << "EDT"
      << "{E}\r{R}\r{C}\r--------------\r{S}\r{T}\r{K}\r--------------\r{SE}\r{SR}";
  QTest::newRow("no notes: empty line before the hyphens")
      << false << true << "EDT"
      << "{E}\r{R}\r\r--------------\r{S}\r{T}\r{K}\r--------------\r{SE}\r{SR}";
  QTest::newRow("no raw data: an empty group")
      << true << false << "EDT"
      << "{E}\r{R}\r{C}\r--------------\r\r--------------\r{SE}\r{SR}";
  QTest::newRow("no secondary: ends with the hyphens and a CR")
      << true << true << ""
      << "{E}\r{R}\r{C}\r--------------\r{S}\r{T}\r{K}\r--------------\r";
  QTest::newRow("secondary from backup files")
      << false << false << "EDB"
      << "{E}\r{R}\r\r--------------\r\r--------------\r{SB}\r{SRB}";
}

void TestInventory::text() {
  QFETCH(bool, notes);
  QFETCH(bool, raw);
  QFETCH(QString, secondary);
  QFETCH(QString, expected);
  AscentFixture fx(notes, raw, secondary == QLatin1String("EDT"));
  const QString secEdb = fx.Env.Path(QStringLiteral("arc/RESULT/9804/98041500.EDB"));
  const QString secReb = fx.Env.Path(QStringLiteral("arc/RESULT/9804/98041500.REB"));
  if (secondary == QLatin1String("EDB")) {
    fx.State.SecondaryEdtPath = fx.Env.Write(QStringLiteral("arc/RESULT/9804/98041500.EDB"), QByteArray(32 + 44, 'b'));
    fx.State.SecondaryResPath = fx.Env.Write(QStringLiteral("arc/RESULT/9804/98041500.REB"), "backup");
    SetTime(secEdb, At(1998, 4, 14, 23, 0, 0));
    SetTime(secReb, At(1998, 4, 14, 23, 0, 1));
  }
  // last-write times, local; odd seconds are shown one second earlier
  SetTime(fx.Edt, At(1998, 4, 15, 12, 30, 4));
  SetTime(fx.Res, At(1998, 4, 15, 12, 31, 7));
  SetTime(fx.Cmt, At(1998, 4, 16, 8, 0, 0));
  SetTime(fx.Stg, At(1998, 4, 15, 9, 5, 1));
  SetTime(fx.Tlm, At(1998, 4, 15, 14, 2, 59));
  SetTime(fx.Crd, At(1998, 4, 15, 14, 2, 59));
  SetTime(fx.SecEdt, At(1998, 4, 15, 0, 45, 10));
  SetTime(fx.SecRes, At(2001, 12, 31, 23, 59, 59));
  const QByteArray before = fx.ArchiveSum();

  const QList<std::pair<QString, QString>> lines{
      {"{E}", fx.Edt + " <15-04-98 12:30:04>  120"},    {"{R}", fx.Res + " <15-04-98 12:31:06>  50"},
      {"{C}", fx.Cmt + " <16-04-98 08:00:00>  7"},      {"{S}", fx.Stg + " <15-04-98 09:05:00>  3"},
      {"{T}", fx.Tlm + " <15-04-98 14:02:58>  897"},    {"{K}", fx.Crd + " <15-04-98 14:02:58>  557"},
      {"{SE}", fx.SecEdt + " <15-04-98 00:45:10>  76"}, {"{SR}", fx.SecRes + " <31-12-01 23:59:58>  9"},
      {"{SB}", secEdb + " <14-04-98 23:00:00>  76"},    {"{SRB}", secReb + " <14-04-98 23:00:00>  6"}};
  for (const auto& [key, line] : lines) expected.replace(key, line);

  QCOMPARE(FileInventoryText(fx.State), expected);
  QCOMPARE(fx.ArchiveSum(), before);
}

void TestInventory::shownWithTitle() {
  AscentFixture fx(false, false, false);
  QFile::remove(fx.Res);
  // a protocol held under another spelling is listed as held
  fx.State.PrimaryResPath = fx.Env.Path(QStringLiteral("arc/RESULT/9804/98041512.res"));
  fx.Env.Write(QStringLiteral("arc/RESULT/9804/98041512.res"), "p");
  SetTime(fx.State.PrimaryResPath, At(2005, 3, 15, 14, 40, 0));
  QFile::remove(fx.Edt);
  RecordingSeam seam;
  ShowFileInventory({seam, fx.State, nullptr, QStringLiteral("Архив Сомбрейн (посв. АЭ 22113)")});
  const auto shown = seam.CallsOf(QStringLiteral("message"));
  QCOMPARE(shown.size(), size_t(1));
  QCOMPARE(shown[0].Caption, QStringLiteral("Архив Сомбрейн (посв. АЭ 22113)"));
  QCOMPARE(shown[0].Text, fx.State.PrimaryResPath + " <15-03-05 14:40:00>  1\r\r--------------\r\r--------------\r");

  // nothing on disk any more: the window shows the two separators alone
  QFile::remove(fx.State.PrimaryResPath);
  QCOMPARE(FileInventoryText(fx.State), QStringLiteral("\r--------------\r\r--------------\r"));
}

QTEST_GUILESS_MAIN(TestInventory)
#include "tst_inventory.moc"
