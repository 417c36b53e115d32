// SPDX-License-Identifier: GPL-3.0-or-later
// The report's page of charts as a reader sees it, read back from the PDF with
// pdftotext: every axis titled as in the window, tick labels whole, the
// trajectory's time marks apart, the quality marks in Russian; and the
// telemetry's curves drawn inside their chart.

#include "gui/export/ChartExport.h"
#include "gui/charts/Chart.h"
#include "gui/charts/arcchart.h"
#include "core/data/tBaseArray.h"
#include "core/analysis/SoundingAnalysis.h"
#include "tests/common/TestEnv.h"
#include "tools/demo/DemoModel.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <memory>
#include <qcustomplot.h>

namespace {

struct Word {
  QString text;
  QRectF box;
};

bool Have(const char* tool) { return !QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(); }

// The words of the report's first page (the header and the six charts), with their boxes in points.
QList<Word> FirstPageWords(const QString& pdf) {
  QTemporaryDir dir;
  const QString html = dir.filePath(QStringLiteral("words.html"));
  QProcess::execute(QStringLiteral("pdftotext"),
                    {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                     QStringLiteral("1"), pdf, html});
  QFile f(html);
  if (!f.open(QIODevice::ReadOnly)) return {};
  static const QRegularExpression re(QStringLiteral(
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
  QList<Word> words;
  auto it = re.globalMatch(QString::fromUtf8(f.readAll()));
  while (it.hasNext()) {
    const auto m = it.next();
    const QPointF from(m.captured(1).toDouble(), m.captured(2).toDouble());
    const QPointF to(m.captured(3).toDouble(), m.captured(4).toDouble());
    words.append({m.captured(5), QRectF(from, to)});
  }
  return words;
}

QString NoSpace(QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s+"))); }

// The report's printable area on A4 in points: 12 mm margins on every side. What
// is drawn beyond it is cut off on the page (pdftotext still reads it).
const QRectF kPrintable = QRectF(34.0, 34.0, 595.3 - 2 * 34.0, 841.9 - 2 * 34.0).adjusted(-1, -1, 1, 1);

// The words of `text` in order, as one run on the page: the boxes of the words
// that spell it, or none when it is not there.
QList<QRectF> Spelt(const QList<Word>& words, const QString& text) {
  const QString want = NoSpace(text);
  for (qsizetype i = 0; i < words.size(); ++i) {
    QString run;
    QList<QRectF> boxes;
    for (qsizetype k = i; k < words.size() && run.size() < want.size(); ++k) {
      run += words[k].text;
      boxes << words[k].box;
    }
    if (run == want) return boxes;
  }
  return {};
}

}  // namespace

class TestReport : public QObject {
  Q_OBJECT

  QTemporaryDir Out;
  QString Pdf;
  QList<Word> Words;

 private slots:
  void initTestCase() {
    if (!Have("pdftotext")) QSKIP("poppler-utils are not installed");
    const demo::DemoAscent a = demo::MakeAscent(QDateTime(QDate(1998, 4, 15), QTime(12, 0)), 11);
    exporter::Ascent ascent;
    ascent.name = QStringLiteral("98041512");
    ascent.term = QDateTime(QDate(1998, 4, 15), QTime(12, 0));
    ascent.levels = a.Levels;
    ascent.lastWind = static_cast<int>(a.Levels.size()) - 1;
    ascent.telemetry = a.Tlm;
    ascent.coordinates = a.Crd;
    QFile protocol(Out.filePath(QStringLiteral("98041512.RES")));
    QVERIFY(protocol.open(QIODevice::WriteOnly));
    protocol.write(demo::ProtocolText(ascent.name, *ascent.term, ascent.levels));
    protocol.close();
    ascent.protocolPath = protocol.fileName();
    exporter::ChartExport charts(exporter::PrintSettings{QStringLiteral("DejaVu Sans Mono"), 8, 8});
    QString reason;
    QVERIFY2(charts.write(ascent, analysis::analyse(ascent.levels), exporter::ArchiveContext{},
                          {QStringLiteral("report")}, QSize(900, 700), Out.path(), &reason),
             qPrintable(reason));
    Pdf = Out.filePath(QStringLiteral("98041512.report.pdf"));
    QVERIFY(QFile::exists(Pdf));
    QFile::copy(Pdf, TestOutputDir() + QStringLiteral("/report-charts.pdf"));
    Words = FirstPageWords(Pdf);
    QVERIFY(Words.size() > 50);
  }

  // Each chart's axes carry the titles, with their units, that the window shows.
  void axesTitledAsInTheWindow_data() {
    QTest::addColumn<int>("chart");
    QTest::newRow("temperature and humidity") << int(ChartId::Temp);
    QTest::newRow("wind") << int(ChartId::Wind);
    QTest::newRow("trajectory") << int(ChartId::XY);
    QTest::newRow("ascent curve") << int(ChartId::Z);
    QTest::newRow("telemetry") << int(ChartId::TLM);
    QTest::newRow("coordinates") << int(ChartId::CRD);
  }
  void axesTitledAsInTheWindow() {
    QFETCH(int, chart);
    std::unique_ptr<Chart> window(CreateChart(static_cast<ChartId>(chart), nullptr));
    int titled = 0;
    for (QCPAxis* axis : window->axisRect()->axes()) {
      if (!axis->visible() || axis->label().isEmpty()) continue;
      ++titled;
      const QList<QRectF> boxes = Spelt(Words, axis->label());
      QVERIFY2(!boxes.isEmpty(), qPrintable(axis->label()));
      for (const QRectF& box : boxes) QVERIFY2(kPrintable.contains(box), qPrintable(axis->label()));
    }
    QVERIFY(titled >= 2);
  }

  // A tick label is never cut at the chart's edge: no "000" for 1000, and the
  // telemetry periods above 1000 µs are there in full.
  void tickLabelsWhole() {
    QStringList numbers;
    static const QRegularExpression number(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
    for (const Word& w : Words)
      if (number.match(w.text).hasMatch()) numbers << w.text;
    for (const QString& n : numbers)
      QVERIFY2(n == QLatin1String("0") || !n.startsWith(QLatin1Char('0')) || n.startsWith(QLatin1String("0.")),
               qPrintable(n));
    QVERIFY2(numbers.contains(QStringLiteral("1000")), qPrintable(numbers.join(' ')));
    // Nothing of the page runs beyond its printable area, where it would be cut.
    for (const Word& w : Words)
      QVERIFY2(kPrintable.contains(w.box), qPrintable(QStringLiteral("%1 at %2,%3").arg(w.text).arg(w.box.left()).arg(w.box.top())));
  }

  // The protocol's pages, after the page of charts, are each headed with the ascent and their number.
  void protocolPagesHeaded() {
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {Pdf});
    QVERIFY(info.waitForFinished());
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(info.readAllStandardOutput()));
    QVERIFY(pages.hasMatch());
    const int count = pages.captured(1).toInt();
    QVERIFY2(count >= 3, qPrintable(QString::number(count)));
    for (int page = 2; page <= count; ++page) {
      QProcess text;
      text.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                               QString::number(page), Pdf, QStringLiteral("-")});
      QVERIFY(text.waitForFinished());
      const QString first = QString::fromUtf8(text.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0).trimmed();
      QCOMPARE(first, QStringLiteral("Выпуск 98041512, срок 15.04.1998 12 ч, лист %1").arg(page));
    }
  }

