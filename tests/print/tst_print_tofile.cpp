// SPDX-License-Identifier: GPL-3.0-or-later
// Printing into a PDF file, one print after another on the same printer: a
// print that cannot be written says why, whatever printed well before it, the
// file the user had stays as it was, and the next print that can be written
// goes through. The print system answers nowhere (as in tst_print_noprinter),
// so the printer is Qt's PDF writer and its file is the one the user chose.

#include "PrintFixture.h"
#include "PrivateCups.h"
#include "tests/delivery/AscentFixture.h"  // PermissionsStopWrites

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <csignal>
#include <sys/resource.h>

using namespace printfixture;

namespace {

const QString kPrintTitle = QStringLiteral("Выпуск 98041512, срок 15.04.1998 12 ч");

QString NoSpace(QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s+"))); }

QStringList Words(const QString& pdf) {
  QStringList out;
  for (const auto& page : PdfPages(pdf))
    for (const PdfWord& w : page) out << w.Text;
  return out;
}

// Makes a file or a folder unwritable for this process while it lives: its
// write permission taken away, or for root (whom permissions do not stop) the
// immutable attribute set, where the file system has it.
class Unwritable {
 public:
  Unwritable(const QString& path, bool byPermissions) : Path_(path), ByPermissions_(byPermissions) {
    if (ByPermissions_) {
      Kept_ = QFile::permissions(Path_);
      Done_ = QFile::setPermissions(Path_, Kept_ & ~(QFileDevice::WriteOwner | QFileDevice::WriteUser |
                                                     QFileDevice::WriteGroup | QFileDevice::WriteOther));
    } else {
      Done_ = chattr(QStringLiteral("+i"));
    }
  }
  ~Unwritable() { undo(); }
  Unwritable(const Unwritable&) = delete;
  Unwritable& operator=(const Unwritable&) = delete;
  bool done() const { return Done_; }
  void undo() {
    if (!Done_) return;
    Done_ = false;
    if (ByPermissions_)
      QFile::setPermissions(Path_, Kept_);
    else
      chattr(QStringLiteral("-i"));
  }

 private:
  bool chattr(const QString& flag) const {
    QProcess p;
    p.start(QStringLiteral("chattr"), {flag, Path_});
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }
  QString Path_;
  bool ByPermissions_;
  QFileDevice::Permissions Kept_;
  bool Done_ = false;
};

// Lets no file of this process grow beyond `bytes` while it lives, as a full
// disk does: a write past it fails (EFBIG) instead of raising SIGXFSZ.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    Done_ = ::getrlimit(RLIMIT_FSIZE, &Kept_) == 0;
    if (!Done_) return;
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = Kept_;
    limit.rlim_cur = bytes;
    Done_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() { undo(); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool done() const { return Done_; }
  void undo() {
    if (Done_) ::setrlimit(RLIMIT_FSIZE, &Kept_);
    Done_ = false;
  }

 private:
  rlimit Kept_ {};
  bool Done_ = false;
};

}  // namespace

class TestPrintToFile : public QObject {
  Q_OBJECT
 private:
  std::unique_ptr<TestEnv> Env;
  ScriptedSeam Seam;
  std::unique_ptr<TfmMainFrm> W;
  const QStringList Protocol = ProtocolLines(12);
  bool ByPermissions = false;

