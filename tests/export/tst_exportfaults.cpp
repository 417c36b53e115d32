// SPDX-License-Identifier: GPL-3.0-or-later
// The program's command line under what a hostile setting does to it: a full
// disk, a thread limit, a job that hangs, a parent killed, no display, parts of
// the archive it may not read, a folder whose name is no UTF-8. Each runs the
// real program as a process, its arguments as bytes.

#include "tools/demo/DemoModel.h"
#include "core/export/ExportRun.h"
#include "tests/common/SmallDisk.h"
#include "tests/common/TestEnv.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtEndian>
#include <QtTest>
#include <cstdio>
#include <functional>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr gid_t nobody = 65534;

// A user of its own for a run held to a process limit: the limit counts every
// process of the user on the machine, and another test running as "nobody" at
// the same time (as the package checks do) would take the room the run is given.
uid_t limitedUser() { return static_cast<uid_t>(50000 + ::getpid() % 10000); }

struct Run {
  int code = -1;      // the exit status; -1 when a signal ended it, -2 when it was stopped for taking too long
  int signal = 0;     // the signal that ended it
  QByteArray out;
  QByteArray err;
};

// Read by the path's own bytes (Qt's file names cannot carry bytes that are no UTF-8).
QByteArray readFile(const QByteArray& path) {
  QByteArray all;
  const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return all;
  char buffer[65536];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) all.append(buffer, n);
  ::close(fd);
  return all;
}

