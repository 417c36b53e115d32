// SPDX-License-Identifier: GPL-3.0-or-later
// The archive calendar window: the grid, its keys and mouse, and the statistics.

#include "gui/calendar/ArchiveCalendar.h"
#include "CalendarFixture.h"
#include "tests/common/TestEnv.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QScrollBar>
#include <QToolButton>

namespace {

// March 2005 with both terms, an off-term ascent at 03 and final heights.
struct MarchArchive {
  MarchArchive() {
    archive.add("R:05031512.EDT", edtBytes({0, 15000}));
    for (const char* f : {"R:05031512.RES", "R:05031512.CMT", "D:05031512.STG", "D:05031514.TLM"})
      archive.add(QString::fromLatin1(f));
    archive.add("R:05031500.EDT", edtBytes({0, 9000}));
    archive.add("D:05031500.STG");
    archive.add("D:05031502.TL9");
    archive.add("R:05031503.EDT", edtBytes({0, 12000}));
    for (const char* f : {"R:05031503.RES", "D:05031503.STG", "D:05031505.TLM"}) archive.add(QString::fromLatin1(f));
    archive.add("R:05031612.EDT", edtBytes({0, 12000}, 7));
    archive.add("R:05031612.RES");
  }
  CalendarParameters parameters() const { return {archive.root(), false, 12, 2}; }
  QString edt(const QString& name) const { return archive.root() + QStringLiteral("RESULT/0503/") + name + ".EDT"; }

  CalendarFixture archive;
};

QTableWidget* gridOf(ArchiveCalendar& w) { return w.findChild<QTableWidget*>(); }

// What a screen reader hears for the focused cell.
QString focusedCellName(ArchiveCalendar& w) {
  QTableWidget* grid = gridOf(w);
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
  if (!table || !table->tableInterface()) return QStringLiteral("<no table interface>");
  QAccessibleInterface* cell = table->tableInterface()->cellAt(grid->currentRow(), grid->currentColumn());
  return cell ? cell->text(QAccessible::Name) : QStringLiteral("<no cell>");
}

}  // namespace

class TestArchiveCalendar : public QObject {
  Q_OBJECT

 private slots:
  void window();
  void keys_data();
  void keys();
  void mouse();
  void statistics();
  void monthButtons();
  void termsToCome();
  void columnWidths();
};

void TestArchiveCalendar::window() {
  MarchArchive march;
  QWidget owner;
  ArchiveCalendar w(march.parameters(), fixtureNow, &owner);
  QCOMPARE(w.windowTitle(), QStringLiteral("Календарь архива"));
  QVERIFY(w.isWindow());
  QCOMPARE(w.windowModality(), Qt::NonModal);
  QVERIFY(w.focusAscent("05031512"));

  QTableWidget* grid = gridOf(w);
  QCOMPARE(grid->rowCount(), 31);
  QStringList columns;
  for (int c = 0; c < grid->columnCount(); ++c) columns << grid->horizontalHeaderItem(c)->text();
  QCOMPARE(columns, (QStringList{"00", "12", "другие"}));
  const QTableWidgetItem* item = grid->item(14, 1);
  QCOMPARE(item->data(Qt::AccessibleTextRole).toString(), QStringLiteral("15.03.2005 12: обработан, заметки"));
  QCOMPARE(item->toolTip(), QStringLiteral("15.03.2005 12: обработан, заметки"));
  QVERIFY(item->text().startsWith(QStringLiteral("обработан")));
  QCOMPARE(grid->item(14, 2)->toolTip(), QStringLiteral("15.03.2005 03: обработан"));
  QVERIFY(grid->item(14, 2)->text().startsWith(QStringLiteral("03: обработан")));
  // Each state has its own colour.
  QVERIFY(grid->item(14, 1)->background() != grid->item(14, 0)->background());  // processed, no protocol
  QVERIFY(grid->item(14, 1)->background() != grid->item(13, 1)->background());  // processed, nothing

  // New settings rescan the month shown: with 6 hours, 03 is still off-term and 12 moves right.
  CalendarParameters sixHours = march.parameters();
  sixHours.soundingInterval = 6;
  w.setParameters(sixHours);
  columns.clear();
  for (int c = 0; c < grid->columnCount(); ++c) columns << grid->horizontalHeaderItem(c)->text();
  QCOMPARE(columns, (QStringList{"00", "06", "12", "18", "другие"}));
  QCOMPARE(grid->item(14, 2)->toolTip(), QStringLiteral("15.03.2005 12: обработан, заметки"));
  QCOMPARE(grid->item(14, 4)->toolTip(), QStringLiteral("15.03.2005 03: обработан"));
}

