// SPDX-License-Identifier: GPL-3.0-or-later
// The climate in the window: the window "Климат архива" read over the
// accessibility tree, the background and the primary's deviation on the page
// "Анализ", and the section's window opening the ascent of a clicked column.

#include "core/climate/Climatology.h"
#include "core/climate/GridCache.h"
#include "gui/calendar/ArchiveCalendar.h"
#include "gui/charts/Chart.h"
#include "gui/charts/ClimateBand.h"
#include "gui/climate/ClimateBackground.h"
#include "gui/climate/ClimateWindow.h"
#include "gui/climate/SectionWindow.h"
#include "gui/mainwindow/ClimatePart.h"
#include "resources/rs_climate.h"
#include "tests/climate/ClimateFixture.h"
#include "tests/common/AccessibleNames.h"
#include "tests/common/WindowFixture.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QProgressBar>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace climatefixture;

namespace {

// A table as a screen reader reads it: the Name of every cell.
QList<QStringList> accessibleRows(QTableWidget* table) {
  QList<QStringList> rows;
  QAccessibleInterface* node = QAccessible::queryAccessibleInterface(table);
  QAccessibleTableInterface* cells = node ? node->tableInterface() : nullptr;
  if (!cells) return rows;
  for (int r = 0; r < cells->rowCount(); ++r) {
    QStringList row;
    for (int c = 0; c < cells->columnCount(); ++c) {
      QAccessibleInterface* cell = cells->cellAt(r, c);
      row << (cell ? cell->text(QAccessible::Name) : QString());
    }
    rows << row;
  }
  return rows;
}

QStringList rowNamed(const QList<QStringList>& rows, const QString& first) {
  for (const QStringList& row : rows)
    if (!row.isEmpty() && row.front() == first) return row;
  return {};
}

}  // namespace

class TestClimateUi : public QObject {
  Q_OBJECT
 private:
  WindowFixture fixture_;
  QString root_;

  TfmMainFrm& make() {
    fixture_.start();
    root_ = fixture_.Env->Path(QStringLiteral("arc/"));
    writeArchive(root_);
    for (const char* name : {"25011512", "25011600"})
      fixture_.Env->Write(QStringLiteral("arc/RESULT/2501/%1.RES").arg(QString::fromLatin1(name)), "  TABLE\r\n");
    fixture_.Env->Write(QStringLiteral("cache/keep"), "");
    return fixture_.make(root_ + QStringLiteral("PROG"));
  }
  // Opening an ascent without raw data asks for the telemetry file: declined.
  void declineRawFiles() {
    for (int i = 0; i < 4; ++i) fixture_.Seam.OpenAnswers.push_back(std::nullopt);
  }

 private slots:
  void menuItems() {
    TfmMainFrm& w = make();
    for (const Text& caption : {rsClimateMenuClimate, rsClimateMenuBackground, rsClimateMenuSection}) {
      const QList<QAction*> items = w.ui().idAnalysis->actions();
      QVERIFY2(std::any_of(items.begin(), items.end(), [&](QAction* a) { return a->text() == caption; }),
               qPrintable(caption.toString()));
    }
    QVERIFY(w.ui().idClimateBackground->isCheckable());
    QVERIFY(!w.ui().idClimateBackground->isChecked());  // off at start
    QVERIFY(fixture_.finish());
  }

