// SPDX-License-Identifier: GPL-3.0-or-later
// The subcommands on the command line as a user meets them: each --help whole in
// the messages language (the English one as the man page and the completion read
// it), and climate and section on an archive and an output folder whose names
// are Windows-1251 bytes, named by those bytes in their messages.

#include "tests/climate/ClimateFixture.h"
#include "tests/common/TestEnv.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace climatefixture;

namespace {

struct Run {
  int code = -1;
  QByteArray out;
  QByteArray err;
};

QByteArray readBytes(const QByteArray& path) {
  const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
  QByteArray bytes;
  if (fd < 0) return bytes;
  char buffer[65536];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
  ::close(fd);
  return bytes;
}

// The program with these arguments as bytes, unchanged (QProcess would take them
// as text), in this environment without the user's language and display, plus
// variables; in folder when one is given. Waits for its end.
Run runProgram(const QList<QByteArray>& args, const QList<QByteArray>& variables, const QString& scratch,
               const QByteArray& folder = {}) {
  static int counter = 0;
  const QByteArray outPath = QFile::encodeName(scratch) + "/out." + QByteArray::number(++counter);
  const QByteArray errPath = QFile::encodeName(scratch) + "/err." + QByteArray::number(counter);
  QList<QByteArray> argv{QByteArray(QUORX_PROGRAM)};
  argv << args;
  std::vector<char*> av;
  for (QByteArray& a : argv) av.push_back(a.data());
  av.push_back(nullptr);
  QList<QByteArray> env;
  static const char* const dropped[] = {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=", "LANG=",     "LANGUAGE=",
                                        "LC_ALL=",  "LC_MESSAGES=",     "QUORX_LANG="};
  for (char** e = environ; *e; ++e) {
    const QByteArray entry(*e);
    if (std::none_of(std::begin(dropped), std::end(dropped), [&](const char* d) { return entry.startsWith(d); }))
      env << entry;
  }
  env << variables;
  std::vector<char*> ev;
  for (QByteArray& e : env) ev.push_back(e.data());
  ev.push_back(nullptr);
  const int out = ::open(outPath.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  const int err = ::open(errPath.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  const pid_t pid = fork();
  if (pid == 0) {
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    if (!folder.isEmpty() && ::chdir(folder.constData()) != 0) _exit(126);
    ::execve(av[0], av.data(), ev.data());
    _exit(127);
  }
  ::close(in);
  ::close(out);
  ::close(err);
  Run r;
  int status = 0;
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.code = WEXITSTATUS(status);
  r.out = readBytes(outPath);
  r.err = readBytes(errPath);
  return r;
}

QList<QByteArray> entriesOf(const QByteArray& folder) {
  QList<QByteArray> names;
  if (DIR* d = ::opendir(folder.constData())) {
    while (const dirent* e = ::readdir(d))
      if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names << QByteArray(e->d_name);
    ::closedir(d);
  }
  return names;
}

// A folder and all below it, by their bytes (QTemporaryDir cannot remove names that are no UTF-8).
void removeTree(const QByteArray& path) {
  struct stat st {};
  if (::lstat(path.constData(), &st) != 0) return;
  if (S_ISDIR(st.st_mode)) {
    for (const QByteArray& name : entriesOf(path)) removeTree(path + '/' + name);
    ::rmdir(path.constData());
  } else {
    ::unlink(path.constData());
  }
}

// The options a help lists, as the man-page check reads them.
QStringList optionsOf(const QString& help) {
  static const QRegularExpression line(QStringLiteral("^ *(?:-[a-z?], )?(--[a-z-]+)"),
                                       QRegularExpression::MultilineOption);
  QStringList options;
  for (auto it = line.globalMatch(help); it.hasNext();) options << it.next().captured(1);
  return options;
}

// Every run of three English words of a text, its line breaks taken as spaces:
// what is left of an English sentence in another language's text.
QSet<QString> englishWordRuns(const QString& text) {
  static const QRegularExpression words(QStringLiteral("(?=\\b([A-Za-z']+ [A-Za-z']+ [A-Za-z']+)\\b)"));
  QSet<QString> runs;
  const QString flat = text.simplified();
  for (auto it = words.globalMatch(flat); it.hasNext();) runs.insert(it.next().captured(1));
  return runs;
}

// The help's headings ("Options:", "Exit status:").
QStringList headingsOf(const QString& help) {
  static const QRegularExpression heading(QStringLiteral("^(\\S[^:\\n]*:)$"), QRegularExpression::MultilineOption);
  QStringList headings;
  for (auto it = heading.globalMatch(help); it.hasNext();) headings << it.next().captured(1);
  return headings;
}

}  // namespace

class TestCommandLine : public QObject {
  Q_OBJECT

 private:
  TestEnv env_;
  QString scratch_;

  QByteArray englishHelp(const QString& command) const {
    QFile f(QStringLiteral(QUORX_HELP_DIR "/") + command + QStringLiteral(".txt"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

 private slots:
  void initTestCase() {
    scratch_ = env_.Path(QStringLiteral("scratch"));
    QVERIFY(QDir().mkpath(scratch_));
  }
  void cleanupTestCase() { removeTree(QFile::encodeName(env_.Path())); }

  void helpInOneLanguage_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QList<QByteArray>>("before");  // the program's own options before the subcommand
    QTest::addColumn<QList<QByteArray>>("variables");
    QTest::addColumn<bool>("russian");
    const struct {
      const char* name;
      QList<QByteArray> before;
      QList<QByteArray> variables;
      bool russian;
    } languages[] = {
        {"C.UTF-8", {}, {"LC_ALL=C.UTF-8"}, false},
        {"POSIX", {}, {"LC_ALL=POSIX"}, false},
        {"no locale", {}, {}, false},
        {"en_GB", {}, {"LANG=en_GB.UTF-8"}, false},
        {"--lang en in a Russian locale", {"--lang", "en"}, {"LC_ALL=ru_RU.UTF-8"}, false},
        {"ru_RU", {}, {"LC_ALL=ru_RU.UTF-8"}, true},
        {"LANG=ru_UA", {}, {"LANG=ru_UA.UTF-8"}, true},
        {"--lang ru in C", {"--lang", "ru"}, {"LC_ALL=C.UTF-8"}, true},
    };
    for (const char* command : {"export", "climate", "section"})
      for (const auto& l : languages)
        QTest::addRow("%s, %s", command, l.name)
            << QString::fromLatin1(command) << l.before << l.variables << l.russian;
  }

  void helpInOneLanguage() {
    QFETCH(QString, command);
    QFETCH(QList<QByteArray>, before);
    QFETCH(QList<QByteArray>, variables);
    QFETCH(bool, russian);
    const QByteArray english = englishHelp(command);
    QVERIFY2(english.startsWith("Usage: quorx-archive " + command.toLatin1()), "the English help's copy is missing");
    const Run r = runProgram(before + QList<QByteArray>{command.toLatin1(), "--help"}, variables, scratch_);
    QCOMPARE(r.code, 0);
    QCOMPARE(r.err, QByteArray());
    if (!russian) {
      // Byte for byte what the man page's check and the completion read, the
      // window's Russian toolkit texts (section draws with widgets) included.
      QCOMPARE(r.out, english);
      return;
    }
    const QString help = QString::fromUtf8(r.out);
    const QString englishText = QString::fromUtf8(english);
    QVERIFY2(help.startsWith(QStringLiteral("Использование: quorx-archive ") + command), qPrintable(help));
    // Every option, under its own name, and none that English does not list.
    QCOMPARE(optionsOf(help), optionsOf(englishText));
    QVERIFY(optionsOf(englishText).size() >= 8);
    // No heading and no sentence of the English help is left.
    const QStringList headings = headingsOf(englishText);
    QVERIFY(headings.contains(QStringLiteral("Options:")) && headings.contains(QStringLiteral("Exit status:")));
    for (const QString& heading : headings) QVERIFY2(!help.contains(heading), qPrintable(heading));
    const QSet<QString> englishRuns = englishWordRuns(englishText);
    QVERIFY(englishRuns.size() > 20);
    for (const QString& run : englishWordRuns(help)) QVERIFY2(!englishRuns.contains(run), qPrintable(run));
    // Each option's text is Russian.
    static const QRegularExpression optionLine(QStringLiteral("^  (-[^ ]+(?: [^ ]+)*)  +(.*)$"),
                                               QRegularExpression::MultilineOption);
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    int described = 0;
    for (auto it = optionLine.globalMatch(help); it.hasNext(); ++described) {
      const QRegularExpressionMatch m = it.next();
      QVERIFY2(m.captured(2).contains(cyrillic), qPrintable(m.captured(0)));
    }
    QCOMPARE(described, optionsOf(englishText).size());
  }

  // An archive and output folders named in Windows-1251, read and written by
  // their bytes as an archive of UTF-8 names is, and named so in the messages.
  void windows1251Paths() {
    const QByteArray base = QFile::encodeName(env_.Path());
    const QString plain = env_.Path(QStringLiteral("plain/"));
    writeArchive(plain);
    writeArchive(env_.Path(QStringLiteral("cp1251/")));
    const QByteArray archive = base + "/\xc0\xf0\xf5\xe8\xe2";  // "Архив"
    QCOMPARE(::rename(QFile::encodeName(env_.Path(QStringLiteral("cp1251"))).constData(), archive.constData()), 0);
    const QByteArray outs = base + "/\xc2\xfb\xe3\xf0\xf3\xe7\xea\xe0";  // "Выгрузка"
    QCOMPARE(::mkdir(outs.constData(), 0755), 0);
    const QList<QByteArray> range{"--from", "25010100", "--to", "2025-01-31"};
    const QByteArray ascent = "/RESULT/2501/25011500.EDT";
    const QList<QByteArray> english{"LC_ALL=C.UTF-8"};

    // climate: the archive by --archive, a new output folder by --out= (made by its bytes), --ascent in it.
    const QByteArray made = outs + "/\xca\xeb\xe8\xec\xe0\xf2";  // "Климат", not there yet
    const Run c = runProgram(QList<QByteArray>{"climate", "--archive", archive} + range +
                                 QList<QByteArray>{"--format", "csv,json", "--quiet", "--ascent", archive + ascent,
                                                   "--out=" + made},
                             english, scratch_);
    const Run p = runProgram(QList<QByteArray>{"climate", "--archive", QFile::encodeName(plain)} + range +
                                 QList<QByteArray>{"--format", "csv,json", "--quiet", "--ascent",
                                                   QFile::encodeName(plain) + ascent, "--out",
                                                   QFile::encodeName(env_.Path(QStringLiteral("plain-out")))},
                             english, scratch_);
    // The ascent cut short is skipped, and named by the bytes of its path.
    QCOMPARE(p.code, 1);
    QCOMPARE(c.code, 1);
    QVERIFY2(c.err.contains(archive + "/RESULT/2501/25011612.EDT: "), c.err.constData());
    QVERIFY2(!c.err.contains("/proc/"), c.err.constData());
    QVERIFY(entriesOf(outs).contains("\xca\xeb\xe8\xec\xe0\xf2"));
    for (const char* file : {"climate.csv", "climate.json", "25011500.anomaly.csv"}) {
      const QByteArray written = readBytes(made + '/' + file);
      QVERIFY2(!written.isEmpty(), file);
      QCOMPARE(written, ReadAll(env_.Path(QStringLiteral("plain-out/")) + QString::fromLatin1(file)));
    }
    // The grids' cache is kept by the folder's own bytes, not by how the run reached it.
    bool cachedByBytes = false;
    const QString cache = env_.Path(QStringLiteral("cache/quorx-archive/climate"));
    for (const QString& name : QDir(cache).entryList(QDir::Files))
      cachedByBytes = cachedByBytes || ReadAll(cache + QLatin1Char('/') + name).contains(archive + "/RESULT/2501");
    QVERIFY(cachedByBytes);

    // section, started inside the archive's RESULT folder: the archive is the folder above it.
    const Run s = runProgram({"section", "--from", "2025-01-15", "--to", "2025-01-16T00", "--format", "csv", "--out",
                              outs},
                             english, scratch_, archive + "/RESULT");
    QVERIFY2(s.code == 0, s.err.constData());
    const Run sp = runProgram({"section", "--archive", QFile::encodeName(plain), "--from", "2025-01-15", "--to",
                               "2025-01-16T00", "--format", "csv", "--out",
                               QFile::encodeName(env_.Path(QStringLiteral("plain-out")))},
                              english, scratch_);
    QCOMPARE(sp.code, 0);
    const QByteArray section = readBytes(outs + "/section.temperature.csv");
    QCOMPARE(section.count('\n'), 4);  // the header and the three ascents of the range
    QCOMPARE(section, ReadAll(env_.Path(QStringLiteral("plain-out/section.temperature.csv"))));

    // An archive that is not there, and an output folder inside the archive, are named by their bytes,
    // in English and in Russian.
    const QByteArray missing = base + "/\xcd\xe5\xf2";  // "Нет"
    for (const QByteArray& locale : {QByteArray("LC_ALL=C.UTF-8"), QByteArray("LC_ALL=ru_RU.UTF-8")}) {
      for (const char* command : {"climate", "section"}) {
        const Run m = runProgram({command, "--archive", missing, "--from", "2025-01-15", "--to", "2025-01-16",
                                  "--out", outs},
                                 {locale}, scratch_);
        QCOMPARE(m.code, 2);
        QVERIFY2(m.err.contains(missing + "/RESULT"), m.err.constData());
        const Run inside = runProgram({command, "--archive", archive, "--from", "2025-01-15", "--to", "2025-01-16",
                                       "--out", archive + "/RESULT/out"},
                                      {locale}, scratch_);
        QCOMPARE(inside.code, 2);
        QVERIFY2(inside.err.contains(archive + "/RESULT/out"), inside.err.constData());
        QVERIFY2(!m.err.contains("/proc/") && !inside.err.contains("/proc/"), inside.err.constData());
      }
    }
    QVERIFY(!entriesOf(archive + "/RESULT").contains("out"));
  }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
