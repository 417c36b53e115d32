// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the primary and the secondary ascent, reloading and clearing, as a
// person sees them on the main window: the caption, the pages, the menu, the
// protocol text, the points on the charts, every message and file dialog.
#include "tools/demo/DemoModel.h"
#include "gui/mainwindow/MainFrm.h"
#include "tests/common/ScriptedSeam.h"
#include "tests/common/WindowFixture.h"
#include "gui/selection/SelTermFrm.h"
#include "tests/common/TestEnv.h"
#include "gui/charts/arcchart.h"
#include "core/data/arcdata.h"
#include "core/data/errlog.h"
#include "resources/rs_main.h"
#include "resources/rs_selection.h"
#include "gui/charts/Chart.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QStringEncoder>
#include <QTabWidget>
#include <QTest>
#include <memory>

namespace {

constexpr int kLevels = 60;    // levels of a processed-levels file
constexpr int kTlm = 100;      // telemetry records of a raw file
constexpr int kCrd = 300;      // coordinate records of a raw file
const QString kTitle = QStringLiteral("Архив Сомбрейн");
const QString kReadError = QStringLiteral(":Ошибка чтения файла(ов)");

QByteArray Cp1251(const QString& s) { return QStringEncoder("windows-1251").encode(s); }

// The protocol lines written for a file name ("05031512.RES").
QStringList ProtocolLines(const QString& fileName) {
  return {QStringLiteral("  ТАБЛИЦА ") + fileName, QStringLiteral("  H,гпм   T,°C   U,%"), QString(),
          QStringLiteral("конец")};
}

QStringList Items(const QListWidget* lb) {
  QStringList out;
  for (int i = 0; i < lb->count(); ++i) out << lb->item(i)->text();
  return out;
}

// The visible pages of the viewer's eight by index, "0123456" when all but the secondary
// text are shown (the analysis page after them has tests of its own).
QString Pages(TfmMainFrm& w) {
  QString out;
  for (int i = 0; i <= TfmMainFrm::pgSec; ++i)
    if (w.ui().PageControlTU->isTabVisible(i)) out += QString::number(i);
  return out;
}

const QStringList kAscentItems = {"idPrimaryPrev", "idPrimaryNext", "idSecondary", "idSecondaryPrev",
                                  "idSecondaryNext", "idCopyRaw", "idCopyRes", "idCopyAll", "idCopyTable",
                                  "idSendRaw", "idSendRes", "idSendAll", "idSendTable", "idReload",
                                  "idReloadRaw", "idClearSecondary", "idAddComment", "idDelComment", "idFiles"};

QStringList Enabled(TfmMainFrm& w, const QStringList& names = kAscentItems) {
  QStringList out;
  for (const QString& n : names)
    if (auto* a = w.findChild<QAction*>(n); a && a->isEnabled()) out << n;
  return out;
}

// The date-and-term dialog: OK on what it proposes, OK on a chosen term, "Выбор файла", Cancel.
std::function<int(QDialog&)> DialogOk() {
  return [](QDialog& d) {
    auto& f = static_cast<TfrmSelAscent&>(d);
    f.btnOKClick();
    return f.result();
  };
}
std::function<int(QDialog&)> DialogOk(const QDate& date, int hour) {
  return [date, hour](QDialog& d) {
    auto& f = static_cast<TfrmSelAscent&>(d);
    f.dtpAscent->setDate(date);
    f.cmbTime->setCurrentIndex(hour);
    f.btnOKClick();
    return f.result();
  };
}
std::function<int(QDialog&)> DialogManual() {
  return [](QDialog& d) {
    static_cast<TfrmSelAscent&>(d).btnManualClick();
    return SelManualResult;
  };
}
std::function<int(QDialog&)> DialogCancel() {
  return [](QDialog&) { return int(QDialog::Rejected); };
}

}  // namespace

class TestOpen : public QObject {
  Q_OBJECT
 private:
  WindowFixture Fixture;
  ScriptedSeam& Seam = Fixture.Seam;
  std::unique_ptr<TestEnv>& Env = Fixture.Env;
  std::unique_ptr<TfmMainFrm>& W = Fixture.Window;

  QString Root() const { return Env->Path(QStringLiteral("arc/")); }
  QString At(const QString& rel) const { return Root() + rel; }

  // Writes one file of an ascent below the archive root; its kind comes from the
  // extension, an optional ":count" sets the number of levels or records.
  void Put(const QString& entry) const {
    const QStringList parts = entry.split(QLatin1Char(':'));
    const QString rel = parts[0];
    const int count = parts.size() > 1 ? parts[1].toInt() : -1;
    const QString fileName = rel.mid(rel.lastIndexOf(QLatin1Char('/')) + 1);
    const QString ext = fileName.mid(fileName.lastIndexOf(QLatin1Char('.'))).toUpper();
    const double when = AscentNameToTime(BaseName(fileName).left(8));
    const QDateTime term = when > 0 ? DaysToDateTime(when) : QDateTime(QDate(2005, 3, 15), QTime(12, 0));
    const demo::DemoAscent a = demo::MakeAscent(term, 7, kLevels);
    const QString path = At(rel);
    QDir().mkpath(QFileInfo(path).absolutePath());
    bool ok = true;
    if (ext == QLatin1String(".EDT") || ext == QLatin1String(".EDB")) {
      const size_t n = count >= 0 ? size_t(count) : kLevels;
      ok = demo::WriteEdt(path, {a.Levels.begin(), a.Levels.begin() + qsizetype(n)});
    } else if (ext.startsWith(QLatin1String(".TL"))) {
      ok = demo::WriteRecordFile(path, sizeof(tTlmRecord), a.Tlm.data(), count >= 0 ? count : kTlm);
    } else if (ext.startsWith(QLatin1String(".CR"))) {
      ok = demo::WriteRecordFile(path, sizeof(tCrdRecord), a.Crd.data(), count >= 0 ? count : kCrd);
    } else if (ext == QLatin1String(".RES") || ext == QLatin1String(".REB")) {
      Env->Write(QStringLiteral("arc/") + rel, Cp1251(ProtocolLines(fileName).join(QStringLiteral("\r\n")) +
                                                     QStringLiteral("\r\n")));
    } else {
      Env->Write(QStringLiteral("arc/") + rel, QByteArrayLiteral("x\r\n"));
    }
    QVERIFY2(ok, qPrintable(entry));
  }
  // Term files first: the raw files found by the search must not be older.
  void PutAll(const QStringList& entries) const {
    for (const QString& s : entries)
      if (s.contains(QLatin1String(".ST"))) Put(s);
    for (const QString& s : entries)
      if (!s.contains(QLatin1String(".ST"))) Put(s);
  }
  // A complete ascent in its place: levels, protocol, term file, raw files (shift 2).
  QStringList Complete(const QString& name, const QString& letter = QStringLiteral("M")) const {
    const QString month = name.left(4) + QLatin1Char('/');
    const QString raw = AscentName(AscentNameToTime(name) + HoursToDays(2));
    return {"RESULT/" + month + name + ".EDT", "RESULT/" + month + name + ".RES", "DATA/" + month + name + ".STG",
            "DATA/" + month + raw + ".TL" + letter, "DATA/" + month + raw + ".CR" + letter};
  }

