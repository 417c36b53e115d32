// SPDX-License-Identifier: GPL-3.0-or-later
// Printing as a Linux user prints: through a CUPS queue. A print server of the
// test's own takes the jobs, and what it received is read back from the job's
// document (pdftotext, pdfinfo, pdffonts), never from the program's own state.

#include "PrintFixture.h"
#include "PrivateCups.h"
#include "gui/charts/Chart.h"

#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <cmath>

using namespace printfixture;

namespace {

const QString kStation = QStringLiteral("station");
const QString kLogbook = QStringLiteral("logbook");
const QString kMono = QStringLiteral("DejaVu Sans Mono");
constexpr int kRows = 150;
constexpr double kMonoAdvance = 1233.0 / 2048.0;  // DejaVu Sans Mono: advance of every glyph per em

QStringList Words(const QList<PdfWord>& words) {
  QStringList out;
  for (const PdfWord& w : words) out << w.Text;
  return out;
}
QStringList Words(const QList<QList<PdfWord>>& pages) {
  QStringList out;
  for (const auto& p : pages) out << Words(p);
  return out;
}
QStringList WordsOf(const QStringList& lines) {
  return lines.join(QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}
// The first word of each printed line of a page, with its place.
QList<PdfWord> LineStarts(const QList<PdfWord>& page) {
  QList<PdfWord> starts;
  for (const PdfWord& w : page)
    if (starts.isEmpty() || std::abs(w.Y0 - starts.last().Y0) > 1) starts << w;
  return starts;
}
QString NoSpace(QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s+"))); }

// What a print is titled with: the ascent and its term (the fixture's is 15.04.1998 12).
const QString kPrintTitle = QStringLiteral("Выпуск 98041512, срок 15.04.1998 12 ч");

// The words of the first printed line of a page, and the page without that line.
QList<PdfWord> FirstLine(const QList<PdfWord>& page) {
  QList<PdfWord> line;
  for (const PdfWord& w : page)
    if (line.isEmpty() || std::abs(w.Y0 - line.first().Y0) <= 1) line << w;
  return line;
}
// The text of the pages without the heading that every page after the first starts with.
QList<QList<PdfWord>> Bodies(const QList<QList<PdfWord>>& pages) {
  QList<QList<PdfWord>> bodies;
  for (qsizetype i = 0; i < pages.size(); ++i)
    bodies << (i == 0 ? pages[i] : pages[i].mid(FirstLine(pages[i]).size()));
  return bodies;
}
// Checks that page 1 has no heading and every later page starts with "<title>, лист N".
QString HeadingProblem(const QList<QList<PdfWord>>& pages, const QString& title) {
  if (pages.isEmpty()) return QStringLiteral("no pages");
  if (Words(FirstLine(pages[0])).join(QLatin1Char(' ')).startsWith(QStringLiteral("Выпуск")))
    return QStringLiteral("page 1 has a heading");
  for (qsizetype i = 1; i < pages.size(); ++i) {
    const QString line = Words(FirstLine(pages[i])).join(QLatin1Char(' '));
    const QString want = title + QStringLiteral(", лист %1").arg(i + 1);
    if (line != want) return QStringLiteral("page %1 starts with \"%2\", not \"%3\"").arg(i + 1).arg(line, want);
  }
  return {};
}

QByteArray SystemCupsSum() { return QFileInfo::exists(QStringLiteral("/etc/cups")) ? TreeChecksum(QStringLiteral("/etc/cups")) : QByteArray(); }

}  // namespace

class TestPrint : public QObject {
  Q_OBJECT
 private:
  PrivateCups Cups;
  QByteArray SystemSum;
  bool SystemSocket = false;
  std::unique_ptr<TestEnv> Env;
  ScriptedSeam Seam;
  std::unique_ptr<TfmMainFrm> W;
  QStringList Protocol = ProtocolLines(kRows);

  int JobCount(const QString& queue) const { return int(Cups.jobs(queue).size()); }
  // The next job of the queue, after `before` jobs; fails the test when none comes.
  PrintedJob NextJob(const QString& queue, int before) {
    const std::optional<PrintedJob> job = Cups.waitForJobs(queue, before + 1);
    if (!job) {
      QTest::qFail(qPrintable(QStringLiteral("no job arrived in ") + queue), __FILE__, __LINE__);
      return {};
    }
    return *job;
  }
  void FocusText() {
    // A dialog shown before may have taken the activation.
    W->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(W.get()));
    W->ui().PageControlTU->setCurrentWidget(W->ui().tsPrimary);
    W->ui().lbPrim->setFocus();
    QTRY_VERIFY(W->ui().idPrintSelected->isEnabled());
  }
  void Select(int first, int count) {
    W->ui().lbPrim->clearSelection();
    for (int r = first; r < first + count; ++r) W->ui().lbPrim->item(r)->setSelected(true);
  }
  // The print preview, answered with its print button.
  void PrintFromPreview() {
    Seam.DialogScripts.push_back([](QDialog& dialog) {
      auto* preview = dialog.findChild<QPrintPreviewWidget*>();
      if (!qobject_cast<QPrintPreviewDialog*>(&dialog) || !preview) return int(QDialog::Rejected);
      preview->updatePreview();
      preview->print();
      return int(QDialog::Accepted);
    });
  }
  // Prints the protocol with the item from its preview and waits for its job.
  PrintedJob PrintProtocol(QAction* item, int margin, const QString& queue = kStation) {
    W->Settings.PrintMargin = margin;
    const int before = JobCount(queue);
    PrintFromPreview();
    item->trigger();
    [&] {
      const auto dialogs = Seam.CallsOf(QStringLiteral("dialog"));
      QVERIFY(!dialogs.empty());
      QCOMPARE(dialogs.back().Text, QStringLiteral("QPrintPreviewDialog"));
    }();
    return NextJob(queue, before);
  }
  // "Свойства" of a printer dialog: its page-size field set to `paper`, then "OK". False when
  // the properties dialog or the paper is not offered.
  static bool ChoosePaper(QDialog& dialog, const QString& paper) {
    auto* button = dialog.findChild<QPushButton*>(QStringLiteral("properties"));
    if (!button || !button->isEnabled()) return false;
    bool chosen = false;
    // The properties dialog runs modally; it is answered from inside its own loop.
    QTimer::singleShot(0, &dialog, [&] {
      for (QDialog* properties : dialog.findChildren<QDialog*>()) {
        if (!properties->isVisible()) continue;
        auto* sizes = properties->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
        const int index = sizes ? sizes->findText(paper) : -1;
        if (index >= 0) {
          sizes->setCurrentIndex(index);
          chosen = true;
          properties->accept();
        } else {
          properties->reject();
        }
        return;
      }
    });
    button->click();
    return chosen;
  }
  // A set-up dialog answer that picks a queue (and a paper) in the dialog's own fields and accepts.
  std::function<int(QDialog&)> ChooseQueue(const QString& queue, const QString& paper = {},
                                           QString* shownQueue = nullptr, bool* paperChosen = nullptr) {
    return [=](QDialog& dialog) {
      auto* print = qobject_cast<QPrintDialog*>(&dialog);
      if (!print) return int(QDialog::Rejected);
      QComboBox* printers = PrinterCombo(dialog, queue);
      if (!printers) return int(QDialog::Rejected);
      if (shownQueue) *shownQueue = printers->currentText();
      printers->setCurrentIndex(printers->findText(queue));
      if (!paper.isEmpty()) {
        const bool chosen = ChoosePaper(dialog, paper);
        if (paperChosen) *paperChosen = chosen;
      }
      print->accept();  // what "Печать" does: the dialog's fields go to the printer
      return int(QDialog::Accepted);
    };
  }

 private slots:
  void initTestCase() {
    SystemSum = SystemCupsSum();
    SystemSocket = QFileInfo::exists(QStringLiteral("/run/cups/cups.sock"));
    QVERIFY2(HavePdfTools(), "poppler-utils (pdftotext, pdfinfo) are needed");
    QVERIFY2(Cups.start(), qPrintable(Cups.error()));
    QVERIFY2(Cups.addQueue(kStation), qPrintable(Cups.error()));
    QVERIFY2(Cups.addQueue(kLogbook), qPrintable(Cups.error()));
    QVERIFY2(Cups.setDefault(kStation), qPrintable(Cups.error()));
    // The program sees exactly the test's server.
    QStringList names = QPrinterInfo::availablePrinterNames();
    names.sort();
    QCOMPARE(names, (QStringList{kLogbook, kStation}));
    QCOMPARE(QPrinterInfo::defaultPrinterName(), kStation);
  }
  void cleanupTestCase() {
    Cups.stop();
    // The machine's print system was neither changed nor started.
    QCOMPARE(SystemCupsSum(), SystemSum);
    QCOMPARE(QFileInfo::exists(QStringLiteral("/run/cups/cups.sock")), SystemSocket);
  }
  void init() {
    for (const QString& q : {kStation, kLogbook}) {
      QVERIFY(Cups.setEnabled(q, true));
      QVERIFY(Cups.setAccepting(q, true));
    }
    Env = std::make_unique<TestEnv>();
    SetLogPath(Env->Path(QStringLiteral("print.LOG")));
    Seam.Reset();
    W = OpenWindow(Seam, WriteAscent(Env->Path(QStringLiteral("archive/")), Protocol));
    QVERIFY(W);
    QCOMPARE(W->ui().lbPrim->count(), Protocol.size());
    QCOMPARE(W->printer().printerName(), kStation);
    W->Settings.PrinterFontName = kMono;
    W->Settings.PrinterFontSize = 10;
  }
  void cleanup() {
    W.reset();
    Env.reset();
  }

  // ---- the protocol text ----

  void protocolPagesMarginAndFont_data() {
    QTest::addColumn<int>("size");
    QTest::newRow("10 pt") << 10;
    QTest::newRow("8 pt") << 8;
  }
  void protocolPagesMarginAndFont() {
    QFETCH(int, size);
    W->Settings.PrinterFontSize = size;
    FocusText();
    const PrintedJob plain = PrintProtocol(W->ui().idPrint, 0);
    const PrintedJob padded = PrintProtocol(W->ui().idPrint, 8);
    QCOMPARE(Seam.Messages(), QStringList());

    const QList<QList<PdfWord>> pages0 = PdfPages(plain.Pdf), pages8 = PdfPages(padded.Pdf);
    // Every line once, in order, across the page breaks; each page after the first
    // headed with the ascent and its number.
    QCOMPARE(Words(Bodies(pages0)), WordsOf(Protocol));
    QCOMPARE(Words(Bodies(pages8)), WordsOf(Protocol));
    QVERIFY(pages0.size() >= 2);
    QCOMPARE(HeadingProblem(pages0, kPrintTitle), QString());
    QCOMPARE(HeadingProblem(pages8, kPrintTitle), QString());
    // The heading stands in the margin's column, as the lines do.
    QVERIFY(std::abs(FirstLine(pages8[1]).first().X0 - LineStarts(pages8[1]).at(1).X0) < 1);
    QCOMPARE(ReadPdfInfo(plain.Pdf).Pages, int(pages0.size()));
    // The printer font, at its size: every cell of the fixed-pitch font is as wide.
    QVERIFY2(PdfFonts(plain.Pdf).join(QLatin1Char(' ')).contains(QLatin1String("DejaVuSansMono")),
             qPrintable(PdfFonts(plain.Pdf).join(QLatin1Char(' '))));
    const PdfWord number = LineStarts(pages0[0]).at(1);  // "001"
    QCOMPARE(number.Text, QStringLiteral("001"));
    const double cell = (number.X1 - number.X0) / 3;
    QVERIFY2(std::abs(cell - kMonoAdvance * size) < 0.05 * size, qPrintable(QString::number(cell)));
    // The margin: eight cells before every line.
    const QList<PdfWord> starts0 = LineStarts(pages0[0]), starts8 = LineStarts(pages8[0]);
    QCOMPARE(starts8.size(), starts0.size());
    for (qsizetype i = 0; i < starts0.size(); ++i) {
      const double shift = (starts8[i].X0 - starts0[i].X0) / cell;
      QVERIFY2(std::abs(shift - 8) < 0.1, qPrintable(QStringLiteral("line %1: %2 cells").arg(i).arg(shift)));
    }
    // A page break only when the next line would not fit above the page's foot.
    const double pitch = starts0[2].Y0 - starts0[1].Y0;
    QVERIFY(pitch > size && pitch < 1.4 * size);
    const PdfInfo info = ReadPdfInfo(plain.Pdf);
    const double top = starts0.first().Y0;
    const double used = starts0.last().Y0 + pitch - top;  // what the page's lines take
    const double room = info.Height - 2 * 18;  // the queue's printable height (18 pt margins)
    QVERIFY2(used <= room + 1 && used + pitch > room - 1,
             qPrintable(QStringLiteral("%1 lines, %2 of %3 pt").arg(starts0.size()).arg(used).arg(room)));
  }

  void extraLineEndMakesNoEmptyPage() {
    // A selection that fills the first page exactly prints one page: the extra
    // line end after the text starts no page of its own; one line more needs a second page.
    FocusText();
    W->Settings.PrintMargin = 0;
    const PrintedJob whole = PrintProtocol(W->ui().idPrint, 0);
    const int perPage = int(LineStarts(PdfPages(whole.Pdf).at(0)).size());
    QVERIFY(perPage > 10 && perPage < kRows);
    Select(0, perPage);
    const PrintedJob full = PrintProtocol(W->ui().idPrintSelected, 0);
    QCOMPARE(ReadPdfInfo(full.Pdf).Pages, 1);
    QCOMPARE(Words(PdfPages(full.Pdf)), WordsOf(Protocol.mid(0, perPage)));
    Select(0, perPage + 1);
    const PrintedJob over = PrintProtocol(W->ui().idPrintSelected, 0);
    const QList<QList<PdfWord>> pages = PdfPages(over.Pdf);
    QCOMPARE(pages.size(), 2);
    QCOMPARE(Words(Bodies(pages)[1]), WordsOf({Protocol[perPage]}));
    QCOMPARE(HeadingProblem(pages, kPrintTitle), QString());
    QCOMPARE(Seam.Messages(), QStringList());
  }

  void selectionPrint_data() {
    QTest::addColumn<QList<int>>("rows");
    QTest::newRow("rows in list order, whatever the order of selecting") << QList<int>{7, 1, 3};
    QTest::newRow("first and last") << QList<int>{0, kRows};
    QTest::newRow("nothing selected: an empty page") << QList<int>{};
  }
  void selectionPrint() {
    QFETCH(QList<int>, rows);
    FocusText();
    W->ui().lbPrim->clearSelection();
    for (int r : rows) W->ui().lbPrim->item(r)->setSelected(true);
    const PrintedJob job = PrintProtocol(W->ui().idPrintSelected, 8);
    QList<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    QStringList expected;
    for (int r : sorted) expected << Protocol[r];
    QCOMPARE(Words(PdfPages(job.Pdf)), WordsOf(expected));
    QCOMPARE(ReadPdfInfo(job.Pdf).Pages, 1);
    QCOMPARE(Seam.Messages(), QStringList());
  }

  // ---- a chart ----

  void chartPrint_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<uint>("station");
    QTest::newRow("portrait") << "idPrint" << false << 0u;
    QTest::newRow("landscape, station index") << "idPrint" << true << 23456u;
    QTest::newRow("print selection on a chart prints the chart") << "idPrintSelected" << true << 27612u;
  }
  void chartPrint() {
    QFETCH(QString, item);
    QFETCH(bool, landscape);
    QFETCH(uint, station);
    W->State.StationIndex = station;
    // Titled with the ascent and its term (and the station), not with the window's caption.
    const QString title = station ? kPrintTitle + QStringLiteral(", станция ") + QString::number(station) : kPrintTitle;
    W->ui().PageControlTU->setCurrentWidget(W->ui().tsTemp);
    QAction* action = W->findChild<QAction*>(item);
    // The selection item stays enabled on a chart page after a text page had the focus.
    if (!action->isEnabled()) action->setEnabled(true);
    QString previewTitle;
    Seam.DialogScripts.push_back([&](QDialog& dialog) {
      previewTitle = dialog.windowTitle();
      auto* preview = dialog.findChild<QPrintPreviewWidget*>();
      if (!qobject_cast<QPrintPreviewDialog*>(&dialog) || !preview) return int(QDialog::Rejected);
      // The preview's orientation buttons, then its print button.
      if (landscape)
        preview->setLandscapeOrientation();
      else
        preview->setPortraitOrientation();
      preview->print();
      return int(QDialog::Accepted);
    });
    const int before = JobCount(kStation);
    action->trigger();
    QCOMPARE(Seam.Messages(), QStringList());
    QCOMPARE(previewTitle, QStringLiteral("Просмотр печати"));
    const PrintedJob job = NextJob(kStation, before);
    QVERIFY2(NoSpace(PdfText(job.Pdf)).contains(NoSpace(title)), qPrintable(PdfText(job.Pdf)));
    QVERIFY2(!PdfText(job.Pdf).contains(QStringLiteral("Архив Сомбрейн")), qPrintable(PdfText(job.Pdf)));
    const PdfInfo info = ReadPdfInfo(job.Pdf);
    QCOMPARE(info.Pages, 1);
    QCOMPARE(info.Width > info.Height, landscape);
    // The chart fills the page: its text reaches from near the top to near the foot
    // and across (18 pt margins of the queue).
    const QList<PdfWord> words = PdfPages(job.Pdf).value(0);
    QVERIFY(!words.isEmpty());
    double top = info.Height, bottom = 0, left = info.Width, right = 0;
    for (const PdfWord& w : words) {
      top = std::min(top, w.Y0);
      bottom = std::max(bottom, w.Y1);
      left = std::min(left, w.X0);
      right = std::max(right, w.X1);
    }
    QVERIFY2((bottom - top) / info.Height > 0.8 && (right - left) / info.Width > 0.7,
             qPrintable(QStringLiteral("%1..%2 of %3, %4..%5 of %6").arg(top).arg(bottom).arg(info.Height)
                            .arg(left).arg(right).arg(info.Width)));
    // The paper stays the queue's own; the turn is in the document's page.
    QVERIFY2(job.Options.contains(QLatin1String("media=A4")), qPrintable(job.Options));
    QVERIFY(std::abs(std::max(info.Width, info.Height) - 842) < 1);
    // The chart is back at rest.
    QVERIFY(!W->Charts.ChrtTemp->TitleVisible());
    QVERIFY(W->Charts.ChrtTemp->GradientVisible());
  }

