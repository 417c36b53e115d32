// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calendar/AscentProgress.h"

#include <QTimeZone>

bool ascentInProgress(const QDateTime& term, int hourShift, int soundingInterval, const QDateTime& newestChange,
                      const QDateTime& now) {
  // A term's reading may fall in an hour the local clock skipped (then the
  // date-time is not valid but keeps its fields): only the fields count.
  if (!term.date().isValid() || !term.time().isValid() || !newestChange.isValid() || !now.isValid()) return false;
  const qint64 nowSecs = now.toSecsSinceEpoch();
  const qint64 changeAge = nowSecs - newestChange.toSecsSinceEpoch();
  if (changeAge < -ascentChangeSeconds || changeAge > ascentChangeSeconds) return false;

  // Term names carry the plain wall-clock hour with no daylight-saving steps, so
  // the shift is added to a plain hour count before the reading is placed on
  // the clock's own time zone.
  const qint64 hours = term.date().toJulianDay() * 24 + term.time().hour() + hourShift;
  const QDate clockDate = QDate::fromJulianDay(hours / 24);
  const QTime clockTime(static_cast<int>(hours % 24), term.time().minute(), term.time().second());
  const auto onClock = [&](const QTime& time) {
    return now.timeSpec() == Qt::LocalTime ? QDateTime(clockDate, time) : QDateTime(clockDate, time, now.timeZone());
  };
  QDateTime clockReading = onClock(clockTime);
  // A reading in the hour the clock skipped in spring is the hour after it.
  if (!clockReading.isValid()) clockReading = onClock(clockTime.addSecs(3600));
  if (!clockReading.isValid()) return false;

  const qint64 termAge = nowSecs - clockReading.toSecsSinceEpoch();
  const qint64 interval = static_cast<qint64>(soundingInterval) * 3600;
  return termAge < interval + ascentOverrunHours * 3600 && termAge >= -interval;
}