  TfmMainFrm& Make() { return Fixture.make(At(QStringLiteral("PROG"))); }
  // Runs a menu command as the menu does (what it throws is shown as a message).
  void Click(QAction* a) { a->trigger(); }
  // Opens the term the date dialog proposes (15.03.2005 12 at the test clock).
  void OpenProposed(TfmMainFrm& w) {
    Seam.DialogScripts.push_back(DialogOk());
    Click(w.ui().idPrimary);
  }
  QStringList Opens() const {
    QStringList out;
    for (const SeamCall& c : Seam.CallsOf(QStringLiteral("open"))) out << c.Dialog.Title + "|" + c.Dialog.FileName;
    return out;
  }
  int Beeps() const { return int(Seam.CallsOf(QStringLiteral("beep")).size()); }

 private slots:
  void init() {
    Fixture.start();
    SetLogPath(Env->Path(QStringLiteral("open.LOG")));
  }
  void cleanup() { Fixture.finish(); }

  // The first "Открыть", the file picked in the open-file dialog.
  void firstOpenByFileDialog() {
    PutAll(Complete(QStringLiteral("05031512")));
    TfmMainFrm& w = Make();
    QCOMPARE(w.ui().PageControlTU->tabText(0), QStringLiteral("Инструкция"));
    QCOMPARE(Pages(w), QStringLiteral("0"));
    Seam.DialogScripts.push_back(DialogManual());
    Seam.OpenAnswers.push_back(At(QStringLiteral("RESULT/0503/05031512.EDT")));
    Click(w.ui().idPrimary);

    const auto opens = Seam.CallsOf(QStringLiteral("open"));
    QCOMPARE(opens.size(), size_t(1));
    QCOMPARE(opens[0].Dialog.Title, QStringLiteral("Выбор выпуска"));
    QCOMPARE(opens[0].Dialog.Filter, QStringLiteral("Данные зондирования (*.EDT)|*.EDT"));
    QCOMPARE(opens[0].Dialog.FileName, QStringLiteral("*.EDT"));
    QCOMPARE(opens[0].Dialog.DefaultExt, QStringLiteral(".EDT"));
    QCOMPARE(opens[0].Dialog.InitialDir, At(QStringLiteral("RESULT/0503/")));

    QCOMPARE(w.windowTitle(), kTitle + QStringLiteral("-05031512(05031514)"));
    QCOMPARE(w.ui().PageControlTU->tabText(0), QStringLiteral("Первичный"));
    QCOMPARE(Pages(w), QStringLiteral("0123456"));
    QCOMPARE(w.activePage(), w.ui().tsPrimary);
    QCOMPARE(Items(w.ui().lbPrim), ProtocolLines(QStringLiteral("05031512.RES")));
    QCOMPARE(Enabled(w), QStringList({"idPrimaryPrev", "idPrimaryNext", "idSecondary", "idSecondaryPrev",
                                      "idSecondaryNext", "idCopyRaw", "idCopyRes", "idCopyAll", "idCopyTable",
                                      "idSendRaw", "idSendRes", "idSendAll", "idSendTable", "idReload",
                                      "idReloadRaw", "idAddComment", "idFiles"}));
    for (const char* n : {"idPrimaryPrev", "idPrimaryNext", "idSecondaryPrev", "idSecondaryNext"})
      QVERIFY2(w.findChild<QAction*>(n)->isVisible(), n);
    QCOMPARE(W->Charts.srTemp->Count(), kLevels);
    QCOMPARE(W->Charts.srXY->Count(), kLevels);
    QCOMPARE(W->Charts.srTlm1->Count(), kTlm - 1);
    QCOMPARE(W->Charts.srCrdDist->Count(), kCrd - 1);
    QCOMPARE(W->Charts.srTempSec->Count(), 0);
    QCOMPARE(Seam.Messages(), QStringList());
    QCOMPARE(Beeps(), 0);
    QCOMPARE(W->State.TlmPath, At(QStringLiteral("DATA/0503/05031514.TLM")));
    QCOMPARE(W->State.CrdPath, At(QStringLiteral("DATA/0503/05031514.CRM")));
    QCOMPARE(W->State.PrimaryResPath, At(QStringLiteral("RESULT/0503/05031512.RES")));
  }

  // The caption of the example: notes, raw data with the coordinates from another
  // folder, a secondary; clearing takes the secondary part away again. No file of
  // the archive changes.
  void exampleCaption() {
    PutAll({"RESULT/0503/05031512.EDT", "RESULT/0503/05031512.RES", "RESULT/0503/05031512.CMT",
            "DATA/0503/05031512.STG", "DATA/0503/05031514.TLM", "ELSEWHERE/05031514.CRM",
            "RESULT/0503/05031500.EDT:40", "RESULT/0503/05031500.RES"});
    const QByteArray sum = TreeChecksum(Root());
    TfmMainFrm& w = Make();
    Seam.OpenAnswers.push_back(At(QStringLiteral("ELSEWHERE/05031514.CRM")));
    OpenProposed(w);
    QCOMPARE(Opens(), QStringList{QStringLiteral("Найдите данные координат выпуска 05031512|05031514.CR?")});
    const SeamCall crdDialog = Seam.CallsOf(QStringLiteral("open")).front();
    QCOMPARE(crdDialog.Dialog.Filter, QStringLiteral("Первичные данные координат (*.CR?)|*.CR?"));
    QCOMPARE(crdDialog.Dialog.DefaultExt, QStringLiteral(".CR?"));
    QCOMPARE(crdDialog.Dialog.InitialDir, At(QStringLiteral("DATA/0503/")));
    QCOMPARE(w.windowTitle(), kTitle + QStringLiteral("-05031512*(05031514?)"));
    QVERIFY(w.ui().idDelComment->isEnabled());

    Click(w.ui().idSecondaryPrev);
    QCOMPARE(w.windowTitle(), kTitle + QStringLiteral("-05031512*(05031514?)/05031500"));
    QCOMPARE(Pages(w), QStringLiteral("01234567"));
    QCOMPARE(Items(w.ui().lbSec), ProtocolLines(QStringLiteral("05031500.RES")));
    QCOMPARE(W->Charts.srTempSec->Count(), 40);
    QCOMPARE(W->Charts.srTemp->Count(), kLevels);
    QVERIFY(w.ui().idClearSecondary->isEnabled());
    QCOMPARE(W->State.SecondaryEdtPath, At(QStringLiteral("RESULT/0503/05031500.EDT")));

    Click(w.ui().idClearSecondary);
    QCOMPARE(w.windowTitle(), kTitle + QStringLiteral("-05031512*(05031514?)"));
    QCOMPARE(Pages(w), QStringLiteral("0123456"));
    QCOMPARE(w.ui().lbSec->count(), 0);
    QCOMPARE(W->Charts.srTempSec->Count(), 0);
    QVERIFY(!w.ui().idClearSecondary->isEnabled());
    QCOMPARE(W->State.SecondaryEdtPath, NoFile);
    QCOMPARE(W->State.SecondaryResPath, NoFile);

    Click(w.ui().idReload);
    QCOMPARE(Seam.Messages(), QStringList());
    QCOMPARE(TreeChecksum(Root()), sum);
  }