// A started program: its arguments are bytes, given unchanged; what the child
// does before it runs the program (drop rights, set limits) is `inChild`, which
// may call only what is safe after fork.
class Program {
 public:
  Program(const QList<QByteArray>& args, const QString& scratch, const std::function<void()>& inChild = {},
          const QList<QByteArray>& environment = {}) {
    outPath_ = QFile::encodeName(scratch) + "/out." + QByteArray::number(++counter());
    errPath_ = QFile::encodeName(scratch) + "/err." + QByteArray::number(counter());
    // Everything the child needs is made before the fork.
    QList<QByteArray> argv{QByteArray(QUORX_PROGRAM)};
    argv << args;
    std::vector<char*> av;
    for (QByteArray& a : argv) av.push_back(a.data());
    av.push_back(nullptr);
    QList<QByteArray> env;
    for (char** e = environ; *e; ++e) {
      const QByteArray entry(*e);
      if (entry.startsWith("DISPLAY=") || entry.startsWith("WAYLAND_DISPLAY=") || entry.startsWith("QT_QPA_PLATFORM="))
        continue;
      // A variable the caller gives is there once, with the caller's value.
      if (std::any_of(environment.begin(), environment.end(),
                      [&](const QByteArray& given) { return entry.startsWith(given.left(given.indexOf('=') + 1)); }))
        continue;
      env << entry;
    }
    env << environment;
    std::vector<char*> ev;
    for (QByteArray& e : env) ev.push_back(e.data());
    ev.push_back(nullptr);
    const int out = ::open(outPath_.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    const int err = ::open(errPath_.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    pid_ = fork();
    if (pid_ == 0) {
      ::dup2(in, 0);
      ::dup2(out, 1);
      ::dup2(err, 2);
      ::setpgid(0, 0);  // its own group: a test that kills it reaches its jobs too
      if (inChild) inChild();
      ::execve(av[0], av.data(), ev.data());
      _exit(127);
    }
    ::close(in);
    ::close(out);
    ::close(err);
  }
  ~Program() {
    if (pid_ > 0 && !reaped_) {
      ::kill(-pid_, SIGKILL);
      wait(1000);
    }
  }
  pid_t pid() const { return pid_; }
  // Waits for the end; a program still running after timeoutMs is killed (-2).
  Run wait(int timeoutMs = 120000) {
    Run r;
    QElapsedTimer clock;
    clock.start();
    int status = 0;
    for (;;) {
      const pid_t done = ::waitpid(pid_, &status, WNOHANG);
      if (done == pid_) break;
      if (clock.elapsed() > timeoutMs) {
        ::kill(-pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        reaped_ = true;
        r.code = -2;
        r.out = readFile(outPath_);
        r.err = readFile(errPath_);
        return r;
      }
      QThread::msleep(10);
    }
    reaped_ = true;
    if (WIFEXITED(status)) r.code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
    r.out = readFile(outPath_);
    r.err = readFile(errPath_);
    return r;
  }

 private:
  static int& counter() {
    static int n = 0;
    return n;
  }
  pid_t pid_ = -1;
  bool reaped_ = false;
  QByteArray outPath_, errPath_;
};

QList<QByteArray> bytes(const QStringList& args) {
  QList<QByteArray> out;
  for (const QString& a : args) out << QFile::encodeName(a);
  return out;
}

// The processes whose parent is `parent` (and, with `marker`, whose command line holds it).
QList<pid_t> childrenOf(pid_t parent, const QByteArray& marker = {}) {
  QList<pid_t> found;
  const QDir proc(QStringLiteral("/proc"));
  for (const QString& entry : proc.entryList(QDir::Dirs)) {
    bool number = false;
    const pid_t pid = entry.toInt(&number);
    if (!number) continue;
    const QByteArray status = readFile("/proc/" + entry.toLatin1() + "/status");
    const QRegularExpression ppid(QStringLiteral("PPid:\\s+(\\d+)"));
    const QRegularExpressionMatch m = ppid.match(QString::fromLatin1(status));
    if (!m.hasMatch() || m.captured(1).toInt() != parent) continue;
    if (marker.isEmpty() || readFile("/proc/" + entry.toLatin1() + "/cmdline").contains(marker)) found << pid;
  }
  return found;
}

// The processes that run a chart job of an export.
QList<pid_t> workersOf(pid_t parent) { return childrenOf(parent, QByteArrayLiteral("--worker")); }

// Gone, or a zombie no one has reaped yet (it runs no more).
bool ended(pid_t pid) {
  const QByteArray status = readFile("/proc/" + QByteArray::number(pid) + "/status");
  return status.isEmpty() || status.contains("State:\tZ") || status.contains("State:\tX");
}

// The hidden files (temporaries) left in a folder, by its bytes.
QList<QByteArray> hiddenFiles(const QByteArray& folder) {
  QList<QByteArray> found;
  if (DIR* d = ::opendir(folder.constData())) {
    while (const dirent* e = ::readdir(d))
      if (e->d_name[0] == '.' && std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) found << e->d_name;
    ::closedir(d);
  }
  return found;
}

QList<QByteArray> entriesOf(const QByteArray& folder) {
  QList<QByteArray> found;
  if (DIR* d = ::opendir(folder.constData())) {
    while (const dirent* e = ::readdir(d))
      if (e->d_name[0] != '.') found << e->d_name;
    ::closedir(d);
  }
  std::sort(found.begin(), found.end());
  return found;
}

// A whole file of its kind: a PDF ends with its trailer, a PNG with its end
// chunk, a BMP is as long as its header says.
bool whole(const QByteArray& file) {
  if (file.startsWith("%PDF")) return file.trimmed().endsWith("%%EOF");
  if (file.startsWith("\x89PNG")) return file.endsWith(QByteArray::fromHex("49454e44ae426082"));
  if (file.startsWith("BM") && file.size() > 6)
    return qFromLittleEndian<quint32>(file.constData() + 2) == quint32(file.size());
  return false;
}

// In the child, as root: the rights that let root read what it may not (the
// permission bits then hold for root as for anybody). Safe after fork.
void dropReadOverride() {
  if (::geteuid() != 0) return;
  ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
  ::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
}

}  // namespace

class TestExportFaults : public QObject {
  Q_OBJECT

 private:
  TestEnv env;
  QString root;      // a demo archive of two months
  QString withRaw;   // an ascent of it that has raw data
  QString lastName;  // its name
  // A folder any user may read and write, for runs under another user.
  QTemporaryDir open;

  QString edtOf(const QString& name) const {
    return root + QStringLiteral("RESULT/") + name.left(4) + QLatin1Char('/') + name + QStringLiteral(".EDT");
  }
  QString scratch() const { return env.Path(QStringLiteral("scratch")); }

  static QString makeArchive(const QString& at) {
    demo::ArchiveOptions o;
    o.Now = QDateTime(QDate(2026, 3, 3), QTime(12, 0));
    o.Days = 2;
    return demo::WriteDemoArchive(at, o).isValid() ? at : QString();
  }
  QStringList namesIn(const QString& archive, const QString& month) const {
    QStringList names;
    for (const QString& f : QDir(archive + QStringLiteral("RESULT/") + month).entryList({QStringLiteral("*.EDT")}, QDir::Files))
      names << f.left(8);
    return names;
  }

 private slots:
  void initTestCase() {
    QDir().mkpath(scratch());
    root = makeArchive(env.Path(QStringLiteral("arc/")));
    QVERIFY(!root.isEmpty());
    lastName = namesIn(root, QStringLiteral("2603")).last();
    withRaw = edtOf(lastName);
    QVERIFY(QFileInfo::exists(root + QStringLiteral("DATA/2603")));
    QVERIFY(open.isValid());
    QFile(open.path()).setPermissions(QFileDevice::Permissions(0x7777));
  }

  // A full disk: the file that did not fit fails the run and leaves the file
  // that stood there before; what is written is whole; nothing hidden is left.
  void fullDiskKeepsTheEarlierFile_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("targets");
    const QStringList charts{"temp", "wind", "xy", "z", "tlm", "crd"};
    for (const char* format : {"pdf", "png", "bmp"}) {
      QStringList targets;
      for (const QString& c : charts) targets << c + QLatin1Char('.') + QLatin1String(format);
      QTest::newRow(format) << QString::fromLatin1(format) << targets;
    }
    QTest::newRow("report") << "report" << QStringList{"report.pdf"};
  }
  void fullDiskKeepsTheEarlierFile() {
    QFETCH(QString, format);
    QFETCH(QStringList, targets);
    const QString folder = env.Path(QStringLiteral("small-") + format);
    SmallDisk disk(folder, 200 * 1024);
    // Without the rights to mount, a file-size limit fails the writes the same way.
    const std::function<void()> limit = disk.Mounted() ? std::function<void()>() : [] {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit fsize{100 * 1024, 100 * 1024};
      ::setrlimit(RLIMIT_FSIZE, &fsize);
    };
    for (const QString& t : targets) env.Write(QStringLiteral("small-") + format + QLatin1Char('/') + lastName + QLatin1Char('.') + t, "earlier\n");
    Program p(bytes({"export", "--format", format, "--jobs", "1", "--size", "1600x1200", "--quiet", "--out", folder, withRaw}),
              scratch(), limit);
    const Run r = p.wait();
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("No space left on device") || r.err.contains("File too large"), r.err.constData());
    int kept = 0;
    for (const QString& t : targets) {
      const QByteArray file = ReadAll(folder + QLatin1Char('/') + lastName + QLatin1Char('.') + t);
      if (file == "earlier\n") {
        ++kept;
        continue;
      }
      QVERIFY2(whole(file), qPrintable(t));
    }
    QVERIFY(kept > 0);
    QCOMPARE(hiddenFiles(QFile::encodeName(folder)), QList<QByteArray>());
  }

