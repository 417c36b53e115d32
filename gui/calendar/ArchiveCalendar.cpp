// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/calendar/ArchiveCalendar.h"

#include "core/data/arcdata.h"
#include "resources/Language.h"
#include "resources/rs_calendar.h"
#include "resources/rs_climate.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QLocale>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace {

QColor stateColour(TermState state) {
  switch (state) {
    case TermState::Processed: return QColor(0xb9, 0xe4, 0xb5);
    case TermState::NoProtocol: return QColor(0xff, 0xec, 0x8b);
    case TermState::RawOnly: return QColor(0xff, 0xc2, 0x80);
    case TermState::InProgress: return QColor(0x9c, 0xcc, 0xf5);
    case TermState::Missing: break;
  }
  return QColor(0xf2, 0xf2, 0xf2);
}

// A term still to come has nothing to show yet: not "нет", which says an ascent is missing.
bool notYetDue(const CalendarCell& c, const QDateTime& now) {
  return c.state == TermState::Missing && QDateTime(c.date, QTime(c.hour, 0)) > now;
}

QString futureDescription(const CalendarCell& c) {
  return c.date.toString(language::dateFormat()) + QStringLiteral(" %1").arg(c.hour, 2, 10, QLatin1Char('0'));
}

// The marks a cell may carry, after the state: a cell of a term column is as wide as
// the widest of these, one of the other ascents' columns also has the hour before it.
QString withMarks(const QString& state, bool notes, bool noRaw) {
  return state + (notes ? QStringLiteral(" *") : QString()) + (noRaw ? QStringLiteral(" !") : QString());
}

// Marks in the cell itself; the tooltip spells them out.
QString cellText(const CalendarCell& c) {
  QString text = stateText(c.state);
  if (!c.standardTerm) text = QStringLiteral("%1: ").arg(c.hour, 2, 10, QLatin1Char('0')) + text;
  return withMarks(text, c.hasNotes, c.noRawData);
}

QTableWidgetItem* makeItem(const QString& text, const QString& description, const QColor& colour) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  item->setData(Qt::AccessibleTextRole, description);
  item->setToolTip(description);
  item->setBackground(colour);
  item->setForeground(Qt::black);
  return item;
}

}  // namespace

ArchiveCalendar::ArchiveCalendar(const CalendarParameters& parameters, Clock clock, QWidget* parent)
    : QWidget(parent, Qt::Window), parameters(parameters), clock(std::move(clock)) {
  setWindowTitle(rsCalendarTitle);
  setWindowModality(Qt::NonModal);
  monthCaption = new QLabel(this);
  monthCaption->setAlignment(Qt::AlignCenter);
  // The month is also stepped with the mouse; the keys stay with the grid.
  auto monthButton = [this](const char* name, Qt::ArrowType arrow, const QString& hint, int step) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setArrowType(arrow);
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(false);
    connect(button, &QToolButton::clicked, this, [this, step] { stepMonth(step); });
    return button;
  };
  previousMonth = monthButton("previousMonth", Qt::LeftArrow, rsCalendarPreviousMonth, -1);
  nextMonth = monthButton("nextMonth", Qt::RightArrow, rsCalendarNextMonth, 1);
  grid = new QTableWidget(this);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setTabKeyNavigation(false);
  // Every month has the same column widths, wide enough for any cell (fixColumnWidths).
  grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->installEventFilter(this);
  grid->viewport()->installEventFilter(this);
  statistics = new QLabel(this);
  statistics->setObjectName(QStringLiteral("statistics"));
  statistics->setWordWrap(true);
  statistics->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(previousMonth);
  top->addWidget(monthCaption, 1);
  top->addWidget(nextMonth);
  layout->addLayout(top);
  layout->addWidget(grid, 1);
  layout->addWidget(statistics);
  // The time-height section of the month shown.
  auto* section = new QPushButton(rsSectionCalendarButton, this);
  section->setObjectName(QStringLiteral("monthSection"));
  section->setFocusPolicy(Qt::NoFocus);
  connect(section, &QPushButton::clicked, this, [this] { emit sectionRequested(monthScan.year, monthScan.month); });
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(section);
  layout->addLayout(bottom);
  setFocusProxy(grid);
  resize(560, 760);

  connect(&heightsWatcher, &QFutureWatcher<QHash<QString, double>>::finished, this, [this] {
    finalHeights = heightsWatcher.result();
    heightsReading = false;
    updateStatistics();
    emit finalHeightsRead();
  });
  showCurrentMonth();
  // Wide enough for the month's columns, so that every term is in view at once.
  const int columns = [this] {
    int sum = 0;
    for (int c = 0; c < grid->columnCount(); ++c) sum += grid->columnWidth(c);
    return sum;
  }();
  const QMargins margins = layout->contentsMargins();
  const int wanted = columns + grid->verticalHeader()->sizeHint().width() + 2 * grid->frameWidth() +
                     grid->verticalScrollBar()->sizeHint().width() + margins.left() + margins.right() + 2;
  resize(std::max(width(), wanted), height());
}

