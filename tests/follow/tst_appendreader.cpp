// SPDX-License-Identifier: GPL-3.0-or-later
// The incremental reader of growing files: only whole appended records are
// taken, each once; a file cut short or replaced is read from its start; a
// file that vanished keeps what was taken.
#include "core/follow/AppendReader.h"
#include "tests/data/DataFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

bool Append(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Append) && f.write(bytes) == bytes.size();
}

bool WriteWhole(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A file under the name made anew (another inode), as a writer that saves by renaming does.
bool Replace(const QString& path, const QByteArray& bytes) {
  const QString tmp = path + QStringLiteral(".new");
  return WriteWhole(tmp, bytes) && QFile::remove(path) && QFile::rename(tmp, path);
}

// Wind on levels 0..4 and 9 only: the last-wind index has to move past a gap.
tEdtLevel GrowLevel(int i) {
  const bool wind = i < 5 || i == 9;
  return Level(i, wind ? 270.0f : 0.0f, wind ? 12.0f : 0.0f);
}

QByteArray LevelBytes(int from, int to) {
  QByteArray b;
  for (int i = from; i < to; ++i) b += Bytes(GrowLevel(i));
  return b;
}

QByteArray CrdBytes(int from, int to) {
  QByteArray b;
  for (int i = from; i < to; ++i) b += Bytes(CrdEx(float(i), i % 4 == 3 ? 2 : uint8_t(i % 2)));
  return b;
}

QByteArray TlmBytes(int from, int to) {
  QByteArray b;
  for (int i = from; i < to; ++i) b += Bytes(Tlm(float(i)));
  return b;
}

// A "kind" column with one row for each kind of file, named as given.
void AddKindRows(const char* levels, const char* telemetry, const char* coordinates) {
  QTest::addColumn<int>("kind");
  using K = AppendReader::Kind;
  QTest::addRow("%s", levels) << int(K::Levels);
  QTest::addRow("%s", telemetry) << int(K::Telemetry);
  QTest::addRow("%s", coordinates) << int(K::Coordinates);
}

float TimeOf(const tBaseArray& a, int i, AppendReader::Kind kind) {
  float t = 0;
  const int offset = kind == AppendReader::Kind::Levels ? int(offsetof(tEdtLevel, Time))
                     : kind == AppendReader::Kind::Telemetry ? int(offsetof(tTlmRecord, Time))
                                                              : int(offsetof(tCrdRecord, Time));
  std::memcpy(&t, a.Item(i) + offset, sizeof t);
  return t;
}

}  // namespace

class TestAppendReader : public QObject {
  Q_OBJECT
 private:
  QTemporaryDir Dir;
  QString PathOf(const QString& name) const { return Dir.filePath(name); }

