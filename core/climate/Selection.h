// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which ascents of the archive a climatology or a section takes: a range of terms,
// optionally only some calendar months and some terms of the day.

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace climate {

struct Selection {
  QDateTime from, to;  // UTC; invalid: open on that side
  QList<int> months;   // 1..12; empty: every month
  QList<int> terms;    // hours of the ascent's name, 0..23; empty: every term

  // Whether the ascent of this term and name hour is taken.
  bool takes(const QDateTime& term, int nameHour) const;
  // Whether any ascent of the calendar month (first day given) may be taken; a day
  // either side is allowed for, as a month folder may hold the next month's first term.
  bool mayTakeMonth(const QDate& monthStart) const;
};

// "yymmddhh" with an hour of 00..23 as a UTC date-time; nullopt when it is none.
std::optional<QDateTime> parseTerm(const QString& text);
// "12,1,2" with every value within [low, high], each once, in the order given;
// nullopt when any part is not such a number (an empty text is an empty list).
std::optional<QList<int>> parseNumberList(const QString& text, int low, int high);
// The form the command line writes a bound in.
QString termText(const QDateTime& term);

}  // namespace climate