  // ---- a queue that does not print ----

  void failingQueue_data() {
    QTest::addColumn<bool>("reject");
    QTest::addColumn<bool>("chart");
    QTest::newRow("rejects jobs, protocol") << true << false;
    QTest::newRow("rejects jobs, chart") << true << true;
    QTest::newRow("stopped, protocol") << false << false;
  }
  void failingQueue() {
    QFETCH(bool, reject);
    QFETCH(bool, chart);
    QVERIFY(reject ? Cups.setAccepting(kStation, false) : Cups.setEnabled(kStation, false));
    const int before = JobCount(kStation);
    auto printOnce = [&] {
      if (chart) {
        W->ui().PageControlTU->setCurrentWidget(W->ui().tsWind);
        Seam.DialogScripts.push_back([](QDialog& dialog) {
          auto* preview = dialog.findChild<QPrintPreviewWidget*>();
          if (!preview) return int(QDialog::Rejected);
          // The preview draws its pages first (after a failed job too), then prints.
          preview->updatePreview();
          preview->print();
          return int(QDialog::Accepted);
        });
        W->ui().idPrint->trigger();
      } else {
        FocusText();
        PrintFromPreview();
        W->ui().idPrint->trigger();
      }
    };
    printOnce();
    // The failure is said with its reason, and printing into a file is offered (declined here).
    QCOMPARE(Seam.Messages(), QStringList());
    const auto asked = Seam.CallsOf(QStringLiteral("ask"));
    QCOMPARE(asked.size(), size_t(1));
    const QString shown = asked[0].Text;
    QVERIFY2(shown.startsWith(QStringLiteral("Ошибка печати\n")), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("\"Печать в файл (PDF)\"")), qPrintable(shown));
    if (!reject) QVERIFY2(shown.contains(kStation), qPrintable(shown));
    QCOMPARE(Seam.CallsOf(QStringLiteral("folder")).size(), size_t(0));
    QCOMPARE(Cups.pendingJobs(kStation), reject ? 0 : 1);
    QVERIFY(Cups.cancelAll(kStation));
    QCOMPARE(JobCount(kStation), before);

