// SPDX-License-Identifier: GPL-3.0-or-later
// Printing on a machine without any printer: the print system answers nowhere
// (CUPS_SERVER names a socket of the test's folder where nothing listens), so
// the printer is Qt's PDF writer with no file. The first print fails; the
// printer must stay usable, so that choosing "Печать в файл (PDF)" in the
// set-up dialog makes the next print succeed.

#include "PrintFixture.h"
#include "PrivateCups.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace printfixture;

namespace {

const QString kToFile = QStringLiteral("Печать в файл (PDF)");

QStringList Words(const QList<QList<PdfWord>>& pages) {
  QStringList out;
  for (const auto& p : pages)
    for (const PdfWord& w : p) out << w.Text;
  return out;
}

}  // namespace

class TestNoPrinter : public QObject {
  Q_OBJECT
 private:
  std::unique_ptr<TestEnv> Env;
  ScriptedSeam Seam;
  std::unique_ptr<TfmMainFrm> W;
  const QStringList Protocol = ProtocolLines(12);

 private slots:
  void init() {
    Env = std::make_unique<TestEnv>();
    SetLogPath(Env->Path(QStringLiteral("print.LOG")));
    Seam.Reset();
    W = OpenWindow(Seam, WriteAscent(Env->Path(QStringLiteral("archive/")), Protocol));
    QVERIFY(W);
    W->Settings.PrinterFontName = QStringLiteral("DejaVu Sans Mono");
    W->Settings.PrinterFontSize = 10;
    W->Settings.PrintMargin = 8;
  }
  void cleanup() {
    W.reset();
    Env.reset();
  }

  void failedPrintThenPrintToFile_data() {
    QTest::addColumn<bool>("chartFirst");
    QTest::newRow("the protocol fails first") << false;
    QTest::newRow("a chart fails first") << true;
  }
  void failedPrintThenPrintToFile() {
    QFETCH(bool, chartFirst);
    // The failure is said to the user, not written to the terminal.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("QPainter::begin")));
    QVERIFY(QPrinterInfo::availablePrinterNames().isEmpty());
    QCOMPARE(W->printer().outputFormat(), QPrinter::PdfFormat);
    QVERIFY(W->printer().outputFileName().isEmpty());

    // The protocol and the charts are printed from their preview.
    const auto printFromPreview = [this] {
      Seam.DialogScripts.push_back([](QDialog& dialog) {
        if (auto* preview = dialog.findChild<QPrintPreviewWidget*>()) preview->print();
        return int(QDialog::Accepted);
      });
    };
    if (chartFirst) {
      W->ui().PageControlTU->setCurrentWidget(W->ui().tsTemp);
    } else {
      W->ui().PageControlTU->setCurrentWidget(W->ui().tsPrimary);
      W->ui().lbPrim->setFocus();
    }
    const QString page = W->ui().PageControlTU->tabText(W->ui().PageControlTU->currentIndex());
    // The failure says why and offers printing into a file; the file goes into the chosen folder.
    const QString folder = Env->Path(QStringLiteral("prints"));
    QDir().mkpath(folder);
    printFromPreview();
    Seam.AskAnswers.push_back(SeamAnswer::Yes);
    Seam.FolderAnswers.push_back(folder);
    W->ui().idPrint->trigger();
    QCOMPARE(Seam.Messages(), QStringList());
    const auto asked = Seam.CallsOf(QStringLiteral("ask"));
    QCOMPARE(asked.size(), size_t(1));
    QCOMPARE(asked[0].Text, QStringLiteral("Ошибка печати\nСлужба печати CUPS не запущена\n\n"
                                           "Напечатать через \"Печать в файл (PDF)\"?"));
    QCOMPARE(asked[0].Buttons, SeamAnswer::Yes | SeamAnswer::No);
    const auto chosen = Seam.CallsOf(QStringLiteral("folder"));
    QCOMPARE(chosen.size(), size_t(1));
    QCOMPARE(chosen[0].Caption, kToFile);
    const QString file = folder + QStringLiteral("/98041512(") + page + QStringLiteral(").PDF");
    QVERIFY2(QFileInfo::exists(file), qPrintable(file));
    if (chartFirst)
      QVERIFY(Words(PdfPages(file)).join(QLatin1Char(' ')).contains(QStringLiteral("Выпуск 98041512, срок 15.04.1998 12 ч")));
    else
      QCOMPARE(Words(PdfPages(file)), Protocol.join(QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts));
    QVERIFY(W->printer().printerState() != QPrinter::Active);
    QVERIFY(W->printer().outputFileName().isEmpty());  // the printer itself is left as it was

    // Declined, the offer asks nothing more.
    Seam.Calls.clear();
    printFromPreview();
    Seam.AskAnswers.push_back(SeamAnswer::No);
    W->ui().idPrint->trigger();
    QCOMPARE(Seam.CallsOf(QStringLiteral("ask")).size(), size_t(1));
    QCOMPARE(Seam.CallsOf(QStringLiteral("folder")).size(), size_t(0));

    // "Настройки принтера..": the dialog's own printer list and file field.
    const QString pdf = Env->Path(QStringLiteral("protocol.pdf"));
    bool offered = false;
    Seam.DialogScripts.push_back([&](QDialog& dialog) {
      auto* print = qobject_cast<QPrintDialog*>(&dialog);
      QComboBox* printers = PrinterCombo(dialog, kToFile);
      auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
      if (!print || !printers || !file) return int(QDialog::Rejected);
      offered = true;
      printers->setCurrentIndex(printers->findText(kToFile));
      file->setText(pdf);
      print->accept();
      return int(QDialog::Accepted);
    });
    W->ui().idPrinterSetup->trigger();
    QVERIFY(offered);
    QCOMPARE(W->printer().outputFileName(), pdf);

    Seam.Calls.clear();
    W->ui().PageControlTU->setCurrentWidget(W->ui().tsPrimary);
    W->ui().lbPrim->setFocus();
    printFromPreview();
    W->ui().idPrint->trigger();
    QCOMPARE(Seam.Messages(), QStringList());
    QCOMPARE(Seam.CallsOf(QStringLiteral("ask")).size(), size_t(0));
    QVERIFY(QFileInfo::exists(pdf));
    QCOMPARE(Words(PdfPages(pdf)), Protocol.join(QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts));
  }
};

int main(int argc, char** argv) {
  // Before anything asks the print system: libcups reads its server once.
  QTemporaryDir nowhere;
  qputenv("CUPS_SERVER", nowhere.filePath(QStringLiteral("no-server.sock")).toLocal8Bit());
  qputenv("CUPS_SERVERROOT", nowhere.path().toLocal8Bit());
  qunsetenv("PRINTER");
  qunsetenv("LPDEST");
  QApplication app(argc, argv);
  TestNoPrinter test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}
#include "tst_print_noprinter.moc"