  // The trajectory's time marks (every ten minutes of flight) do not cover one another.
  void trajectoryMarksApart() {
    QList<Word> marks;
    for (const Word& w : Words) {
      bool ok = false;
      const int seconds = w.text.toInt(&ok);
      if (ok && seconds >= 600 && seconds % 600 == 0) marks << w;
    }
    QVERIFY2(marks.size() >= 3, qPrintable(QString::number(marks.size())));
    for (qsizetype i = 0; i < marks.size(); ++i)
      for (qsizetype k = i + 1; k < marks.size(); ++k)
        QVERIFY2(!marks[i].box.intersects(marks[k].box),
                 qPrintable(marks[i].text + QStringLiteral(" over ") + marks[k].text));
  }

  // The quality marks on the charts are the window's Russian words, not the codes of the files.
  void qualityMarksInRussian() {
    const demo::DemoAscent a = demo::MakeAscent(QDateTime(QDate(1998, 4, 16), QTime(0, 0)), 12);
    exporter::Ascent ascent;
    ascent.name = QStringLiteral("98041600");
    ascent.term = QDateTime(QDate(1998, 4, 16), QTime(0, 0));
    ascent.levels = a.Levels;
    for (size_t i = 100; i < 120; ++i) ascent.levels[i].U = 0;          // no humidity over a layer
    ascent.levels.erase(ascent.levels.begin() + 300, ascent.levels.begin() + 330);  // a gap of 5 minutes
    ascent.lastWind = static_cast<int>(ascent.levels.size()) - 1;
    QTemporaryDir out;
    exporter::ChartExport charts(exporter::PrintSettings{QStringLiteral("DejaVu Sans Mono"), 8, 8});
    QString reason;
    const analysis::Summary summary = analysis::analyse(ascent.levels);
    QVERIFY2(charts.write(ascent, summary, exporter::ArchiveContext{}, {QStringLiteral("report")}, QSize(900, 700),
                          out.path(), &reason),
             qPrintable(reason));
    const QList<Word> words = FirstPageWords(out.filePath(QStringLiteral("98041600.report.pdf")));
    QString page;
    for (const Word& w : words) page += w.text;
    QVERIFY2(page.contains(QStringLiteral("разрыв")), qPrintable(page));
    QVERIFY2(page.contains(QStringLiteral("нетвлажности")), qPrintable(page));
    for (const char* code : {"gap", "humidity_missing"}) QVERIFY2(!page.contains(QLatin1String(code)), code);
  }