ArchiveCalendar::~ArchiveCalendar() { heightsWatcher.waitForFinished(); }

QDateTime ArchiveCalendar::now() const { return clock ? clock() : QDateTime::currentDateTime(); }

bool ArchiveCalendar::focusAscent(const QString& ascentName) {
  const double days = AscentNameToTime(ascentName);
  const int hour = ascentName.size() == 8 ? ascentName.right(2).toInt() : -1;
  if (days < 0 || hour < 0 || hour > 23) {
    showCurrentMonth();
    return false;
  }
  const QDate date = DaysToDateTime(days).date();
  showMonth(date.year(), date.month());
  const int row = date.day() - 1;
  int column = static_cast<int>(monthScan.termHours.indexOf(hour));
  if (column < 0) {
    const QList<CalendarCell>& others = monthScan.days[row].others;
    column = static_cast<int>(monthScan.termHours.size());
    for (qsizetype i = 0; i < others.size(); ++i) {
      if (others[i].hour == hour) {
        column += static_cast<int>(i);
        break;
      }
    }
  }
  moveTo(row, column);
  return true;
}

void ArchiveCalendar::showMonth(int year, int month) {
  const int row = grid->currentRow();
  const int column = grid->currentColumn();
  monthScan = scanMonth(parameters, year, month, now());
  fillGrid();
  moveTo(std::max(row, 0), std::max(column, 0));

  finalHeights.clear();
  heightsReading = true;
  const QStringList paths = ascentEdtPaths(monthScan);
  heightsWatcher.setFuture(QtConcurrent::run([paths] { return readFinalHeights(paths); }));
  updateStatistics();
}

void ArchiveCalendar::setParameters(const CalendarParameters& changed) {
  parameters = changed;
  showMonth(monthScan.year, monthScan.month);
}

void ArchiveCalendar::showCurrentMonth() {
  const QDateTime current = now();
  const QDate today = current.date();
  showMonth(today.year(), today.month());
  int column = 0;
  for (qsizetype i = 0; i < monthScan.termHours.size(); ++i)
    if (monthScan.termHours[i] <= current.time().hour()) column = static_cast<int>(i);
  moveTo(today.day() - 1, column);
}

void ArchiveCalendar::fillGrid() {
  const QList<int>& hours = monthScan.termHours;
  othersColumns = 1;
  for (const CalendarDay& day : monthScan.days)
    othersColumns = std::max(othersColumns, static_cast<int>(day.others.size()));

  grid->clear();
  grid->setRowCount(static_cast<int>(monthScan.days.size()));
  grid->setColumnCount(static_cast<int>(hours.size()) + othersColumns);
  QStringList columns;
  for (int h : hours) columns << QStringLiteral("%1").arg(h, 2, 10, QLatin1Char('0'));
  for (int i = 0; i < othersColumns; ++i) columns << rsCalendarOthers;
  grid->setHorizontalHeaderLabels(columns);

  const QDateTime current = now();
  QStringList rows;
  for (int r = 0; r < monthScan.days.size(); ++r) {
    const CalendarDay& day = monthScan.days[r];
    rows << QString::number(day.date.day());
    int c = 0;
    for (const CalendarCell& cell : day.terms) {
      if (notYetDue(cell, current))
        grid->setItem(r, c++, makeItem({}, futureDescription(cell), palette().color(QPalette::Base)));
      else
        grid->setItem(r, c++, makeItem(cellText(cell), cellDescription(cell), stateColour(cell.state)));
    }
    for (const CalendarCell& cell : day.others)
      grid->setItem(r, c++, makeItem(cellText(cell), cellDescription(cell), stateColour(cell.state)));
    for (; c < grid->columnCount(); ++c)
      grid->setItem(r, c,
                    makeItem({}, day.date.toString(language::dateFormat()) + QLatin1Char(' ') + rsCalendarOthers +
                                     QStringLiteral(": ") + rsCalendarNoOthers,
                             palette().color(QPalette::Base)));
  }
  grid->setVerticalHeaderLabels(rows);
  fixColumnWidths();
  const QDate first(monthScan.year, monthScan.month, 1);
  monthCaption->setText(language::textLocale().standaloneMonthName(first.month()) + QLatin1Char(' ') +
                        QString::number(first.year()));
  grid->setAccessibleName(monthCaption->text());
}

