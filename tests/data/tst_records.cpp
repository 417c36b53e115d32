// SPDX-License-Identifier: GPL-3.0-or-later
// Record arrays, the record file class and the three file readers.

#include "core/data/DAT_FILE.h"
#include "DataFixtures.h"
#include "tests/common/TestEnv.h"
#include "core/data/arcdata.h"

#include <QDir>
#include <QTextStream>
#include <QtTest>
#include <sys/stat.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace {
constexpr int kUnchanged = -99;  // the last-wind level must keep its value from before

QByteArray Levels(int n, const std::function<tEdtLevel(int)>& make) {
  QByteArray b;
  for (int i = 0; i < n; ++i) b += Bytes(make(i));
  return b;
}

QByteArray CrdFile(int n) {
  QByteArray recs;
  recs.reserve(n * 18);
  for (int i = 0; i < n; ++i) recs += Bytes(Crd(static_cast<float>(i)));
  return RecordFileBytes(18, recs);
}
}  // namespace

class TestRecords : public QObject {
  Q_OBJECT

 private:
  ArchiveState State;  // the open ascents whose arrays the readers fill

 private slots:
  void init() { State.clear(); }

  // ---- tBaseArray ----
  void arrayKeepsOwnedCopiesInOrder() {
    tBaseArray a(2, 18);
    tCrdRecord buf{};
    for (int i = 0; i < 5; ++i) {  // beyond the initial capacity
      buf = Crd(static_cast<float>(i));
      QCOMPARE(a.AppendItem(&buf), i);
    }
    buf = Crd(99);  // later writes to the caller's buffer change nothing stored
    QCOMPARE(a.Count(), 5);
    for (int i = 0; i < 5; ++i) {
      tCrdRecord r{};
      a.GetItem(i, &r);
      QCOMPARE(float(r.Time), static_cast<float>(i));
      QCOMPARE(float(r.Distance), 10.0f * i);
    }
  }

  void arrayCopiesExactlyItemSize() {
    tBaseArray a(4, 18);
    const tCrdRecordEx ex = CrdEx(7, 1);
    a.AppendItem(&ex);
    unsigned char out[21];
    std::memset(out, 0xAA, sizeof out);
    a.GetItem(0, out);
    QCOMPARE(QByteArray(reinterpret_cast<char*>(out), 18), Bytes(ex.Crd));
    QCOMPARE(QByteArray(reinterpret_cast<char*>(out) + 18, 3), QByteArray(3, '\xAA'));
  }

  void arrayAppendsFromItsOwnRecord() {
    tBaseArray a(1, 22);
    const tTlmRecord r = Tlm(3);
    a.AppendItem(&r);
    for (int i = 0; i < 40; ++i) a.AppendItem(a.Item(0));  // the store moves while copying
    QCOMPARE(a.Count(), 41);
    a.AppendItems(a.Item(0), 41);
    QCOMPARE(a.Count(), 82);
    for (int i : {40, 41, 81}) {
      tTlmRecord got{};
      a.GetItem(i, &got);
      QCOMPARE(Bytes(got), Bytes(r));
    }
  }

