// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which ascents an export takes from the archive.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace exporter {

// Which end of the range a bound is: a day given without its hour reaches
// from its first hour (From) or to its last (To).
enum class RangeEnd { From, To };

// A bound of the range, in the archive's "yymmddhh" form or in ISO 8601 as UTC:
// "2026-12-01", "2026-12-01T12", "2026-12-01T12:00" (a "Z" may follow). nullopt
// when the text is none of these or not a valid date and time.
std::optional<QDateTime> parseTermBound(const QString& text, RangeEnd end = RangeEnd::From);

// Every .EDT in the month folders of the results branch below root (year
// folders first when byYears), whose name's term lies in [from, to] (an open
// end takes everything on that side), in the order of their terms. Names that
// are no term are taken only when both ends are open, after the others. A
// folder of the branch that exists but cannot be listed goes to unreadable
// (its path, the read-error text and the system's reason), its ascents left out.
QStringList selectAscents(const QString& root, bool byYears, const std::optional<QDateTime>& from,
                          const std::optional<QDateTime>& to, QStringList* unreadable = nullptr);

// The system's error when folder exists but cannot be listed; 0 when it can be,
// or when it is not there at all (a missing folder is no error).
int listingError(const QString& folder);
// The text that names a file or folder that exists but cannot be read.
QString unreadableText(const QString& path, int error);

}  // namespace exporter
