// SPDX-License-Identifier: GPL-3.0-or-later
// The output and delivery commands of the main window as a person uses them:
// an ascent of a small archive is opened through "Выпуск/Открыть", then the
// menu items are triggered and what they leave behind is checked (clipboard,
// printed PDF, exported pictures, the floppy folder, the mail hand-off, the
// notes, the inventory), together with the archive, which no command changes.

#include "tools/demo/DemoModel.h"
#include "core/delivery/FloppyCopy.h"
#include "core/delivery/MailSend.h"
#include "gui/mainwindow/MainFrm.h"
#include "gui/mainwindow/NotesEditor.h"
#include "tests/common/ScriptedSeam.h"
#include "gui/selection/SelTermFrm.h"
#include "tests/common/TestEnv.h"
#include "core/data/arcdata.h"
#include "core/data/errlog.h"
#include "gui/charts/Chart.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

namespace {

const QString kCaption = QStringLiteral("Архив Сомбрейн-98041512(98041514)");
const QStringList kProtocol = {QStringLiteral("ПРОТОКОЛ 98041512"), QStringLiteral("P      H     T"),
                               QStringLiteral("1000  120  15.2"), QStringLiteral("850  1480  4.1"),
                               QStringLiteral("700  3010  -3.2")};

QByteArray Cp1251(const QString& s) {
  QStringEncoder enc("windows-1251");
  return enc.encode(s);
}

bool Have(const char* tool) { return !QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(); }

QByteArray Tool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
  return p.readAllStandardOutput();
}