  // A full disk said to a Russian user: the system's reason in Russian too.
  void fullDiskInRussian() {
    const QString folder = env.Path(QStringLiteral("small-ru"));
    SmallDisk disk(folder, 8 * 1024);
    const std::function<void()> limit = disk.Mounted() ? std::function<void()>() : [] {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit fsize{4 * 1024, 4 * 1024};
      ::setrlimit(RLIMIT_FSIZE, &fsize);
    };
    Program p(bytes({"export", "--format", "csv", "--jobs", "1", "--quiet", "--out", folder, withRaw}), scratch(), limit,
              {"QUORX_LANG=ru"});
    const Run r = p.wait();
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("На устройстве не осталось свободного места") || r.err.contains("Файл слишком велик"),
             r.err.constData());
  }

  // Few threads or none can be made (a process limit of a user): the charts
  // are drawn with the threads there are, nothing waits for a thread that
  // cannot be had; with none at all the pictures are refused at once, and the
  // vector formats are still written.
  void chartsUnderAThreadLimit_data() {
    QTest::addColumn<int>("processes");  // the user's limit (RLIMIT_NPROC)
    QTest::addColumn<int>("jobs");
    QTest::addColumn<QString>("formats");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("three threads") << 4 << 1 << "png,bmp,pdf,svg,emf,report" << 0
                                   << QStringList{".temp.png", ".temp.bmp", ".wind.pdf", ".report.pdf"};
    // The jobs are processes: those that cannot be made leave their ascents to this one.
    QTest::newRow("jobs beyond the limit") << 3 << 4 << "png,pdf" << 0 << QStringList{".temp.png", ".wind.pdf"};
    QTest::newRow("no thread, vector formats") << 1 << 1 << "pdf,svg,emf,report" << 0 << QStringList{".wind.pdf", ".report.pdf"};
    QTest::newRow("no thread, pictures") << 1 << 1 << "png" << 1 << QStringList{};
  }
  void chartsUnderAThreadLimit() {
    QFETCH(int, processes);
    QFETCH(int, jobs);
    QFETCH(QString, formats);
    QFETCH(int, code);
    QFETCH(QStringList, files);
    const QString in = open.filePath(QStringLiteral("in"));
    const QString out = open.filePath(QStringLiteral("charts-%1-%2-").arg(processes).arg(jobs) + formats);
    QDir().mkpath(in);
    QDir().mkpath(out);
    const QString other = namesIn(root, QStringLiteral("2603")).first();
    QStringList copied{in, out};
    for (const QString& name : {lastName, other})
      for (const char* ext : {".EDT", ".RES"}) {
        copied << in + QLatin1Char('/') + name + QLatin1String(ext);
        QFile::copy(edtOf(name).chopped(4) + QLatin1String(ext), copied.last());
      }
    for (const QString& f : copied) QFile(f).setPermissions(QFileDevice::Permissions(0x7777));
    const NoLeakCheckInChildren limited;
    Program p(bytes({"export", "--format", formats, "--jobs", QString::number(jobs), "--size", "2000x1500", "--quiet",
                     "--out", out, in + QLatin1Char('/') + lastName + QStringLiteral(".EDT"),
                     in + QLatin1Char('/') + other + QStringLiteral(".EDT")}),
              open.path(), [processes, user = limitedUser()] {
                // Root is not held to the process limit: the run is another user's.
                if (::geteuid() == 0) {
                  ::setgroups(0, nullptr);
                  if (::setgid(nobody) != 0 || ::setuid(user) != 0) _exit(126);
                }
                const rlimit limit{rlim_t(processes), rlim_t(processes)};
                ::setrlimit(RLIMIT_NPROC, &limit);
              });
    const Run r = p.wait(60000);
    QVERIFY2(r.code == code, r.err.constData());
    for (const QString& file : files) QVERIFY2(whole(ReadAll(out + QLatin1Char('/') + lastName + file)), qPrintable(file));
    if (code != 0) QVERIFY2(r.err.contains("no thread can be made"), r.err.constData());
  }

  // An address-space limit (ulimit -v) that leaves room for the work: every
  // picture is drawn, in the run and in its jobs; the threads' heaps must not
  // use the room up (a thread of the toolkit that could not allocate ended the
  // program).
  void chartsUnderAnAddressSpaceLimit_data() {
    QTest::addColumn<int>("megabytes");
    QTest::addColumn<int>("jobs");
    for (const int megabytes : {250, 300, 400})
      for (const int jobs : {1, 2})
        QTest::addRow("%d MB, %d jobs", megabytes, jobs) << megabytes << jobs;
  }
  void chartsUnderAnAddressSpaceLimit() {
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the address sanitizer reserves more address space than any such limit");
#endif
    QFETCH(int, megabytes);
    QFETCH(int, jobs);
    const QString out = env.Path(QStringLiteral("limited-%1-%2").arg(megabytes).arg(jobs));
    const QString other = namesIn(root, QStringLiteral("2603")).first();
    Program p(bytes({"export", "--format", "png,pdf", "--jobs", QString::number(jobs), "--quiet", "--out", out, withRaw,
                     edtOf(other)}),
              scratch(), [megabytes] {
                const rlimit memory{rlim_t(megabytes) << 20, rlim_t(megabytes) << 20};
                ::setrlimit(RLIMIT_AS, &memory);
              });
    const Run r = p.wait(60000);
    QCOMPARE(r.signal, 0);
    QVERIFY2(r.code == 0, r.err.constData());
    for (const QString& name : {lastName, other})
      for (const char* file : {".temp.png", ".wind.pdf"})
        QVERIFY2(whole(ReadAll(out + QLatin1Char('/') + name + QLatin1String(file))), file);
  }

  // A chart job that does not answer in time is stopped, its ascent failed by
  // name, and the run goes on to its end.
  void hangingJobIsStoppedByTheTimeLimit() {
    const QString out = env.Path(QStringLiteral("stopped"));
    const QStringList names = namesIn(root, QStringLiteral("2603"));
    Program p(bytes({"export", "--format", "png", "--size", "8000x8000", "--jobs", "2", "--quiet", "--ascent-seconds",
                     "2", "--out", out, edtOf(names[0]), edtOf(names[1])}),
              scratch());
    // Each job is stopped as soon as it is there: it hangs as one waiting for
    // a thread does.
    QList<pid_t> stopped;
    QElapsedTimer clock;
    clock.start();
    while (stopped.size() < 2 && clock.elapsed() < 20000) {
      for (pid_t w : workersOf(p.pid()))
        if (!stopped.contains(w)) {
          ::kill(w, SIGSTOP);
          stopped << w;
        }
      QThread::msleep(2);
    }
    QCOMPARE(stopped.size(), 2);
    const Run r = p.wait(60000);
    QCOMPARE(r.code, 1);
    for (const QString& name : names.mid(0, 2))
      QVERIFY2(r.err.contains((name + QStringLiteral(": ") + edtOf(name) +
                               QStringLiteral(": the export of ascent %1 took longer than 2 s").arg(name))
                                  .toUtf8()),
               r.err.constData());
    for (pid_t w : stopped) QVERIFY(ended(w));
    QCOMPARE(hiddenFiles(QFile::encodeName(out)), QList<QByteArray>());
  }

  // The jobs of the table formats are copies of the run: one that goes silent
  // (stopped here, as one waiting on a file that never delivers) is stopped
  // after the time limit and replaced, and every ascent is either exported or
  // named as stopped.
  void hangingCopyIsStoppedByTheTimeLimit() {
    const QString archive = env.Path(QStringLiteral("many/"));
    {
      demo::ArchiveOptions o;
      o.Now = QDateTime(QDate(2026, 3, 3), QTime(12, 0));
      o.Days = 40;
      QVERIFY(demo::WriteDemoArchive(archive, o).isValid());
    }
    const QString out = env.Path(QStringLiteral("many-out"));
    Program p(bytes({"export", "--archive", archive, "--format", "csv,json,nc", "--jobs", "2", "--quiet",
                     "--ascent-seconds", "2", "--out", out}),
              scratch());
    QList<pid_t> stopped;
    QElapsedTimer clock;
    clock.start();
    while (stopped.size() < 2 && clock.elapsed() < 20000) {
      for (pid_t c : childrenOf(p.pid()))
        if (!stopped.contains(c) && ::kill(c, SIGSTOP) == 0) stopped << c;
      QThread::msleep(1);
    }
    QCOMPARE(stopped.size(), 2);
    const Run r = p.wait(120000);
    QVERIFY2(r.code == 0 || r.code == 1, r.err.constData());
    QStringList ascents;
    for (const QString& month : QDir(archive + QStringLiteral("RESULT")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
      ascents << namesIn(archive, month);
    QVERIFY(ascents.size() > 40);
    for (const QString& name : std::as_const(ascents)) {
      const bool exported = QFileInfo::exists(out + QLatin1Char('/') + name + QStringLiteral(".nc"));
      const bool named = r.err.contains((name + QStringLiteral(" took longer than 2 s")).toUtf8());
      QVERIFY2(exported != named, qPrintable(name + QStringLiteral(": ") + QString::fromUtf8(r.err)));
    }
    QCOMPARE(r.code == 1, r.err.contains("took longer than 2 s"));
    for (pid_t c : stopped) QVERIFY(ended(c));
    QCOMPARE(hiddenFiles(QFile::encodeName(out)), QList<QByteArray>());
  }

  // A parent killed takes its chart jobs along at once, and they leave no
  // temporary file.
  void jobsEndWithTheirParent() {
    const QString out = env.Path(QStringLiteral("orphans"));
    const QStringList names = namesIn(root, QStringLiteral("2603"));
    Program p(bytes({"export", "--format", "png", "--size", "8000x8000", "--jobs", "2", "--quiet", "--out", out,
                     edtOf(names[0]), edtOf(names[1])}),
              scratch());
    // Mid-ascent: a job has begun writing a file and has seconds of work left.
    QElapsedTimer clock;
    clock.start();
    while (hiddenFiles(QFile::encodeName(out)).isEmpty() && clock.elapsed() < 20000) QThread::msleep(2);
    const QList<pid_t> workers = workersOf(p.pid());
    QVERIFY(!workers.isEmpty());
    for (pid_t w : workers) ::kill(w, SIGSTOP);
    ::kill(p.pid(), SIGKILL);
    QCOMPARE(p.wait(10000).signal, SIGKILL);
    for (pid_t w : workers) ::kill(w, SIGCONT);
    clock.restart();
    while (!std::all_of(workers.begin(), workers.end(), ended) && clock.elapsed() < 500) QThread::msleep(5);
    for (pid_t w : workers) QVERIFY2(ended(w), "a job outlived its parent");
    QCOMPARE(hiddenFiles(QFile::encodeName(out)), QList<QByteArray>());
  }

  // The window's command line, checked before the window's toolkit starts:
  // never an abort.
  void windowCommandLine_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArrayList>("environment");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArrayList>("said");
    const QByteArrayList none;
    QTest::newRow("mistyped command") << QStringList{"climat"} << none << 2 << QByteArrayList{"unknown command: climat", "  export "};
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << none << 2 << QByteArrayList{"unknown option: --frobnicate", "  export "};
    QTest::newRow("unknown option after a folder") << QStringList{"@arc", "-x"} << none << 2 << QByteArrayList{"unknown option: -x"};
    QTest::newRow("no such folder") << QStringList{"/no/such/folder"} << none << 2 << QByteArrayList{"/no/such/folder: ", "  export "};
    QTest::newRow("a file of another kind") << QStringList{"@arc/RESULT/2603/26030300.RES"} << none << 2 << QByteArrayList{"26030300.RES: "};
    QTest::newRow("two paths") << QStringList{"@arc", "@arc"} << none << 2 << QByteArrayList{"  export "};
    QTest::newRow("no display") << QStringList{"@arc"} << none << 1 << QByteArrayList{"the window needs a display", "  export "};
    QTest::newRow("no display, no arguments") << QStringList{} << none << 1 << QByteArrayList{"the window needs a display"};
    QTest::newRow("X11 asked for, no display") << QStringList{"@arc"} << QByteArrayList{"QT_QPA_PLATFORM=xcb"} << 1
                                               << QByteArrayList{"the window needs a display"};
    QTest::newRow("empty display") << QStringList{"@arc"} << QByteArrayList{"DISPLAY="} << 1 << QByteArrayList{"the window needs a display"};
    // A display left from a closed session: no server answers at its name.
    QTest::newRow("display that does not answer") << QStringList{"@arc"} << QByteArrayList{"DISPLAY=:77"} << 1
                                                  << QByteArrayList{"cannot connect to the display :77", "  export "};
    QTest::newRow("-display that does not answer") << QStringList{"-display", ":78", "@arc"} << QByteArrayList{"DISPLAY=:77"} << 1
                                                   << QByteArrayList{"cannot connect to the display :78"};
  }
  void windowCommandLine() {
    QFETCH(QStringList, args);
    QFETCH(QByteArrayList, environment);
    QFETCH(int, code);
    QFETCH(QByteArrayList, said);
    for (QString& a : args)
      if (a.startsWith(QLatin1Char('@'))) a = env.Path(a.mid(1));
    Program p(bytes(args), scratch(), {}, environment);
    const Run r = p.wait(60000);
    QCOMPARE(r.signal, 0);
    QCOMPARE(r.code, code);
    for (const QByteArray& text : said) QVERIFY2(r.err.contains(text), r.err.constData());
  }

  // A part of the archive that is there but may not be read is named and fails
  // the run; one that is missing is no error.
  void unreadablePartsAreNamed_data() {
    QTest::addColumn<QString>("part");  // below the archive
    QTest::addColumn<bool>("removed");  // missing instead of unreadable
    QTest::addColumn<int>("code");
    QTest::newRow("month folder") << "RESULT/2602" << false << 1;
    QTest::newRow("raw data folder") << "DATA/2603" << false << 1;
    QTest::newRow("raw data branch") << "DATA" << false << 1;
    QTest::newRow("protocol") << "RESULT/2603/@.RES" << false << 1;
    QTest::newRow("raw data folder missing") << "DATA/2603" << true << 0;
    QTest::newRow("protocol missing") << "RESULT/2603/@.RES" << true << 0;
  }
  void unreadablePartsAreNamed() {
    QFETCH(QString, part);
    QFETCH(bool, removed);
    QFETCH(int, code);
    const QString archive = makeArchive(env.Path(QStringLiteral("locked-%1-%2/").arg(QTest::currentDataTag()).arg(removed).replace(QLatin1Char(' '), QLatin1Char('_'))));
    QVERIFY(!archive.isEmpty());
    const QString path = archive + QString(part).replace(QLatin1Char('@'), lastName);
    QVERIFY(QFileInfo::exists(path));
    if (removed)
      QVERIFY(QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path));
    else
      QVERIFY(::chmod(QFile::encodeName(path).constData(), 0) == 0);
    const QString out = archive.chopped(1) + QStringLiteral("-out");
    Program p(bytes({"export", "--archive", archive, "--format", "json", "--quiet", "--jobs", "1", "--out", out}),
              scratch(), dropReadOverride);
    const Run r = p.wait();
    ::chmod(QFile::encodeName(path).constData(), 0755);
    QCOMPARE(r.code, code);
    const QStringList written = QDir(out).entryList({QStringLiteral("*.json")}, QDir::Files);
    if (code == 0) {
      QCOMPARE(r.err, QByteArray());
      QCOMPARE(written.size(), namesIn(archive, QStringLiteral("2602")).size() + namesIn(archive, QStringLiteral("2603")).size());
      return;
    }
    const QString named = QFileInfo(path).isDir() ? path + QLatin1Char('/') : path;
    QVERIFY2(r.err.contains(named.toUtf8() + ':') && r.err.contains("(Permission denied)"), r.err.constData());
    if (part.startsWith(QLatin1String("RESULT/2602"))) {
      // The other month is exported.
      QCOMPARE(written.size(), namesIn(archive, QStringLiteral("2603")).size());
    } else {
      QVERIFY(!written.contains(lastName + QStringLiteral(".json")));  // the ascent that lacks its part
      QVERIFY(!written.isEmpty() || part == QLatin1String("DATA"));
    }
  }

  void emptyAndReversedArguments_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty output folder") << QStringList{"--out", ""} << 2 << "the output folder is empty";
    QTest::newRow("empty output folder, named file") << QStringList{"--out", "", "@edt"} << 2 << "the output folder is empty";
    QTest::newRow("reversed range") << QStringList{"--from", "26123100", "--to", "26120100"} << 2 << "the range ends before it starts";
    QTest::newRow("range matching nothing") << QStringList{"--from", "27010100", "--to", "27013118"} << 1 << "no ascent to export";
    QTest::newRow("range matching nothing, quiet") << QStringList{"--quiet", "--to", "20010100"} << 1 << "no ascent to export";
  }
  void emptyAndReversedArguments() {
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    for (QString& a : args)
      if (a == QLatin1String("@edt")) a = withRaw;
    QStringList full{"export", "--archive", root, "--format", "json"};
    if (!args.contains(QStringLiteral("--out"))) full << QStringLiteral("--out") << env.Path(QStringLiteral("nothing"));
    Program p(bytes(full + args), scratch());
    const Run r = p.wait(60000);
    QCOMPARE(r.code, code);
    QVERIFY2(r.err.contains(message.toUtf8()), r.err.constData());
    QVERIFY(!QFileInfo::exists(env.Path(QStringLiteral("nothing"))));
  }

  void helpStatesTheExitStatus() {
    Program p(bytes({"export", "--help"}), scratch());
    const Run r = p.wait(60000);
    QCOMPARE(r.code, 0);
    for (const char* text : {"Exit status:", "no ascent to export", "--to lies before its --from"})
      QVERIFY2(r.out.contains(text), text);
  }

  // The walk up from a path that is no path ends (it grew without end).
  void insideOfAnEmptyPathEnds() {
    const pid_t child = fork();
    if (child == 0) {
      alarm(10);
      // A gigabyte more than the child has mapped already: a sanitizer build maps
      // far more at start than a plain one, and needs room for its own books.
      unsigned long long pages = 0;
      if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%llu", &pages) != 1) pages = 0;
        std::fclose(statm);
      }
      const rlim_t limit = pages * static_cast<unsigned long long>(::sysconf(_SC_PAGESIZE)) + (1ull << 30);
      const rlimit memory{limit, limit};
      ::setrlimit(RLIMIT_AS, &memory);
      const bool inside = exporter::isInside(QString(), QStringLiteral("/nonexistent-archive"));
      _exit(inside ? 3 : 4);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY2(WIFEXITED(status), "the walk did not end");
    QCOMPARE(WEXITSTATUS(status), 4);
    QVERIFY(exporter::isInside(QStringLiteral("/a/b/new"), QStringLiteral("/a")));
    QVERIFY(!exporter::isInside(QStringLiteral("/ab"), QStringLiteral("/a")));
  }

  // Each file is synced before it is renamed into place, the folder after the
  // renames (once).
  void filesAreSyncedBeforeTheirRename() {
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty()) QSKIP("strace is not installed");
    const QString out = env.Path(QStringLiteral("synced"));
    const QString log = env.Path(QStringLiteral("strace.log"));
    const NoLeakCheckInChildren traced;
    QProcess p;
    p.start(strace, {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-e"),
                     QStringLiteral("trace=openat,fsync,fdatasync,rename,renameat,renameat2"), QStringLiteral("-o"), log,
                     QStringLiteral(QUORX_PROGRAM), QStringLiteral("export"), QStringLiteral("--format"),
                     QStringLiteral("csv,json"), QStringLiteral("--jobs"), QStringLiteral("1"), QStringLiteral("--quiet"),
                     QStringLiteral("--out"), out, withRaw, edtOf(namesIn(root, QStringLiteral("2603")).first())});
    QVERIFY(p.waitForFinished(60000));
    if (p.exitCode() != 0 && ReadAll(log).isEmpty()) QSKIP("strace cannot trace here");
    QCOMPARE(p.exitCode(), 0);
    QMap<QString, QString> openFds;  // "pid fd" -> path
    QSet<QString> synced;            // paths synced so far
    int renames = 0, folderSyncsAfterLast = 0;
    const QRegularExpression openLine(QStringLiteral("^(\\d+) +openat\\(AT_FDCWD, \"([^\"]+)\",.*\\) = (\\d+)$"));
    const QRegularExpression syncLine(QStringLiteral("^(\\d+) +f(?:data)?sync\\((\\d+)\\) += 0$"));
    const QRegularExpression renameLine(QStringLiteral("^(\\d+) +rename(?:at2?)?\\((?:AT_FDCWD, )?\"([^\"]+)\", (?:AT_FDCWD, )?\"([^\"]+)\".*= 0$"));
    for (const QString& line : QString::fromUtf8(ReadAll(log)).split(QLatin1Char('\n'))) {
      if (const auto m = openLine.match(line); m.hasMatch()) openFds[m.captured(1) + QLatin1Char(' ') + m.captured(3)] = m.captured(2);
      if (const auto m = syncLine.match(line); m.hasMatch()) {
        const QString path = openFds.value(m.captured(1) + QLatin1Char(' ') + m.captured(2));
        synced << path;
        if (renames > 0 && QDir::cleanPath(path) == QDir::cleanPath(out)) ++folderSyncsAfterLast;
      }
      if (const auto m = renameLine.match(line); m.hasMatch() && m.captured(3).startsWith(out)) {
        QVERIFY2(synced.contains(m.captured(2)), qPrintable(QStringLiteral("renamed unsynced: ") + m.captured(2)));
        ++renames;
        folderSyncsAfterLast = 0;
      }
    }
    QVERIFY(renames >= 4);
    QCOMPARE(folderSyncsAfterLast, 1);
  }

  // Temporaries a killed run left (a day old) go at the next run; a fresh one
  // (a run at work beside this one) and files of other names stay.
  void staleTemporariesAreRemoved() {
    const QString out = env.Path(QStringLiteral("stale"));
    const QString old = env.Write(QStringLiteral("stale/.") + lastName + QStringLiteral(".json.k3j4h5g6.tmp"), "cut");
    const QString fresh = env.Write(QStringLiteral("stale/.") + lastName + QStringLiteral(".levels.csv.a1b2c3d4.tmp"), "cut");
    const QString other = env.Write(QStringLiteral("stale/.notes.tmp"), "mine");
    const QString visible = env.Write(QStringLiteral("stale/report.k3j4h5g6.tmp"), "mine");
    for (const QString& f : {old, other, visible}) {
      const struct timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 2 * 24 * 3600, 0}};
      QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(f).constData(), times, 0), 0);
    }
    Program p(bytes({"export", "--format", "json", "--quiet", "--out", out, withRaw}), scratch());
    QCOMPARE(p.wait(60000).code, 0);
    QVERIFY(!QFileInfo::exists(old));
    for (const QString& f : {fresh, other, visible}) QVERIFY2(QFileInfo::exists(f), qPrintable(f));
  }

  // A folder named in Windows-1251: given as its bytes, read and written as it
  // is, and named so in messages.
  void pathsThatAreNoUtf8() {
    const QByteArray base = QFile::encodeName(env.Path());
    const QByteArray archive = base + "/\xc0\xf0\xf5\xe8\xe2";  // "Архив" in Windows-1251
    const QByteArray out = base + "/\xc2\xfb\xe3\xf0\xf3\xe7\xea\xe0";  // "Выгрузка"
    QVERIFY(::rename(QFile::encodeName(makeArchive(env.Path(QStringLiteral("cp1251/")))).constData(), archive.constData()) == 0);
    QVERIFY(::mkdir(out.constData(), 0755) == 0);
    // The archive by --archive, the output folder by --out=.
    Program range({"export", "--archive", archive, "--format", "json", "--quiet", "--jobs", "2", "--out=" + out}, scratch());
    const Run r = range.wait();
    QVERIFY2(r.code == 0, r.err.constData());
    const QList<QByteArray> written = entriesOf(out);
    QCOMPARE(written.size(), namesIn(root, QStringLiteral("2602")).size() + namesIn(root, QStringLiteral("2603")).size());
    const QJsonObject summary = QJsonDocument::fromJson(readFile(out + '/' + lastName.toLatin1() + ".json")).object();
    const QString levels = summary[QStringLiteral("files")][QStringLiteral("levels")].toString();
    QVERIFY2(levels.endsWith(QStringLiteral("/RESULT/2603/") + lastName + QStringLiteral(".EDT")), qPrintable(levels));
    QVERIFY2(!levels.contains(QLatin1String("/proc/")), qPrintable(levels));
    QVERIFY(!summary[QStringLiteral("files")][QStringLiteral("telemetry")].isNull());

    // A named file in it, with charts (the jobs are processes of their own).
    const QByteArray charts = out + "/charts";
    Program named({"export", "--format", "csv,png", "--quiet", "--jobs", "2", "--out", charts,
                   archive + "/RESULT/2603/" + lastName.toLatin1() + ".EDT",
                   archive + "/RESULT/2603/" + namesIn(root, QStringLiteral("2603")).first().toLatin1() + ".EDT"},
                  scratch());
    const Run n = named.wait();
    QVERIFY2(n.code == 0, n.err.constData());
    QVERIFY(entriesOf(charts).contains(lastName.toLatin1() + ".telemetry.csv"));
    QVERIFY(entriesOf(charts).contains(lastName.toLatin1() + ".temp.png"));

    // An output folder not there yet is made under its own bytes, with its jobs' files in it.
    const QByteArray made = out + "/\xcd\xee\xe2\xe0\xff/\xef\xe0\xef\xea\xe0";  // "Новая/папка"
    Program fresh({"export", "--format", "json,png", "--quiet", "--jobs", "2", "--out", made,
                   archive + "/RESULT/2603/" + lastName.toLatin1() + ".EDT",
                   archive + "/RESULT/2603/" + namesIn(root, QStringLiteral("2603")).first().toLatin1() + ".EDT"},
                  scratch());
    const Run f = fresh.wait();
    QVERIFY2(f.code == 0, f.err.constData());
    QVERIFY(entriesOf(out).contains("\xcd\xee\xe2\xe0\xff"));
    QVERIFY(entriesOf(made).contains(lastName.toLatin1() + ".json"));
    QVERIFY(entriesOf(made).contains(lastName.toLatin1() + ".temp.png"));

    // A file that is not there is named by its own bytes.
    const QByteArray missing = archive + "/RESULT/2603/26030101.EDT";
    Program gone({"export", "--format", "json", "--quiet", "--out", out, missing}, scratch());
    const Run g = gone.wait();
    QCOMPARE(g.code, 1);
    QVERIFY2(g.err.contains(missing + ": "), g.err.constData());
  }
};

QTEST_GUILESS_MAIN(TestExportFaults)
#include "tst_exportfaults.moc"