void TestArchiveCalendar::keys_data() {
  QTest::addColumn<QString>("start");
  QTest::addColumn<QString>("keys");
  QTest::addColumn<QString>("focused");
  QTest::addColumn<QString>("primary");    // the file name emitted, empty: none
  QTest::addColumn<QString>("secondary");

  const QString here = "15.03.2005 12: обработан, заметки";
  QTest::newRow("focus starts on the primary") << "05031512" << "" << here << "" << "";
  QTest::newRow("down") << "05031512" << "Down" << "16.03.2005 12: обработан, без сырых данных" << "" << "";
  QTest::newRow("up") << "05031512" << "Up" << "14.03.2005 12: нет" << "" << "";
  QTest::newRow("left") << "05031512" << "Left" << "15.03.2005 00: без протокола" << "" << "";
  QTest::newRow("right to the off-term ascents") << "05031512" << "Right" << "15.03.2005 03: обработан" << ""
                                                 << "";
  QTest::newRow("right stops at the last column") << "05031512" << "Right Right" << "15.03.2005 03: обработан"
                                                  << "" << "";
  QTest::newRow("left stops at the first column") << "05031512" << "Left Left" << "15.03.2005 00: без протокола"
                                                  << "" << "";
  QTest::newRow("down stops at the month's end") << "05033112" << "Down" << "31.03.2005 12: нет" << "" << "";
  QTest::newRow("enter opens the primary") << "05031512" << "Enter" << here << "05031512.EDT" << "";
  QTest::newRow("shift+enter opens the secondary") << "05031512" << "S-Enter" << here << "" << "05031512.EDT";
  QTest::newRow("enter on an off-term ascent") << "05031512" << "Right Enter" << "15.03.2005 03: обработан"
                                               << "05031503.EDT" << "";
  QTest::newRow("enter on an empty term") << "05031512" << "Up Enter S-Enter" << "14.03.2005 12: нет" << "" << "";
  QTest::newRow("page down") << "05031512" << "PgDn" << "15.04.2005 12" << "" << "";
  QTest::newRow("page up and back") << "05031512" << "PgUp PgDn" << here << "" << "";
  QTest::newRow("page up to a shorter month") << "05033112" << "PgUp" << "28.02.2005 12: нет" << "" << "";
  QTest::newRow("home goes to the current month") << "05031512" << "Home" << "10.04.2005 12: нет" << "" << "";
  QTest::newRow("start on an off-term ascent") << "05031503" << "" << "15.03.2005 03: обработан" << "" << "";
  QTest::newRow("start without a dated primary") << "0503AB12" << "" << "10.04.2005 12: нет" << "" << "";
}

void TestArchiveCalendar::keys() {
  QFETCH(QString, start);
  QFETCH(QString, keys);
  QFETCH(QString, focused);
  QFETCH(QString, primary);
  QFETCH(QString, secondary);

  MarchArchive march;
  ArchiveCalendar w(march.parameters(), fixtureNow);
  QSignalSpy primarySpy(&w, &ArchiveCalendar::openPrimary);
  QSignalSpy secondarySpy(&w, &ArchiveCalendar::openSecondary);
  QCOMPARE(w.focusAscent(start), start != QLatin1String("0503AB12"));
  w.show();
  w.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&w));
  QCOMPARE(QApplication::focusWidget(), gridOf(w));

  const QHash<QString, QPair<Qt::Key, Qt::KeyboardModifiers>> named{
      {"Up", {Qt::Key_Up, Qt::NoModifier}},         {"Down", {Qt::Key_Down, Qt::NoModifier}},
      {"Left", {Qt::Key_Left, Qt::NoModifier}},     {"Right", {Qt::Key_Right, Qt::NoModifier}},
      {"Enter", {Qt::Key_Return, Qt::NoModifier}},  {"S-Enter", {Qt::Key_Return, Qt::ShiftModifier}},
      {"PgUp", {Qt::Key_PageUp, Qt::NoModifier}},   {"PgDn", {Qt::Key_PageDown, Qt::NoModifier}},
      {"Home", {Qt::Key_Home, Qt::NoModifier}}};
  for (const QString& k : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    QVERIFY2(named.contains(k), qPrintable(k));
    QTest::keyClick(&w, named[k].first, named[k].second);
  }
  QCOMPARE(focusedCellName(w), focused);
  QCOMPARE(w.currentCellDescription(), focused);

  QCOMPARE(primarySpy.size(), primary.isEmpty() ? 0 : 1);
  if (!primary.isEmpty()) QCOMPARE(primarySpy.at(0).at(0).toString(), march.edt(primary.left(8)));
  QCOMPARE(secondarySpy.size(), secondary.isEmpty() ? 0 : 1);
  if (!secondary.isEmpty()) QCOMPARE(secondarySpy.at(0).at(0).toString(), march.edt(secondary.left(8)));
}