void ArchiveCalendar::updateStatistics() {
  statistics->setText(::statisticsText(monthStatistics(monthScan, now(), finalHeights), heightsPending()));
}

QString ArchiveCalendar::statisticsText() const { return statistics->text(); }

bool ArchiveCalendar::heightsPending() const { return heightsReading; }

QString ArchiveCalendar::currentCellDescription() const {
  const QTableWidgetItem* item = grid->currentItem();
  return item ? item->data(Qt::AccessibleTextRole).toString() : QString();
}

const CalendarCell* ArchiveCalendar::cellAt(int row, int column) const {
  if (row < 0 || row >= monthScan.days.size() || column < 0) return nullptr;
  const CalendarDay& day = monthScan.days[row];
  if (column < day.terms.size()) return &day.terms[column];
  column -= static_cast<int>(day.terms.size());
  return column < day.others.size() ? &day.others[column] : nullptr;
}

void ArchiveCalendar::moveTo(int row, int column) {
  if (grid->rowCount() == 0 || grid->columnCount() == 0) return;
  row = std::clamp(row, 0, grid->rowCount() - 1);
  column = std::clamp(column, 0, grid->columnCount() - 1);
  grid->setCurrentCell(row, column);
  grid->scrollToItem(grid->item(row, column));
}

void ArchiveCalendar::activate(int row, int column, bool secondary) {
  const CalendarCell* cell = cellAt(row, column);
  if (!cell || cell->edtPath.isEmpty()) {
    QApplication::beep();  // nothing to open in this cell
    return;
  }
  if (secondary)
    emit openSecondary(cell->edtPath);
  else
    emit openPrimary(cell->edtPath);
}

bool ArchiveCalendar::handleKey(QKeyEvent* event) {
  const int row = grid->currentRow();
  const int column = grid->currentColumn();
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  switch (event->key()) {
    case Qt::Key_Up: moveTo(row - 1, column); return true;
    case Qt::Key_Down: moveTo(row + 1, column); return true;
    case Qt::Key_Left: moveTo(row, column - 1); return true;
    case Qt::Key_Right: moveTo(row, column + 1); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: activate(row, column, shift); return true;
    case Qt::Key_PageUp: stepMonth(-1); return true;
    case Qt::Key_PageDown: stepMonth(1); return true;
    case Qt::Key_Home: showCurrentMonth(); return true;
    default: return false;
  }
}

void ArchiveCalendar::stepMonth(int months) {
  const QDate other = QDate(monthScan.year, monthScan.month, 1).addMonths(months);
  showMonth(other.year(), other.month());
}

void ArchiveCalendar::fixColumnWidths() {
  const QFontMetrics metrics(grid->font());
  const int padding = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + 8;
  int widest = metrics.horizontalAdvance(rsCalendarOthers);
  for (TermState state : {TermState::Processed, TermState::NoProtocol, TermState::RawOnly, TermState::InProgress,
                          TermState::Missing})
    widest = std::max(widest, metrics.horizontalAdvance(withMarks(stateText(state), true, true)));
  const int term = widest + padding;
  const int other = widest + metrics.horizontalAdvance(QStringLiteral("00: ")) + padding;
  for (int c = 0; c < grid->columnCount(); ++c)
    grid->setColumnWidth(c, c < monthScan.termHours.size() ? term : other);
}

bool ArchiveCalendar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid && event->type() == QEvent::KeyPress) return handleKey(static_cast<QKeyEvent*>(event));
  if (watched != grid->viewport()) return QWidget::eventFilter(watched, event);
  if (event->type() != QEvent::MouseButtonDblClick && event->type() != QEvent::MouseButtonRelease)
    return QWidget::eventFilter(watched, event);

  const auto* mouse = static_cast<QMouseEvent*>(event);
  if (mouse->button() != Qt::LeftButton) return QWidget::eventFilter(watched, event);
  const QModelIndex index = grid->indexAt(mouse->position().toPoint());
  const bool shift = mouse->modifiers() & Qt::ShiftModifier;
  if (event->type() == QEvent::MouseButtonDblClick) {
    releaseAfterDoubleClick = true;
    if (index.isValid() && shift) {
      moveTo(index.row(), index.column());
      activate(index.row(), index.column(), true);
      return true;
    }
  } else if (!std::exchange(releaseAfterDoubleClick, false) && index.isValid() && !shift) {
    // The release that ends a double click is not a second click; a Shift click only selects.
    moveTo(index.row(), index.column());
    activate(index.row(), index.column(), false);
  }
  return QWidget::eventFilter(watched, event);
}

void ArchiveCalendar::keyPressEvent(QKeyEvent* event) {
  if (!handleKey(event)) QWidget::keyPressEvent(event);
}