  // Prints the protocol (or the temperature chart) from its preview, as the user
  // does: the preview draws its pages, then its print button. A failure's
  // question ("print into a file instead?") is declined.
  void print(bool chart) {
    if (chart) {
      W->ui().PageControlTU->setCurrentWidget(W->ui().tsTemp);
    } else {
      W->ui().PageControlTU->setCurrentWidget(W->ui().tsPrimary);
      W->ui().lbPrim->setFocus();
    }
    Seam.DialogScripts.push_back([](QDialog& dialog) {
      auto* preview = dialog.findChild<QPrintPreviewWidget*>();
      if (!preview) return int(QDialog::Rejected);
      preview->updatePreview();
      preview->print();
      return int(QDialog::Accepted);
    });
    Seam.AskAnswers.push_back(SeamAnswer::No);
    W->ui().idPrint->trigger();
  }
  // What a good print of the protocol or of the chart left in `pdf`.
  QString printedProblem(bool chart, const QString& pdf) const {
    if (!QFileInfo::exists(pdf)) return QStringLiteral("no file ") + pdf;
    const QStringList words = Words(pdf);
    if (chart) {
      if (!NoSpace(words.join(QString())).contains(NoSpace(kPrintTitle)))
        return QStringLiteral("no chart title in: ") + words.join(QLatin1Char(' '));
      if (words.contains(QStringLiteral("ПРОТОКОЛ"))) return QStringLiteral("the protocol, not the chart");
      return {};
    }
    const QStringList want = Protocol.join(QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return words == want ? QString() : QStringLiteral("not the protocol: ") + words.join(QLatin1Char(' '));
  }
  // The one question the last print asked, or why there was not exactly one.
  QString askedOnce() const {
    const auto asked = Seam.CallsOf(QStringLiteral("ask"));
    if (asked.size() != 1) return QStringLiteral("%1 questions").arg(asked.size());
    return asked[0].Text;
  }

 private slots:
  void initTestCase() {
    QVERIFY2(HavePdfTools(), "poppler-utils (pdftotext) are needed");
    QTemporaryDir probe;
    ByPermissions = PermissionsStopWrites(probe.path());
  }
  void init() {
    Env = std::make_unique<TestEnv>();
    SetLogPath(Env->Path(QStringLiteral("print.LOG")));
    Seam.Reset();
    W = OpenWindow(Seam, WriteAscent(Env->Path(QStringLiteral("archive/")), Protocol));
    QVERIFY(W);
    QCOMPARE(W->printer().outputFormat(), QPrinter::PdfFormat);
    W->Settings.PrinterFontName = QStringLiteral("DejaVu Sans Mono");
    W->Settings.PrinterFontSize = 10;
    W->Settings.PrintMargin = 8;
  }
  void cleanup() {
    W.reset();
    Env.reset();
  }

  // A good print into a file, then a print that cannot be written (into a
  // folder that is not there, over a file that is read-only, into a folder
  // that became unwritable, onto a disk that fills up part-way), then a good
  // one again. The protocol and the chart
  // go to the same file one after the other, as a user printing both does.
  void failedPrintAfterGoodOne_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("chartFirst");
    for (const char* fault : {"missing folder", "read-only file", "unwritable folder", "full disk"}) {
      QTest::addRow("%s, chart then protocol", fault) << QString::fromLatin1(fault) << true;
      QTest::addRow("%s, protocol then chart", fault) << QString::fromLatin1(fault) << false;
    }
  }
  void failedPrintAfterGoodOne() {
    QFETCH(QString, fault);
    QFETCH(bool, chartFirst);
    const QString folder = Env->Path(QStringLiteral("prints"));
    QVERIFY(QDir().mkpath(folder));
    const QString pdf = folder + QStringLiteral("/ascent.pdf");
    W->printer().setOutputFileName(pdf);

    // The good print.
    print(chartFirst);
    QCOMPARE(Seam.Messages(), QStringList());
    QCOMPARE(Seam.CallsOf(QStringLiteral("ask")).size(), size_t(0));
    QCOMPARE(printedProblem(chartFirst, pdf), QString());
    const QByteArray kept = ReadAll(pdf);

    // The print that cannot be written.
    QString target = pdf;
    std::unique_ptr<Unwritable> lock;
    std::unique_ptr<FileSizeLimit> full;
    if (fault == QLatin1String("missing folder")) {
      target = folder + QStringLiteral("/gone/ascent.pdf");
    } else if (fault == QLatin1String("full disk")) {
      // Room for the document's start only: the rest of it is lost on the way.
      full = std::make_unique<FileSizeLimit>(4096);
      QVERIFY(full->done());
    } else {
      lock = std::make_unique<Unwritable>(fault == QLatin1String("read-only file") ? pdf : folder, ByPermissions);
      if (!lock->done()) QSKIP("neither permissions nor the immutable attribute stop this process from writing here");
    }
    W->printer().setOutputFileName(target);
    Seam.Calls.clear();
    print(!chartFirst);
    if (full) full->undo();
    QCOMPARE(Seam.Messages(), QStringList());
    // Said, with the file and the system's reason.
    const QString asked = askedOnce();
    const QRegularExpression told(QStringLiteral("^Ошибка печати\nНе удается создать файл \"") +
                                  QRegularExpression::escape(target) + QStringLiteral("\"\\. \\S.*\n\n"));
    QVERIFY2(told.match(asked).hasMatch(), qPrintable(asked));
    // What the user had is there as it was, and the print left nothing beside it.
    QCOMPARE(ReadAll(pdf), kept);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{QStringLiteral("ascent.pdf")});
    QVERIFY(W->printer().printerState() != QPrinter::Active);

    // Writable again, the same print goes through and replaces the file.
    if (lock) lock->undo();
    W->printer().setOutputFileName(pdf);
    Seam.Calls.clear();
    print(!chartFirst);
    QCOMPARE(Seam.Messages(), QStringList());
    QCOMPARE(Seam.CallsOf(QStringLiteral("ask")).size(), size_t(0));
    QCOMPARE(printedProblem(!chartFirst, pdf), QString());
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{QStringLiteral("ascent.pdf")});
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
  TestPrintToFile test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}
#include "tst_print_tofile.moc"
