// SPDX-License-Identifier: GPL-3.0-or-later
// The thermodynamic diagram in the command-line export: every chart format writes NAME.skewt.EXT
// beside the six charts, each readable by an independent tool (file, emf2svg-conv, pdftotext,
// an XML parser), with the diagram's axes and the surface pressure's source in its text; the
// report has a page with the diagram and the table of the indices. The ascent's files are
// unchanged by it.
#include "tests/common/TestEnv.h"
#include "tests/thermoui/ThermoFixtures.h"
#include "tools/demo/DemoModel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStringEncoder>
#include <QTest>
#include <QXmlStreamReader>

namespace {

struct ToolRun {
  bool ok = false;
  QString out;
  QString err;
};
ToolRun run(const QString& program, const QStringList& args) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("DISPLAY"));
  env.remove(QStringLiteral("QT_QPA_PLATFORM"));
  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
  p.setProcessEnvironment(env);
  p.start(program, args);
  if (!p.waitForFinished(240000)) return {};
  return {p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, QString::fromUtf8(p.readAllStandardOutput()),
          QString::fromUtf8(p.readAllStandardError())};
}

bool parsesAsXml(const QByteArray& bytes) {
  QXmlStreamReader xml(bytes);
  while (!xml.atEnd()) xml.readNext();
  return !xml.hasError() && !bytes.isEmpty();
}

QByteArray hashOf(const QString& folder) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
    hash.addData(f.fileName().toUtf8());
    hash.addData(ReadAll(f.filePath()));
  }
  return hash.result();
}

}  // namespace

class TestSkewTExport : public QObject {
  Q_OBJECT

 private slots:
  void chartFormatsAndReport() {
    TestEnv env;
    const QString in = env.Path(QStringLiteral("in"));
    QDir().mkpath(in);
    QVERIFY(demo::WriteEdt(in + QStringLiteral("/05061512.EDT"), fixtures::convectiveLevels()));
    QStringEncoder cp1251("windows-1251");
    env.Write(QStringLiteral("in/05061512.RES"),
              cp1251.encode(QStringLiteral("  ТАБЛИЦА РЕЗУЛЬТАТОВ\r\nДавление у земли: 998,4 гПа\r\n")));
    const QByteArray before = hashOf(in);
    const QString out = env.Path(QStringLiteral("out"));
    const ToolRun r = run(QStringLiteral(QUORX_PROGRAM),
                          {QStringLiteral("export"), QStringLiteral("--out"), out, QStringLiteral("--format"),
                           QStringLiteral("png,svg,pdf,emf,bmp,report"), QStringLiteral("--size"),
                           QStringLiteral("640x480"), in + QStringLiteral("/05061512.EDT")});
    QVERIFY2(r.ok, qPrintable(r.err));
    QCOMPARE(hashOf(in), before);

    const QString stem = out + QStringLiteral("/05061512.skewt.");
    for (const char* ext : {"png", "svg", "pdf", "emf", "bmp"})
      QVERIFY2(QFileInfo::exists(stem + QLatin1String(ext)), ext);
    QVERIFY(run(QStringLiteral("file"), {stem + QStringLiteral("png")}).out.contains(QLatin1String("PNG image data, 640 x 480")));
    QVERIFY(run(QStringLiteral("file"), {stem + QStringLiteral("bmp")}).out.contains(QLatin1String("640 x 480")));
    QVERIFY(parsesAsXml(ReadAll(stem + QStringLiteral("svg"))));
    const QString converted = env.Path(QStringLiteral("skewt-emf.svg"));
    QVERIFY(run(QStringLiteral("emf2svg-conv"), {QStringLiteral("-i"), stem + QStringLiteral("emf"), QStringLiteral("-o"), converted}).ok);
    QVERIFY(parsesAsXml(ReadAll(converted)));
    // the vector picture carries its axes, the surface pressure and its source as text
    const ToolRun pdf = run(QStringLiteral("pdftotext"), {stem + QStringLiteral("pdf"), QStringLiteral("-")});
    QVERIFY(pdf.ok);
    for (const QString& text : {QStringLiteral("p, гПа"), QStringLiteral("T, °C"), QStringLiteral("998.4"),
                                QStringLiteral("(протокол)"), QStringLiteral("LCL"), QStringLiteral("LFC"),
                                QStringLiteral("850")})
      QVERIFY2(pdf.out.contains(text), qPrintable(text + QStringLiteral(" in ") + pdf.out));
    // the mixing-ratio lines are labelled as every other number is written, with a point
    QVERIFY2(pdf.out.contains(QStringLiteral("0.4")) && !pdf.out.contains(QStringLiteral("0,4")), qPrintable(pdf.out));
    // the picture is the diagram: the bitmap has the temperature curve's red in it
    const QImage picture(stem + QStringLiteral("png"));
    int red = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        if (picture.pixel(x, y) == qRgb(255, 0, 0)) ++red;
    QVERIFY2(red > 200, qPrintable(QString::number(red)));

    // the report: a page of the diagram with the indices' table, the protocol after it
    const QString report = out + QStringLiteral("/05061512.report.pdf");
    const ToolRun page2 = run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"),
                                                            QStringLiteral("2"), report, QStringLiteral("-")});
    QVERIFY(page2.ok);
    for (const QString& text : {QStringLiteral("Индексы устойчивости"), QStringLiteral("SBCAPE, Дж/кг"),
                                QStringLiteral("K-индекс, °C"), QStringLiteral("998.4 (протокол)"), QStringLiteral("p, гПа")})
      QVERIFY2(page2.out.contains(text), qPrintable(text + QStringLiteral(" in ") + page2.out));
    QVERIFY(!page2.out.contains(QStringLiteral("ТАБЛИЦА РЕЗУЛЬТАТОВ")));
    // for a person to look at
    for (const QString& file : {stem + QStringLiteral("png"), report}) {
      const QString kept = TestOutputDir() + QLatin1Char('/') + QFileInfo(file).fileName();
      QFile::remove(kept);
      QFile::copy(file, kept);
    }
    const ToolRun rest = run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("3"), report, QStringLiteral("-")});
    QVERIFY(rest.out.contains(QStringLiteral("ТАБЛИЦА РЕЗУЛЬТАТОВ")));
  }
};

QTEST_GUILESS_MAIN(TestSkewTExport)
#include "tst_skewtexport.moc"