void TestArchiveCalendar::mouse() {
  MarchArchive march;
  ArchiveCalendar w(march.parameters(), fixtureNow);
  QSignalSpy primarySpy(&w, &ArchiveCalendar::openPrimary);
  QSignalSpy secondarySpy(&w, &ArchiveCalendar::openSecondary);
  QVERIFY(w.focusAscent("05031612"));
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QTableWidget* grid = gridOf(w);
  auto centre = [grid](int row, int column) { return grid->visualItemRect(grid->item(row, column)).center(); };

  // Keys go to the grid itself as well as to the window.
  QTest::keyClick(grid, Qt::Key_Up);
  QCOMPARE(w.currentCellDescription(), QStringLiteral("15.03.2005 12: обработан, заметки"));

  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, centre(14, 0));
  QCOMPARE(primarySpy.size(), 1);
  QCOMPARE(primarySpy.at(0).at(0).toString(), march.edt("05031500"));
  QCOMPARE(w.currentCellDescription(), QStringLiteral("15.03.2005 00: без протокола"));

  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, centre(14, 1));
  QCOMPARE(primarySpy.size(), 1);  // a Shift click alone opens nothing
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, centre(14, 2));
  QCOMPARE(secondarySpy.size(), 1);
  QCOMPARE(secondarySpy.at(0).at(0).toString(), march.edt("05031503"));
  QCOMPARE(primarySpy.size(), 1);
  QCOMPARE(w.currentCellDescription(), QStringLiteral("15.03.2005 03: обработан"));
}

void TestArchiveCalendar::statistics() {
  MarchArchive march;
  ArchiveCalendar w(march.parameters(), fixtureNow);
  QSignalSpy ready(&w, &ArchiveCalendar::finalHeightsRead);
  QVERIFY(w.focusAscent("05031512"));
  // The grid is there before the heights are.
  QVERIFY(w.heightsPending());
  QCOMPARE(gridOf(w)->rowCount(), 31);
  auto* label = w.findChild<QLabel*>(QStringLiteral("statistics"));
  QVERIFY(label);
  QCOMPARE(label->text(), QStringLiteral("Сроков с выпуском: 3 из 62; без протокола: 1; без сырых данных: 1; "
                                         "с заметками: 1; конечная высота: читается ..."));
  QVERIFY(ready.wait(5000));
  QVERIFY(!w.heightsPending());
  QCOMPARE(label->text(), QStringLiteral("Сроков с выпуском: 3 из 62; без протокола: 1; без сырых данных: 1; "
                                         "с заметками: 1; конечная высота: средняя 12000 гпм, наименьшая 9000 гпм"));

  // A month changed before its heights arrive shows the new month's figures only.
  ready.clear();
  QTest::keyClick(&w, Qt::Key_PageDown);
  QTest::keyClick(&w, Qt::Key_PageUp);
  QVERIFY(ready.wait(5000));
  if (w.heightsPending()) QVERIFY(ready.wait(5000));
  QVERIFY2(label->text().endsWith(QStringLiteral("средняя 12000 гпм, наименьшая 9000 гпм")), qPrintable(label->text()));
}

