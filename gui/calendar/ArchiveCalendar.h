// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The archive calendar window: a month of terms as a grid, a row per day and a
// column per term plus the day's off-term ascents, with the month's statistics
// below. It only shows the month scan and reports which ascent to open.

#include "core/calendar/MonthScan.h"

#include <QFutureWatcher>
#include <QHash>
#include <QWidget>
#include <functional>

class QLabel;
class QTableWidget;
class QToolButton;
class QKeyEvent;

class ArchiveCalendar : public QWidget {
  Q_OBJECT

 public:
  using Clock = std::function<QDateTime()>;

  // A top-level window on the current month; `clock` gives "now" (the system
  // clock when empty).
  explicit ArchiveCalendar(const CalendarParameters& parameters, Clock clock = {}, QWidget* parent = nullptr);
  ~ArchiveCalendar() override;

  // Shows the month of the ascent named "yymmddhh" and puts the focus on its
  // cell; false, and the current month, when the name is not a date.
  bool focusAscent(const QString& ascentName);
  void showMonth(int year, int month);  // keeps the focused day and column where it can
  void showCurrentMonth();              // the clock's month, on its day and latest term
  // New settings (year level, interval, shift) or a new archive root; the month is scanned again.
  void setParameters(const CalendarParameters& changed);

  const MonthScan& scan() const { return monthScan; }
  QString statisticsText() const;
  bool heightsPending() const;
  QString currentCellDescription() const;

 signals:
  void openPrimary(const QString& edtPath);
  void openSecondary(const QString& edtPath);
  void finalHeightsRead();  // the statistics now include the final heights
  void sectionRequested(int year, int month);  // the button "Разрез месяца…"

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool handleKey(QKeyEvent* event);
  void fillGrid();
  void fixColumnWidths();
  void stepMonth(int months);  // the month before (-1) or after (+1) the one shown
  void updateStatistics();
  void moveTo(int row, int column);
  void activate(int row, int column, bool secondary);
  const CalendarCell* cellAt(int row, int column) const;
  QDateTime now() const;

  CalendarParameters parameters;
  Clock clock;
  MonthScan monthScan;
  int othersColumns = 1;
  QHash<QString, double> finalHeights;
  QFutureWatcher<QHash<QString, double>> heightsWatcher;
  bool heightsReading = false;
  bool releaseAfterDoubleClick = false;

  QLabel* monthCaption = nullptr;
  QToolButton* previousMonth = nullptr;
  QToolButton* nextMonth = nullptr;
  QTableWidget* grid = nullptr;
  QLabel* statistics = nullptr;
};