    // The next print to a working queue goes through.
    Seam.Calls.clear();
    Seam.DialogScripts.push_back(ChooseQueue(kLogbook));
    W->ui().idPrinterSetup->trigger();
    const int logBefore = JobCount(kLogbook);
    printOnce();
    QCOMPARE(Seam.Messages(), QStringList());
    QCOMPARE(Seam.CallsOf(QStringLiteral("ask")).size(), size_t(0));
    const PrintedJob job = NextJob(kLogbook, logBefore);
    QVERIFY(ReadPdfInfo(job.Pdf).Pages >= 1);
    // And so does the next one to the queue that failed, once it works again.
    QVERIFY(reject ? Cups.setAccepting(kStation, true) : Cups.setEnabled(kStation, true));
    Seam.DialogScripts.push_back(ChooseQueue(kStation));
    W->ui().idPrinterSetup->trigger();
    printOnce();
    QCOMPARE(Seam.Messages(), QStringList());
    NextJob(kStation, before);
  }

  // ---- printer set-up ----

  void printerSetupChoosesQueueAndPaper() {
    QString shown;
    QString title;
    bool offersFile = false, paperChosen = false;
    Seam.DialogScripts.push_back([&](QDialog& dialog) {
      title = dialog.windowTitle();
      QComboBox* printers = PrinterCombo(dialog, kLogbook);
      offersFile = printers && printers->findText(QStringLiteral("Печать в файл (PDF)")) >= 0;
      return ChooseQueue(kLogbook, QStringLiteral("A5"), &shown, &paperChosen)(dialog);
    });
    W->ui().idPrinterSetup->trigger();
    QVERIFY(paperChosen);
    QCOMPARE(shown, kStation);  // the dialog opens on the printer in use
    QCOMPARE(title, QStringLiteral("Печать"));
    QVERIFY(offersFile);

    // The protocol and then a chart go to the chosen queue on the chosen paper.
    FocusText();
    const int stationBefore = JobCount(kStation);
    const PrintedJob text = PrintProtocol(W->ui().idPrint, 8, kLogbook);
    W->ui().PageControlTU->setCurrentWidget(W->ui().tsZ);
    Seam.DialogScripts.push_back([](QDialog& dialog) {
      if (auto* preview = dialog.findChild<QPrintPreviewWidget*>()) preview->print();
      return int(QDialog::Accepted);
    });
    const int chartBefore = JobCount(kLogbook);
    W->ui().idPrint->trigger();
    const PrintedJob chart = NextJob(kLogbook, chartBefore);
    QCOMPARE(Seam.Messages(), QStringList());
    QCOMPARE(JobCount(kStation), stationBefore);
    for (const PrintedJob& job : {text, chart}) {
      const PdfInfo info = ReadPdfInfo(job.Pdf);
      QVERIFY2(std::abs(info.Width - 420) < 1 && std::abs(info.Height - 595) < 1,
               qPrintable(QStringLiteral("%1 x %2").arg(info.Width).arg(info.Height)));
      QVERIFY2(job.Options.contains(QLatin1String("media=A5")), qPrintable(job.Options));
    }

    // The next set-up dialog of the run opens on the queue chosen last.
    Seam.DialogScripts.push_back([&](QDialog& dialog) {
      if (QComboBox* printers = PrinterCombo(dialog, kLogbook)) shown = printers->currentText();
      return int(QDialog::Rejected);
    });
    W->ui().idPrinterSetup->trigger();
    QCOMPARE(shown, kLogbook);
  }
};

QTEST_MAIN(TestPrint)
#include "tst_print.moc"
