// SPDX-License-Identifier: GPL-3.0-or-later
// Chart and text output: titles, protocol text for the clipboard and the
// printer, printed text read back from PDF, export files, clipboard formats,
// and the chart's look being put back after every command.

#include "gui/charts/ChartOutput.h"
#include "gui/charts/EmfPaintEngine.h"
#include "EmfReader.h"
#include "tests/common/ScriptedSeam.h"
#include "tests/common/TestEnv.h"
#include "gui/charts/arcchart.h"
#include "resources/rs_charts.h"
#include "gui/charts/Chart.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <memory>
#include <stdexcept>

Q_DECLARE_METATYPE(ChartId)

namespace {

const QString kCaption = QStringLiteral("Архив Сомбрейн - 05031512");

struct ChartCase {
  ChartId Id;
  const char* Name;
  QString Bottom, Left;
};

const ChartCase kCharts[] = {
    {ChartId::Temp, "Temp", rsAxisTempT, rsAxisHeight},  {ChartId::Wind, "Wind", rsAxisWindSpeed, rsAxisHeight},
    {ChartId::XY, "XY", rsAxisX, rsAxisY},               {ChartId::Z, "Z", rsAxisTime, rsAxisZ},
    {ChartId::TLM, "TLM", rsAxisTime, rsAxisPeriod},     {ChartId::CRD, "CRD", rsAxisTime, rsAxisDistance},
};

// A chart of the given kind with one line of data on its bottom and left axes.
std::unique_ptr<Chart> MakeChart(ChartId id, QVector<double>* xs = nullptr, QVector<double>* ys = nullptr) {
  std::unique_ptr<Chart> chart(CreateChart(id, nullptr));
  chart->resize(700, 450);
  chart->show();  // takes the size (offscreen)
  auto* series = new ChartSeries(chart->xAxis, chart->yAxis);
  series->setPen(QPen(QColor(0xFF, 0, 0), 1));
  const QVector<double> x{20, 12, 3, -10, -35, -55, -52}, y{0.2, 1.5, 3, 6, 10, 13, 18};
  series->AppendPoints(x, y);
  // A point series as the charts draw them: small filled squares without outline.
  auto* points = new ChartSeries(chart->xAxis, chart->yAxis);
  points->setLineStyle(QCPCurve::lsNone);
  points->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssSquare, QPen(Qt::NoPen), QBrush(QColor(0, 0, 0x80)), 6));
  points->AppendPoints({-20, 0}, {9, 4});
  chart->AutoScale();
  chart->replot();
  if (xs) *xs = x;
  if (ys) *ys = y;
  return std::unique_ptr<Chart>(chart.release());
}

// The look a chart has outside the output commands.
void VerifyRestingLook(Chart* chart) {
  QVERIFY(!chart->TitleVisible());
  QVERIFY(chart->TitleText().isEmpty());
  QVERIFY(chart->GradientVisible());
  QVERIFY(!chart->Clipping());
}

bool Have(const char* tool) { return !QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(); }

QString PdfText(const QString& pdf, bool layout = true) {
  QByteArray out;
  QStringList args;
  if (layout) args << QStringLiteral("-layout");
  args << pdf << QStringLiteral("-");
  RunTool(QStringLiteral("pdftotext"), args, &out);
  return QString::fromUtf8(out);
}

struct PdfWord {
  QString Text;
  double X0 = 0, X1 = 0;
};

// The words of a PDF with their horizontal extent, in reading order.
QList<PdfWord> PdfWords(const QString& pdf) {
  QByteArray out;
  QTemporaryDir dir;
  const QString html = dir.filePath(QStringLiteral("words.html"));
  RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, html}, &out);
  QList<PdfWord> words;
  static const QRegularExpression re(
      QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>"));
  auto it = re.globalMatch(QString::fromUtf8(ReadAll(html)));
  while (it.hasNext()) {
    const auto m = it.next();
    words.append({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
  }
  return words;
}

int PdfPages(const QString& pdf) {
  QByteArray out;
  RunTool(QStringLiteral("pdfinfo"), {pdf}, &out);
  for (const QByteArray& line : out.split('\n'))
    if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
  return -1;
}

// The width of the page a PDF's first page has, in points.
double PdfPageWidth(const QString& pdf) {
  QByteArray out;
  QTemporaryDir dir;
  const QString html = dir.filePath(QStringLiteral("page.html"));
  RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, html}, &out);
  static const QRegularExpression re(QStringLiteral("<page width=\"([0-9.]+)\""));
  const auto m = re.match(QString::fromUtf8(ReadAll(html)));
  return m.hasMatch() ? m.captured(1).toDouble() : 0;
}

