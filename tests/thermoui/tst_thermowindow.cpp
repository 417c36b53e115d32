// SPDX-License-Identifier: GPL-3.0-or-later
// The thermodynamics in the main window: the page "Аэрограмма" after "Анализ" with the diagram,
// the value readout on it, the indices of both ascents on the page "Анализ" as a screen reader
// reads them, and the user's surface pressure: kept per ascent across a restart in the user's
// data folder (never in the archive), changing the indices, removed by an empty field.
#include "core/analysis/AnalysisText.h"
#include "core/thermo/SurfacePressureStore.h"
#include "gui/charts/ChartOutput.h"
#include "gui/mainwindow/MainFrm.h"
#include "gui/mainwindow/ThermoPart.h"
#include "gui/thermo/SkewTChart.h"
#include "tests/common/AccessibleNames.h"
#include "tests/common/WindowFixture.h"
#include "tests/thermoui/ThermoFixtures.h"
#include "tools/demo/DemoModel.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QStringEncoder>
#include <QTest>


class TestThermoWindow : public QObject {
  Q_OBJECT
 private:
  WindowFixture Fixture;
  ScriptedSeam& Seam = Fixture.Seam;

  QString At(const QString& rel) const { return Fixture.Env->Path(QStringLiteral("arc/") + rel); }
  TfmMainFrm& Make() { return Fixture.make(At(QStringLiteral("PROG"))); }
  static std::function<int(QDialog&)> DialogManual() {
    return [](QDialog&) { return SelManualResult; };
  }
  void Open(TfmMainFrm& w, QAction* command, const char* file) {
    // The program folder lies beside no archive: the offer to choose its folder is declined.
    if (command == w.ui().idPrimary && !w.archiveProblem().isEmpty() && w.State.PrimaryEdtPath.isEmpty())
      Seam.AskAnswers.push_back(SeamAnswer::No);
    Seam.DialogScripts.push_back(DialogManual());
    Seam.OpenAnswers.push_back(At(QStringLiteral("COPY/") + QLatin1String(file)));
    if (command == w.ui().idPrimary) Seam.OpenAnswers.push_back(std::nullopt);  // no raw data
    command->trigger();
  }
  // The indices' row of a name: the primary's value, then the secondary's.
  static QStringList Row(TfmMainFrm& w, const QString& name) {
    QTableWidget* t = w.thermo().indicesTable();
    for (int r = 0; r < t->rowCount(); ++r)
      if (t->item(r, 0) && t->item(r, 0)->text() == name) {
        QStringList cells;
        for (int c = 1; c < t->columnCount(); ++c) cells << (t->item(r, c) ? t->item(r, c)->text() : QString());
        return cells;
      }
    return {};
  }
  static void Type(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
  }

 private slots:
  void init() {
    Fixture.start();
    QDir().mkpath(At(QStringLiteral("COPY")));
    // the primary convective, with no pressure in its protocol; the secondary a demo ascent
    // whose protocol gives it
    QVERIFY(demo::WriteEdt(At(QStringLiteral("COPY/05061512.EDT")), fixtures::convectiveLevels()));
    const demo::DemoAscent other = demo::MakeAscent(QDateTime(QDate(2005, 6, 15), QTime(0, 0)), 11);
    QVERIFY(demo::WriteEdt(At(QStringLiteral("COPY/05061500.EDT")), other.Levels));
    Fixture.Env->Write(QStringLiteral("arc/COPY/05061512.RES"), QByteArrayLiteral("  TABLE\r\n"));
    QStringEncoder cp1251("windows-1251");
    Fixture.Env->Write(QStringLiteral("arc/COPY/05061500.RES"),
                       cp1251.encode(QStringLiteral("  TABLE\r\nДавление у земли: 1002,5 гПа\r\n")));
  }
  void cleanup() { Fixture.finish(); }