  void climateWindowTable() {
    TfmMainFrm& w = make();
    w.ui().idClimate->trigger();
    climateui::ClimateWindow* window = w.climate().climateWindow();
    QVERIFY(window && window->isVisible());
    window->setSelection(QDate(2025, 1, 1), QDate(2025, 1, 31), QString(), QString());
    window->compute();
    window->waitForResult();
    QVERIFY(!window->computing());
    QCOMPARE(window->climate().ascents, 3);
    QVERIFY(AccessibleNames(window).contains(rsClimateTable));

    const QList<QStringList> rows = accessibleRows(window->table());
    QVERIFY(rows.size() > 100);
    // At 1,000 gpm: 3.5, 5.5 and 7.5 °C, so a mean of 5.5 and a deviation of 2.0.
    const QStringList at1000 = rowNamed(rows, QStringLiteral("1000"));
    QCOMPARE(at1000.value(1), QStringLiteral("3"));
    QCOMPARE(at1000.value(2), QStringLiteral("5.5"));
    QCOMPARE(at1000.value(3), QStringLiteral("2.0"));
    QCOMPARE(at1000.value(4), QStringLiteral("3.9"));  // the 10th percentile: 3.5 + 0.2 * 2
    QCOMPARE(at1000.value(6), QStringLiteral("7.1"));  // the 90th: 5.5 + 0.8 * 2
    const QList<QStringList> marks = accessibleRows(window->tropopauseTable());
    QCOMPARE(rowNamed(marks, rsClimateTropopause1).value(1), QStringLiteral("3"));
    QCOMPARE(rowNamed(marks, rsClimateFinalHeight).value(2), QStringLiteral("16500"));
    QVERIFY(window->status()->text().contains(QStringLiteral("пропущено: 1")));
    QVERIFY(window->temperatureChart()->graphCount() > 0);
    // A picture of the window for a person to look at.
    window->resize(1200, 700);
    QVERIFY(window->grab().save(TestOutputDir() + QStringLiteral("/climate-window.png")));
    QVERIFY(fixture_.finish());
  }

  void anomalyOnAnalysisPage() {
    TfmMainFrm& w = make();
    declineRawFiles();
    w.openPrimaryFile(root_ + QStringLiteral("RESULT/2501/25011500.EDT"));
    QCOMPARE(w.State.PrimaryName, QStringLiteral("25011500"));
    // Off: nothing behind the curves and no deviation rows.
    QCOMPARE(climateBandSize(w.Charts.ChrtTemp), 0);
    QVERIFY(!w.climate().anomalyTable()->isVisible() || w.climate().anomalyTable()->rowCount() == 0);

    w.ui().idClimateBackground->trigger();
    QVERIFY(w.ui().idClimateBackground->isChecked());
    w.climate().climateBackground().waitForResult();
    // January, term 00, all years: A and C.
    QCOMPARE(w.climate().climateBackground().climate().ascents, 2);
    QVERIFY(climateBandSize(w.Charts.ChrtTemp) > 100);
    const QList<QStringList> rows = accessibleRows(w.climate().anomalyTable());
    QVERIFY(AccessibleNames(w.climate().anomalyTable()).size() > 0);
    // A is 2 °C below the mean of A and C at every height below its tropopause; sd 2.83.
    QCOMPARE(rowNamed(rows, rsClimateAnomalyRow.arg(1)).value(1), QStringLiteral("-2.0 °C (z = -0.71)"));
    QCOMPARE(rowNamed(rows, rsClimateAnomalyRow.arg(5)).value(1), QStringLiteral("-2.0 °C (z = -0.71)"));
    QCOMPARE(rowNamed(rows, rsClimateAnomalyRow.arg(20)).value(1), rsClimateNoValue);  // above A's top
    for (int km : {1, 3, 5, 10, 15, 20}) QVERIFY2(!rowNamed(rows, rsClimateAnomalyRow.arg(km)).isEmpty(), "row");
    const QString tropopause = rowNamed(rows, rsClimateAnomalyTropopause).value(1);
    QVERIFY2(tropopause.startsWith(QLatin1Char('-')) && tropopause.contains(QStringLiteral("гпм")),
             qPrintable(tropopause));
    // Pictures of the band and of the rows for a person to look at.
    w.Charts.ChrtTemp->resize(700, 500);
    w.Charts.ChrtTemp->replot();
    QVERIFY(w.Charts.ChrtTemp->grab().save(TestOutputDir() + QStringLiteral("/climate-background.png")));
    QVERIFY(w.climate().anomalyTable()->grab().save(TestOutputDir() + QStringLiteral("/climate-anomaly-rows.png")));

    // Switched off again: the band goes.
    w.ui().idClimateBackground->trigger();
    QCOMPARE(climateBandSize(w.Charts.ChrtTemp), 0);
    QVERIFY(fixture_.finish());
  }

