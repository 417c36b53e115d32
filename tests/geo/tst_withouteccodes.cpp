// SPDX-License-Identifier: GPL-3.0-or-later
// The program on a machine without ecCodes: the library's file is hidden in a
// mount namespace of the test's own (an empty file bound over it, seen by no
// other process). The program starts, draws the window module's charts, exports
// the tables, KML and GPX, and only BUFR fails, saying what it lacks.

#include "tests/common/TestEnv.h"
#include "tools/demo/DemoModel.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {

struct Run {
  int code = -1;
  QByteArray err;
};

class WithoutEccodesTest : public QObject {
  Q_OBJECT

  TestEnv env;
  QString unshare;
  QString root;

  // The program with `args`, libeccodes replaced by an empty file.
  Run runWithoutEccodes(const QStringList& args) {
    const QString empty = env.Write(QStringLiteral("empty.so"), QByteArray());
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.remove(QStringLiteral("DISPLAY"));
    e.remove(QStringLiteral("WAYLAND_DISPLAY"));
    p.setProcessEnvironment(e);
    // The paths are arguments of the script, never part of its text.
    p.start(unshare, QStringList{QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                                 QStringLiteral("mount --bind \"$1\" \"$2\" || exit 99; shift 2; exec \"$@\""),
                                 QStringLiteral("sh"), empty, QStringLiteral(QUORX_ECCODES_FILE),
                                 QStringLiteral(QUORX_PROGRAM)} +
                         args);
    if (!p.waitForFinished(120000)) return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardError()};
  }

 private slots:
  void initTestCase() {
    QVERIFY(QFileInfo::exists(QStringLiteral(QUORX_ECCODES_FILE)));
    unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty()) QSKIP("unshare (util-linux) is not installed");
    QProcess probe;
    probe.start(unshare, {QStringLiteral("-m"), QStringLiteral("true")});
    if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
      QSKIP("no mount namespace may be made here (it needs CAP_SYS_ADMIN)");
    root = env.Path(QStringLiteral("arc/"));
    demo::ArchiveOptions o;
    o.Now = QDateTime(QDate(2026, 3, 3), QTime(12, 0));
    o.Days = 1;
    QVERIFY(demo::WriteDemoArchive(root, o).isValid());
    env.WriteConfig(QStringLiteral("AE_STN.INI"),
                    "[STATION]\r\nINDEX=26063\r\nLATITUDE=52,2156\r\nLONGITUDE=20.9642\r\nELEVATION=142\r\n");
  }

  void startsAndExportsAllButBufr() {
    const Run version = runWithoutEccodes({QStringLiteral("--version")});
    QVERIFY2(version.code != 99, "the library could not be hidden");
    QVERIFY2(version.code == 0, version.err.constData());

    // The window module's charts (a module of its own, loaded by the export) need it neither.
    const QString charts = env.Path(QStringLiteral("charts"));
    const Run drawn =
        runWithoutEccodes({QStringLiteral("export"), QStringLiteral("--quiet"), QStringLiteral("--archive"), root,
                           QStringLiteral("--format"), QStringLiteral("png"), QStringLiteral("--out"), charts});
    QVERIFY2(drawn.code == 0, drawn.err.constData());
    QVERIFY(!QDir(charts).entryList({QStringLiteral("*.temp.png")}).isEmpty());

    const QString out = env.Path(QStringLiteral("out"));
    const Run r = runWithoutEccodes({QStringLiteral("export"), QStringLiteral("--quiet"), QStringLiteral("--archive"),
                                     root, QStringLiteral("--format"), QStringLiteral("csv,json,kml,gpx,bufr"),
                                     QStringLiteral("--jobs"), QStringLiteral("2"), QStringLiteral("--out"), out});
    // Each ascent's BUFR message fails, and says what it lacks; nothing else does.
    QCOMPARE(r.code, 1);
    const QStringList lines = QString::fromUtf8(r.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) QVERIFY2(line.contains(QLatin1String("ecCodes")), qPrintable(line));
    const QStringList levels = QDir(out).entryList({QStringLiteral("*.levels.csv")});
    QVERIFY(levels.size() >= 2);
    QCOMPARE(lines.size(), levels.size());
    for (const QString& file : levels) {
      const QString name = file.left(8);
      for (const char* suffix : {".json", ".kml", ".gpx"})
        QVERIFY2(QFileInfo(out + QLatin1Char('/') + name + QLatin1String(suffix)).size() > 0,
                 qPrintable(name + QLatin1String(suffix)));
      QVERIFY(!QFileInfo::exists(out + QLatin1Char('/') + name + QStringLiteral(".bufr")));
    }
  }
};

}  // namespace

QTEST_GUILESS_MAIN(WithoutEccodesTest)
#include "tst_withouteccodes.moc"