QStringList ZipEntries(const QString& zip) {
  return QString::fromUtf8(Tool(QStringLiteral("unzip"), {QStringLiteral("-Z1"), zip}))
      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The archive comment as unzip shows it after its "Archive:" line.
QString ZipComment(const QString& zip) {
  QStringList lines = QString::fromUtf8(Tool(QStringLiteral("unzip"), {QStringLiteral("-z"), zip})).split(QLatin1Char('\n'));
  if (!lines.isEmpty()) lines.removeFirst();
  return lines.join(QLatin1Char('\n')).trimmed();
}

QStringList FileNames(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

struct PdfTextWord {
  QString Text;
  double X0 = 0, X1 = 0, Y0 = 0;
};

// The words of a one-page PDF with their place, line by line from the top.
QList<PdfTextWord> PdfWords(const QString& pdf) {
  QTemporaryDir dir;
  const QString html = dir.filePath(QStringLiteral("words.html"));
  Tool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, html});
  static const QRegularExpression re(
      QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>"));
  QList<PdfTextWord> words;
  auto it = re.globalMatch(QString::fromUtf8(ReadAll(html)));
  while (it.hasNext()) {
    const auto m = it.next();
    words.append({m.captured(4), m.captured(1).toDouble(), m.captured(3).toDouble(), m.captured(2).toDouble()});
  }
  std::stable_sort(words.begin(), words.end(), [](const PdfTextWord& a, const PdfTextWord& b) {
    if (std::abs(a.Y0 - b.Y0) > 1) return a.Y0 < b.Y0;
    return a.X0 < b.X0;
  });
  return words;
}

QStringList WordTexts(const QList<PdfTextWord>& words) {
  QStringList out;
  for (const PdfTextWord& w : words) out << w.Text;
  return out;
}

QStringList WordsOf(const QStringList& lines) {
  return lines.join(QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The values that follow each occurrence of `option` in an argument list.
QStringList OptionValues(const QStringList& args, const QString& option) {
  QStringList out;
  for (qsizetype i = 0; i + 1 < args.size(); ++i)
    if (args[i] == option) out << args[i + 1];
  return out;
}

// One ascent at its place in an archive whose root has a space in its name.
struct TestArchive {
  QString Root, Edt, Res, Cmt, Stg, Tlm, Crd;

  explicit TestArchive(const TestEnv& env) {
    Root = env.Path(QStringLiteral("station archive/"));
    const QString results = Root + QStringLiteral("RESULT/9804/");
    const QString data = Root + QStringLiteral("DATA/9804/");
    QDir().mkpath(results);
    QDir().mkpath(data);
    Edt = results + QStringLiteral("98041512.EDT");
    Res = results + QStringLiteral("98041512.RES");
    Cmt = results + QStringLiteral("98041512.CMT");
    Stg = data + QStringLiteral("98041512.STG");
    Tlm = data + QStringLiteral("98041514.TLM");
    Crd = data + QStringLiteral("98041514.CRM");
    const demo::DemoAscent a = demo::MakeAscent(QDateTime(QDate(1998, 4, 15), QTime(12, 0)), 7, 90);
    demo::WriteEdt(Edt, a.Levels);
    WriteFile(Res, Cp1251(kProtocol.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    // The term file first: raw files older than it would belong to an earlier ascent.
    WriteFile(Stg, "term");
    demo::WriteRecordFile(Tlm, sizeof(tTlmRecord), a.Tlm.data(), a.Tlm.size());
    demo::WriteRecordFile(Crd, sizeof(tCrdRecord), a.Crd.data(), a.Crd.size());
  }
  static void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
  }
  QByteArray Sum() const { return TreeChecksum(Root); }
};

}  // namespace

class TestCommands : public QObject {
  Q_OBJECT
 private:
  std::unique_ptr<TestEnv> Env;
  std::unique_ptr<TestArchive> Arc;
  ScriptedSeam Seam;
  std::unique_ptr<TfmMainFrm> W;

  QAction* Item(const QString& name) const { return W->findChild<QAction*>(name); }
  QWidget* Page(const QString& name) const { return W->findChild<QWidget*>(name); }
  // A click on the page's tab.
  void ChoosePage(QWidget* page) { W->ui().PageControlTU->setCurrentWidget(page); }
  void FocusText() {
    W->ui().lbPrim->setFocus();
    QTRY_VERIFY(W->ui().idCopySelected->isEnabled());
  }
  void SelectRows(const QList<int>& rows) {
    W->ui().lbPrim->clearSelection();
    for (int r : rows) W->ui().lbPrim->item(r)->setSelected(true);
  }
  static void VerifyResting(Chart* c) {
    QVERIFY(!c->TitleVisible());
    QVERIFY(c->TitleText().isEmpty());
    QVERIFY(c->GradientVisible());
    QVERIFY(!c->Clipping());
  }

 private slots:
  void init() {
    Env = std::make_unique<TestEnv>();
    SetLogPath(Env->Path(QStringLiteral("commands.LOG")));
    Seam.Reset();
    Arc = std::make_unique<TestArchive>(*Env);
    W = std::make_unique<TfmMainFrm>(Seam, nullptr, WindowStart{Arc->Root, {}});
    W->show();
    W->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(W.get()));
    // "Открыть": the date-and-term dialog sends the user to the file dialog.
    Seam.DialogScripts.push_back([](QDialog&) { return SelManualResult; });
    Seam.OpenAnswers.push_back(Arc->Edt);
    W->ui().idPrimary->trigger();
    QCOMPARE(Seam.Unanswered, QStringList());
    QCOMPARE(Seam.Messages(), QStringList());
    QCOMPARE(W->windowTitle(), kCaption);
    QCOMPARE(W->ui().lbPrim->count(), kProtocol.size());
    QCOMPARE(W->activePage(), W->ui().tsPrimary);
    Seam.Calls.clear();
    QApplication::clipboard()->clear();
  }
  void cleanup() {
    W.reset();
    Arc.reset();
    Env.reset();
  }

  // ---- the protocol page ----

  void protocolCopy_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("all lines, selection ignored") << "idCopy" << QList<int>{1, 3} << kProtocol;
    QTest::newRow("selected lines in list order")
        << "idCopySelected" << QList<int>{3, 1} << QStringList{kProtocol[1], kProtocol[3]};
    QTest::newRow("nothing selected") << "idCopySelected" << QList<int>{} << QStringList{};
  }
  void protocolCopy() {
    QFETCH(QString, item);
    QFETCH(QList<int>, selected);
    QFETCH(QStringList, lines);
    const QByteArray before = Arc->Sum();
    FocusText();
    SelectRows(selected);
    QApplication::clipboard()->setText(QStringLiteral("left from before"));
    Item(item)->trigger();
    QString expected;
    for (const QString& l : lines) expected += l + QStringLiteral("\r\n");
    QCOMPARE(QApplication::clipboard()->text(), expected);
    QVERIFY(Seam.Calls.empty());
    QCOMPARE(Arc->Sum(), before);
  }

  void protocolPrint() {
    if (!Have("pdftotext")) QSKIP("poppler-utils are not installed");
    const QByteArray before = Arc->Sum();
    W->Settings.PrinterFontName = QStringLiteral("DejaVu Sans Mono");
    W->Settings.PrinterFontSize = 10;
    W->printer().setOutputFormat(QPrinter::PdfFormat);
    FocusText();
    SelectRows({1, 3});
    // "Печать" without a margin prints every line ...
    // The text is printed from its preview, as a chart is.
    const auto printFromPreview = [this] {
      Seam.DialogScripts.push_back([](QDialog& dialog) {
        auto* preview = dialog.findChild<QPrintPreviewWidget*>();
        if (!qobject_cast<QPrintPreviewDialog*>(&dialog) || !preview) return int(QDialog::Rejected);
        preview->print();
        return int(QDialog::Accepted);
      });
    };
    const QString pdf0 = Env->Path(QStringLiteral("print-all.pdf"));
    W->printer().setOutputFileName(pdf0);
    W->Settings.PrintMargin = 0;
    printFromPreview();
    W->ui().idPrint->trigger();
    // ... "Печатать выделение" with margin 8 the selected lines, eight cells further right.
    const QString pdf8 = Env->Path(QStringLiteral("print-selected.pdf"));
    W->printer().setOutputFileName(pdf8);
    W->Settings.PrintMargin = 8;
    printFromPreview();
    W->ui().idPrintSelected->trigger();
    QCOMPARE(Seam.Messages(), QStringList());
    QCOMPARE(Seam.CallsOf(QStringLiteral("dialog")).size(), size_t(2));

    const QList<PdfTextWord> all = PdfWords(pdf0), sel = PdfWords(pdf8);
    QCOMPARE(WordTexts(all), WordsOf(kProtocol));
    QCOMPARE(WordTexts(sel), WordsOf({kProtocol[1], kProtocol[3]}));
    // "1480" stands in both: four cells of the fixed-pitch font.
    const auto find = [](const QList<PdfTextWord>& words, const QString& text) {
      for (const PdfTextWord& w : words)
        if (w.Text == text) return w;
      return PdfTextWord{};
    };
    const PdfTextWord ref0 = find(all, QStringLiteral("1480"));
    const double cell = (ref0.X1 - ref0.X0) / 4;
    QVERIFY(cell > 0);
    for (const QString& first : {QStringLiteral("P"), QStringLiteral("850")}) {
      const double shift = (find(sel, first).X0 - find(all, first).X0) / cell;
      QVERIFY2(std::abs(shift - 8) < 0.1, qPrintable(QStringLiteral("%1: %2").arg(first).arg(shift)));
    }
    QCOMPARE(Arc->Sum(), before);
  }

  void printFailureShown() {
    W->printer().setOutputFormat(QPrinter::PdfFormat);
    W->printer().setOutputFileName(Env->Path(QStringLiteral("no such folder/print.pdf")));
    Seam.DialogScripts.push_back([](QDialog& dialog) {
      if (auto* preview = dialog.findChild<QPrintPreviewWidget*>()) preview->print();
      return int(QDialog::Accepted);
    });
    W->ui().idPrint->trigger();
    // Said, with printing into another file offered (declined here).
    QCOMPARE(Seam.Messages(), QStringList());
    const auto asked = Seam.CallsOf(QStringLiteral("ask"));
    QCOMPARE(asked.size(), size_t(1));
    QVERIFY2(asked[0].Text.startsWith(QStringLiteral("Ошибка печати")), qPrintable(asked[0].Text));
    QVERIFY(!QFileInfo::exists(Env->Path(QStringLiteral("no such folder"))));
  }

  // ---- the chart pages ----

  void chartOutput_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("metafile");
    QTest::addColumn<uint>("station");
    QTest::addColumn<QString>("title");
    const QString withIndex = kCaption + QStringLiteral("-23456");
    QTest::newRow("copy as bitmap") << "idCopy" << false << 0u << kCaption;
    QTest::newRow("copy selection acts as copy") << "idCopySelected" << false << 0u << kCaption;
    QTest::newRow("copy as metafile, station index") << "idCopy" << true << 23456u << withIndex;
    // A print is titled with the ascent and its term instead of the window's caption.
    const QString printed = QStringLiteral("Выпуск 98041512, срок 15.04.1998 12 ч");
    QTest::newRow("print preview") << "idPrint" << false << 0u << printed;
    QTest::newRow("print selection acts as print, station index")
        << "idPrintSelected" << false << 23456u << printed + QStringLiteral(", станция 23456");
  }
  void chartOutput() {
    QFETCH(QString, item);
    QFETCH(bool, metafile);
    QFETCH(uint, station);
    QFETCH(QString, title);
    const QByteArray before = Arc->Sum();
    W->State.StationIndex = station;
    W->Settings.CopyAsMetafile = metafile;
    ChoosePage(W->ui().tsTemp);
    QAction* a = Item(item);
    // The selection items stay enabled on a chart page after the secondary text page had the focus.
    if (!a->isEnabled()) a->setEnabled(true);
    Chart* chart = W->Charts.ChrtTemp;
    const bool print = item.startsWith(QLatin1String("idPrint"));
    bool previewChecked = false;
    if (print) {
      Seam.DialogScripts.push_back([&](QDialog& dialog) {
        [&] {
          QVERIFY(qobject_cast<QPrintPreviewDialog*>(&dialog));
          QVERIFY(chart->TitleVisible());
          QCOMPARE(chart->TitleText(), title);
          QVERIFY(!chart->GradientVisible());
          QVERIFY(chart->Clipping());
          previewChecked = true;
        }();
        return int(QDialog::Rejected);
      });
    }
    a->trigger();
    QCOMPARE(Seam.Messages(), QStringList());
    VerifyResting(chart);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (print) {
      QVERIFY(previewChecked);
      QCOMPARE(Seam.CallsOf(QStringLiteral("dialog")).size(), size_t(1));
      QVERIFY(!data || data->formats().isEmpty());
    } else if (metafile) {
      QVERIFY(data);
      const QByteArray emf = data->data(QStringLiteral("image/emf"));
      QVERIFY(emf.size() > 88);
      QCOMPARE(emf.mid(40, 4), QByteArray(" EMF"));
      QVERIFY(data->data(QStringLiteral("image/svg+xml")).contains(title.toUtf8()));
    } else {
      QVERIFY(data && data->hasImage());
      const QImage image = qvariant_cast<QImage>(data->imageData());
      QCOMPARE(image.size(), chart->size());
      // Without its gradient while copied: white corners.
      QCOMPARE(image.pixelColor(1, 1), QColor(Qt::white));
      QCOMPARE(image.pixelColor(1, image.height() - 2), QColor(Qt::white));
    }
    QCOMPARE(Arc->Sum(), before);
  }

  void copyAsIs() {
    ChoosePage(W->ui().tsWind);
    QApplication::processEvents();
    const QImage expected = W->centralWidget()->grab().toImage();
    W->ui().idCopyAsIs->trigger();
    const QImage image = QApplication::clipboard()->image();
    QVERIFY(!image.isNull());
    // The tabs and the current page, without the menu bar.
    QVERIFY(image.height() < W->height());
    QCOMPARE(image.size(), expected.size());
    QCOMPARE(image.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
  }

  void exportChart_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("folder");  // 0 the export folder, 1 cancel, 2 a folder that is not there
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("magic");  // at the file's start, or at offset 40 for EMF
    QTest::newRow("wind as bitmap") << "tsWind" << "idSaveBMP" << 0 << "98041512(Ветер).BMP" << QByteArray("BM");
    QTest::newRow("temperature as metafile")
        << "tsTemp" << "idSaveWMF" << 0 << "98041512(Температура и Влажность).WMF" << QByteArray(" EMF");
    QTest::newRow("wind as PNG") << "tsWind" << "idSavePNG" << 0 << "98041512(Ветер).PNG" << QByteArray("\x89P");
    QTest::newRow("wind as SVG") << "tsWind" << "idSaveSVG" << 0 << "98041512(Ветер).SVG" << QByteArray("<?");
    QTest::newRow("wind as PDF") << "tsWind" << "idSavePDF" << 0 << "98041512(Ветер).PDF" << QByteArray("%P");
    QTest::newRow("cancelled") << "tsWind" << "idSaveBMP" << 1 << "" << QByteArray();
    QTest::newRow("text page") << "tsPrimary" << "idSaveBMP" << 0 << "" << QByteArray();
    QTest::newRow("folder not there") << "tsTLM" << "idSaveWMF" << 2 << "" << QByteArray();
  }
  void exportChart() {
    QFETCH(QString, page);
    QFETCH(QString, item);
    QFETCH(int, folder);
    QFETCH(QString, file);
    QFETCH(QByteArray, magic);
    const QByteArray before = Arc->Sum();
    const QString out = Env->Path(QStringLiteral("export"));
    QDir().mkpath(out);
    // A file of the name from an earlier export is replaced without a question.
    if (!file.isEmpty()) TestArchive::WriteFile(out + QLatin1Char('/') + file, "old picture");
    ChoosePage(W->ui().tsWind);
    // The program's own page switch leaves the export items as they were.
    W->setActivePage(Page(page));
    QVERIFY(Item(item)->isEnabled());
    const QString missing = Env->Path(QStringLiteral("gone"));
    Seam.FolderAnswers.push_back(folder == 1 ? std::nullopt : std::optional<QString>(folder == 2 ? missing : out));
    Item(item)->trigger();

    const auto asked = Seam.CallsOf(QStringLiteral("folder"));
    QCOMPARE(asked.size(), size_t(1));
    QCOMPARE(asked[0].Caption, QStringLiteral("Выбор папки для экспорта диаграммы"));
    QCOMPARE(Seam.CallsOf(QStringLiteral("ask")).size(), size_t(0));
    if (folder == 2) {
      const QStringList shown = Seam.Messages();
      QCOMPARE(shown.size(), 1);
      QVERIFY2(shown[0].startsWith(QStringLiteral("Не удается создать файл \"") + missing + QLatin1Char('/')),
               qPrintable(shown[0]));
    } else {
      QCOMPARE(Seam.Messages(), QStringList());
    }
    QCOMPARE(FileNames(out), file.isEmpty() ? QStringList{} : QStringList{file});
    QVERIFY(!QFileInfo::exists(missing));
    if (!file.isEmpty()) {
      const QByteArray bytes = ReadAll(out + QLatin1Char('/') + file);
      QCOMPARE(magic == " EMF" ? bytes.mid(40, 4) : bytes.left(2), magic);
      if (magic == " EMF") {
        // The output title is drawn into the picture.
        const QByteArray utf16(reinterpret_cast<const char*>(kCaption.utf16()), kCaption.size() * 2);
        QVERIFY(bytes.contains(utf16));
      }
    }
    for (Chart* c : {W->Charts.ChrtTemp, W->Charts.ChrtWind, W->Charts.ChrtTLM}) VerifyResting(c);
    QCOMPARE(Arc->Sum(), before);
  }

  void exportStartsInLastFolder() {
    const QString out = Env->Path(QStringLiteral("export-again"));
    QDir().mkpath(out);
    ChoosePage(W->ui().tsWind);
    Seam.FolderAnswers.push_back(out);
    W->ui().idSaveBMP->trigger();
    Seam.FolderAnswers.push_back(std::nullopt);  // a Cancel keeps the folder
    W->ui().idSaveBMP->trigger();
    Seam.FolderAnswers.push_back(out);
    W->ui().idSaveWMF->trigger();
    const auto asked = Seam.CallsOf(QStringLiteral("folder"));
    QCOMPARE(asked.size(), size_t(3));
    QCOMPARE(asked[1].Text, out);
    QCOMPARE(asked[2].Text, out);
    QCOMPARE(FileNames(out).size(), 2);
  }

  void undoZoom_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("undone");
    QTest::newRow("chart page") << "tsTemp" << true;
    QTest::newRow("text page") << "tsPrimary" << false;
  }
  void undoZoom() {
    QFETCH(QString, page);
    QFETCH(bool, undone);
    ChoosePage(W->ui().tsTemp);
    Chart* chart = W->Charts.ChrtTemp;
    chart->replot();
    const QCPRange x = chart->xAxis->range(), y = chart->yAxis->range();
    chart->ZoomToRect(QRect(chart->width() / 3, chart->height() / 3, chart->width() / 4, chart->height() / 4));
    QVERIFY(chart->IsZoomed());
    QVERIFY(chart->xAxis->range() != x);
    W->setActivePage(Page(page));
    QVERIFY(W->ui().idUndoZoom->isEnabled());
    W->ui().idUndoZoom->trigger();
    QCOMPARE(chart->IsZoomed(), !undone);
    if (undone) {
      QCOMPARE(chart->xAxis->range(), x);
      QCOMPARE(chart->yAxis->range(), y);
    }
  }

  // ---- copy to the floppy folder ----

  void floppyCopy_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("zip");
    QTest::addColumn<uint>("station");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("comment");
    QTest::newRow("results packed") << "idCopyRes" << true << 0u
                                    << QStringList{"98041512.EDT", "98041512.RES", "98041512.CMT"}
                                    << "Результаты обработки..98041512";
    QTest::newRow("all packed, station index")
        << "idCopyAll" << true << 23456u
        << QStringList{"98041512.EDT", "98041512.RES", "98041512.CMT", "98041512.STG", "98041514.TLM", "98041514.CRM"}
        << "23456:Все файлы..98041512";
    QTest::newRow("raw file by file") << "idCopyRaw" << false << 0u
                                      << QStringList{"98041512.STG", "98041514.CRM", "98041514.TLM"} << "";
    QTest::newRow("protocol file by file") << "idCopyTable" << false << 0u
                                           << QStringList{"98041512.CMT", "98041512.RES"} << "";
  }
  void floppyCopy() {
    QFETCH(QString, item);
    QFETCH(bool, zip);
    QFETCH(uint, station);
    QFETCH(QStringList, names);
    QFETCH(QString, comment);
    if (zip && !Have("unzip")) QSKIP("unzip is not installed");
    const QString floppy = Env->Path(QStringLiteral("floppy/"));
    QDir().mkpath(floppy);
    if (IsRemovableFolder(floppy)) QSKIP("the temporary folder lies on removable media");
    TestArchive::WriteFile(Arc->Cmt, "notes\r\n");
    const QByteArray before = Arc->Sum();
    W->Settings.FloppyPath = floppy;
    W->State.StationIndex = station;
    if (!zip) {
      W->ui().idZIPCopySend->trigger();  // "Архивировать для отправки" off
      QVERIFY(!W->Settings.ZipForSending);
    }
    QVERIFY(Item(item)->isEnabled());
    Item(item)->trigger();
    QCOMPARE(Seam.Messages(), QStringList());
    QCOMPARE(Seam.Unanswered, QStringList());
    if (zip) {
      QCOMPARE(FileNames(floppy), QStringList{QStringLiteral("98041512.ZIP")});
      QCOMPARE(ZipEntries(floppy + QStringLiteral("98041512.ZIP")), names);
      QCOMPARE(ZipComment(floppy + QStringLiteral("98041512.ZIP")), comment);
    } else {
      QCOMPARE(FileNames(floppy), names);
      for (const QString& n : names) {
        const QString from = ResolvePath(Arc->Root + (n.endsWith(QLatin1String("RES")) || n.endsWith(QLatin1String("CMT"))
                                                          ? QStringLiteral("RESULT/9804/")
                                                          : QStringLiteral("DATA/9804/")) + n);
        QCOMPARE(ReadAll(floppy + n), ReadAll(from));
      }
    }
    QCOMPARE(Arc->Sum(), before);
  }

  // ---- sending by e-mail ----

  void send_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("zip");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QStringList>("files");  // the set, in order, by name
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("protocol attached") << "idSendTable" << false << 0 << "Протокол..98041512"
                                       << QStringList{"98041512.RES", "98041512.CMT"} << QStringList{};
    QTest::newRow("results packed") << "idSendRes" << true << 0 << "Результаты обработки..98041512"
                                    << QStringList{"98041512.EDT", "98041512.RES", "98041512.CMT"} << QStringList{};
    QTest::newRow("mail program fails") << "idSendRaw" << false << 3 << "\"Сырые\" данные..98041512"
                                        << QStringList{"98041512.STG", "98041514.TLM", "98041514.CRM"}
                                        << QStringList{"Проблемы с отправкой файлов\nxdg-email: код завершения 3"};
  }
  void send() {
    QFETCH(QString, item);
    QFETCH(bool, zip);
    QFETCH(int, exitCode);
    QFETCH(QString, subject);
    QFETCH(QStringList, files);
    QFETCH(QStringList, messages);
    if (zip && !Have("unzip")) QSKIP("unzip is not installed");
    TestArchive::WriteFile(Arc->Cmt, "notes\r\n");
    const QByteArray before = Arc->Sum();
    W->Settings.MailTo = QStringLiteral("upper-air@example.org");
    W->Settings.MailBody = QStringLiteral("Выпуск");
    if (!zip) W->ui().idZIPCopySend->trigger();
    QVERIFY(W->ui().idMAPI->menuAction()->isEnabled());
    Seam.RunAnswers.push_back(exitCode);
    Item(item)->trigger();
    QCOMPARE(Seam.Messages(), messages);

    const auto runs = Seam.CallsOf(QStringLiteral("run"));
    QCOMPARE(runs.size(), size_t(1));
    QCOMPARE(runs[0].Text, QStringLiteral("xdg-email"));
    const QStringList& args = runs[0].Args;
    QCOMPARE(OptionValues(args, QStringLiteral("--subject")), QStringList{subject});
    QCOMPARE(OptionValues(args, QStringLiteral("--to")), QStringList{W->Settings.MailTo});
    QStringList paths;
    for (const QString& n : files)
      paths << ResolvePath(Arc->Root + (n.endsWith(QLatin1String("EDT")) || n.endsWith(QLatin1String("RES")) ||
                                                n.endsWith(QLatin1String("CMT"))
                                            ? QStringLiteral("RESULT/9804/")
                                            : QStringLiteral("DATA/9804/")) +
                         n);
    // The body names every file of the set, also when they travel packed.
    const QStringList body = OptionValues(args, QStringLiteral("--body"));
    QCOMPARE(body.size(), 1);
    QCOMPARE(body[0].split(QLatin1Char('\n')), QStringList{W->Settings.MailBody} + paths);
    const QStringList attached = OptionValues(args, QStringLiteral("--attach"));
    if (zip) {
      QCOMPARE(attached.size(), 1);
      QCOMPARE(QFileInfo(attached[0]).fileName(), QStringLiteral("98041512.ZIP"));
      QVERIFY(!attached[0].startsWith(Arc->Root));
      QCOMPARE(ZipEntries(attached[0]), files);
      QCOMPARE(ZipComment(attached[0]), subject);
    } else {
      QCOMPARE(attached, paths);
    }
    QCOMPARE(Arc->Sum(), before);
  }

  void mailCacheUnusable() {
    // A file stands where the cache folder goes, so no archive can be made.
    const QString blocker = Env->Write(QStringLiteral("cache"), "not a folder");
    const QByteArray before = Arc->Sum();
    W->ui().idSendRes->trigger();
    QCOMPARE(Seam.Messages(), QStringList{QStringLiteral("98041512.ZIP:Не могу создать файл")});
    QCOMPARE(Seam.CallsOf(QStringLiteral("run")).size(), size_t(0));
    QVERIFY(!W->Settings.ZipForSending);
    QVERIFY(!W->ui().idZIPCopySend->isEnabled());
    QVERIFY(W->ui().idZIPCopySend->isChecked());  // the check mark is left as it was
    QVERIFY(ReadAll(Env->Path(QStringLiteral("commands.LOG"))).contains(QFile::encodeName(blocker)));
    // The next send hands the files over one by one.
    Seam.Calls.clear();
    W->ui().idSendRes->trigger();
    const auto runs = Seam.CallsOf(QStringLiteral("run"));
    QCOMPARE(runs.size(), size_t(1));
    QCOMPARE(OptionValues(runs[0].Args, QStringLiteral("--attach")), (QStringList{Arc->Edt, Arc->Res}));
    QCOMPARE(Arc->Sum(), before);
  }

  // A compose window may read the attachment after the program has closed; a
  // folder of an earlier run goes at the next start once it is a day old.
  void mailArchiveOutlivesTheWindow() {
    W->ui().idSendRes->trigger();
    const auto runs = Seam.CallsOf(QStringLiteral("run"));
    QCOMPARE(runs.size(), size_t(1));
    const QStringList attached = OptionValues(runs[0].Args, QStringLiteral("--attach"));
    QCOMPARE(attached.size(), 1);
    const QString folder = QFileInfo(attached[0]).absolutePath();
    QVERIFY(folder.startsWith(Env->Path(QStringLiteral("cache/quorx-archive/"))));
    W->close();
    QVERIFY(QFileInfo::exists(attached[0]));
    W.reset();
    W = std::make_unique<TfmMainFrm>(Seam);  // a young folder stays at start
    QVERIFY(QFileInfo::exists(attached[0]));
    W.reset();
    const struct timespec old[2] = {{0, UTIME_OMIT}, {QDateTime::currentSecsSinceEpoch() - 2 * 24 * 3600, 0}};
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), old, 0) == 0);
    W = std::make_unique<TfmMainFrm>(Seam);
    QVERIFY(!QFileInfo::exists(folder));
  }

  // ---- notes ----

  void notes_data() {
    QTest::addColumn<bool>("editorStarts");
    QTest::newRow("editor starts") << true;
    QTest::newRow("editor cannot start") << false;
  }
  void notes() {
    QFETCH(bool, editorStarts);
    const QByteArray before = Arc->Sum();
    W->Settings.EditorName = QStringLiteral("notes-editor");
    QVERIFY(W->ui().idAddComment->isEnabled());
    QVERIFY(!W->ui().idDelComment->isEnabled());
    Seam.StartAnswers.push_back(editorStarts);
    W->ui().idAddComment->trigger();

    const auto starts = Seam.CallsOf(QStringLiteral("start"));
    QCOMPARE(starts.size(), size_t(1));
    QCOMPARE(starts[0].Text, QStringLiteral("notes-editor"));
    QCOMPARE(starts[0].Args, QStringList{Arc->Cmt});  // one argument, spaces and all
    QCOMPARE(ReadAll(Arc->Cmt), Cp1251(QStringLiteral("Заметки к выпуску:98041512\r\n")));
    if (!editorStarts) {
      QCOMPARE(Seam.Messages(), QStringList{Arc->Cmt + QStringLiteral(":Ошибка открытия файла(ов)\nРедактор заметок "
                                                                      "\"notes-editor\" не запускается; его задаёт параметр "
                                                                      "\"Редактор\" в разделе [Установки] файла ARCHIVE.INI")});
      QCOMPARE(W->windowTitle(), kCaption);
      QVERIFY(!W->ui().idDelComment->isEnabled());
      return;
    }
    QCOMPARE(Seam.Messages(), QStringList());
    QCOMPARE(W->windowTitle(), QStringLiteral("Архив Сомбрейн-98041512*(98041514)"));
    QVERIFY(W->ui().idDelComment->isEnabled());

    W->ui().idDelComment->trigger();
    QVERIFY(!QFileInfo::exists(Arc->Cmt));
    QCOMPARE(W->windowTitle(), kCaption);
    QVERIFY(!W->ui().idDelComment->isEnabled());
    QVERIFY(W->ui().idAddComment->isEnabled());
    QCOMPARE(Seam.Messages(), QStringList());
    QCOMPARE(Seam.CallsOf(QStringLiteral("start")).size(), size_t(1));
    QCOMPARE(Arc->Sum(), before);
  }

  // Without an editor (or with one that reads the notes as UTF-8) the notes
  // open in the window's own editor, beside the main window.
  void notesBuiltInEditor_data() {
    QTest::addColumn<QString>("editor");
    QTest::newRow("no editor found at start") << "";
    QTest::newRow("an editor that reads UTF-8 only") << "/usr/bin/gedit";
  }
  void notesBuiltInEditor() {
    QFETCH(QString, editor);
    const QByteArray before = Arc->Sum();
    W->Settings.EditorName = editor;
    W->ui().idAddComment->trigger();
    QCOMPARE(Seam.Messages(), QStringList());
    QVERIFY(Seam.CallsOf(QStringLiteral("start")).empty());
    const auto editors = W->findChildren<NotesEditor*>();
    QCOMPARE(editors.size(), 1);
    QVERIFY(editors[0]->isVisible());
    QVERIFY(editors[0]->isWindow());
    QVERIFY(!editors[0]->isModal());
    QCOMPARE(editors[0]->path(), Arc->Cmt);
    QCOMPARE(editors[0]->editor()->toPlainText(), QStringLiteral("Заметки к выпуску:98041512\n"));
    QCOMPARE(W->windowTitle(), QStringLiteral("Архив Сомбрейн-98041512*(98041514)"));
    editors[0]->editor()->moveCursor(QTextCursor::End);
    editors[0]->editor()->insertPlainText(QStringLiteral("Шар лопнул на 31 км"));
    QVERIFY(editors[0]->save());
    QCOMPARE(ReadAll(Arc->Cmt), Cp1251(QStringLiteral("Заметки к выпуску:98041512\r\nШар лопнул на 31 км\r\n")));
    QVERIFY(editors[0]->close());
    QVERIFY(QFile::remove(Arc->Cmt));  // the notes are what this command writes; nothing else changed
    QCOMPARE(Arc->Sum(), before);
  }

  // ---- the file inventory ----

  void fileInventory() {
    const QByteArray before = Arc->Sum();
    QVERIFY(W->ui().idFiles->isEnabled());
    W->ui().idFiles->trigger();
    const auto shown = Seam.CallsOf(QStringLiteral("message"));
    QCOMPARE(shown.size(), size_t(1));
    QCOMPARE(shown[0].Caption, QStringLiteral("Архив Сомбрейн (посв. АЭ 22113)"));
    const auto line = [](const QString& path) {
      const QFileInfo fi(path);
      QDateTime t = fi.lastModified();
      t = t.addSecs(-(t.time().second() % 2));
      return path + QStringLiteral(" <") + t.toString(QStringLiteral("dd-MM-yy hh:mm:ss")) + QStringLiteral(">  ") +
             QString::number(fi.size());
    };
    const QString hyphens = QStringLiteral("\r--------------\r");
    // No notes: the protocol's line keeps its CR; no secondary: the text ends in the separator.
    const QString expected = line(Arc->Edt) + QLatin1Char('\r') + line(Arc->Res) + QLatin1Char('\r') + hyphens +
                             line(Arc->Stg) + QLatin1Char('\r') + line(Arc->Tlm) + QLatin1Char('\r') + line(Arc->Crd) +
                             hyphens;
    QCOMPARE(shown[0].Text, expected);
    QCOMPARE(Arc->Sum(), before);
  }
};

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