 private slots:
  // A writer appends the file in pieces of every size against the record size:
  // after each piece the reader holds exactly the whole records written, each
  // once and in order, and the last-wind index matches a whole read.
  void appendsInPieces_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("piece");
    using K = AppendReader::Kind;
    for (const int piece : {1, 7, 43, 44, 45, 200, 5000}) {
      QTest::addRow("levels/%d", piece) << int(K::Levels) << piece;
      QTest::addRow("telemetry/%d", piece) << int(K::Telemetry) << piece;
      QTest::addRow("coordinates with status/%d", piece) << int(K::Coordinates) << piece;
    }
  }
  void appendsInPieces() {
    QFETCH(int, kind);
    QFETCH(int, piece);
    const auto k = AppendReader::Kind(kind);
    constexpr int n = 70;
    QByteArray all;
    int recSize = 0;
    QList<float> expected;  // times of the records to be kept, in order
    switch (k) {
      case AppendReader::Kind::Levels:
        all = EdtHeader() + LevelBytes(0, n);
        recSize = sizeof(tEdtLevel);
        for (int i = 0; i < n; ++i) expected << GrowLevel(i).Time;
        break;
      case AppendReader::Kind::Telemetry:
        all = RecordFileBytes(sizeof(tTlmRecord), TlmBytes(0, n));
        recSize = sizeof(tTlmRecord);
        for (int i = 0; i < n; ++i) expected << float(i);
        break;
      case AppendReader::Kind::Coordinates:
        all = RecordFileBytes(sizeof(tCrdRecordEx), CrdBytes(0, n));
        recSize = sizeof(tCrdRecordEx);
        for (int i = 0; i < n; ++i)
          if (i % 4 != 3) expected << float(i);
        break;
    }
    const int header = k == AppendReader::Kind::Levels ? EdtHeaderSize : 17;
    const QString path = PathOf(QStringLiteral("grow-%1-%2.bin").arg(kind).arg(piece));
    QVERIFY(WriteWhole(path, {}));
    AppendReader reader(k);
    reader.reset(path);
    int seen = 0;
    for (qsizetype at = 0; at < all.size(); at += piece) {
      QVERIFY(Append(path, all.mid(at, piece)));
      const AppendReader::Result r = reader.read();
      QVERIFY(r.outcome == AppendReader::Outcome::Appended || r.outcome == AppendReader::Outcome::Unchanged);
      const qsizetype written = std::min<qsizetype>(all.size(), at + piece);
      const int wholeInFile = written < header ? 0 : int((written - header) / recSize);
      int keptWhole = wholeInFile;
      if (k == AppendReader::Kind::Coordinates) keptWhole = wholeInFile - wholeInFile / 4;
      QCOMPARE(reader.records().Count(), keptWhole);
      if (r.outcome == AppendReader::Outcome::Appended) {
        QCOMPARE(r.firstNew, seen);
        QVERIFY(reader.records().Count() > seen);
      }
      seen = reader.records().Count();
      if (written >= header) QCOMPARE(reader.bytesTaken(), header + qint64(wholeInFile) * recSize);
    }
    QCOMPARE(seen, int(expected.size()));
    for (int i = 0; i < seen; ++i) QCOMPARE(TimeOf(reader.records(), i, k), expected[i]);
    QVERIFY(!reader.looksChanged());
    QCOMPARE(reader.read().outcome, AppendReader::Outcome::Unchanged);
    if (k == AppendReader::Kind::Levels) {
      tBaseArray whole(720, sizeof(tEdtLevel));
      int lastWind = -7;
      QVERIFY(LoadLevels(path, whole, lastWind));
      QCOMPARE(reader.lastWind(), lastWind);
      QCOMPARE(reader.lastWind(), 9);
    }
  }

  // Following starts from what the open's whole-file read took: nothing is read
  // again, and what the file gains afterwards (also between the read and the
  // start) comes as appended records after those; a replaced file is read anew.
  void startsWhereTheWholeReadEnded_data() { AddKindRows("levels", "telemetry", "coordinates with status"); }
  void startsWhereTheWholeReadEnded() {
    QFETCH(int, kind);
    const auto k = AppendReader::Kind(kind);
    const auto fileOf = [k](int n) {
      switch (k) {
        case AppendReader::Kind::Levels: return EdtHeader() + LevelBytes(0, n);
        case AppendReader::Kind::Telemetry: return RecordFileBytes(sizeof(tTlmRecord), TlmBytes(0, n));
        case AppendReader::Kind::Coordinates: return RecordFileBytes(sizeof(tCrdRecordEx), CrdBytes(0, n));
      }
      return QByteArray();
    };
    const int itemSize = k == AppendReader::Kind::Levels      ? int(sizeof(tEdtLevel))
                         : k == AppendReader::Kind::Telemetry ? int(sizeof(tTlmRecord))
                                                              : int(sizeof(tCrdRecord));
    const auto wholeRead = [k](const QString& path, tBaseArray& into, int& lastWind) {
      switch (k) {
        case AppendReader::Kind::Levels: return LoadLevels(path, into, lastWind);
        case AppendReader::Kind::Telemetry: return LoadTelemetry(path, into);
        case AppendReader::Kind::Coordinates: return LoadCoordinates(path, into);
      }
      return ReadResult{};
    };
    const auto bytesOf = [](const tBaseArray& a) {
      return a.Count() ? QByteArray(reinterpret_cast<const char*>(a.Item(0)), qsizetype(a.Count()) * a.ItemSize())
                       : QByteArray();
    };
    const QString path = PathOf(QStringLiteral("adopt-%1.bin").arg(kind));
    const QByteArray first = fileOf(20), later = fileOf(26), last = fileOf(31);
    QVERIFY(WriteWhole(path, first));

    tBaseArray opened(16, itemSize);
    int lastWind = -1;
    const ReadResult read = wholeRead(path, opened, lastWind);
    QVERIFY(read);
    QVERIFY(read.taken.known);
    QCOMPARE(read.taken.bytes, qint64(first.size()));

    AppendReader reader(k);
    reader.reset(path);
    QVERIFY(reader.adopt(bytesOf(opened), lastWind, read.taken));
    QCOMPARE(reader.records().Count(), opened.Count());
    QCOMPARE(reader.bytesTaken(), qint64(first.size()));
    QVERIFY(!reader.looksChanged());
    QCOMPARE(reader.read().outcome, AppendReader::Outcome::Unchanged);

    // Grown after the open's read (before or after the start, the same to the reader).
    QVERIFY(Append(path, later.mid(first.size())));
    AppendReader::Result r = reader.read();
    QCOMPARE(r.outcome, AppendReader::Outcome::Appended);
    QCOMPARE(r.firstNew, opened.Count());
    tBaseArray whole(16, itemSize);
    int wholeWind = -1;
    QVERIFY(wholeRead(path, whole, wholeWind));
    QCOMPARE(bytesOf(reader.records()), bytesOf(whole));
    if (k == AppendReader::Kind::Levels) QCOMPARE(reader.lastWind(), wholeWind);

    // Rewritten in place with its first record changed: what the open took is no longer
    // there, and the file is read from its start.
    {
      QByteArray rewritten = later;
      rewritten[(k == AppendReader::Kind::Levels ? EdtHeaderSize : 17) + 1] ^= 0x40;
      QFile f(path);
      QVERIFY(f.open(QIODevice::ReadWrite));
      QCOMPARE(f.write(rewritten), rewritten.size());
      f.close();
      QVERIFY(SetModified(path, QFileInfo(path).lastModified().addSecs(5)));
      r = reader.read();
      QCOMPARE(r.outcome, AppendReader::Outcome::Reloaded);
      QVERIFY(wholeRead(path, whole, wholeWind));
      QCOMPARE(bytesOf(reader.records()), bytesOf(whole));
    }

    // Replaced under the name by a longer file: read from its start.
    QVERIFY(Replace(path, last));
    r = reader.read();
    QCOMPARE(r.outcome, AppendReader::Outcome::Reloaded);
    QVERIFY(wholeRead(path, whole, wholeWind));
    QCOMPARE(bytesOf(reader.records()), bytesOf(whole));

    // A read that failed took nothing that could be started from.
    QVERIFY(WriteWhole(path, first.left(10)));
    const ReadResult failed = wholeRead(path, whole, wholeWind);
    QVERIFY(!failed);
    QVERIFY(!failed.taken.known);
    AppendReader other(k);
    other.reset(path);
    QVERIFY(!other.adopt({}, -1, failed.taken));
  }

  // Cut short, replaced under the name (the same size and a new inode), gone and
  // back: the first two are read from the start, a gone file keeps its records.
  void shrinkReplaceVanish() {
    const QString path = PathOf(QStringLiteral("05031512.EDT"));
    QVERIFY(WriteWhole(path, EdtHeader() + LevelBytes(0, 30)));
    AppendReader reader(AppendReader::Kind::Levels);
    reader.reset(path);
    QCOMPARE(reader.read().outcome, AppendReader::Outcome::Appended);
    QCOMPARE(reader.records().Count(), 30);

    QVERIFY(WriteWhole(path, EdtHeader() + LevelBytes(0, 12)));
    QVERIFY(reader.looksChanged());
    AppendReader::Result r = reader.read();
    QCOMPARE(r.outcome, AppendReader::Outcome::Reloaded);
    QCOMPARE(r.firstNew, 0);
    QCOMPARE(reader.records().Count(), 12);
    QCOMPARE(reader.lastWind(), 9);

    // A new file of the same length whose levels start later: only a full read sees it.
    QByteArray other = EdtHeader();
    for (int i = 100; i < 112; ++i) other += Bytes(Level(i, 0, 0));
    QVERIFY(Replace(path, other));
    r = reader.read();
    QCOMPARE(r.outcome, AppendReader::Outcome::Reloaded);
    QCOMPARE(reader.records().Count(), 12);
    QCOMPARE(TimeOf(reader.records(), 0, AppendReader::Kind::Levels), Level(100, 0, 0).Time);
    QCOMPARE(reader.lastWind(), -1);

    QVERIFY(QFile::remove(path));
    QVERIFY(reader.looksChanged());
    QCOMPARE(reader.read().outcome, AppendReader::Outcome::Missing);
    QVERIFY(reader.missing());
    QCOMPARE(reader.records().Count(), 12);
    QVERIFY(!reader.looksChanged());  // the poll stays quiet while it is gone

    QVERIFY(WriteWhole(path, other + Bytes(Level(112, 0, 0))));
    r = reader.read();
    QVERIFY(!reader.missing());
    // Back under a new inode: read from the start, the records as the file has them.
    QCOMPARE(r.outcome, AppendReader::Outcome::Reloaded);
    QCOMPARE(reader.records().Count(), 13);
  }

  // A writer that rewrites the file in place while it is read: what was read is
  // not kept, the read starts again and takes the file as it is now; a file that
  // keeps changing is left for the next read.
  void rewrittenWhileRead() {
    const QString path = PathOf(QStringLiteral("05031600.EDT"));
    auto levelsFrom = [](int first) {
      QByteArray b = EdtHeader();
      for (int i = first; i < first + 10; ++i) b += Bytes(Level(i, 0, 0));
      return b;
    };
    QVERIFY(WriteWhole(path, levelsFrom(0)));
    const QDateTime written = QFileInfo(path).lastModified();
    int rewrites = 0;
    auto rewrite = [&] {
      // In place: the same size, other levels, a later time.
      QFile f(path);
      if (!f.open(QIODevice::ReadWrite)) return;
      f.write(levelsFrom(1000 * ++rewrites));
      f.setFileTime(written.addSecs(rewrites), QFileDevice::FileModificationTime);
    };
    AppendReader reader(AppendReader::Kind::Levels);
    reader.reset(path);
    int calls = 0;
    reader.setAfterReadHook([&] {
      if (calls++ == 0) rewrite();
    });
    AppendReader::Result r = reader.read();
    QCOMPARE(calls, 2);
    QCOMPARE(r.outcome, AppendReader::Outcome::Appended);
    QCOMPARE(reader.records().Count(), 10);
    QCOMPARE(TimeOf(reader.records(), 0, AppendReader::Kind::Levels), Level(1000, 0, 0).Time);

    // Changing at every attempt: nothing taken now, the next read takes it.
    QVERIFY(Append(path, Bytes(Level(1010, 0, 0))));
    reader.setAfterReadHook(rewrite);
    r = reader.read();
    QCOMPARE(r.outcome, AppendReader::Outcome::Unchanged);
    QCOMPARE(reader.records().Count(), 10);
    QVERIFY(reader.looksChanged());
    reader.setAfterReadHook({});
    // The levels taken were rewritten in place meanwhile: read from the start.
    r = reader.read();
    QCOMPARE(r.outcome, AppendReader::Outcome::Reloaded);
    QCOMPARE(r.firstNew, 0);
    QCOMPARE(reader.records().Count(), 11);
    QCOMPARE(TimeOf(reader.records(), 0, AppendReader::Kind::Levels), Level(1000 * rewrites, 0, 0).Time);
    QCOMPARE(TimeOf(reader.records(), 10, AppendReader::Kind::Levels), Level(1010, 0, 0).Time);
  }

  // The station's software processes the ascent again and rewrites the levels file
  // under the same inode between two reads, in each of the ways writers do it. The
  // new processing keeps the first 100 levels and changes those above. Once the
  // writer stops, the reader holds exactly the new file's 321 levels.
  void rewrittenInPlace_data() {
    QTest::addColumn<int>("pattern");
    QTest::newRow("truncated and written whole") << 0;
    QTest::newRow("truncated and written in pieces, read between") << 1;
    QTest::newRow("written in place from the start") << 2;
    QTest::newRow("written in place at the same size, then grown") << 3;
    QTest::newRow("a new file renamed over it under the old inode number") << 4;
  }
  void rewrittenInPlace() {
    QFETCH(int, pattern);
    auto levels = [](int count, bool again) {
      QByteArray b = EdtHeader();
      for (int i = 0; i < count; ++i) {
        tEdtLevel l = GrowLevel(i);
        if (again && i >= 100) l.T += 0.4f;  // the new processing
        b += Bytes(l);
      }
      return b;
    };
    const QByteArray before = levels(150, false), after = levels(321, true);
    const QString path = PathOf(QStringLiteral("rewritten-%1.EDT").arg(pattern));
    QVERIFY(WriteWhole(path, before));
    AppendReader reader(AppendReader::Kind::Levels);
    reader.reset(path);
    QCOMPARE(reader.read().outcome, AppendReader::Outcome::Appended);
    QCOMPARE(reader.records().Count(), 150);
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    const ino_t oldInode = st.st_ino;
    // Later writes get later times, as a writer's would.
    const QDateTime written = QFileInfo(path).lastModified();
    int step = 0;
    auto later = [&] { return SetModified(path, written.addSecs(++step)); };

    QList<AppendReader::Outcome> outcomes;
    switch (pattern) {
      case 0:
        QVERIFY(WriteWhole(path, after));
        break;
      case 1:
        QVERIFY(WriteWhole(path, after.left(EdtHeaderSize + 200 * int(sizeof(tEdtLevel)))));
        QVERIFY(later());
        outcomes << reader.read().outcome;
        QCOMPARE(reader.records().Count(), 200);
        QVERIFY(Append(path, after.mid(EdtHeaderSize + 200 * int(sizeof(tEdtLevel)))));
        break;
      case 2: {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QCOMPARE(f.write(after), after.size());
        break;
      }
      case 3: {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QCOMPARE(f.write(after.left(before.size())), before.size());
        f.close();
        QVERIFY(later());
        QCOMPARE(QFileInfo(path).size(), before.size());
        outcomes << reader.read().outcome;
        QVERIFY(Append(path, after.mid(before.size())));
        break;
      }
      case 4: {
        // The old file goes first, so the new one made beside it takes its inode number.
        const QString fresh = path + QStringLiteral(".new");
        QVERIFY(QFile::remove(path));
        QVERIFY(WriteWhole(fresh, after));
        QCOMPARE(::stat(QFile::encodeName(fresh).constData(), &st), 0);
        if (st.st_ino != oldInode) QSKIP("this file system gave the new file another inode number");
        QVERIFY(QFile::rename(fresh, path));
        break;
      }
    }
    QVERIFY(later());
    QVERIFY(reader.looksChanged());
    outcomes << reader.read().outcome;
    // The first read after the rewrite starts again; one after that only appends.
    QCOMPARE(outcomes.front(), AppendReader::Outcome::Reloaded);
    for (qsizetype i = 1; i < outcomes.size(); ++i) QCOMPARE(outcomes[i], AppendReader::Outcome::Appended);
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(st.st_ino, oldInode);

    tBaseArray whole(720, sizeof(tEdtLevel));
    int lastWind = -7;
    QVERIFY(LoadLevels(path, whole, lastWind));
    QCOMPARE(whole.Count(), 321);
    QCOMPARE(reader.records().Count(), 321);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(reader.records().Item(0)), 321 * int(sizeof(tEdtLevel))),
             after.mid(EdtHeaderSize));
    QCOMPARE(reader.lastWind(), lastWind);
    QCOMPARE(reader.read().outcome, AppendReader::Outcome::Unchanged);
  }

  // A rewrite that leaves what was taken as it was (the header the writer's own, the
  // records the same) is an append; telemetry and coordinates are checked alike.
  void rewriteKeepingWhatWasTaken_data() {
    AddKindRows("levels, another header", "telemetry", "coordinates with status");
  }
  void rewriteKeepingWhatWasTaken() {
    QFETCH(int, kind);
    const auto k = AppendReader::Kind(kind);
    auto fileOf = [k](int n, char headerByte, bool changedAt7) {
      QByteArray b;
      switch (k) {
        case AppendReader::Kind::Levels: {
          b = QByteArray(EdtHeaderSize, headerByte) + LevelBytes(0, n);
          if (changedAt7) b[EdtHeaderSize + 7 * int(sizeof(tEdtLevel)) + 1] ^= 0x40;
          return b;
        }
        case AppendReader::Kind::Telemetry: {
          b = RecordFileBytes(sizeof(tTlmRecord), TlmBytes(0, n));
          if (changedAt7) b[17 + 7 * int(sizeof(tTlmRecord)) + 1] ^= 0x40;
          return b;
        }
        case AppendReader::Kind::Coordinates: {
          b = RecordFileBytes(sizeof(tCrdRecordEx), CrdBytes(0, n));
          if (changedAt7) b[17 + 7 * int(sizeof(tCrdRecordEx)) + 1] ^= 0x40;  // record 7 is left out (status 2)
          return b;
        }
      }
      return b;
    };
    const QString path = PathOf(QStringLiteral("kept-%1.bin").arg(kind));
    QVERIFY(WriteWhole(path, fileOf(20, '', false)));
    AppendReader reader(k);
    reader.reset(path);
    QCOMPARE(reader.read().outcome, AppendReader::Outcome::Appended);
    const int held = reader.records().Count();
    // Levels: a header of the writer's own changed, the records the same.
    QVERIFY(WriteWhole(path, fileOf(25, k == AppendReader::Kind::Levels ? '"' : '', false)));
    AppendReader::Result r = reader.read();
    QCOMPARE(r.outcome, AppendReader::Outcome::Appended);
    QCOMPARE(r.firstNew, held);
    // A record taken changed: read again. A coordinate record left out (status 2) is not one taken.
    const int before = reader.records().Count();
    QVERIFY(WriteWhole(path, fileOf(27, k == AppendReader::Kind::Levels ? '"' : '', true)));
    r = reader.read();
    QCOMPARE(r.outcome, k == AppendReader::Kind::Coordinates ? AppendReader::Outcome::Appended
                                                             : AppendReader::Outcome::Reloaded);
    QCOMPARE(r.firstNew, k == AppendReader::Kind::Coordinates ? before : 0);
    QVERIFY(reader.records().Count() > before);
  }

  // Files the reader cannot take yet or at all.
  void headersAndBadFiles() {
    // A header not yet whole waits without an error.
    const QString tlm = PathOf(QStringLiteral("05031514.TLM"));
    const QByteArray bytes = RecordFileBytes(sizeof(tTlmRecord), TlmBytes(0, 3));
    QVERIFY(WriteWhole(tlm, bytes.left(10)));
    AppendReader reader(AppendReader::Kind::Telemetry);
    reader.reset(tlm);
    QCOMPARE(reader.read().outcome, AppendReader::Outcome::Unchanged);
    QCOMPARE(reader.records().Count(), 0);
    QVERIFY(Append(tlm, bytes.mid(10)));
    QCOMPARE(reader.read().outcome, AppendReader::Outcome::Appended);
    QCOMPARE(reader.records().Count(), 3);

    // Records shorter than the reader's: reported, nothing taken.
    const QString shortRecs = PathOf(QStringLiteral("05031514.TLS"));
    QVERIFY(WriteWhole(shortRecs, RecordFileBytes(10, QByteArray(40, 'x'))));
    AppendReader bad(AppendReader::Kind::Telemetry);
    bad.reset(shortRecs);
    const AppendReader::Result r = bad.read();
    QCOMPARE(r.outcome, AppendReader::Outcome::Failed);
    QCOMPARE(r.error, ReadError::RecordTooShort);
    QCOMPARE(bad.records().Count(), 0);

    // Never there.
    AppendReader none(AppendReader::Kind::Coordinates);
    none.reset(PathOf(QStringLiteral("nothing.CRM")));
    QCOMPARE(none.read().outcome, AppendReader::Outcome::Missing);

    // A coordinate file of 18-byte records has no status byte: every record is kept.
    const QString plain = PathOf(QStringLiteral("05031514.CR1"));
    QByteArray recs;
    for (int i = 0; i < 8; ++i) recs += Bytes(Crd(float(i)));
    QVERIFY(WriteWhole(plain, RecordFileBytes(sizeof(tCrdRecord), recs)));
    AppendReader crd(AppendReader::Kind::Coordinates);
    crd.reset(plain);
    crd.read();
    QCOMPARE(crd.records().Count(), 8);
  }
};

QTEST_GUILESS_MAIN(TestAppendReader)
#include "tst_appendreader.moc"