  // Where the archive's root comes from when the program is not started beside it
  // (a launcher starts it in the home folder): the command line, then the
  // setting "Архив"; without either the first open says where to set one.
  void archiveRootFromStart_data() {
    QTest::addColumn<QString>("source");  // "command line", "setting", "none"
    QTest::newRow("command line") << "command line";
    QTest::newRow("setting") << "setting";
    QTest::newRow("none") << "none";
  }
  void archiveRootFromStart() {
    QFETCH(QString, source);
    PutAll(Complete(QStringLiteral("05031512")));
    if (source == QLatin1String("setting"))
      Env->WriteConfig(QStringLiteral("ARCHIVE.INI"), Cp1251(QStringLiteral("[Установки]\r\nАрхив=") + Root() + "\r\n"));
    QDir().mkpath(Env->Path(QStringLiteral("home")));
    QDir::setCurrent(Env->Path(QStringLiteral("home")));
    W = std::make_unique<TfmMainFrm>(Seam, nullptr,
                                     WindowStart{source == QLatin1String("command line") ? Root() : QString(), {}});
    TfmMainFrm& w = *W;
    if (source == QLatin1String("none")) {
      QCOMPARE(w.archiveProblem(), rsMainNoArchive);
      Seam.AskAnswers.push_back(SeamAnswer::No);
      Seam.OpenAnswers.push_back(At(QStringLiteral("RESULT/0503/05031512.EDT")));
      Click(w.ui().idPrimary);
      // Said, with choosing the folder offered (declined here: the user picks the file).
      QCOMPARE(Seam.Messages(), QStringList());
      QCOMPARE(Seam.CallsOf(QStringLiteral("ask")).size(), size_t(1));
      QVERIFY(Seam.CallsOf(QStringLiteral("ask")).front().Text.startsWith(rsMainNoArchive));
      QVERIFY(Seam.CallsOf(QStringLiteral("dialog")).empty());  // no date dialog: there is no archive to search
      QCOMPARE(Seam.CallsOf(QStringLiteral("open")).front().Dialog.InitialDir, WithSlash(QDir::homePath()));
      QCOMPARE(w.windowTitle(), kTitle + QStringLiteral("-05031512(05031514)"));
      return;
    }
    QCOMPARE(w.archiveProblem(), QString());
    QCOMPARE(W->State.ArcRoot, Root());
    QCOMPARE(W->State.ResultDir, At(QStringLiteral("RESULT/0503/")));  // the clock's month
    OpenProposed(w);
    QCOMPARE(Seam.Messages(), QStringList());
    QCOMPARE(w.windowTitle(), kTitle + QStringLiteral("-05031512(05031514)"));
  }

  // The bytes of the program's folder are not UTF-8: its text would name the
  // folder spelt with U+FFFD, which exists here and holds an archive. The
  // program never works there; the first open names the folder instead.
  void currentFolderNotUtf8() {
    PutAll(Complete(QStringLiteral("05031512")));
    const QByteArray base = QFile::encodeName(Env->Path(QStringLiteral("odd")));
    const QByteArray raw = base + "/\xff\xfe/PROG";
    QVERIFY(QDir().mkpath(QFile::decodeName(base)));
    QVERIFY(::mkdir((base + "/\xff\xfe").constData(), 0700) == 0);
    QVERIFY(::mkdir(raw.constData(), 0700) == 0);
    // The lossy spelling, with an archive inside.
    const QString lossy = QString::fromUtf8(base + "/\xff\xfe");
    QVERIFY(lossy.contains(QChar::ReplacementCharacter));
    QVERIFY(QDir().mkpath(lossy + QStringLiteral("/RESULT/0503")));
    QVERIFY(QDir().mkpath(lossy + QStringLiteral("/DATA/0503")));
    QVERIFY(::chdir(raw.constData()) == 0);
    W = std::make_unique<TfmMainFrm>(Seam);
    TfmMainFrm& w = *W;
    QVERIFY(w.archiveProblem().endsWith(rsMainPathNotUtf8));
    QVERIFY(!W->State.ArcRoot.startsWith(lossy));
    QVERIFY(!W->State.ResultDir.startsWith(lossy));
    Seam.AskAnswers.push_back(SeamAnswer::No);
    Seam.OpenAnswers.push_back(std::nullopt);
    Click(w.ui().idPrimary);
    const auto asked = Seam.CallsOf(QStringLiteral("ask"));
    QCOMPARE(asked.size(), size_t(1));
    QVERIFY(asked.front().Text.contains(rsMainPathNotUtf8 + QStringLiteral("\n\n")));
    QCOMPARE(Seam.CallsOf(QStringLiteral("open")).front().Dialog.InitialDir, WithSlash(QDir::homePath()));
  }