  void sectionColumnOpensAscent() {
    TfmMainFrm& w = make();
    declineRawFiles();
    w.climate().setArchive(root_, false);
    w.climate().showSectionWindow(QDate(2025, 1, 15), QDate(2025, 1, 16));
    climateui::SectionWindow* window = w.climate().sectionWindow();
    QVERIFY(window);
    window->waitForResult();
    QCOMPARE(int(window->view()->section().columns.size()), 3);
    QCOMPARE(window->view()->section().columns[1].name, QStringLiteral("25011512"));
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(window->grab().save(TestOutputDir() + QStringLiteral("/section-window.png")));
    const QPoint middle = window->view()->columnCentre(1);
    QVERIFY(!middle.isNull());
    QTest::mouseClick(window->view(), Qt::LeftButton, {}, middle);
    QCOMPARE(w.State.PrimaryName, QStringLiteral("25011512"));
    // A click outside the columns opens nothing.
    QTest::mouseClick(window->view(), Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(w.State.PrimaryName, QStringLiteral("25011512"));
    QVERIFY(fixture_.finish());
  }

  // Cancel while the climate computes: the walk is held on its first month (its
  // cache file is a pipe no one writes yet) until the user has pressed "Отмена".
  void cancelWhileComputing() {
    TfmMainFrm& w = make();
    w.ui().idClimate->trigger();
    climateui::ClimateWindow* window = w.climate().climateWindow();
    window->setSelection(QDate(2025, 1, 1), QDate(2025, 1, 31), QString(), QString());
    const QString held = climate::MonthCache(climate::defaultCacheFolder(), root_ + QStringLiteral("RESULT/2501/"),
                                             climate::Grid{})
                             .fileName();
    QVERIFY(QDir().mkpath(QFileInfo(held).path()));
    QCOMPARE(::mkfifo(QFile::encodeName(held).constData(), 0600), 0);
    // Lets the walk on: the pipe opened for writing (once the walk has opened it
    // for reading) and closed, which the walk reads as an empty cache.
    const auto release = [&] {
      for (int tries = 0; tries < 3000; ++tries) {
        const int fd = ::open(QFile::encodeName(held).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) return ::close(fd) == 0;
        if (errno != ENXIO) return false;
        QTest::qWait(10);  // the walk has not reached the pipe yet
      }
      return false;
    };
    auto* cancel = window->findChild<QPushButton*>(QStringLiteral("climateCancel"));
    auto* computeButton = window->findChild<QPushButton*>(QStringLiteral("climateCompute"));
    window->compute();
    const bool computing = window->computing() && cancel->isEnabled() && !computeButton->isEnabled() &&
                           window->findChild<QProgressBar*>(QStringLiteral("climateProgress"))->isVisible();
    cancel->click();
    const bool released = release();
    if (!released) QFile::remove(held);  // a walk that never came to it does not stop on it later
    QVERIFY(released);
    window->waitForResult();
    QVERIFY(computing);
    QCOMPARE(window->status()->text(), rsClimateCancelled.toString());
    QCOMPARE(window->climate().ascents, 0);  // nothing shown of the cancelled walk
    QVERIFY(computeButton->isEnabled() && !cancel->isEnabled());
    // Computed again, it gives the whole climate (the pipe gone, if the cancelled
    // walk left it).
    if (!QFileInfo(held).isFile()) QFile::remove(held);
    window->compute();
    window->waitForResult();
    QCOMPARE(window->climate().ascents, 3);
    QVERIFY(fixture_.finish());
  }

  // A window made for one archive computes the archive the main window has when it
  // is shown again; a column opens its ascent from the archive it was read from.
  void windowsFollowTheArchive() {
    TfmMainFrm& w = make();
    declineRawFiles();
    const QString other = fixture_.Env->Path(QStringLiteral("other/"));
    writeArchive(other);
    QVERIFY(QFile::remove(other + QStringLiteral("RESULT/2501/25011600.EDT")));
    w.ui().idClimate->trigger();
    climateui::ClimateWindow* window = w.climate().climateWindow();
    w.climate().setArchive(other, false);
    w.climate().showClimateWindow(climateui::OutputParts{});
    QCOMPARE(w.climate().climateWindow(), window);
    window->setSelection(QDate(2025, 1, 1), QDate(2025, 1, 31), QString(), QString());
    window->compute();
    window->waitForResult();
    QCOMPARE(window->climate().ascents, 2);

    w.climate().showSectionWindow(QDate(2025, 1, 15), QDate(2025, 1, 16));
    climateui::SectionWindow* section = w.climate().sectionWindow();
    section->waitForResult();
    QCOMPARE(int(section->view()->section().columns.size()), 2);
    w.climate().setArchive(root_, false);
    w.climate().showSectionWindow();  // not computed again
    QVERIFY(QTest::qWaitForWindowExposed(section));
    QTest::mouseClick(section->view(), Qt::LeftButton, {}, section->view()->columnCentre(1));
    QCOMPARE(w.State.PrimaryName, QStringLiteral("25011512"));
    QVERIFY2(w.State.PrimaryEdtPath.startsWith(other), qPrintable(w.State.PrimaryEdtPath));
    QVERIFY(fixture_.finish());
  }

  // Both windows export their pictures into the folder the user chooses.
  void exports() {
    TfmMainFrm& w = make();
    const QString folder = fixture_.Env->Path(QStringLiteral("pictures"));
    QDir().mkpath(folder);
    w.ui().idClimate->trigger();
    climateui::ClimateWindow* climate = w.climate().climateWindow();
    climate->setSelection(QDate(2025, 1, 1), QDate(2025, 1, 31), QStringLiteral("1"), QStringLiteral("0,12"));
    climate->compute();
    climate->waitForResult();
    QCOMPARE(climate->climate().ascents, 3);
    fixture_.Seam.FolderAnswers.push_back(folder);
    climate->exportChart();
    for (const char* suffix : {"PNG", "SVG", "PDF"})
      QVERIFY2(QFileInfo::exists(folder + QStringLiteral("/climate(%1).%2").arg(rsClimateTemperatureChart.toString(),
                                                                                 QString::fromLatin1(suffix))),
               suffix);
    w.climate().showSectionWindow(QDate(2025, 1, 15), QDate(2025, 1, 16));
    climateui::SectionWindow* section = w.climate().sectionWindow();
    section->waitForResult();
    fixture_.Seam.FolderAnswers.push_back(folder);
    section->exportPictures();
    QVERIFY(ReadAll(folder + QStringLiteral("/section.temperature.png")).startsWith("\x89PNG"));
    QVERIFY(ReadAll(folder + QStringLiteral("/section.temperature.svg")).contains("<svg"));
    QVERIFY(ReadAll(folder + QStringLiteral("/section.temperature.pdf")).startsWith("%PDF"));
    // A cancelled folder dialog writes nothing more.
    fixture_.Seam.FolderAnswers.push_back(std::nullopt);
    const int files = int(QDir(folder).entryList(QDir::Files).size());
    section->exportPictures();
    QCOMPARE(int(QDir(folder).entryList(QDir::Files).size()), files);
    QVERIFY(fixture_.finish());
  }

  // The climate window's charts print through the preview and copy to the clipboard
  // as the main window's do; a print that fails is told.
  void printAndCopy() {
    TfmMainFrm& w = make();
    const QString pdf = fixture_.Env->Path(QStringLiteral("climate-print.pdf"));
    w.printer().setOutputFormat(QPrinter::PdfFormat);
    w.ui().idClimate->trigger();
    climateui::ClimateWindow* window = w.climate().climateWindow();
    window->setSelection(QDate(2025, 1, 1), QDate(2025, 1, 31), QString(), QString());
    window->compute();
    window->waitForResult();
    QCOMPARE(window->climate().ascents, 3);

    // A printer that cannot write: the user is told, not left guessing.
    w.printer().setOutputFileName(fixture_.Env->Path(QStringLiteral("no such folder/climate.pdf")));
    fixture_.Seam.DialogScripts.push_back([](QDialog& dialog) {
      if (auto* preview = dialog.findChild<QPrintPreviewWidget*>()) preview->print();
      return int(QDialog::Accepted);
    });
    window->printChart();
    QCOMPARE(fixture_.Seam.Messages().size(), 1);
    QVERIFY2(fixture_.Seam.Messages().front().contains(QStringLiteral("no such folder")),
             qPrintable(fixture_.Seam.Messages().front()));
    fixture_.Seam.Reset();
    w.printer().setOutputFileName(pdf);

    Chart* chart = window->temperatureChart();
    int pages = -1;
    bool titled = false;
    fixture_.Seam.DialogScripts.push_back([&](QDialog& dialog) {
      auto* preview = dialog.findChild<QPrintPreviewWidget*>();
      if (!qobject_cast<QPrintPreviewDialog*>(&dialog) || !preview) return int(QDialog::Rejected);
      titled = chart->TitleVisible() && chart->TitleText().contains(rsClimateTitle.toString());
      preview->updatePreview();
      pages = preview->pageCount();
      preview->print();  // the user's print button
      return int(QDialog::Accepted);
    });
    window->findChild<QPushButton*>(QStringLiteral("climatePrint"))->click();
    QCOMPARE(fixture_.Seam.CallsOf(QStringLiteral("dialog")).size(), size_t(1));
    QVERIFY(titled);
    QCOMPARE(pages, 1);
    QVERIFY(ReadAll(pdf).startsWith("%PDF"));
    QVERIFY(!chart->TitleVisible());  // the chart is put back
    QVERIFY(fixture_.Seam.Messages().isEmpty());

    // Copy: the wind chart's tab, on the clipboard as the settings ask (a bitmap by default).
    QApplication::clipboard()->clear();
    auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("climateCharts"));
    tabs->setCurrentIndex(1);
    window->findChild<QPushButton*>(QStringLiteral("climateCopy"))->click();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    QVERIFY(data);
    if (w.Settings.CopyAsMetafile) {
      QVERIFY(data->data(QStringLiteral("image/svg+xml")).contains(rsClimateTitle.toString().toUtf8()));
    } else {
      QVERIFY(data->hasImage());
      QCOMPARE(qvariant_cast<QImage>(data->imageData()).size(), window->windChart()->size());
    }
    QVERIFY(fixture_.finish());
  }

  // The calendar's button shows the section of the month on view.
  void calendarMonthSection() {
    TfmMainFrm& w = make();
    w.ui().idCalendar->trigger();
    ArchiveCalendar* calendar = w.calendar();
    QVERIFY(calendar);
    calendar->showMonth(2025, 1);
    auto* button = calendar->findChild<QPushButton*>(QStringLiteral("monthSection"));
    QVERIFY(button);
    QCOMPARE(button->text(), rsSectionCalendarButton.toString());
    button->click();
    climateui::SectionWindow* window = w.climate().sectionWindow();
    QVERIFY(window && window->isVisible());
    window->waitForResult();
    const climate::Section& section = window->view()->section();
    QCOMPARE(int(section.columns.size()), 3);  // the one cut short is skipped
    QCOMPARE(section.columns.front().name, QStringLiteral("25011500"));
    QCOMPARE(section.columns.back().name, QStringLiteral("25011600"));
    QCOMPARE(section.skipped.size(), 1);
    QVERIFY(fixture_.finish());
  }
};

QTEST_MAIN(TestClimateUi)
#include "tst_climateui.moc"