  // The telemetry's curves, drawn into the report's cell, leave no mark outside the
  // chart's plot area: neither as exported nor with a range narrower than the curves.
  void telemetryInsideItsChart_data() {
    QTest::addColumn<double>("narrowed");  // the part of each axis' range cut off at either end
    QTest::newRow("as exported") << 0.0;
    QTest::newRow("range narrower than the curves") << 0.25;
  }
  void telemetryInsideItsChart() {
    QFETCH(double, narrowed);
    const demo::DemoAscent a = demo::MakeAscent(QDateTime(QDate(1998, 4, 15), QTime(12, 0)), 11);
    std::array<std::unique_ptr<Chart>, 6> charts;
    const ChartId ids[] = {ChartId::Temp, ChartId::Wind, ChartId::XY, ChartId::Z, ChartId::TLM, ChartId::CRD};
    for (size_t i = 0; i < charts.size(); ++i) charts[i].reset(CreateChart(ids[i], nullptr));
    ChartSet set;
    set.ChrtTemp = charts[0].get();
    set.ChrtWind = charts[1].get();
    set.ChrtXY = charts[2].get();
    set.ChrtZ = charts[3].get();
    set.ChrtTLM = charts[4].get();
    set.ChrtCRD = charts[5].get();
    set.CreateSeries(charts[0].get(), charts[1].get(), charts[2].get(), charts[3].get(), charts[4].get(),
                     charts[5].get());
    const auto free = qScopeGuard([&set] { set.FreeSeries(); });
    tBaseArray telemetry(static_cast<int>(a.Tlm.size()), sizeof(tTlmRecord));
    tBaseArray coordinates(static_cast<int>(a.Crd.size()), sizeof(tCrdRecord));
    telemetry.AppendItems(a.Tlm.data(), static_cast<int>(a.Tlm.size()));
    coordinates.AppendItems(a.Crd.data(), static_cast<int>(a.Crd.size()));
    set.PlotRawData(telemetry, coordinates);

    Chart* chart = set.ChrtTLM;
    const QSize chartSize(520, 390);
    const QRectF cell(0, 0, 720, 540);
    const auto draw = [&] {
      QImage image(cell.size().toSize(), QImage::Format_ARGB32);
      image.fill(Qt::white);
      QCPPainter painter(&image);
      exporter::ChartExport::drawReportChart(chart, painter, cell, chartSize);
      painter.end();
      return image;
    };
    draw();  // lays the chart out at the report's size
    for (QCPAxis* axis : chart->axisRect()->axes()) {
      const QCPRange r = axis->range();
      chart->SetFixedRange(axis, QCPRange(r.lower + r.size() * narrowed, r.upper - r.size() * narrowed));
    }
    const QImage with = draw();
    for (ChartSeries* s : {set.srTlm1, set.srTlm2, set.srTlm3, set.srTlm4}) s->setVisible(false);
    const QImage without = draw();
    QCOMPARE(with.size(), without.size());
    const double scale = cell.width() / chartSize.width();
    const QRect plot = chart->axisRect()->rect();
    const QRectF area = QRectF(plot.left() * scale, plot.top() * scale, plot.width() * scale, plot.height() * scale)
                            .adjusted(-1.5, -1.5, 1.5, 1.5);  // the edge's antialiased pixels
    int inside = 0;
    QStringList outside;
    for (int y = 0; y < with.height(); ++y)
      for (int x = 0; x < with.width(); ++x) {
        if (with.pixel(x, y) == without.pixel(x, y)) continue;
        if (area.contains(QPointF(x + 0.5, y + 0.5)))
          ++inside;
        else if (outside.size() < 10)
          outside << QStringLiteral("%1,%2").arg(x).arg(y);
      }
    QVERIFY2(inside > 500, qPrintable(QString::number(inside)));
    QVERIFY2(outside.isEmpty(), qPrintable(QStringLiteral("plot area %1,%2 %3x%4; outside: %5")
                                               .arg(area.left()).arg(area.top()).arg(area.width()).arg(area.height())
                                               .arg(outside.join(QLatin1Char(' ')))));
  }
};

QTEST_MAIN(TestReport)
#include "tst_report.moc"