// The share of the page's width that the drawing covers in a picture of the
// print preview: the page is the white area, the drawing its pixels clearly off white.
double DrawnShareOfPage(const QImage& shot) {
  const QImage image = shot.convertToFormat(QImage::Format_RGB32);
  QRect page, drawn;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == qRgb(255, 255, 255)) page |= QRect(x, y, 1, 1);
  if (page.width() < 2) return 0;
  for (int y = page.top(); y <= page.bottom(); ++y)
    for (int x = page.left(); x <= page.right(); ++x)
      if (qGray(image.pixel(x, y)) < 200) drawn |= QRect(x, y, 1, 1);
  return double(drawn.width()) / page.width();
}

void PdfPrinter(QPrinter& printer, const QString& path) {
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  printer.setPageSize(QPageSize(QPageSize::A4));
}

// "строка 001" ... : lines that show a loss or a doubling.
QStringList NumberedLines(int count) {
  QStringList lines;
  for (int i = 1; i <= count; ++i) lines << QStringLiteral("строка %1").arg(i, 3, 10, QLatin1Char('0'));
  return lines;
}

QString OutDir() {
  const QString d = TestOutputDir();
  QDir().mkpath(d);
  return d;
}

}  // namespace

class TestChartOutput : public QObject {
  Q_OBJECT
 private slots:
  void outputTitle_data();
  void outputTitle();
  void protocolText_data();
  void protocolText();
  void printLines_data();
  void printLines();
  void printedText();
  void printedTextPages();
  void printTextFails();
  void printedPagesHeaded();
  void paperGridsLighter_data();
  void paperGridsLighter();
  void printTitle_data();
  void printTitle();
  void exportFormats_data();
  void exportFormats();
  void exportFileName_data();
  void exportFileName();
  void exportReplacesFile_data();
  void exportReplacesFile();
  void exportBitmapFormat();
  void exportFailureRestoresTitle();
  void exportReplacesLink_data();
  void exportReplacesLink();
  void copyChart_data();
  void copyChart();
  void printChartThroughPreview();
  void previewFillsPage();
  void failingPreviewRestoresLook();
  void everyChartAsMetafile_data();
  void everyChartAsMetafile();
  void copyWindowPicture();
};

// ---- titles ----

void TestChartOutput::outputTitle_data() {
  QTest::addColumn<uint>("index");
  QTest::addColumn<QString>("title");
  QTest::newRow("no index") << 0u << kCaption;
  QTest::newRow("index") << 27612u << kCaption + QStringLiteral("-27612");
  QTest::newRow("lowest index") << 20000u << kCaption + QStringLiteral("-20000");
}

void TestChartOutput::outputTitle() {
  QFETCH(uint, index);
  QFETCH(QString, title);
  QCOMPARE(OutputTitle(kCaption, index), title);
}

// ---- protocol text ----

void TestChartOutput::protocolText_data() {
  QTest::addColumn<QStringList>("lines");
  QTest::addColumn<QList<bool>>("selected");
  QTest::addColumn<bool>("selectionOnly");
  QTest::addColumn<bool>("print");
  QTest::addColumn<int>("margin");
  QTest::addColumn<QString>("text");
  const QStringList lines{QStringLiteral("ИНДЕКС 27612"), QString(), QStringLiteral("P   H   T")};
  const QList<bool> sel{false, true, true};
  QTest::newRow("copy all") << lines << sel << false << false << 8
                            << QStringLiteral("ИНДЕКС 27612\r\n\r\nP   H   T\r\n");
  QTest::newRow("copy selected, list order") << lines << sel << true << false << 8 << QStringLiteral("\r\nP   H   T\r\n");
  QTest::newRow("copy, nothing selected") << lines << QList<bool>{false, false, false} << true << false << 8 << QString();
  QTest::newRow("copy, no lines") << QStringList() << QList<bool>() << false << false << 8 << QString();
  QTest::newRow("print all, margin 8")
      << lines << sel << false << true << 8
      << QStringLiteral("        ИНДЕКС 27612\r\n        \r\n        P   H   T\r\n");
  QTest::newRow("print selected, margin 2") << lines << QList<bool>{true, false, false} << true << true << 2
                                            << QStringLiteral("  ИНДЕКС 27612\r\n");
  QTest::newRow("print, margin 0") << QStringList{QStringLiteral("a")} << QList<bool>{} << false << true << 0
                                   << QStringLiteral("a\r\n");
}

void TestChartOutput::protocolText() {
  QFETCH(QStringList, lines);
  QFETCH(QList<bool>, selected);
  QFETCH(bool, selectionOnly);
  QFETCH(bool, print);
  QFETCH(int, margin);
  QFETCH(QString, text);
  QCOMPARE(ProtocolText(lines, selected, selectionOnly, print, margin), text);
}

