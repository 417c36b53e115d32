// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/climate/Selection.h"

#include "core/climate/AscentGrid.h"

#include <QStringList>

namespace climate {

bool Selection::takes(const QDateTime& term, int nameHour) const {
  if (!term.isValid()) return false;
  if (from.isValid() && term < from) return false;
  if (to.isValid() && term > to) return false;
  if (!months.isEmpty() && !months.contains(term.date().month())) return false;
  if (!terms.isEmpty() && !terms.contains(nameHour)) return false;
  return true;
}

bool Selection::mayTakeMonth(const QDate& monthStart) const {
  const QDateTime first(monthStart.addDays(-1), QTime(0, 0), Qt::UTC);
  const QDateTime last(monthStart.addMonths(1).addDays(1), QTime(0, 0), Qt::UTC);
  if (from.isValid() && last < from) return false;
  if (to.isValid() && first > to) return false;
  if (months.isEmpty()) return true;
  for (int m : {monthStart.addMonths(-1).month(), monthStart.month(), monthStart.addMonths(1).month()})
    if (months.contains(m)) return true;
  return false;
}

std::optional<QDateTime> parseTerm(const QString& text) {
  if (text.size() != 8 || text.right(2).toInt() > 23) return std::nullopt;
  const QDateTime term = termOfName(text);
  if (!term.isValid()) return std::nullopt;
  return term;
}

std::optional<QList<int>> parseNumberList(const QString& text, int low, int high) {
  QList<int> values;
  if (text.trimmed().isEmpty()) return values;
  for (const QString& part : text.split(QLatin1Char(','))) {
    bool ok = false;
    const int v = part.trimmed().toInt(&ok);
    if (!ok || v < low || v > high) return std::nullopt;
    if (!values.contains(v)) values << v;
  }
  return values;
}

QString termText(const QDateTime& term) {
  return term.isValid() ? term.toUTC().toString(QStringLiteral("yyMMddHH")) : QString();
}

}  // namespace climate
