// SPDX-License-Identifier: GPL-3.0-or-later
// The archive calendar's window, opened from the menu.
#include "gui/mainwindow/MainFrm.h"

#include "gui/calendar/ArchiveCalendar.h"
#include "gui/mainwindow/ClimatePart.h"

void TfmMainFrm::showCalendar() {
  ArchiveCalendar* cal = Calendar_;
  if (!cal) {
    const CalendarParameters parameters{State.ArcRoot, State.ByYears, State.SoundingInterval, State.HourShift};
    cal = new ArchiveCalendar(parameters, [this] { return Seam.Now(); }, this);
    Calendar_ = cal;
    connect(cal, &ArchiveCalendar::openPrimary, this, [this](const QString& path) {
      runCommand([this, path] { openPrimaryFile(path, State.PrimaryEdtPath.isEmpty() ? smPrimaryFirst : smPrimary); });
    });
    connect(cal, &ArchiveCalendar::sectionRequested, this, [this](int year, int month) {
      const QDate first(year, month, 1);
      Climate_->setArchive(State.ArcRoot, State.ByYears);
      Climate_->showSectionWindow(first, first.addMonths(1).addDays(-1));
    });
    connect(cal, &ArchiveCalendar::openSecondary, this, [this](const QString& path) {
      runCommand([this, path] {
        // Without a primary there is nothing to lay a secondary over.
        if (State.PrimaryEdtPath.isEmpty()) return;
        idClearSecondaryClick(nullptr);
        openSecondaryFile(path);
      });
    });
  }
  if (cal->isHidden()) {
    // The settings may have changed since it was closed.
    if (cal->scan().year != 0)
      cal->setParameters({State.ArcRoot, State.ByYears, State.SoundingInterval, State.HourShift});
    // Closed or new: it opens on the primary's month, else on the current one.
    if (State.PrimaryName.isEmpty() || !cal->focusAscent(State.PrimaryName)) cal->showCurrentMonth();
    cal->show();
  }
  cal->raise();
  cal->activateWindow();
}