  // The page comes after "Анализ" once an ascent is open; its chart is the one the output
  // commands take there.
  void pageOpens() {
    TfmMainFrm& w = Make();
    QTabWidget* pages = w.ui().PageControlTU;
    QWidget* page = w.thermo().page();
    QCOMPARE(pages->indexOf(page), pages->indexOf(w.ui().tsAnalysis) + 1);
    QCOMPARE(pages->tabText(pages->indexOf(page)), QStringLiteral("Аэрограмма"));
    QVERIFY(!w.pageShown(page));
    Open(w, w.ui().idPrimary, "05061512.EDT");
    QVERIFY(w.pageShown(page));
    QVERIFY(w.thermo().chart()->primary());
    QVERIFY(!w.thermo().chart()->secondary());
    w.setActivePage(page);
    w.PageControlTUChange();
    QVERIFY(w.ui().idUndoZoom->isEnabled());
    QVERIFY(w.ui().idPrint->isEnabled());
    QVERIFY(w.ui().idSavePNG->isEnabled());
    // exported as the other charts are: the page's caption in the name
    Seam.FolderAnswers.push_back(Fixture.Env->Path(QStringLiteral("out")));
    QDir().mkpath(Fixture.Env->Path(QStringLiteral("out")));
    w.ui().idSavePNG->trigger();
    const QString png = Fixture.Env->Path(QStringLiteral("out/05061512(Аэрограмма).PNG"));
    QVERIFY2(QFileInfo::exists(png), qPrintable(png));
    QImage picture(png);
    QVERIFY(picture.width() > 100);
    // copied as the other charts are: a picture of the diagram on the clipboard
    QApplication::clipboard()->clear();
    w.ui().idCopy->trigger();
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    QVERIFY(copied && (copied->hasImage() || copied->hasFormat(QStringLiteral("image/emf"))));
    // the secondary over it, and gone with it
    Open(w, w.ui().idSecondary, "05061500.EDT");
    QVERIFY(w.thermo().chart()->secondary());
    QVERIFY(w.thermo().chart()->toPixmap(900, 700).save(TestOutputDir() + QStringLiteral("/skewt-window.png")));
    w.ui().idClearSecondary->trigger();
    QVERIFY(!w.thermo().chart()->secondary());
  }

  void readoutShowsPressure() {
    TfmMainFrm& w = Make();
    w.resize(900, 700);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    Open(w, w.ui().idPrimary, "05061512.EDT");
    thermoui::SkewTChart* chart = w.thermo().chart();
    w.setActivePage(w.thermo().page());
    chart->replot(QCustomPlot::rpImmediateRefresh);
    QTest::qWait(30);
    const QPoint at = chart->pixelOf(700, 0).toPoint();
    QVERIFY(chart->rect().contains(at));
    QTest::mouseMove(chart, at + QPoint(0, 1));
    QTest::mouseMove(chart, at);
    const QString text = w.ui().lbReadout->text();
    QVERIFY2(text.startsWith(QStringLiteral("p 7")) && text.contains(QStringLiteral("гПа")), qPrintable(text));
    QCOMPARE(text, chart->readoutText(at));
    for (const char* part : {"H ", "Td ", "θ ", "θe ", "r "}) QVERIFY2(text.contains(QString::fromUtf8(part)), part);
    // the switch off: no readout
    w.ui().idReadout->trigger();
    QTest::mouseMove(chart, at + QPoint(0, 20));
    QVERIFY(w.ui().lbReadout->text().isEmpty());
  }