void TestChartOutput::printLines_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("lines");
  QTest::newRow("empty text: one empty line") << QString() << QStringList{QString()};
  QTest::newRow("one line and the extra line end") << QStringLiteral("  a\r\n") << QStringList{QStringLiteral("  a"), QString()};
  QTest::newRow("two lines") << QStringLiteral("a\r\nb\r\n")
                             << QStringList{QStringLiteral("a"), QStringLiteral("b"), QString()};
}

void TestChartOutput::printLines() {
  QFETCH(QString, text);
  QFETCH(QStringList, lines);
  QCOMPARE(PrintLines(text), lines);
}

void TestChartOutput::printedText() {
  if (!Have("pdftotext") || !Have("pdffonts")) QSKIP("poppler-utils are not installed");
  const QStringList lines{QStringLiteral("ИНДЕКС 27612"), QStringLiteral("P      H     T"), QStringLiteral("1000  120  15.2")};
  QString text8, text0;
  const QString pdf8 = OutDir() + QStringLiteral("/printed-text-margin8.pdf");
  const QString pdf0 = OutDir() + QStringLiteral("/printed-text-margin0.pdf");
  for (int margin : {8, 0}) {
    QPrinter printer;
    PdfPrinter(printer, margin ? pdf8 : pdf0);
    const QString text = ProtocolText(lines, {}, false, true, margin);
    QVERIFY(PrintText(printer, QStringLiteral("DejaVu Sans Mono"), 10, text));
  }
  // The text comes out line by line; with margin 8 each line stands eight
  // character cells further right than without.
  const QList<PdfWord> words8 = PdfWords(pdf8), words0 = PdfWords(pdf0);
  QStringList seen;
  for (const PdfWord& w : words8) seen << w.Text;
  QCOMPARE(seen, QStringLiteral("ИНДЕКС 27612 P H T 1000 120 15.2").split(QLatin1Char(' ')));
  QCOMPARE(words0.size(), words8.size());
  const double cell = (words8[1].X1 - words8[1].X0) / 5;  // "27612" in a fixed-pitch font
  for (int i = 0; i < words8.size(); ++i) {
    const double shift = (words8[i].X0 - words0[i].X0) / cell;
    QVERIFY2(std::abs(shift - 8) < 0.1, qPrintable(QStringLiteral("%1: %2").arg(words8[i].Text).arg(shift)));
  }
  QByteArray fonts;
  RunTool(QStringLiteral("pdffonts"), {pdf8}, &fonts);
  QVERIFY2(fonts.contains("DejaVuSansMono"), fonts.constData());
}

void TestChartOutput::printedTextPages() {
  if (!Have("pdftotext") || !Have("pdfinfo")) QSKIP("poppler-utils are not installed");
  const QStringList lines = NumberedLines(150);
  const QString pdf = OutDir() + QStringLiteral("/printed-text-pages.pdf");
  QPrinter printer;
  PdfPrinter(printer, pdf);
  QVERIFY(PrintText(printer, QStringLiteral("DejaVu Sans Mono"), 10, ProtocolText(lines, {}, false, true, 8)));
  const int pages = PdfPages(pdf);
  QVERIFY2(pages >= 2 && pages <= 4, qPrintable(QString::number(pages)));
  // Every line once, in order, across the pages.
  QStringList found;
  for (const QString& l : PdfText(pdf, false).split(QLatin1Char('\n')))
    if (l.trimmed().startsWith(QStringLiteral("строка"))) found << l.trimmed();
  QCOMPARE(found, lines);

  // A text that ends exactly at a page's foot starts no empty page for its extra line end.
  QPrinter probe;
  PdfPrinter(probe, OutDir() + QStringLiteral("/printed-text-probe.pdf"));
  QPainter measure(&probe);
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setPointSize(10);
  const int perPage = int(probe.height() / QFontMetricsF(font, &probe).lineSpacing());
  measure.end();
  const QString exact = OutDir() + QStringLiteral("/printed-text-exact.pdf");
  QPrinter printer2;
  PdfPrinter(printer2, exact);
  QVERIFY(PrintText(printer2, QStringLiteral("DejaVu Sans Mono"), 10,
                    ProtocolText(lines.mid(0, perPage), {}, false, true, 0)));
  QCOMPARE(PdfPages(exact), 1);
}

void TestChartOutput::printTextFails() {
  // Said to the user, not to the terminal.
  QTest::failOnWarning(QRegularExpression(QStringLiteral("QPainter::begin")));
  QPrinter printer;
  PdfPrinter(printer, QStringLiteral("/nonexistent-folder-quorx/out.pdf"));
  QVERIFY(!PrintText(printer, QStringLiteral("DejaVu Sans Mono"), 8, QStringLiteral("a\r\n")));
  QString problem;
  QVERIFY(!PrintText(printer, QStringLiteral("DejaVu Sans Mono"), 8, QStringLiteral("a\r\n"), &problem));
  QVERIFY2(problem.contains(QStringLiteral("/nonexistent-folder-quorx/out.pdf")), qPrintable(problem));
}