  // The hourglass of a loading command gives way to the normal arrow while a
  // file dialog asks (protocol, telemetry and coordinates here).
  void dialogsShowTheArrow() {
    PutAll({"RESULT/0503/05031512.EDT", "DATA/0503/05031512.STG", "OTHER/RAW1.TL9", "OTHER/RAW1.CR8"});
    TfmMainFrm& w = Make();
    Seam.OpenAnswers.push_back(std::nullopt);                             // protocol: Cancel
    Seam.OpenAnswers.push_back(At(QStringLiteral("OTHER/RAW1.TL9")));     // telemetry
    Seam.OpenAnswers.push_back(At(QStringLiteral("OTHER/RAW1.CR8")));     // coordinates
    OpenProposed(w);
    const auto opens = Seam.CallsOf(QStringLiteral("open"));
    QCOMPARE(opens.size(), size_t(3));
    for (const SeamCall& c : opens) QCOMPARE(c.Cursor, int(Qt::ArrowCursor));
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);  // and nothing is left set afterwards
  }

  // A levels file of a gigabyte (sparse: no room on disk) is refused at once
  // with a message that names it and its size; the ascent shown stays.
  void oversizedLevelsRefused() {
    PutAll(Complete(QStringLiteral("05031512")) + QStringList{"LOOSE/07010100.EDT"});
    const QString big = At(QStringLiteral("LOOSE/07010100.EDT"));
    QVERIFY(QFile(big).resize(qint64(1) << 30));
    TfmMainFrm& w = Make();
    OpenProposed(w);
    const QString shown = w.windowTitle();
    Seam.DialogScripts.push_back(DialogManual());
    Seam.OpenAnswers.push_back(big);
    Click(w.ui().idPrimary);
    QCOMPARE(Seam.Messages(), QStringList{QStringLiteral("07010100:Ошибка открытия файла(ов)\n") + big +
                                          QStringLiteral(": файл слишком велик (1073741824 байт)")});
    QCOMPARE(w.windowTitle(), shown);
    QCOMPARE(W->State.PrimaryLevels.Count(), 0);
  }

  // An ascent named at start (the command line, a second start) opens as
  // "Выбор файла" would open it.
  void openNamedFile() {
    PutAll(Complete(QStringLiteral("05031512")));
    TfmMainFrm& w = Make();
    w.openPrimaryFile(At(QStringLiteral("RESULT/0503/05031512.EDT")));
    QCOMPARE(w.windowTitle(), kTitle + QStringLiteral("-05031512(05031514)"));
    QCOMPARE(Pages(w), QStringLiteral("0123456"));
    QVERIFY(Seam.CallsOf(QStringLiteral("dialog")).empty());
  }

  // A full ascent (protocol, notes, raw files, a secondary over it) followed by a
  // bare one (levels only, outside the archive's layout): nothing of the first may
  // stay with the second, neither its secondary nor the commands of its files.
  void fullThenBareAscent() {
    PutAll(Complete(QStringLiteral("05031512")) + QStringList{"RESULT/0503/05031512.CMT", "RESULT/0503/05031500.EDT",
                                                               "RESULT/0503/05031500.RES", "LOOSE/07010100.EDT"});
    TfmMainFrm& w = Make();
    OpenProposed(w);
    Click(w.ui().idSecondaryPrev);
    QCOMPARE(w.windowTitle(), kTitle + QStringLiteral("-05031512*(05031514)/05031500"));
    QCOMPARE(Enabled(w), kAscentItems);
    QCOMPARE(Pages(w), QStringLiteral("01234567"));

    Seam.DialogScripts.push_back(DialogManual());
    Seam.OpenAnswers.push_back(At(QStringLiteral("LOOSE/07010100.EDT")));
    Seam.OpenAnswers.push_back(std::nullopt);  // no protocol chosen
    Seam.OpenAnswers.push_back(std::nullopt);  // no telemetry chosen
    Click(w.ui().idPrimary);

    QCOMPARE(w.windowTitle(), kTitle + QStringLiteral("-07010100?"));
    QCOMPARE(W->State.SecondaryEdtPath, NoFile);
    QCOMPARE(W->State.SecondaryResPath, NoFile);
    QCOMPARE(W->State.PrimaryResPath, NoFile);
    QCOMPARE(W->State.TlmPath, NoFile);
    QCOMPARE(W->State.CrdPath, NoFile);
    QCOMPARE(W->Charts.srTempSec->Count(), 0);
    QCOMPARE(W->Charts.srTlm1->Count(), 0);
    QCOMPARE(w.ui().lbSec->count(), 0);
    QCOMPARE(w.ui().lbPrim->count(), 0);
    // The raw-set commands stay once raw data were seen; every command of the
    // first ascent's own files is off, the neighbour commands are hidden.
    QCOMPARE(Enabled(w), QStringList({"idSecondary", "idCopyRaw", "idCopyRes", "idSendRaw", "idSendRes", "idReload",
                                      "idAddComment", "idFiles"}));
    for (const char* n : {"idPrimaryPrev", "idPrimaryNext", "idSecondaryPrev", "idSecondaryNext"})
      QVERIFY2(!w.findChild<QAction*>(n)->isVisible(), n);
    QCOMPARE(Pages(w), QStringLiteral("1234"));
  }

  // What one primary open leaves behind, by what the archive holds and what the
  // user answers in the file dialogs ("-" is Cancel; other answers lie below the root).
  void primaryOutcomes_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("caption");     // after the title and "-"
    QTest::addColumn<QStringList>("dialogs");  // title|proposed name of each file dialog
    QTest::addColumn<QString>("pages");
    QTest::addColumn<int>("active");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<QString>("crdPath");      // relative to the root; "" for none

    const QString edt = QStringLiteral("RESULT/0503/05031512.EDT");
    const QString res = QStringLiteral("RESULT/0503/05031512.RES");
    const QString stg = QStringLiteral("DATA/0503/05031512.STG");
    const QString resDialog = QStringLiteral("Найдите таблицу выпуска 05031512|05031512.RES");
    const QString tlmDialog = QStringLiteral("Найдите данные телеметрии выпуска 05031512|05031514");
    const QString crdDialog = QStringLiteral("Найдите данные координат выпуска 05031512|");

    QTest::newRow("complete") << Complete(QStringLiteral("05031512")) << QStringList() << "05031512(05031514)"
                              << QStringList() << "0123456" << 0 << 0 << "DATA/0503/05031514.CRM";
    QTest::newRow("no protocol, Cancel")
        << QStringList{edt, stg, "DATA/0503/05031514.TLM", "DATA/0503/05031514.CRM"} << QStringList{"-"}
        << "05031512?(05031514)" << QStringList{resDialog} << "123456" << 1 << 0 << "DATA/0503/05031514.CRM";
    QTest::newRow("no protocol, found elsewhere")
        << QStringList{edt, "OTHER/05031512.RES", stg, "DATA/0503/05031514.TLM", "DATA/0503/05031514.CRM"}
        << QStringList{"OTHER/05031512.RES"} << "05031512?(05031514)" << QStringList{resDialog} << "0123456" << 0
        << 0 << "DATA/0503/05031514.CRM";
    QTest::newRow("no protocol, another kind chosen")
        << QStringList{edt, "OTHER/05031512.TXT", stg, "DATA/0503/05031514.TLM", "DATA/0503/05031514.CRM"}
        << QStringList{"OTHER/05031512.TXT"} << "05031512?(05031514)" << QStringList{resDialog} << "123456" << 1
        << 0 << "DATA/0503/05031514.CRM";
    QTest::newRow("TL3 with CR3") << Complete(QStringLiteral("05031512"), QStringLiteral("3")) << QStringList()
                                  << "05031512(05031514)" << QStringList() << "0123456" << 0 << 0
                                  << "DATA/0503/05031514.CR3";
    QTest::newRow("TLM takes the first coordinate letter")
        << QStringList{edt, res, stg, "DATA/0503/05031514.TLM", "DATA/0503/05031514.CR9", "DATA/0503/05031514.CR3"}
        << QStringList() << "05031512(05031514)" << QStringList() << "0123456" << 0 << 0 << "DATA/0503/05031514.CR3";
    QTest::newRow("TL9 without CR9, Cancel")
        << QStringList{edt, res, stg, "DATA/0503/05031514.TL9", "DATA/0503/05031514.CRM"} << QStringList{"-"}
        << "05031512" << QStringList{crdDialog + "05031514.CR9"} << "01234" << 0 << 0 << "";
    QTest::newRow("coordinates of another kind chosen")
        << QStringList{edt, res, stg, "DATA/0503/05031514.TL9", "DATA/0503/05031514.XYZ"}
        << QStringList{"DATA/0503/05031514.XYZ"} << "05031512" << QStringList{crdDialog + "05031514.CR9"} << "01234"
        << 0 << 0 << "";
    QTest::newRow("no raw data, Cancel") << QStringList{edt, res, "DATA/0503/"} << QStringList{"-"} << "05031512"
                                         << QStringList{tlmDialog} << "01234" << 0 << 0 << "";
    QTest::newRow("no raw month folder: a beep")
        << QStringList{edt, res, "DATA/0502/"} << QStringList{"-"} << "05031512" << QStringList{tlmDialog} << "01234"
        << 0 << 1 << "";
    QTest::newRow("raw files picked by hand")
        << QStringList{edt, res, "OTHER/RAW1.TL9", "OTHER/RAW1.CR9"} << QStringList{"OTHER/RAW1.TL9"}
        << "05031512(RAW1)" << QStringList{tlmDialog} << "0123456" << 0 << 0 << "OTHER/RAW1.CR9";
    QTest::newRow("a coordinate file picked as telemetry")
        << QStringList{edt, res, "OTHER/RAW1.CR9"} << QStringList{"OTHER/RAW1.CR9"} << "05031512"
        << QStringList{tlmDialog} << "01234" << 0 << 0 << "";
    QTest::newRow("no term file: asked")
        << QStringList{edt, res, "DATA/0503/05031514.TLM", "DATA/0503/05031514.CRM"} << QStringList{"-"} << "05031512"
        << QStringList{tlmDialog} << "01234" << 0 << 0 << "";
  }
  void primaryOutcomes() {
    QFETCH(QStringList, files);
    QFETCH(QStringList, answers);
    QFETCH(QString, caption);
    QFETCH(QStringList, dialogs);
    QFETCH(QString, pages);
    QFETCH(int, active);
    QFETCH(int, beeps);
    QFETCH(QString, crdPath);
    for (const QString& f : files)
      if (f.endsWith(QLatin1Char('/'))) QDir().mkpath(At(f));
    QStringList entries = files;
    entries.removeIf([](const QString& f) { return f.endsWith(QLatin1Char('/')); });
    PutAll(entries);
    TfmMainFrm& w = Make();
    for (const QString& a : answers) Seam.OpenAnswers.push_back(a == QLatin1String("-") ? std::nullopt : std::optional(At(a)));
    OpenProposed(w);

    QCOMPARE(w.windowTitle(), kTitle + QLatin1Char('-') + caption);
    QCOMPARE(Opens(), dialogs);
    QCOMPARE(Pages(w), pages);
    QCOMPARE(w.ui().PageControlTU->currentIndex(), active);
    QCOMPARE(Beeps(), beeps);
    QCOMPARE(Seam.Messages(), QStringList());
    QCOMPARE(Seam.Unanswered, QStringList());
    QCOMPARE(W->State.CrdPath, crdPath.isEmpty() ? NoFile : At(crdPath));
    const bool raw = pages.contains(QLatin1Char('5'));
    QCOMPARE(w.ui().idReloadRaw->isEnabled(), raw);
    QCOMPARE(w.ui().idCopyAll->isEnabled(), raw);
    QCOMPARE(w.ui().idCopyRaw->isEnabled(), raw);
    QCOMPARE(W->Charts.srCrdDist->Count(), raw ? kCrd - 1 : 0);
    const bool protocol = pages.contains(QLatin1Char('0'));
    QCOMPARE(w.ui().idCopyTable->isEnabled(), protocol);
    QCOMPARE(w.ui().lbPrim->count(), protocol ? 4 : 0);
    QCOMPARE(W->State.PrimaryResPath == NoFile, !protocol);
  }

  // A file outside the archive's layout opens with a beep; the neighbour commands go.
  void outsideArchive() {
    PutAll(Complete(QStringLiteral("05031512")));
    PutAll({"COPY/05031512.EDT", "COPY/05031512.RES", "COPY/05031514.TLM", "COPY/05031514.CRM"});
    TfmMainFrm& w = Make();
    OpenProposed(w);
    QVERIFY(w.ui().idPrimaryPrev->isEnabled() && w.ui().idPrimaryPrev->isVisible());
    Seam.Reset();
    Seam.DialogScripts.push_back(DialogManual());
    Seam.OpenAnswers.push_back(At(QStringLiteral("COPY/05031512.EDT")));
    Click(w.ui().idPrimary);
    QCOMPARE(Beeps(), 1);
    for (QAction* a : {w.ui().idPrimaryPrev, w.ui().idPrimaryNext, w.ui().idSecondaryPrev, w.ui().idSecondaryNext}) {
      QVERIFY(!a->isEnabled());
      QVERIFY(!a->isVisible());
    }
    QVERIFY(!W->State.InArchive);
    // Found by name in the ascent's own folder (the raw branch has no such sub-folder).
    QCOMPARE(w.windowTitle(), kTitle + QStringLiteral("-05031512(05031514)"));
    QCOMPARE(W->State.TlmPath, At(QStringLiteral("COPY/05031514.TLM")));
    QCOMPARE(W->State.ResultDir, At(QStringLiteral("COPY/")));
    QCOMPARE(Opens(), QStringList{QStringLiteral("Выбор выпуска|*.EDT")});
  }

  // Only a processed-levels file opens; anything else picked in the first dialog does nothing.
  void otherKindInFirstDialog() {
    PutAll(Complete(QStringLiteral("05031512")));
    TfmMainFrm& w = Make();
    Seam.DialogScripts.push_back(DialogManual());
    Seam.OpenAnswers.push_back(At(QStringLiteral("RESULT/0503/05031512.RES")));
    Click(w.ui().idPrimary);
    QCOMPARE(w.windowTitle(), kTitle);
    QCOMPARE(w.ui().PageControlTU->tabText(0), QStringLiteral("Инструкция"));
    QCOMPARE(Pages(w), QStringLiteral("0"));
    QCOMPARE(w.ui().lbPrim->count(), 39);
    QCOMPARE(Enabled(w), QStringList());
    QVERIFY(W->State.PrimaryEdtPath.isEmpty());
    QCOMPARE(Seam.Calls.size(), size_t(2));  // the date dialog and the file dialog, nothing more

    // With an ascent open: it stays as it was.
    OpenProposed(w);
    const QString caption = w.windowTitle();
    Seam.DialogScripts.push_back(DialogManual());
    Seam.OpenAnswers.push_back(At(QStringLiteral("DATA/0503/05031514.TLM")));
    Click(w.ui().idPrimary);
    QCOMPARE(w.windowTitle(), caption);
    QCOMPARE(W->State.TlmPath, At(QStringLiteral("DATA/0503/05031514.TLM")));
    QCOMPARE(W->Charts.srTemp->Count(), kLevels);
    // The name is matched in any case.
    Put(QStringLiteral("COPY/05031500.edt"));
    Seam.DialogScripts.push_back(DialogManual());
    Seam.OpenAnswers.push_back(At(QStringLiteral("COPY/05031500.edt")));
    Seam.OpenAnswers.push_back(std::nullopt);
    Seam.OpenAnswers.push_back(std::nullopt);
    Click(w.ui().idPrimary);
    QCOMPARE(w.windowTitle(), kTitle + QStringLiteral("-05031500?"));
    QCOMPARE(W->State.PrimaryEdtPath, At(QStringLiteral("COPY/05031500.edt")));
  }

  // A levels file that cannot be read: the message, and the ascent shown before stays.
  void unreadableLevels() {
    PutAll(Complete(QStringLiteral("05031512")));
    Env->Write(QStringLiteral("arc/RESULT/0503/05031500.EDT"), QByteArrayLiteral("too short"));
    TfmMainFrm& w = Make();

    // The very first open fails: the window stays in its start state.
    Seam.DialogScripts.push_back(DialogOk(QDate(2005, 3, 15), 0));
    Click(w.ui().idPrimary);
    QCOMPARE(Seam.Messages(), QStringList{QStringLiteral("05031500:Ошибка открытия файла(ов)")});
    QCOMPARE(w.windowTitle(), kTitle);
    QCOMPARE(w.ui().PageControlTU->tabText(0), QStringLiteral("Инструкция"));
    QCOMPARE(Pages(w), QStringLiteral("0"));
    QCOMPARE(Enabled(w), QStringList());
    QVERIFY(W->State.PrimaryEdtPath.isEmpty());

    OpenProposed(w);
    const QString caption = w.windowTitle();
    const QStringList enabled = Enabled(w);
    Seam.Reset();
    Seam.DialogScripts.push_back(DialogOk(QDate(2005, 3, 15), 0));
    Click(w.ui().idPrimary);
    QCOMPARE(Seam.Messages(), QStringList{QStringLiteral("05031500:Ошибка открытия файла(ов)")});
    QCOMPARE(Opens(), QStringList());
    QCOMPARE(w.windowTitle(), caption);
    QCOMPARE(Pages(w), QStringLiteral("0123456"));
    QCOMPARE(Enabled(w), enabled);
    QCOMPARE(W->State.PrimaryName, QStringLiteral("05031512"));
    QCOMPARE(W->State.PrimaryEdtPath, At(QStringLiteral("RESULT/0503/05031512.EDT")));
    QCOMPARE(W->State.TlmPath, At(QStringLiteral("DATA/0503/05031514.TLM")));
    QCOMPARE(W->Charts.srTemp->Count(), kLevels);
    QCOMPARE(W->Charts.srTlm1->Count(), kTlm - 1);
    QCOMPARE(Items(w.ui().lbPrim), ProtocolLines(QStringLiteral("05031512.RES")));
    // The raw commands still work on the ascent that is shown.
    Seam.Reset();
    Click(w.ui().idReloadRaw);
    QCOMPARE(Seam.Messages(), QStringList());
    QCOMPARE(W->Charts.srTlm1->Count(), kTlm - 1);
  }

  // Previous and next by their keys; no neighbour within reach: the message, then the dialog.
  void stepping() {
    PutAll(Complete(QStringLiteral("05031512")));
    PutAll(Complete(QStringLiteral("05031500")));
    PutAll({"RESULT/0503/05031411.EDT:30", "RESULT/0503/05031411.RES"});  // an hour off its term
    TfmMainFrm& w = Make();
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    OpenProposed(w);
    QCOMPARE(w.ui().idPrimaryPrev->shortcut(), QKeySequence(Qt::ALT | Qt::Key_B));
    QCOMPARE(w.ui().idPrimaryNext->shortcut(), QKeySequence(Qt::ALT | Qt::Key_N));
    Seam.Reset();

    QTest::keyClick(&w, Qt::Key_B, Qt::AltModifier);
    QCOMPARE(w.windowTitle(), kTitle + QStringLiteral("-05031500(05031502)"));
    QTest::keyClick(&w, Qt::Key_B, Qt::AltModifier);
    QCOMPARE(w.windowTitle(), kTitle + QStringLiteral("-05031411"));
    QCOMPARE(W->Charts.srTemp->Count(), 30);
    QCOMPARE(Pages(w), QStringLiteral("01234"));
    QTest::keyClick(&w, Qt::Key_N, Qt::AltModifier);
    QCOMPARE(w.windowTitle(), kTitle + QStringLiteral("-05031500(05031502)"));
    QTest::keyClick(&w, Qt::Key_N, Qt::AltModifier);
    QCOMPARE(w.windowTitle(), kTitle + QStringLiteral("-05031512(05031514)"));
    QCOMPARE(Seam.CallsOf(QStringLiteral("dialog")).size(), size_t(0));
    // 05031411 lacks raw data: its telemetry dialog was cancelled.
    QCOMPARE(Opens(), QStringList{QStringLiteral("Найдите данные телеметрии выпуска 05031411|05031413")});
    const OpenDialog tlmDialog = Seam.CallsOf(QStringLiteral("open")).front().Dialog;
    QCOMPARE(tlmDialog.Filter, QStringLiteral("Первичные данные телеметрии (*.TL?)|*.TL?"));
    QCOMPARE(tlmDialog.DefaultExt, QStringLiteral(".TL?"));
    QCOMPARE(tlmDialog.InitialDir, At(QStringLiteral("DATA/0503/")));

    // Nothing after 05031512 within 36.5 hours.
    Seam.Reset();
    Seam.DialogScripts.push_back(DialogCancel());
    QTest::keyClick(&w, Qt::Key_N, Qt::AltModifier);
    QCOMPARE(Seam.Messages(), QStringList{rsSelNoNeighbours});
    const auto dialogs = Seam.CallsOf(QStringLiteral("dialog"));
    QCOMPARE(dialogs.size(), size_t(1));
    QCOMPARE(dialogs[0].Caption, QStringLiteral("Дата и срок первичного?"));
    QCOMPARE(Seam.Calls.front().Kind, QStringLiteral("message"));  // the message comes first
    QCOMPARE(w.windowTitle(), kTitle + QStringLiteral("-05031512(05031514)"));
    QCOMPARE(W->Charts.srTemp->Count(), kLevels);
  }

  // "Вторичный" proposes the primary's own term; its own file is refused silently,
  // after the secondary shown before has been cleared.
  void secondaryOwnTermRefused() {
    PutAll(Complete(QStringLiteral("05031512")));
    PutAll({"RESULT/0503/05031500.EDT:40", "RESULT/0503/05031500.RES"});
    TfmMainFrm& w = Make();
    OpenProposed(w);
    Click(w.ui().idSecondaryPrev);
    QCOMPARE(W->Charts.srTempSec->Count(), 40);
    Seam.Reset();
    SeamCall shown;
    Seam.DialogScripts.push_back([&shown](QDialog& d) {
      auto& f = static_cast<TfrmSelAscent&>(d);
      shown.Caption = f.windowTitle();
      shown.Text = f.dtpAscent->date().toString(Qt::ISODate) + QLatin1Char(' ') + f.cmbTime->currentText();
      f.btnOKClick();
      return f.result();
    });
    Click(w.ui().idSecondary);
    QCOMPARE(shown.Caption, QStringLiteral("Дата и срок вторичного?"));
    QCOMPARE(shown.Text, QStringLiteral("2005-03-15 12"));
    QCOMPARE(w.windowTitle(), kTitle + QStringLiteral("-05031512(05031514)"));
    QCOMPARE(W->Charts.srTempSec->Count(), 0);
    QVERIFY(!w.ui().idClearSecondary->isEnabled());
    QCOMPARE(Pages(w), QStringLiteral("0123456"));
    QCOMPARE(Seam.Messages(), QStringList());
    QCOMPARE(Opens(), QStringList());
    QCOMPARE(W->State.SecondaryEdtPath, NoFile);
  }

  // Secondary files picked by hand: backups, missing protocols, wrong kinds, bad files.
  void secondaryByHand_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("answers");  // for the protocol dialog; "-" is Cancel
    QTest::addColumn<QString>("caption");      // after the primary's part
    QTest::addColumn<QStringList>("dialogs");
    QTest::addColumn<QString>("lines");        // the protocol's file name shown in lbSec; "" for none
    QTest::addColumn<int>("points");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("backup of the primary, .REB accepted")
        << "RESULT/0503/05031512.EDB" << QStringList{"RESULT/0503/05031512.REB"} << "/05031512?"
        << QStringList{"RESULT/0503/05031512.RES"} << "05031512.REB" << 45 << QStringList();
    QTest::newRow("backup, protocol dialog cancelled")
        << "RESULT/0503/05031512.EDB" << QStringList{"-"} << "/05031512?" << QStringList{"RESULT/0503/05031512.RES"}
        << "" << 45 << QStringList();
    QTest::newRow("without protocol") << "OTHER/05031500.EDT" << QStringList{"-"} << "/05031500?"
                                      << QStringList{"OTHER/05031500.RES"} << "" << 40 << QStringList();
    QTest::newRow(".REB for a levels file") << "OTHER/05031500.EDT" << QStringList{"OTHER/05031500.REB"} << "/05031500?"
                                            << QStringList{"OTHER/05031500.RES"} << "" << 40 << QStringList();
    QTest::newRow("protocol beside it") << "OTHER/05031400.EDT" << QStringList() << "/05031400" << QStringList()
                                        << "05031400.RES" << 40 << QStringList();
    QTest::newRow("another kind") << "OTHER/05031500.REB" << QStringList() << "" << QStringList() << "" << 0
                                  << QStringList();
    QTest::newRow("unreadable") << "OTHER/05031300.EDT" << QStringList() << "/05031300" << QStringList() << "" << 0
                                << QStringList{"05031300:Ошибка открытия файла(ов)"};
  }
  void secondaryByHand() {
    QFETCH(QString, file);
    QFETCH(QStringList, answers);
    QFETCH(QString, caption);
    QFETCH(QStringList, dialogs);
    QFETCH(QString, lines);
    QFETCH(int, points);
    QFETCH(QStringList, messages);
    PutAll(Complete(QStringLiteral("05031512")));
    PutAll({"RESULT/0503/05031512.EDB:45", "RESULT/0503/05031512.REB", "OTHER/05031500.EDT:40", "OTHER/05031500.REB",
            "OTHER/05031400.EDT:40", "OTHER/05031400.RES"});
    Env->Write(QStringLiteral("arc/OTHER/05031300.EDT"), QByteArrayLiteral("short"));
    TfmMainFrm& w = Make();
    OpenProposed(w);
    const QString primary = w.windowTitle();
    Seam.Reset();
    Seam.DialogScripts.push_back(DialogManual());
    Seam.OpenAnswers.push_back(At(file));
    for (const QString& a : answers) Seam.OpenAnswers.push_back(a == QLatin1String("-") ? std::nullopt : std::optional(At(a)));
    Click(w.ui().idSecondary);

    const auto opens = Seam.CallsOf(QStringLiteral("open"));
    QCOMPARE(opens.front().Dialog.Title, QStringLiteral("Выбор вторичного выпуска"));
    QCOMPARE(opens.front().Dialog.Filter, QStringLiteral("Данные зондирования (*.EDT)|*.EDT"));
    QCOMPARE(opens.front().Dialog.FileName, QStringLiteral("*.EDT"));
    QCOMPARE(opens.front().Dialog.InitialDir, At(QStringLiteral("RESULT/0503/")));
    QStringList asked;
    for (size_t i = 1; i < opens.size(); ++i) {
      QCOMPARE(opens[i].Dialog.Title, QStringLiteral("Найдите таблицу вторичного выпуска "));
      QCOMPARE(opens[i].Dialog.Filter, QStringLiteral("Таблицы выпуска (*.RES)|*.RES"));
      QCOMPARE(opens[i].Dialog.DefaultExt, QStringLiteral(".RES"));
      asked << opens[i].Dialog.FileName;
    }
    QStringList expectedAsked;
    for (const QString& d : dialogs) expectedAsked << At(d);
    QCOMPARE(asked, expectedAsked);
    QCOMPARE(w.windowTitle(), primary + caption);
    QCOMPARE(W->Charts.srTempSec->Count(), points);
    QCOMPARE(w.ui().idClearSecondary->isEnabled(), points > 0);
    QCOMPARE(w.ui().PageControlTU->isTabVisible(TfmMainFrm::pgSec), !lines.isEmpty());
    QCOMPARE(Items(w.ui().lbSec), lines.isEmpty() ? QStringList() : ProtocolLines(lines));
    QCOMPARE(Seam.Messages(), messages);
    QCOMPARE(W->State.SecondaryResPath == NoFile, lines.isEmpty());

    // Clearing takes everything from the first "/" on, the secondary's "?" included
    // (after a failed load the item is disabled; the next secondary open clears).
    if (points > 0)
      Click(w.ui().idClearSecondary);
    else
      w.idClearSecondaryClick(nullptr);
    QCOMPARE(w.windowTitle(), primary);
    QCOMPARE(W->Charts.srTempSec->Count(), 0);
    QVERIFY(!w.ui().PageControlTU->isTabVisible(TfmMainFrm::pgSec));
  }

  // "Обновить" reads the files again as they are now; without a protocol it says so
  // and still reloads the levels and the raw data.
  void reloadReadsAgain() {
    PutAll({"RESULT/0503/05031512.EDT:20", "DATA/0503/05031512.STG", "DATA/0503/05031514.TLM:50",
            "DATA/0503/05031514.CRM:80", "RESULT/0503/05031500.EDT:40", "RESULT/0503/05031500.RES"});
    TfmMainFrm& w = Make();
    Seam.OpenAnswers.push_back(std::nullopt);  // no protocol
    OpenProposed(w);
    Click(w.ui().idSecondaryPrev);
    const QString caption = w.windowTitle();
    QCOMPARE(caption, kTitle + QStringLiteral("-05031512?(05031514)/05031500"));
    QCOMPARE(W->Charts.srTemp->Count(), 20);
    // The ascent grows while the station's software processes it.
    Put(QStringLiteral("RESULT/0503/05031512.EDT:50"));
    Put(QStringLiteral("DATA/0503/05031514.TLM:90"));
    Put(QStringLiteral("DATA/0503/05031514.CRM:200"));
    Put(QStringLiteral("RESULT/0503/05031512.RES"));  // appears only now: not looked for
    Seam.Reset();
    Click(w.ui().idReload);
    QCOMPARE(Seam.Messages(), QStringList{QStringLiteral(":::") + kReadError});
    QCOMPARE(W->Charts.srTemp->Count(), 50);
    QCOMPARE(W->Charts.srTlm1->Count(), 89);
    QCOMPARE(W->Charts.srCrdDist->Count(), 199);
    QCOMPARE(W->Charts.srTempSec->Count(), 40);  // the overlay stays
    QCOMPARE(w.windowTitle(), caption);
    QCOMPARE(Pages(w), QStringLiteral("1234567"));
    QCOMPARE(w.ui().lbPrim->count(), 0);
  }

  // A protocol that is there but cannot be read ends the reload with its message:
  // the raw data are not read again.
  void reloadUnreadableProtocol() {
    if (!QFile::exists(QStringLiteral("/proc/self/mem"))) QSKIP("needs a file that opens but cannot be read");
    PutAll(Complete(QStringLiteral("05031512")));
    TfmMainFrm& w = Make();
    OpenProposed(w);
    QVERIFY(QFile::remove(At(QStringLiteral("DATA/0503/05031514.TLM"))));
    W->State.PrimaryResPath = QStringLiteral("/proc/self/mem");  // opens, but reading it fails
    Seam.Reset();
    Click(w.ui().idReload);
    QCOMPARE(Seam.Messages(), QStringList{QStringLiteral("/proc/self/mem") + kReadError});
    QCOMPARE(W->Charts.srTemp->Count(), kLevels);
    QCOMPARE(W->Charts.srTlm1->Count(), 0);  // cleared with the level charts, not read again
    QCOMPARE(QApplication::overrideCursor(), nullptr);
  }

  void reloadFailures_data() {
    QTest::addColumn<QStringList>("remove");
    QTest::addColumn<bool>("raw");  // "Обновить "сырые"" rather than "Обновить"
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("temp");
    QTest::addColumn<int>("tlm");
    QTest::addColumn<int>("crd");
    const QString edt = QStringLiteral("RESULT/0503/05031512.EDT");
    const QString tlm = QStringLiteral("DATA/0503/05031514.TLM");
    const QString crd = QStringLiteral("DATA/0503/05031514.CRM");
    QTest::newRow("levels gone") << QStringList{edt} << false << QStringList{edt + kReadError} << 0 << 0 << 0;
    QTest::newRow("telemetry gone") << QStringList{tlm} << true << QStringList{tlm + kReadError} << kLevels << 0
                                    << kCrd - 1;
    QTest::newRow("telemetry gone, full reload")
        << QStringList{tlm} << false << QStringList{tlm + kReadError} << kLevels << 0 << kCrd - 1;
    QTest::newRow("coordinates gone") << QStringList{crd} << true << QStringList{crd + kReadError} << kLevels
                                      << kTlm - 1 << 0;
    QTest::newRow("both raw files gone: the old points stay")
        << QStringList{tlm, crd} << true << QStringList{tlm + kReadError, crd + kReadError} << kLevels << kTlm - 1
        << kCrd - 1;
  }
  void reloadFailures() {
    QFETCH(QStringList, remove);
    QFETCH(bool, raw);
    QFETCH(QStringList, messages);
    QFETCH(int, temp);
    QFETCH(int, tlm);
    QFETCH(int, crd);
    PutAll(Complete(QStringLiteral("05031512")));
    TfmMainFrm& w = Make();
    OpenProposed(w);
    const QString caption = w.windowTitle();
    for (const QString& r : remove) QVERIFY(QFile::remove(At(r)));
    Seam.Reset();
    Click(raw ? w.ui().idReloadRaw : w.ui().idReload);
    QStringList expected;
    for (const QString& m : messages) expected << At(m);
    QCOMPARE(Seam.Messages(), expected);
    QCOMPARE(W->Charts.srTemp->Count(), temp);
    QCOMPARE(W->Charts.srTlm1->Count(), tlm);
    QCOMPARE(W->Charts.srCrdDist->Count(), crd);
    QCOMPARE(w.windowTitle(), caption);
    QCOMPARE(Pages(w), QStringLiteral("0123456"));
    QCOMPARE(QApplication::overrideCursor(), nullptr);  // the hourglass is gone
  }
};

QTEST_MAIN(TestOpen)
#include "tst_open.moc"