// The buttons beside the month step it as PageUp and PageDown do, and leave the focus in the grid.
void TestArchiveCalendar::monthButtons() {
  MarchArchive march;
  ArchiveCalendar w(march.parameters(), fixtureNow);
  QVERIFY(w.focusAscent("05031512"));
  w.show();
  w.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&w));
  auto* previous = w.findChild<QToolButton*>(QStringLiteral("previousMonth"));
  auto* next = w.findChild<QToolButton*>(QStringLiteral("nextMonth"));
  QVERIFY(previous && next);
  QVERIFY(previous->isVisible() && next->isVisible());
  QVERIFY(previous->toolTip().contains(QStringLiteral("PageUp")));
  QVERIFY(next->toolTip().contains(QStringLiteral("PageDown")));
  QCOMPARE(next->accessibleName(), next->toolTip());

  QTest::mouseClick(next, Qt::LeftButton);
  QCOMPARE(w.scan().month, 4);
  w.grab().save(TestOutputDir() + QStringLiteral("/calendar-april-2005.png"));  // the month to the clock's day
  QCOMPARE(w.currentCellDescription(), QStringLiteral("15.04.2005 12"));
  QTest::mouseClick(previous, Qt::LeftButton);
  QTest::mouseClick(previous, Qt::LeftButton);
  QCOMPARE(w.scan().month, 2);
  QCOMPARE(w.scan().year, 2005);
  QCOMPARE(QApplication::focusWidget(), gridOf(w));
  QTest::keyClick(&w, Qt::Key_PageDown);
  QCOMPARE(w.currentCellDescription(), QStringLiteral("15.03.2005 12: обработан, заметки"));
}

// Terms after the clock's time have no ascent yet: their cells are empty, those before say "нет".
void TestArchiveCalendar::termsToCome() {
  MarchArchive march;
  ArchiveCalendar w(march.parameters(), fixtureNow);  // 10.04.2005 13:00
  w.showCurrentMonth();
  QTableWidget* grid = gridOf(w);
  QCOMPARE(grid->item(9, 0)->text(), QStringLiteral("нет"));   // 10.04 00
  QCOMPARE(grid->item(9, 1)->text(), QStringLiteral("нет"));   // 10.04 12
  QCOMPARE(grid->item(10, 0)->text(), QString());              // 11.04 00
  QCOMPARE(grid->item(10, 0)->toolTip(), QStringLiteral("11.04.2005 00"));
  QCOMPARE(grid->item(29, 1)->text(), QString());              // 30.04 12
  QCOMPARE(grid->item(10, 0)->background().color(), grid->palette().color(QPalette::Base));
  // A month wholly to come is empty throughout.
  w.showMonth(2005, 6);
  for (int r = 0; r < grid->rowCount(); ++r)
    for (int c = 0; c < grid->columnCount(); ++c) QVERIFY2(grid->item(r, c)->text().isEmpty(), qPrintable(grid->item(r, c)->toolTip()));
}

// A month of processed ascents and one of empty terms have the same columns, and no cell text is cut.
void TestArchiveCalendar::columnWidths() {
  MarchArchive march;
  march.archive.add("R:05031700.EDT", edtBytes({0, 12000}));  // no protocol, no raw data
  ArchiveCalendar w(march.parameters(), fixtureNow);
  QVERIFY(w.focusAscent("05031512"));
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QTableWidget* grid = gridOf(w);
  auto widths = [grid] {
    QList<int> list;
    for (int c = 0; c < grid->columnCount(); ++c) list << grid->columnWidth(c);
    return list;
  };
  auto allFit = [grid]() -> QString {
    const QFontMetrics metrics(grid->font());
    for (int r = 0; r < grid->rowCount(); ++r)
      for (int c = 0; c < grid->columnCount(); ++c)
        if (metrics.horizontalAdvance(grid->item(r, c)->text()) + 4 > grid->columnWidth(c))
          return grid->item(r, c)->text();
    return {};
  };
  const QList<int> march2005 = widths();
  QCOMPARE(allFit(), QString());
  // The window opens wide enough for every column of the month.
  QCOMPARE(grid->horizontalScrollBar()->maximum(), 0);
  QTest::keyClick(&w, Qt::Key_PageDown);
  QCOMPARE(widths(), march2005);
  QTest::keyClick(&w, Qt::Key_PageDown);
  QCOMPARE(widths().mid(0, 2), march2005.mid(0, 2));
  // The widest texts a cell can hold fit too.
  const QFontMetrics metrics(grid->font());
  QVERIFY(metrics.horizontalAdvance(QStringLiteral("только сырые данные * !")) < grid->columnWidth(0));
  QVERIFY(metrics.horizontalAdvance(QStringLiteral("03: только сырые данные * !")) < grid->columnWidth(2));
}

QTEST_MAIN(TestArchiveCalendar)
#include "tst_archivecalendar.moc"