// Every page after the first starts with the heading and its number; the text's lines
// follow it, none lost or doubled.
void TestChartOutput::printedPagesHeaded() {
  if (!Have("pdftotext") || !Have("pdfinfo")) QSKIP("poppler-utils are not installed");
  const QStringList lines = NumberedLines(150);
  const QString pdf = OutDir() + QStringLiteral("/printed-text-headed.pdf");
  QPrinter printer;
  PdfPrinter(printer, pdf);
  const QString heading = QStringLiteral("        Выпуск 05031512, срок 15.03.2005 12 ч");
  QVERIFY(PrintText(printer, QStringLiteral("DejaVu Sans Mono"), 10, ProtocolText(lines, {}, false, true, 8), heading,
                    nullptr));
  const int pages = PdfPages(pdf);
  QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
  QStringList found;
  for (int page = 1; page <= pages; ++page) {
    QByteArray out;
    RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                          QString::number(page), pdf, QStringLiteral("-")}, &out);
    QStringList text = QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& l : text) l = l.trimmed();
    text.removeAll(QString());
    QVERIFY(!text.isEmpty());
    if (page == 1) {
      QCOMPARE(text.first(), QStringLiteral("строка 001"));
    } else {
      QCOMPARE(text.first(), heading.trimmed() + QStringLiteral(", лист %1").arg(page));
      text.removeFirst();
    }
    for (const QString& l : text)
      if (l.startsWith(QStringLiteral("строка"))) found << l;
  }
  QCOMPARE(found, lines);
}

// On paper the grid lines are lighter than any curve of the chart, and the chart's
// own look comes back afterwards.
void TestChartOutput::paperGridsLighter_data() {
  QTest::addColumn<ChartId>("id");
  for (const ChartCase& c : kCharts) QTest::newRow(c.Name) << c.Id;
}

void TestChartOutput::paperGridsLighter() {
  QFETCH(ChartId, id);
  auto chart = MakeChart(id);
  QList<QPen> before;
  QList<QCPGrid*> grids;
  for (QCPAxis* axis : chart->axisRect()->axes())
    if (axis->grid()->visible()) {
      grids << axis->grid();
      before << axis->grid()->pen();
    }
  QVERIFY(!grids.isEmpty());
  int darkestCurve = 255;
  for (int i = 0; i < chart->plottableCount(); ++i)
    if (chart->plottable(i)->visible() && chart->plottable(i)->pen().style() != Qt::NoPen)
      darkestCurve = std::min(darkestCurve, chart->plottable(i)->pen().color().lightness());
  {
    const PaperGrids paper(chart.get());
    for (qsizetype i = 0; i < grids.size(); ++i) {
      const QColor c = grids[i]->pen().color();
      QVERIFY2(c.lightness() >= 200 && c.lightness() > before[i].color().lightness(), qPrintable(c.name()));
      QVERIFY2(c.lightness() > darkestCurve, qPrintable(c.name()));
    }
  }
  for (qsizetype i = 0; i < grids.size(); ++i) QCOMPARE(grids[i]->pen(), before[i]);
}

void TestChartOutput::printTitle_data() {
  QTest::addColumn<QString>("primary");
  QTest::addColumn<QString>("secondary");
  QTest::addColumn<uint>("station");
  QTest::addColumn<QString>("title");
  QTest::newRow("ascent and term") << "05031512" << "" << 0u << "Выпуск 05031512, срок 15.03.2005 12 ч";
  QTest::newRow("no secondary") << "98123100" << ":::" << 0u << "Выпуск 98123100, срок 31.12.1998 00 ч";
  QTest::newRow("secondary and station") << "05031512" << "05031600" << 27612u
                                         << "Выпуск 05031512, срок 15.03.2005 12 ч, вторичный 05031600, станция 27612";
  QTest::newRow("a name that is no date") << "PROBE" << "" << 0u << "Выпуск PROBE";
}

void TestChartOutput::printTitle() {
  QFETCH(QString, primary);
  QFETCH(QString, secondary);
  QFETCH(uint, station);
  QFETCH(QString, title);
  QCOMPARE(PrintTitle(primary, secondary, station), title);
}

// The formats that Linux programs open, beside the station's two: each file is what its name says.
void TestChartOutput::exportFormats_data() {
  QTest::addColumn<int>("format");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("fileSays");  // what file(1) says of it
  QTest::newRow("PNG") << int(DiagramFormat::Png) << "05031512(Ветер).PNG" << QByteArray("PNG image data");
  QTest::newRow("SVG") << int(DiagramFormat::Svg) << "05031512(Ветер).SVG" << QByteArray("SVG");
  QTest::newRow("PDF") << int(DiagramFormat::Pdf) << "05031512(Ветер).PDF" << QByteArray("PDF document");
  QTest::newRow("BMP") << int(DiagramFormat::Bitmap) << "05031512(Ветер).BMP" << QByteArray("PC bitmap");
}