  // The indices as the screen reader has them: the table's name, its rows and both ascents'
  // values; the field is named as it is labelled.
  void indicesOverAccessibility() {
    TfmMainFrm& w = Make();
    Open(w, w.ui().idPrimary, "05061512.EDT");
    Open(w, w.ui().idSecondary, "05061500.EDT");
    const QStringList names = AccessibleNames(w.thermo().indicesTable());
    QVERIFY(names.contains(QStringLiteral("Индексы устойчивости")));
    const thermo::AscentThermodynamics& p = *w.thermo().primary();
    const QString cape = analysis::numberText(*p.indices.surfaceBased.capeJKg, 0);
    QVERIFY(*p.indices.surfaceBased.capeJKg > 500);
    for (const QString& expected : {QStringLiteral("SBCAPE, Дж/кг"), QStringLiteral("Индекс плавучести (LI), °C"),
                                    QStringLiteral("K-индекс, °C"), QStringLiteral("Осаждаемая вода, мм"), cape})
      QVERIFY2(names.contains(expected), qPrintable(expected));
    const QStringList surface = Row(w, QStringLiteral("Давление у земли, гПа"));
    QCOMPARE(surface.size(), 2);
    QVERIFY2(surface[0].endsWith(QStringLiteral("(оценка)")), qPrintable(surface[0]));
    QCOMPARE(surface[1], QStringLiteral("1 002.5 (протокол)"));
    QVERIFY(names.contains(surface[1]));
    QLineEdit* field = w.thermo().surfaceField();
    QCOMPARE(field->accessibleName(), QStringLiteral("Давление у земли, гПа"));
    QVERIFY(AccessibleNames(field).contains(QStringLiteral("Давление у земли, гПа")));
    QVERIFY(!QAccessible::queryAccessibleInterface(field)->text(QAccessible::Description).isEmpty());
    // for a person to look at: the page with both ascents' indices
    w.resize(1000, 800);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.setActivePage(w.ui().tsAnalysis);
    QVERIFY(w.ui().tsAnalysis->grab().save(TestOutputDir() + QStringLiteral("/analysis-indices.png")));
  }

  // A value typed for the primary is kept for it in the user's data folder, survives a restart
  // of the window, changes the surface pressure and the indices, and an empty field removes it.
  void surfacePressureKeptAcrossRestart() {
    const QByteArray archive = TreeChecksum(At(QStringLiteral("COPY")));
    {
      TfmMainFrm& w = Make();
      Open(w, w.ui().idPrimary, "05061512.EDT");
      const QStringList estimated = Row(w, QStringLiteral("LCL, гПа / гпм"));
      QVERIFY(Row(w, QStringLiteral("Давление у земли, гПа"))[0].endsWith(QStringLiteral("(оценка)")));
      Type(w.thermo().surfaceField(), QStringLiteral("950,5"));
      QCOMPARE(Row(w, QStringLiteral("Давление у земли, гПа")), QStringList({"950.5 (задано)"}));
      QVERIFY(Row(w, QStringLiteral("LCL, гПа / гпм")) != estimated);
      QCOMPARE(w.thermo().primary()->surface.hpa, 950.5);
    }
    const QString store = Fixture.Env->Path(QStringLiteral("data/quorx-archive/surface-pressure.json"));
    QVERIFY2(QFileInfo::exists(store), qPrintable(store));
    Fixture.Window.reset();
    {
      TfmMainFrm& w = Make();
      Open(w, w.ui().idPrimary, "05061512.EDT");
      QCOMPARE(w.thermo().surfaceField()->text(), QStringLiteral("950.5"));
      QCOMPARE(Row(w, QStringLiteral("Давление у земли, гПа")), QStringList({"950.5 (задано)"}));
      QCOMPARE(w.thermo().chart()->primary()->thermo.surface.hpa, 950.5);
      // a value out of range is refused, said, and changes nothing
      Type(w.thermo().surfaceField(), QStringLiteral("1500"));
      QCOMPARE(Seam.Messages().size(), 1);
      QVERIFY2(Seam.Messages().first().contains(QStringLiteral("1500")), qPrintable(Seam.Messages().first()));
      QCOMPARE(w.thermo().surfaceField()->text(), QStringLiteral("950.5"));
      QCOMPARE(w.thermo().primary()->surface.hpa, 950.5);
      // empty: the kept value goes
      Type(w.thermo().surfaceField(), QString());
      QVERIFY(Row(w, QStringLiteral("Давление у земли, гПа"))[0].endsWith(QStringLiteral("(оценка)")));
      QVERIFY(!thermo::SurfacePressureStore().value(QStringLiteral("05061512")));
    }
    QCOMPARE(TreeChecksum(At(QStringLiteral("COPY"))), archive);
  }
};

QTEST_MAIN(TestThermoWindow)
#include "tst_thermowindow.moc"
