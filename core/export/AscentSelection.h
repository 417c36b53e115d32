#pragma once
// Which ascents an export takes from the archive.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace exporter {

// A bound of the range in the "yymmddhh" form; nullopt when the text is not a
// valid date and term (hour 00..23).
std::optional<QDateTime> parseTermBound(const QString& text);

// Every .EDT in the month folders of the results branch below root (year
// folders first when byYears), whose name's term lies in [from, to] (an open
// end takes everything on that side), in the order of their terms. Names that
// are no term are taken only when both ends are open, after the others.
QStringList selectAscents(const QString& root, bool byYears, const std::optional<QDateTime>& from,
                          const std::optional<QDateTime>& to);

}  // namespace exporter