void TestChartOutput::exportFormats() {
  QFETCH(int, format);
  QFETCH(QString, name);
  QFETCH(QByteArray, fileSays);
  auto chart = MakeChart(ChartId::Wind);
  QTemporaryDir dir;
  const auto kind = static_cast<DiagramFormat>(format);
  const QString path = ExportFileName(dir.path(), QStringLiteral("05031512"), QStringLiteral("Ветер"), kind);
  QCOMPARE(path, dir.path() + QLatin1Char('/') + name);
  const QString title = OutputTitle(kCaption, 27612);
  QVERIFY(SaveDiagram(chart.get(), path, kind, title));
  VerifyRestingLook(chart.get());
  QVERIFY(QFileInfo(path).size() > 0);
  if (Have("file")) {
    QByteArray out;
    RunTool(QStringLiteral("file"), {path}, &out);
    QVERIFY2(out.contains(fileSays), out.constData());
  }
  if (kind == DiagramFormat::Pdf && Have("pdftotext")) QVERIFY2(PdfText(path, false).contains(title), qPrintable(PdfText(path, false)));
  if (kind == DiagramFormat::Svg) QVERIFY(ReadAll(path).contains(title.toUtf8()));
  if (kind == DiagramFormat::Png) QCOMPARE(QImage(path).size(), chart->size());
  // A folder that is not there: the message names the file.
  QString error;
  const QString missing = ExportFileName(QStringLiteral("/nonexistent-folder-quorx"), QStringLiteral("05031512"),
                                         QStringLiteral("Ветер"), kind);
  QVERIFY(!SaveDiagram(chart.get(), missing, kind, title, &error));
  QVERIFY2(error.contains(missing), qPrintable(error));
  VerifyRestingLook(chart.get());
}

// ---- export ----

void TestChartOutput::exportFileName_data() {
  QTest::addColumn<QString>("folder");
  QTest::addColumn<bool>("bitmap");
  QTest::addColumn<QString>("name");
  QTest::newRow("bitmap, folder without /") << "/home/u/pics" << true << "/home/u/pics/05031512(Ветер).BMP";
  QTest::newRow("bitmap, folder with /") << "/home/u/pics/" << true << "/home/u/pics/05031512(Ветер).BMP";
  QTest::newRow("metafile, folder without /") << "/home/u/pics" << false << "/home/u/pics/05031512(Ветер).WMF";
  QTest::newRow("metafile, root folder") << "/" << false << "/05031512(Ветер).WMF";
}

void TestChartOutput::exportFileName() {
  QFETCH(QString, folder);
  QFETCH(bool, bitmap);
  QFETCH(QString, name);
  QCOMPARE(ExportFileName(folder, QStringLiteral("05031512"), QStringLiteral("Ветер"), bitmap), name);
}

void TestChartOutput::exportReplacesFile_data() {
  QTest::addColumn<bool>("bitmap");
  QTest::newRow("bitmap") << true;
  QTest::newRow("metafile") << false;
}

void TestChartOutput::exportReplacesFile() {
  QFETCH(bool, bitmap);
  auto chart = MakeChart(ChartId::Wind);
  QTemporaryDir dir;
  const QString path = ExportFileName(dir.path(), QStringLiteral("05031512"), QStringLiteral("Ветер"), bitmap);
  QVERIFY(SaveDiagram(chart.get(), path, bitmap, OutputTitle(kCaption, 0)));
  VerifyRestingLook(chart.get());
  const QByteArray first = ReadAll(path);
  QVERIFY(!first.isEmpty());
  QVERIFY(SaveDiagram(chart.get(), path, bitmap, OutputTitle(kCaption, 27612)));
  VerifyRestingLook(chart.get());
  const QByteArray second = ReadAll(path);
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
  QVERIFY(second != first);  // the title drawn differs
  if (!bitmap) {
    const QList<EmfRecord> recs = [&] {
      QString e;
      return WalkEmf(second, &e);
    }();
    QStringList texts;
    for (const EmfRecord& r : RecordsOf(recs, emr::ExtTextOutW)) texts << TextOf(r);
    QVERIFY2(texts.contains(kCaption + QStringLiteral("-27612")), qPrintable(texts.join('|')));
    // The on-screen gradient is kept in the export: drawn as a bitmap.
    QVERIFY(!RecordsOf(recs, emr::StretchDiBits).isEmpty());
  }
}