  void arrayIndexOutOfBounds_data() {
    QTest::addColumn<int>("index");
    QTest::newRow("minus one") << -1;
    QTest::newRow("count") << 3;
    QTest::newRow("far beyond") << 1000;
  }
  void arrayIndexOutOfBounds() {
    QFETCH(int, index);
    tBaseArray a(4, 22);
    const tTlmRecord r = Tlm(1);
    for (int i = 0; i < 3; ++i) a.AppendItem(&r);
    tTlmRecord out{};
    try {
      a.GetItem(index, &out);
      QFAIL("no index error");
    } catch (const std::out_of_range& e) {
      QCOMPARE(QString::fromLatin1(e.what()), QStringLiteral("List index out of bounds (%1)").arg(index));
    }
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, a.Item(index));
  }

  void arrayClearReleasesEverything() {
    tBaseArray a(100, 44);
    a.Clear();  // empty: stays empty
    QCOMPARE(a.Count(), 0);
    const tEdtLevel l = Level(1, 1, 1);
    for (int i = 0; i < 150; ++i) a.AppendItem(&l);
    a.Clear();
    QCOMPARE(a.Count(), 0);
    QCOMPARE(a.Capacity(), 0);
    QCOMPARE(a.AppendItem(&l), 0);
    QCOMPARE(a.Count(), 1);
  }

  void stateArraysHaveTheirCapacities() {
    ArchiveState fresh;
    const struct {
      tBaseArray* a;
      int capacity, itemSize;
    } expected[] = {{&fresh.PrimaryLevels, 720, 44},
                    {&fresh.SecondaryLevels, 720, 44},
                    {&fresh.TlmRecords, 1800, 22},
                    {&fresh.CrdRecords, 7200, 18}};
    for (const auto& e : expected) {
      QVERIFY(e.a->Capacity() >= e.capacity);
      QCOMPARE(e.a->ItemSize(), e.itemSize);
      QCOMPARE(e.a->Count(), 0);
    }
    // Forgetting the open ascents empties every array; the record sizes stay.
    const tEdtLevel l = Level(1, 1, 1);
    const tTlmRecord t = Tlm(1);
    const tCrdRecord c = Crd(1);
    fresh.PrimaryLevels.AppendItem(&l);
    fresh.SecondaryLevels.AppendItem(&l);
    fresh.TlmRecords.AppendItem(&t);
    fresh.CrdRecords.AppendItem(&c);
    fresh.PrimaryLastWind = fresh.SecondaryLastWind = 0;
    fresh.clear();
    for (const auto& e : expected) {
      QCOMPARE(e.a->Count(), 0);
      QCOMPARE(e.a->ItemSize(), e.itemSize);
    }
    QCOMPARE(fresh.PrimaryLastWind, -1);
    QCOMPARE(fresh.SecondaryLastWind, -1);
  }

  // ---- t_Dat_File ----
  void datFileCreate_data() {
    QTest::addColumn<QByteArray>("content");  // "<dir>" makes a folder, "<none>" nothing
    QTest::addColumn<bool>("created");
    QTest::addColumn<qint64>("count");
    const QByteArray three = Bytes(Tlm(1)) + Bytes(Tlm(2)) + Bytes(Tlm(3));
    QTest::newRow("header only") << RecordFileBytes(22) << true << qint64(0);
    QTest::newRow("16 bytes") << RecordFileBytes(22).left(16) << false << qint64(0);
    QTest::newRow("empty file") << QByteArray() << false << qint64(0);
    QTest::newRow("record size 0") << RecordFileBytes(0, three) << false << qint64(0);
    QTest::newRow("three records") << RecordFileBytes(22, three) << true << qint64(3);
    QTest::newRow("three records and 5 bytes") << RecordFileBytes(22, three + "12345") << true << qint64(3);
    QTest::newRow("missing") << QByteArray("<none>") << false << qint64(0);
    QTest::newRow("a folder") << QByteArray("<dir>") << false << qint64(0);
  }
  void datFileCreate() {
    QFETCH(QByteArray, content);
    QFETCH(bool, created);
    QFETCH(qint64, count);
    TestEnv env;
    QString path = env.Path(QStringLiteral("05031515.TLM"));
    if (content == "<dir>")
      QDir().mkpath(path);
    else if (content != "<none>")
      env.Write(QStringLiteral("05031515.TLM"), content);
    auto f = t_Dat_File::Create(path);
    QCOMPARE(bool(f), created);
    if (!f) return;
    QCOMPARE(f->GetRecSize(), 22);
    QCOMPARE(f->GetRecCount(), count);
    QVERIFY(f->Opened);
    tTlmRecord r{};
    QCOMPARE(f->ReadRec(count, &r), qint64(-1));  // one past the last record
    for (qint64 i = 0; i < count; ++i) {
      QCOMPARE(f->ReadRec(i, &r), i);
      QCOMPARE(float(r.Time), static_cast<float>(i + 1));
    }
    QCOMPARE(f->ReadRec(-1, &r), qint64(-1));
  }

  void datFileUnreadable() {
    TestEnv env;
    const QString path = env.Write(QStringLiteral("05031515.TLM"), RecordFileBytes(22, Bytes(Tlm(1))));
    QFile::setPermissions(path, QFileDevice::Permissions());
    QFile probe(path);
    if (probe.open(QIODevice::ReadOnly)) QSKIP("permissions do not stop this user from reading");
    QVERIFY(!t_Dat_File::Create(path));
    QVERIFY(!LoadTelemetry(path, State.TlmRecords));
    QCOMPARE(State.TlmRecords.Count(), 0);
  }

  void datFileFollowsGrowthAndShrinking() {
    TestEnv env;
    QByteArray recs;
    for (int i = 0; i < 10; ++i) recs += Bytes(Crd(static_cast<float>(i)));
    const QString path = env.Write(QStringLiteral("05031515.CRM"), RecordFileBytes(18, recs));
    auto f = t_Dat_File::Create(path);
    QVERIFY(f);
    QCOMPARE(f->GetRecCount(), qint64(10));
    {  // another program appends two records and a part of a third
      QFile w(path);
      QVERIFY(w.open(QIODevice::Append));
      w.write(Bytes(Crd(10)) + Bytes(Crd(11)) + "xyz");
    }
    QCOMPARE(f->GetRecCount(), qint64(12));
    tCrdRecord r{};
    QCOMPARE(f->ReadRec(11, &r), qint64(11));
    QCOMPARE(float(r.Time), 11.0f);
    {  // a bulk read stops at the last whole record: the trailing part is never read
      std::vector<unsigned char> buf(20 * 18, 0xEE);
      QCOMPARE(f->ReadRecs(0, 20, buf.data()), qint64(12));
      QCOMPARE(buf[12 * 18], 0xEE);
      QCOMPARE(f->ReadRecs(12, 1, buf.data()), qint64(0));
    }
    // The file shrinks between the count and the read: the missing records fail.
    const qint64 counted = f->GetRecCount();
    QVERIFY(QFile::resize(path, 17 + 4 * 18 + 7));
    std::vector<tCrdRecord> all(counted);
    QCOMPARE(f->ReadRecs(0, counted, all.data()), qint64(4));
    QCOMPARE(float(all[3].Time), 3.0f);
    QCOMPARE(f->ReadRec(4, &r), qint64(-1));
    QCOMPARE(f->ReadRec(3, &r), qint64(3));
    QVERIFY(QFile::resize(path, 10));
    QCOMPARE(f->GetRecCount(), qint64(0));
    QCOMPARE(f->ReadRec(0, &r), qint64(-1));
  }

  void datFileWrites() {
    TestEnv env;
    const QString path =
        env.Write(QStringLiteral("05031515.TLM"), RecordFileBytes(22, Bytes(Tlm(0)) + Bytes(Tlm(1))));
    const QByteArray before = ReadAll(path);
    const tTlmRecord r = Tlm(42);
    {
      auto ro = t_Dat_File::Create(path);
      QVERIFY(ro);
      QCOMPARE(ro->WriteRec(0, &r), qint64(-1));
      QCOMPARE(ro->WriteRec(2, &r), qint64(-1));
    }
    QCOMPARE(ReadAll(path), before);

    auto rw = t_Dat_File::CreateWritable(path);
    QVERIFY(rw);
    QCOMPARE(rw->RecCount, qint64(2));
    QCOMPARE(rw->WriteRec(3, &r), qint64(-1));  // one beyond the end
    QCOMPARE(rw->WriteRec(2, &r), qint64(2));   // appends
    QCOMPARE(rw->RecCount, qint64(3));
    QCOMPARE(rw->GetRecCount(), qint64(3));
    QCOMPARE(rw->WriteRec(0, &r), qint64(0));  // overwrites
    QCOMPARE(QFileInfo(path).size(), qint64(17 + 3 * 22));
    tTlmRecord back{};
    QCOMPARE(rw->ReadRec(0, &back), qint64(0));
    QCOMPARE(Bytes(back), Bytes(r));
    QCOMPARE(rw->ReadRec(1, &back), qint64(1));
    QCOMPARE(float(back.Time), 1.0f);
    QVERIFY(!t_Dat_File::CreateWritable(env.Path(QStringLiteral("missing.TLM"))));
    QVERIFY(!QFileInfo::exists(env.Path(QStringLiteral("missing.TLM"))));
  }

  void datFileName_data() {
    QTest::addColumn<int>("maxLen");
    QTest::addColumn<QByteArray>("copied");
    QTest::addColumn<int>("result");
    QTest::newRow("4 of 8") << 4 << QByteArray("abc") << 4;
    QTest::newRow("whole") << 100 << QByteArray("abcdefgh") << 9;
    QTest::newRow("exactly") << 9 << QByteArray("abcdefgh") << 9;
    QTest::newRow("room for the zero only") << 1 << QByteArray() << 1;
  }
  void datFileName() {
    QFETCH(int, maxLen);
    QFETCH(QByteArray, copied);
    QFETCH(int, result);
    TestEnv env;
    const QString old = QDir::currentPath();
    QVERIFY(QDir::setCurrent(env.Path()));
    env.Write(QStringLiteral("abcdefgh"), RecordFileBytes(18));
    auto f = t_Dat_File::Create(QStringLiteral("abcdefgh"));
    QDir::setCurrent(old);
    QVERIFY(f);
    char buf[128];
    std::memset(buf, 'Z', sizeof buf);
    QCOMPARE(f->GetFileName(buf, maxLen), result);
    QCOMPARE(QByteArray(buf), copied);
    QCOMPARE(buf[maxLen], 'Z');  // nothing written past MaxLen
  }

  void datFileTakesLongPaths() {
    TestEnv env;
    QString rel;
    while (env.Path(rel).size() < 300) rel += QStringLiteral("folder-of-a-long-archive-path/");
    const QString path = env.Write(rel + QStringLiteral("05031515.TLM"), RecordFileBytes(22, Bytes(Tlm(1))));
    auto f = t_Dat_File::Create(path);
    QVERIFY(f);
    QCOMPARE(f->GetRecCount(), qint64(1));
    char buf[256 + 8];
    std::memset(buf, 'Z', sizeof buf);
    QCOMPARE(f->GetFileName(buf, 256), 256);
    QCOMPARE(QByteArray(buf), QFile::encodeName(path).left(255));
    QCOMPARE(buf[256], 'Z');
  }

  void datFileExportsText() {
    TestEnv env;
    const QString path =
        env.Write(QStringLiteral("05031515.TLM"), RecordFileBytes(22, Bytes(Tlm(5)) + Bytes(Tlm(6)) + "ab"));
    auto f = t_Dat_File::Create(path);
    QVERIFY(f);
    const QString txt = env.Path(QStringLiteral("out.txt"));
    f->ExportText(txt, [](QTextStream& s, int64_t i, const void* rec) {
      tTlmRecord r;
      std::memcpy(&r, rec, sizeof r);
      s << i << ' ' << r.Time << '\n';
    });
    QCOMPARE(ReadAll(txt), QByteArray("0 5\n1 6\n"));
  }

  // ---- processed levels ----
  void loadLevels_data() {
    QTest::addColumn<QByteArray>("content");  // "<none>": no file; "<fifo>", "<folder>": one of those
    QTest::addColumn<bool>("primary");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("lastWind");
    const auto windAt = [](std::initializer_list<int> levels) {
      return [levels](int i) {
        const bool on = std::find(levels.begin(), levels.end(), i) != levels.end();
        return Level(i, on ? 270.0f : 0.0f, on ? 7.5f : 0.0f);
      };
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    QTest::newRow("header only") << EdtHeader() << true << true << 0 << -1;
    QTest::newRow("short header") << EdtHeader().left(20) << true << false << 0 << kUnchanged;
    QTest::newRow("missing file") << QByteArray("<none>") << true << false << 0 << kUnchanged;
    QTest::newRow("trailing part") << EdtHeader() + Levels(5, windAt({1})) + QByteArray(10, 'x') << true << false << 5
                                   << kUnchanged;
    QTest::newRow("wind 0..10 and 15") << EdtHeader() + Levels(20, windAt({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15}))
                                       << true << true << 20 << 15;
    QTest::newRow("direction 0 everywhere")
        << EdtHeader() + Levels(12, [](int i) { return Level(i, 0, 5); }) << true << true << 12 << -1;
    QTest::newRow("speed 0 everywhere")
        << EdtHeader() + Levels(12, [](int i) { return Level(i, 90, 0); }) << true << true << 12 << -1;
    QTest::newRow("NaN counts as zero")
        << EdtHeader() + Levels(6, [nan](int i) { return i < 3 ? Level(i, 90, 3) : Level(i, nan, i == 4 ? 3 : nan); })
        << true << true << 6 << 2;
    QTest::newRow("more than 720 levels, secondary")
        << EdtHeader() + Levels(2000, windAt({1999})) << false << true << 2000 << 1999;
    QTest::newRow("secondary trailing part") << EdtHeader() + Levels(3, windAt({0})) + QByteArray(43, 'x') << false
                                             << false << 3 << kUnchanged;
  }
  void loadLevels() {
    QFETCH(QByteArray, content);
    QFETCH(bool, primary);
    QFETCH(bool, ok);
    QFETCH(int, count);
    QFETCH(int, lastWind);
    TestEnv env;
    const QString path = env.Path(QStringLiteral("05031512.EDT"));
    if (content != "<none>") env.Write(QStringLiteral("05031512.EDT"), content);
    State.PrimaryLastWind = State.SecondaryLastWind = kUnchanged;
    tBaseArray* target = primary ? &State.PrimaryLevels : &State.SecondaryLevels;
    tBaseArray* other = primary ? &State.SecondaryLevels : &State.PrimaryLevels;
    const tEdtLevel stale = Level(0, 1, 1);
    target->AppendItem(&stale);  // a load empties its array first
    other->AppendItem(&stale);

    QCOMPARE(bool(LoadLevels(path, *target, primary ? State.PrimaryLastWind : State.SecondaryLastWind)), ok);
    QCOMPARE(target->Count(), count);
    QCOMPARE(primary ? State.PrimaryLastWind : State.SecondaryLastWind, lastWind);
    QCOMPARE(primary ? State.SecondaryLastWind : State.PrimaryLastWind, kUnchanged);
    QCOMPARE(other->Count(), 1);
    // Every field is carried unchanged, in file order.
    for (int i = 0; i < count; ++i)
      QCOMPARE(QByteArray(reinterpret_cast<const char*>(target->Item(i)), 44), content.mid(32 + 44 * i, 44));
  }

  // Why a read failed, as the log and the messages say it; a file beyond any
  // real ascent's size is refused before anything is read (sparse files here,
  // so they take no room on disk).
  void readReasons_data() {
    QTest::addColumn<QString>("reader");  // "levels", "telemetry", "coordinates"
    QTest::addColumn<QByteArray>("content");  // "<none>": no file; "<fifo>", "<folder>": one of those
    QTest::addColumn<qint64>("sparseSize");   // > 0: the file is extended to this size
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason");
    QTest::newRow("levels missing") << "levels" << QByteArray("<none>") << qint64(0) << int(ReadError::CannotOpen)
                                    << "cannot open";
    // A named pipe would block the window until a writer came: it is no levels file.
    QTest::newRow("levels a named pipe") << "levels" << QByteArray("<fifo>") << qint64(0) << int(ReadError::CannotOpen)
                                         << "cannot open";
    QTest::newRow("levels a folder") << "levels" << QByteArray("<folder>") << qint64(0) << int(ReadError::CannotOpen)
                                     << "cannot open";
    QTest::newRow("coordinates a named pipe") << "coordinates" << QByteArray("<fifo>") << qint64(0)
                                              << int(ReadError::CannotOpen) << "cannot open";
    QTest::newRow("levels header short") << "levels" << EdtHeader().left(7) << qint64(0)
                                         << int(ReadError::HeaderShort) << "header short";
    QTest::newRow("levels partial record") << "levels" << EdtHeader() + Levels(2, [](int i) { return Level(i, 1, 1); }) + "x"
                                           << qint64(0) << int(ReadError::PartialRecord) << "partial record at the end";
    QTest::newRow("levels at the bound") << "levels" << EdtHeader() << qint64(32 + 44 * ((MaxLevelsFileSize - 32) / 44))
                                         << int(ReadError::None) << "";
    QTest::newRow("levels over 64 MiB") << "levels" << EdtHeader() << MaxLevelsFileSize + 44
                                        << int(ReadError::TooLarge) << "file too large";
    QTest::newRow("levels of a gigabyte") << "levels" << EdtHeader() << (qint64(1) << 30) << int(ReadError::TooLarge)
                                          << "file too large";
    QTest::newRow("telemetry header short") << "telemetry" << RecordFileBytes(22).left(5) << qint64(0)
                                            << int(ReadError::HeaderShort) << "header short";
    QTest::newRow("telemetry records too short") << "telemetry" << RecordFileBytes(10) << qint64(0)
                                                 << int(ReadError::RecordTooShort) << "records shorter than expected";
    QTest::newRow("telemetry over 256 MiB") << "telemetry" << RecordFileBytes(22) << MaxRawFileSize + 22
                                            << int(ReadError::TooLarge) << "file too large";
    QTest::newRow("coordinates over 256 MiB") << "coordinates" << RecordFileBytes(21) << MaxRawFileSize + 21
                                              << int(ReadError::TooLarge) << "file too large";
  }
  void readReasons() {
    QFETCH(QString, reader);
    QFETCH(QByteArray, content);
    QFETCH(qint64, sparseSize);
    QFETCH(int, error);
    QFETCH(QString, reason);
    TestEnv env;
    const QString path = env.Path(QStringLiteral("05031512.DAT"));
    if (content == "<fifo>")
      QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (content == "<folder>")
      QVERIFY(QDir().mkpath(path));
    else if (content != "<none>")
      env.Write(QStringLiteral("05031512.DAT"), content);
    if (sparseSize > 0) QVERIFY(QFile(path).resize(sparseSize));
    ReadResult r;
    if (reader == QLatin1String("levels"))
      r = LoadLevels(path, State.PrimaryLevels, State.PrimaryLastWind);
    else if (reader == QLatin1String("telemetry"))
      r = LoadTelemetry(path, State.TlmRecords);
    else
      r = LoadCoordinates(path, State.CrdRecords);
    QCOMPARE(int(r.error), error);
    QCOMPARE(r.reason(), reason);
    QCOMPARE(bool(r), error == int(ReadError::None));
    // Nothing of a refused file is held.
    if (r.error == ReadError::TooLarge) QCOMPARE(r.records, qint64(0));
  }

  void loadLevelsReadsEdbLikeEdt() {
    TestEnv env;
    const QByteArray content = EdtHeader() + Levels(4, [](int i) { return Level(i, 10, 2); });
    const QString edb = env.Write(QStringLiteral("05031512.EDB"), content);
    QVERIFY(LoadLevels(edb, State.SecondaryLevels, State.SecondaryLastWind));
    QCOMPARE(State.SecondaryLevels.Count(), 4);
    QCOMPARE(State.SecondaryLastWind, 3);
  }

  // ---- raw telemetry and coordinates ----
  void loadTelemetry_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("count");
    QByteArray many;
    for (int i = 0; i < 2500; ++i) many += Bytes(Tlm(static_cast<float>(i)));
    QTest::newRow("header only") << RecordFileBytes(22) << true << 0;
    QTest::newRow("three and a part") << RecordFileBytes(22, many.left(3 * 22 + 9)) << true << 3;
    QTest::newRow("beyond the capacity") << RecordFileBytes(22, many) << true << 2500;
    QTest::newRow("missing") << QByteArray("<none>") << false << 0;
    QTest::newRow("short header") << RecordFileBytes(22).left(12) << false << 0;
    QTest::newRow("record size 0") << RecordFileBytes(0, many.left(220)) << false << 0;
    QByteArray padded;
    for (int i = 0; i < 3; ++i) padded += Bytes(Tlm(static_cast<float>(i))) + "\xFF\xFF";
    QTest::newRow("records longer than ours") << RecordFileBytes(24, padded) << true << 3;
    for (int i = 3; i < 12000; ++i) padded += Bytes(Tlm(static_cast<float>(i))) + "\xFF\xFF";
    QTest::newRow("a mapped file of longer records") << RecordFileBytes(24, padded + "ab") << true << 12000;
    QTest::newRow("records shorter than ours") << RecordFileBytes(10, many.left(220)) << false << 0;
  }
  void loadTelemetry() {
    QFETCH(QByteArray, content);
    QFETCH(bool, ok);
    QFETCH(int, count);
    TestEnv env;
    const QString path = env.Path(QStringLiteral("05031515.TLM"));
    if (content != "<none>") env.Write(QStringLiteral("05031515.TLM"), content);
    const tTlmRecord stale = Tlm(-1);
    State.TlmRecords.AppendItem(&stale);
    QCOMPARE(bool(LoadTelemetry(path, State.TlmRecords)), ok);
    QCOMPARE(State.TlmRecords.Count(), count);
    for (int i = 0; i < count; ++i) {
      tTlmRecord r{};
      State.TlmRecords.GetItem(i, &r);
      QCOMPARE(Bytes(r), Bytes(Tlm(static_cast<float>(i))));
    }
  }

  void loadCoordinates_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QList<float>>("times");  // the times of the records kept, in order
    const auto ex = [](std::initializer_list<int> statuses) {
      QByteArray b;
      int t = 0;
      for (int s : statuses) b += Bytes(CrdEx(static_cast<float>(t++), static_cast<uint8_t>(s)));
      return RecordFileBytes(21, b);
    };
    QTest::newRow("status 0 1 2 3 1") << ex({0, 1, 2, 3, 1}) << true << QList<float>{0, 1, 4};
    QTest::newRow("status 255 dropped") << ex({255, 0, 255}) << true << QList<float>{1};
    QTest::newRow("only dropped") << ex({2, 9}) << true << QList<float>{};
    // Taken four at a time: a block all kept, a block with a drop, a tail.
    QTest::newRow("blocks of four") << ex({0, 1, 0, 1, 0, 2, 1, 0, 1}) << true << QList<float>{0, 1, 2, 3, 4, 6, 7, 8};
    {
      // Over several read chunks (about 3,100 records each), every seventh dropped.
      std::vector<int> statuses;
      QList<float> kept;
      for (int i = 0; i < 7001; ++i) {
        statuses.push_back(i % 7 == 3 ? 2 : i % 2);
        if (i % 7 != 3) kept << float(i);
      }
      QByteArray b;
      for (size_t i = 0; i < statuses.size(); ++i) b += Bytes(CrdEx(float(i), uint8_t(statuses[i])));
      QTest::newRow("many chunks") << RecordFileBytes(21, b) << true << kept;
    }
    // 18-byte records: a byte 18 that would read as a status is never looked at.
    QByteArray plain;
    for (int i = 0; i < 4; ++i) {
      tCrdRecord r = Crd(static_cast<float>(i));
      r.Spare0 = 0x0303;
      plain += Bytes(r);
    }
    QTest::newRow("18-byte records all kept") << RecordFileBytes(18, plain) << true << QList<float>{0, 1, 2, 3};
    QTest::newRow("missing") << QByteArray("<none>") << false << QList<float>{};
  }
  void loadCoordinates() {
    QFETCH(QByteArray, content);
    QFETCH(bool, ok);
    QFETCH(QList<float>, times);
    TestEnv env;
    const QString path = env.Path(QStringLiteral("05031515.CRM"));
    if (content != "<none>") env.Write(QStringLiteral("05031515.CRM"), content);
    QCOMPARE(bool(LoadCoordinates(path, State.CrdRecords)), ok);
    QCOMPARE(State.CrdRecords.Count(), times.size());
    for (int i = 0; i < times.size(); ++i) {
      tCrdRecord r{};
      State.CrdRecords.GetItem(i, &r);
      tCrdRecord want = Crd(times[i]);
      if (content.mid(15, 2) == QByteArray("\x12\x00", 2)) want.Spare0 = 0x0303;
      QCOMPARE(Bytes(r), Bytes(want));
    }
  }

  void coordinatesBeyond65535AreReadWhole() {
    TestEnv env;
    const int n = 70000;
    const QString path = env.Write(QStringLiteral("05031515.CRM"), CrdFile(n));
    QVERIFY(LoadCoordinates(path, State.CrdRecords));
    QCOMPARE(State.CrdRecords.Count(), n);
    tCrdRecord r{};
    State.CrdRecords.GetItem(65536, &r);
    QCOMPARE(float(r.Time), 65536.0f);
    State.CrdRecords.GetItem(n - 1, &r);
    QCOMPARE(float(r.Time), static_cast<float>(n - 1));
    auto f = t_Dat_File::Create(path);
    QVERIFY(f);
    QCOMPARE(f->GetRecCount(), qint64(n));
    QCOMPARE(f->ReadRec(n - 1, &r), qint64(n - 1));
    QCOMPARE(float(r.Time), static_cast<float>(n - 1));
  }

  // Many chunks of 21-byte records, drops at and around the chunk edges, a trailing part
  // of a record; and a second load into the array replaces what the first left. A
  // file of 256 KiB of records and more is copied out of a mapping of it, not read.
  void statusFilteredCoordinatesAcrossChunks_data() {
    QTest::addColumn<int>("n");
    QTest::newRow("read in chunks") << 10000;
    QTest::newRow("mapped") << 20000;
  }
  void statusFilteredCoordinatesAcrossChunks() {
    QFETCH(int, n);
    TestEnv env;
    QByteArray b;
    QList<float> kept;
    for (int i = 0; i < n; ++i) {
      const bool drop = i % 7 == 3 || (i >= 3118 && i <= 3125) || (i >= 4092 && i <= 4097) || i == n - 1;
      b += Bytes(CrdEx(static_cast<float>(i), static_cast<uint8_t>(drop ? 2 + i % 200 : i % 2)));
      if (!drop) kept.append(static_cast<float>(i));
    }
    const QString path = env.Write(QStringLiteral("05031515.CRM"), RecordFileBytes(21, b) + QByteArray(5, '\x7f'));
    QVERIFY(LoadCoordinates(path, State.CrdRecords));
    QCOMPARE(State.CrdRecords.Count(), kept.size());
    for (int i = 0; i < kept.size(); ++i) {
      tCrdRecord r{};
      State.CrdRecords.GetItem(i, &r);
      if (Bytes(r) != Bytes(Crd(kept[i]))) QFAIL(qPrintable(QStringLiteral("record %1 differs").arg(i)));
    }
    const QString small = env.Write(QStringLiteral("05031516.CRM"), RecordFileBytes(21, Bytes(CrdEx(5, 1))));
    QVERIFY(LoadCoordinates(small, State.CrdRecords));
    QCOMPARE(State.CrdRecords.Count(), 1);
    tCrdRecord r{};
    State.CrdRecords.GetItem(0, &r);
    QCOMPARE(Bytes(r), Bytes(Crd(5)));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, State.CrdRecords.Item(1));
  }

  void arrayAppendsUninitialisedAndTruncates() {
    tBaseArray a(0, 4);
    const uint32_t first = 0x01020304;
    a.AppendItem(&first);
    unsigned char* room = a.AppendUninitialised(3);
    QCOMPARE(a.Count(), 4);
    QCOMPARE(room, a.Item(1));
    for (uint32_t v = 0; v < 3; ++v) std::memcpy(room + 4 * v, &v, 4);
    a.Truncate(2);  // what was not filled goes back
    QCOMPARE(a.Count(), 2);
    uint32_t got = 0;
    a.GetItem(0, &got);
    QCOMPARE(got, first);
    a.GetItem(1, &got);
    QCOMPARE(got, 0u);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, a.Item(2));
    a.Truncate(5);  // more than there are: nothing changes
    QCOMPARE(a.Count(), 2);
    a.Truncate(0);
    QCOMPARE(a.Count(), 0);
    QCOMPARE(a.AppendItem(&first), 0);
  }

  void readersFindLowerCaseNames() {
    TestEnv env;
    env.Write(QStringLiteral("data/0503/05031515.tlm"), RecordFileBytes(22, Bytes(Tlm(0))));
    env.Write(QStringLiteral("result/0503/05031512.edt"), EdtHeader() + Bytes(Level(0, 1, 1)));
    QVERIFY(LoadTelemetry(env.Path(QStringLiteral("DATA/0503/05031515.TLM")), State.TlmRecords));
    QCOMPARE(State.TlmRecords.Count(), 1);
    QVERIFY(
        LoadLevels(env.Path(QStringLiteral("RESULT/0503/05031512.EDT")), State.PrimaryLevels, State.PrimaryLastWind));
    QCOMPARE(State.PrimaryLevels.Count(), 1);
  }
};

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
