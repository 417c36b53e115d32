// SPDX-License-Identifier: GPL-3.0-or-later
// Mapping a record file and the guard that turns a read past a cut-short file's
// end (a bus error) into a failed copy; and a record file the system will not map
// is read instead.

#include "DataFixtures.h"
#include "core/data/MappedFile.h"
#include "tests/common/TestEnv.h"
#include "core/data/arcdata.h"

#include <QFile>
#include <QtTest>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <malloc.h>
#include <numeric>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr size_t kBytes = 64 * 4096;

struct OpenFile {
  explicit OpenFile(const QString& path) : fd(::open(QFile::encodeName(path).constData(), O_RDWR)) {}
  ~OpenFile() {
    if (fd >= 0) ::close(fd);
  }
  int fd;
};

QByteArray Pattern() {
  QByteArray b(kBytes, '\0');
  for (size_t i = 0; i < kBytes; ++i) b[qsizetype(i)] = char(i * 7 + 3);
  return b;
}

// Adds up every byte of the mapping, as a copy out of it would read them.
uint64_t Sum(const MappedFile& map) {
  return std::accumulate(map.data(), map.data() + map.size(), uint64_t{0});
}

}  // namespace

class TestMappedFile : public QObject {
  Q_OBJECT

 private slots:
  void mapsTheFilesBytes() {
    TestEnv env;
    const QByteArray bytes = Pattern();
    OpenFile file(env.Write(QStringLiteral("05031515.CRM"), bytes));
    const MappedFile map(file.fd, kBytes);
    QVERIFY(map.isMapped());
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(map.data()), qsizetype(map.size())), bytes);
    uint64_t sum = 0;
    auto copy = [&] { sum = Sum(map); };
    QVERIFY(RunGuarded(copy));
    QCOMPARE(sum, std::accumulate(bytes.begin(), bytes.end(), uint64_t{0},
                                  [](uint64_t s, char c) { return s + static_cast<unsigned char>(c); }));
    QVERIFY(!MappedFile(-1, kBytes).isMapped());
    QVERIFY(!MappedFile(file.fd, 0).isMapped());
  }

  // A file cut short under its mapping: the guarded copy ends with false, and the
  // guard works again afterwards (the handler stays, the signal is not left blocked).
  void aFileCutShortEndsTheCopy() {
    TestEnv env;
    const QString path = env.Write(QStringLiteral("05031515.CRM"), Pattern());
    for (int round = 0; round < 2; ++round) {
      QVERIFY(QFile(path).resize(qint64(kBytes)));
      OpenFile file(path);
      const MappedFile map(file.fd, kBytes);
      QVERIFY(map.isMapped());
      QCOMPARE(::ftruncate(file.fd, 4096), 0);
      uint64_t sum = 0;
      auto copy = [&] { sum = Sum(map); };
      QVERIFY(!RunGuarded(copy));
      // The page the file still has reads as before.
      auto first = [&] { sum = std::accumulate(map.data(), map.data() + 4096, uint64_t{0}); };
      QVERIFY(RunGuarded(first));
    }
    sigset_t blocked;
    QCOMPARE(sigprocmask(SIG_BLOCK, nullptr, &blocked), 0);
    QVERIFY(!sigismember(&blocked, SIGBUS));
  }

  // Outside a guarded copy a bus error is what it always was: the process ends. It
  // is tried in a fresh copy of this program, where no test framework handles it.
  void aBusErrorOutsideTheGuardStillEndsTheProcess() {
    TestEnv env;
    const QString path = env.Write(QStringLiteral("05031515.CRM"), Pattern());
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--touch-cut-file"), path});
    QVERIFY(child.waitForFinished(30000));
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's handler was there before ours: it reports the error and exits.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY(child.exitCode() != 0 && child.exitCode() != 3);
#else
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QCOMPARE(child.exitCode(), SIGBUS);
#endif
  }

  // A large status-marked coordinate file is copied out of a mapping; where the
  // system refuses the mapping, the file is read instead, to the same records.
  // Tried in a fresh copy of this program, whose address space is then limited.
  void aFileThatCannotBeMappedIsRead() {
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the sanitizer's shadow memory leaves no address space limit to set");
#endif
    TestEnv env;
    QByteArray records;
    int kept = 0;
    for (int i = 0; i < 20000; ++i) {
      const bool drop = i % 9 == 4;
      records += Bytes(CrdEx(static_cast<float>(i), static_cast<uint8_t>(drop ? 3 : i % 2)));
      kept += drop ? 0 : 1;
    }
    const QString path = env.Write(QStringLiteral("05031515.CRM"), RecordFileBytes(21, records));
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--load-unmappable"), path, QString::number(kept)});
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);  // see LoadUnmappable() for the others
  }
};

// The child of the last test: reads a mapping of `path` cut short, outside a
// guarded copy but with the guard's handler in place.
int TouchCutFile(const char* path) {
  OpenFile file(QString::fromLocal8Bit(path));
  const MappedFile map(file.fd, kBytes);
  auto warmUp = [] {};
  if (!map.isMapped() || !RunGuarded(warmUp) || ::ftruncate(file.fd, 0) != 0) return 2;
  volatile uint64_t sum = Sum(map);
  (void)sum;
  return 3;  // read what the file no longer has, and lived
}

// The child of aFileThatCannotBeMappedIsRead(): loads `path` as it is mapped, then
// again with the address space limited to what the process holds, so that a new
// mapping is refused. 0 when both loads give the same `expected` records; 2 the
// first load failed, 3 the second failed, 4 they differ, 5 the limit let a
// mapping through (the test would prove nothing).
int LoadUnmappable(const char* path, int expected) {
  // The heap keeps what is freed, so the reads after the limit find room in it.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  const QString name = QString::fromLocal8Bit(path);
  tBaseArray first(0, sizeof(tCrdRecord));
  tBaseArray second(0, sizeof(tCrdRecord));
  if (!LoadCoordinates(name, first) || first.Count() != expected) return 2;
  second.Reserve(2 * expected);  // the load makes room for every record of the file first
  { const std::unique_ptr<char[]> room(new char[1 << 20]); }
  long kilobytes = 0;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmSize:", 0) == 0) kilobytes = std::stol(line.substr(7));
  const rlimit limit{static_cast<rlim_t>(kilobytes + 64) * 1024, static_cast<rlim_t>(kilobytes + 64) * 1024};
  if (kilobytes == 0 || setrlimit(RLIMIT_AS, &limit) != 0) return 5;
  OpenFile file(name);
  if (MappedFile(file.fd, 1 << 20).isMapped()) return 5;
  if (const ReadResult r = LoadCoordinates(name, second); !r) {
    std::fprintf(stderr, "second load: %s\n", qPrintable(r.reason()));
    return 3;
  }
  if (second.Count() != first.Count() ||
      std::memcmp(first.Item(0), second.Item(0), static_cast<size_t>(first.Count()) * sizeof(tCrdRecord)) != 0)
    return 4;
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--touch-cut-file") == 0) return TouchCutFile(argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "--load-unmappable") == 0) return LoadUnmappable(argv[2], std::atoi(argv[3]));
  QCoreApplication app(argc, argv);
  TestMappedFile test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_mappedfile.moc"