void TestChartOutput::exportBitmapFormat() {
  auto chart = MakeChart(ChartId::Wind);
  const QString path = ExportFileName(OutDir(), QStringLiteral("05031512"), QStringLiteral("Ветер"), true);
  QVERIFY(SaveDiagram(chart.get(), path, true, OutputTitle(kCaption, 27612)));
  const QImage image(path);
  QCOMPARE(image.size(), chart->size());
  // The on-screen background: the gradient's top colour is white, its bottom #E0EEF1.
  const QColor bottom = image.pixelColor(2, image.height() - 2);
  QVERIFY2(std::abs(bottom.red() - 0xE0) <= 4 && std::abs(bottom.blue() - 0xF1) <= 4, qPrintable(bottom.name()));
  if (Have("file")) {
    QByteArray out;
    RunTool(QStringLiteral("file"), {path}, &out);
    QVERIFY2(out.contains("PC bitmap"), out.constData());
  }
  // The metafile of the same chart, kept beside it with its conversion for a look.
  const QString wmf = ExportFileName(OutDir(), QStringLiteral("05031512"), QStringLiteral("Ветер"), false);
  QVERIFY(SaveDiagram(chart.get(), wmf, false, OutputTitle(kCaption, 27612)));
  if (Have("emf2svg-conv")) {
    const QString svg = OutDir() + QStringLiteral("/05031512(Ветер).svg");
    QCOMPARE(RunTool(QStringLiteral("emf2svg-conv"), {QStringLiteral("-i"), wmf, QStringLiteral("-o"), svg}), 0);
    SvgToPng(svg, OutDir() + QStringLiteral("/05031512(Ветер)-svg.png"));
  }
}

void TestChartOutput::exportFailureRestoresTitle() {
  auto chart = MakeChart(ChartId::Z);
  chart->SetGradientVisible(false);  // export leaves gradient and clipping as they are
  chart->SetClipping(true);
  for (bool bitmap : {true, false}) {
    const QString path = ExportFileName(QStringLiteral("/nonexistent-folder-quorx"), QStringLiteral("05031512"),
                                        QStringLiteral("Кривая подъема"), bitmap);
    QString error;
    QVERIFY(!SaveDiagram(chart.get(), path, bitmap, kCaption, &error));
    QVERIFY2(error.contains(path), qPrintable(error));
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(!chart->TitleVisible());
    QVERIFY(chart->TitleText().isEmpty());
    QVERIFY(!chart->GradientVisible());
    QVERIFY(chart->Clipping());
  }
}

// An export file that is a link into the archive: the link is replaced by the
// picture, the archive file stays as it was.
void TestChartOutput::exportReplacesLink_data() {
  QTest::addColumn<bool>("bitmap");
  QTest::newRow("bitmap") << true;
  QTest::newRow("metafile") << false;
}

void TestChartOutput::exportReplacesLink() {
  QFETCH(bool, bitmap);
  TestEnv env;
  const QString edt = env.Write(QStringLiteral("arc/RESULT/2612/26122200.EDT"), QByteArray(31712, 'E'));
  const QByteArray before = TreeChecksum(env.Path(QStringLiteral("arc")));
  QDir().mkpath(env.Path(QStringLiteral("EXPORT")));
  const QString path = ExportFileName(env.Path(QStringLiteral("EXPORT")), QStringLiteral("26122200"),
                                      QStringLiteral("Температура и Влажность"), bitmap);
  QVERIFY(QFile::link(edt, path));
  auto chart = MakeChart(ChartId::Temp);
  QString error;
  QVERIFY2(SaveDiagram(chart.get(), path, bitmap, OutputTitle(kCaption, 0), &error), qPrintable(error));
  QCOMPARE(TreeChecksum(env.Path(QStringLiteral("arc"))), before);
  const QFileInfo written(path);
  QVERIFY(!written.isSymLink());
  QVERIFY(written.isFile());
  QVERIFY(written.size() > 0);
  QCOMPARE(QDir(env.Path(QStringLiteral("EXPORT"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1);
}

// ---- clipboard ----

void TestChartOutput::copyChart_data() {
  QTest::addColumn<bool>("metafile");
  QTest::addColumn<QStringList>("formats");
  QTest::newRow("bitmap") << false << QStringList{QStringLiteral("application/x-qt-image")};
  QTest::newRow("metafile") << true
                            << QStringList{QStringLiteral("image/emf"), QStringLiteral("image/x-emf"),
                                           QStringLiteral("image/svg+xml")};
}

void TestChartOutput::copyChart() {
  QFETCH(bool, metafile);
  QFETCH(QStringList, formats);
  auto chart = MakeChart(ChartId::Temp);
  ScriptedSeam seam;
  QPrinter printer;
  QApplication::clipboard()->clear();
  const QString title = OutputTitle(kCaption, 27612);
  OutputChart(chart.get(), false, metafile, title, seam, printer, nullptr);
  VerifyRestingLook(chart.get());
  QVERIFY(seam.Calls.empty());

  const QMimeData* data = QApplication::clipboard()->mimeData();
  QVERIFY(data);
  QStringList have = data->formats();
  have.sort();
  formats.sort();
  if (metafile) {
    QCOMPARE(have, formats);
    const QByteArray emf = data->data(QStringLiteral("image/emf"));
    QCOMPARE(data->data(QStringLiteral("image/x-emf")), emf);
    QString error;
    const QList<EmfRecord> recs = WalkEmf(emf, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QStringList texts;
    for (const EmfRecord& r : RecordsOf(recs, emr::ExtTextOutW)) texts << TextOf(r);
    QVERIFY(texts.contains(title));
    QVERIFY(texts.contains(rsAxisHeight));
    QVERIFY(RecordsOf(recs, emr::StretchDiBits).isEmpty());  // gradient hidden: all vector
    QVERIFY(data->data(QStringLiteral("image/svg+xml")).contains(title.toUtf8()));
  } else {
    QVERIFY(data->hasImage());
    QVERIFY(!data->hasFormat(QStringLiteral("image/emf")));
    const QImage image = qvariant_cast<QImage>(data->imageData());
    QCOMPARE(image.size(), chart->size());
    // Gradient hidden while copying: the corners are white, not #D0FFD0 / #FFDFDF.
    QCOMPARE(image.pixelColor(1, image.height() - 2), QColor(Qt::white));
    QCOMPARE(image.pixelColor(1, 1), QColor(Qt::white));
  }
}

void TestChartOutput::printChartThroughPreview() {
  auto chart = MakeChart(ChartId::Temp);
  ScriptedSeam seam;
  QPrinter printer;
  const QString pdf = OutDir() + QStringLiteral("/printed-chart.pdf");
  PdfPrinter(printer, pdf);
  QFile::remove(pdf);
  const QString title = OutputTitle(kCaption, 27612);
  int pages = -1;
  seam.DialogScripts.push_back([&](QDialog& dialog) {
    // While the preview is open the chart shows its title, no gradient and clips.
    [&] {
      QVERIFY(qobject_cast<QPrintPreviewDialog*>(&dialog));
      QVERIFY(chart->TitleVisible());
      QCOMPARE(chart->TitleText(), title);
      QVERIFY(!chart->GradientVisible());
      QVERIFY(chart->Clipping());
    }();
    auto* preview = dialog.findChild<QPrintPreviewWidget*>();
    if (!preview) return int(QDialog::Rejected);
    preview->updatePreview();
    pages = preview->pageCount();
    preview->print();  // the user's print button
    return int(QDialog::Accepted);
  });
  OutputChart(chart.get(), true, false, title, seam, printer, nullptr);
  if (QTest::currentTestFailed()) return;
  VerifyRestingLook(chart.get());
  QCOMPARE(seam.CallsOf(QStringLiteral("dialog")).size(), size_t(1));
  QCOMPARE(pages, 1);
  QVERIFY(QFileInfo(pdf).size() > 0);
  if (!Have("pdftotext")) return;
  const QString text = PdfText(pdf, false);
  QVERIFY2(text.contains(title), qPrintable(text));
  QVERIFY2(text.contains(rsAxisHeight), qPrintable(text));
  // The chart is scaled up to the page's width: its words spread across most of it.
  const QList<PdfWord> words = PdfWords(pdf);
  QVERIFY(!words.isEmpty());
  double left = words.first().X0, right = words.first().X1;
  for (const PdfWord& w : words) {
    left = std::min(left, w.X0);
    right = std::max(right, w.X1);
  }
  const double pageWidth = PdfPageWidth(pdf);
  QVERIFY(pageWidth > 0);
  QVERIFY2((right - left) / pageWidth > 0.6, qPrintable(QStringLiteral("%1..%2 of %3").arg(left).arg(right).arg(pageWidth)));
  if (Have("pdftoppm"))
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                         QStringLiteral("-singlefile"), pdf, OutDir() + QStringLiteral("/printed-chart")});
}

void TestChartOutput::previewFillsPage() {
  auto chart = MakeChart(ChartId::Temp);
  ScriptedSeam seam;
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageSize(QPageSize(QPageSize::A4));
  const int resolution = printer.resolution();
  double share = -1;
  seam.DialogScripts.push_back([&](QDialog& dialog) {
    auto* preview = dialog.findChild<QPrintPreviewWidget*>();
    if (!preview) return int(QDialog::Rejected);
    dialog.resize(640, 900);
    dialog.show();
    preview->setZoomMode(QPrintPreviewWidget::FitToWidth);
    preview->updatePreview();
    QCoreApplication::processEvents();
    const QImage shot = preview->grab().toImage();
    shot.save(OutDir() + QStringLiteral("/print-preview.png"));
    share = DrawnShareOfPage(shot);
    dialog.hide();
    return int(QDialog::Rejected);
  });
  OutputChart(chart.get(), true, false, OutputTitle(kCaption, 27612), seam, printer, nullptr);
  // The chart, scaled to the page, covers most of its width (not a stamp in a corner).
  QVERIFY2(share > 0.6, qPrintable(QString::number(share)));
  QCOMPARE(printer.resolution(), resolution);  // the printer is left as it was
  VerifyRestingLook(chart.get());
}

void TestChartOutput::failingPreviewRestoresLook() {
  auto chart = MakeChart(ChartId::CRD);
  ScriptedSeam seam;
  QPrinter printer;
  seam.DialogScripts.push_back([](QDialog&) -> int { throw std::runtime_error("printer gone"); });
  QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                           OutputChart(chart.get(), true, false, kCaption, seam, printer, nullptr));
  VerifyRestingLook(chart.get());
  // A cancelled preview prints nothing and also leaves the chart as it was.
  OutputChart(chart.get(), true, false, kCaption, seam, printer, nullptr);  // no script: Cancel
  VerifyRestingLook(chart.get());
}

// ---- the six charts through an independent reader ----

void TestChartOutput::everyChartAsMetafile_data() {
  QTest::addColumn<ChartId>("id");
  QTest::addColumn<QString>("bottom");
  QTest::addColumn<QString>("left");
  for (const ChartCase& c : kCharts) QTest::newRow(c.Name) << c.Id << c.Bottom << c.Left;
}

void TestChartOutput::everyChartAsMetafile() {
  QFETCH(ChartId, id);
  QFETCH(QString, bottom);
  QFETCH(QString, left);
  if (!Have("emf2svg-conv")) QSKIP("emf2svg-conv is not installed");
  QVector<double> xs, ys;
  auto chart = MakeChart(id, &xs, &ys);
  // Where the points lie with the title shown, as in the export.
  chart->SetOutputTitle(OutputTitle(kCaption, 27612));
  chart->ShowTitle(true);
  chart->replot();
  QList<QPoint> pixels;
  for (int i = 0; i < xs.size(); ++i)
    pixels << QPoint(qRound(chart->xAxis->coordToPixel(xs[i])), qRound(chart->yAxis->coordToPixel(ys[i])));
  chart->ShowTitle(false);
  chart->SetOutputTitle(QString());
  chart->replot();
  const QString base = OutDir() + QStringLiteral("/chart-") + QString::fromLatin1(QTest::currentDataTag());
  QVERIFY(SaveDiagram(chart.get(), base + QStringLiteral(".emf"), false, OutputTitle(kCaption, 27612)));
  chart->grab().save(base + QStringLiteral("-screen.png"));
  QByteArray log;
  QCOMPARE(RunTool(QStringLiteral("emf2svg-conv"),
                   {QStringLiteral("-i"), base + QStringLiteral(".emf"), QStringLiteral("-o"), base + QStringLiteral(".svg")},
                   &log),
           0);
  const QByteArray svg = ReadAll(base + QStringLiteral(".svg"));
  QVERIFY(svg.contains(bottom.toUtf8()));
  QVERIFY(svg.contains(left.toUtf8()));
  QVERIFY(svg.contains(OutputTitle(kCaption, 27612).toUtf8()));
  QVERIFY(svg.count("fill=\"#000080\"") >= 2);  // the point symbols
  // The line's points are vertices in the picture.
  int found = 0;
  for (const QPoint& p : pixels) {
    const QString x = QString::number(p.x()), y = QString::number(p.y());
    if (svg.contains((x + QStringLiteral(".0000,") + y + QStringLiteral(".0000")).toUtf8())) ++found;
  }
  QVERIFY2(found >= xs.size() - 1, qPrintable(QString::number(found)));  // rounding may move one point a pixel
  SvgToPng(base + QStringLiteral(".svg"), base + QStringLiteral("-svg.png"));
}

// ---- the window ----

void TestChartOutput::copyWindowPicture() {
  QTabWidget tabs;
  tabs.setTabPosition(QTabWidget::West);
  tabs.addTab(new QWidget, QStringLiteral("Первичный"));
  tabs.addTab(new QWidget, QStringLiteral("Ветер"));
  tabs.resize(320, 200);
  QApplication::clipboard()->clear();
  CopyWindowPicture(&tabs);
  const QImage image = QApplication::clipboard()->image();
  QCOMPARE(image.size(), QSize(320, 200));
}

QTEST_MAIN(TestChartOutput)
#include "tst_chartoutput.moc"
