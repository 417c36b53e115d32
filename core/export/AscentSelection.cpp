// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/export/AscentSelection.h"

#include "core/data/arcdata.h"
#include "core/export/Messages.h"
#include "resources/rs_data.h"
#include "resources/rs_main.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <utility>
#include <vector>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace exporter {

namespace {

QStringList subfoldersNamed(const QString& folder, const QRegularExpression& name, QStringList* unreadable) {
  QStringList found;
  if (const int error = listingError(folder)) {
    if (unreadable) *unreadable << unreadableText(WithSlash(folder), error);
    return found;
  }
  const QDir dir(folder);
  for (const QString& entry : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
    if (name.match(entry).hasMatch()) found << dir.filePath(entry);
  return found;
}

}  // namespace

int listingError(const QString& folder) {
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::close(fd);
    return 0;
  }
  const int error = errno;
  return error == ENOENT || error == ENOTDIR ? 0 : error;
}

QString unreadableText(const QString& path, int error) {
  return path + fileReadErrorText() + QStringLiteral(" (") + systemErrorText(error) +
         QLatin1Char(')');
}

std::optional<QDateTime> parseTermBound(const QString& text, RangeEnd end) {
  static const QRegularExpression form(QStringLiteral("^[0-9]{8}$"));
  if (form.match(text).hasMatch()) {
    if (text.right(2).toInt() > 23) return std::nullopt;
    const double days = AscentNameToTime(text);
    if (days < 0) return std::nullopt;
    return DaysToDateTime(days);
  }
  static const QRegularExpression iso(
      QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})(?:T([0-9]{2})(?::([0-9]{2})(?::([0-9]{2}))?)?Z?)?$"));
  const QRegularExpressionMatch m = iso.match(text);
  if (!m.hasMatch()) return std::nullopt;
  const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  // Terms are whole hours: a day alone reaches to its last term.
  const bool wholeDay = !m.hasCaptured(4);
  const QTime time = wholeDay ? (end == RangeEnd::To ? QTime(23, 59, 59) : QTime(0, 0))
                              : QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
  if (!date.isValid() || !time.isValid()) return std::nullopt;
  // Held as the archive's terms are (a clock reading), so that they compare.
  return QDateTime(date, time);
}

QStringList selectAscents(const QString& root, bool byYears, const std::optional<QDateTime>& from,
                          const std::optional<QDateTime>& to, QStringList* unreadable) {
  static const QRegularExpression monthName(QStringLiteral("^[0-9]{4}$"));
  const QString results = ResolvePath(WithSlash(root) + rsResultFolder);
  QStringList months;
  if (byYears) {
    for (const QString& year : subfoldersNamed(results, monthName, unreadable))
      months << subfoldersNamed(year, monthName, unreadable);
  } else {
    months = subfoldersNamed(results, monthName, unreadable);
  }

  const bool open = !from && !to;
  std::vector<std::pair<QDateTime, QString>> dated;
  QStringList undated;
  for (const QString& month : months) {
    if (const int error = listingError(month)) {
      if (unreadable) *unreadable << unreadableText(WithSlash(month), error);
      continue;
    }
    const QDir dir(month);
    const QStringList files = dir.entryList({QStringLiteral("*") + rsExtEdt}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
      const QString path = dir.filePath(file);
      const double days = AscentNameToTime(BaseName(path).left(8));
      if (days < 0) {
        if (open) undated << path;
        continue;
      }
      const QDateTime term = DaysToDateTime(days);
      if ((from && term < *from) || (to && term > *to)) continue;
      dated.emplace_back(term, path);
    }
  }
  std::stable_sort(dated.begin(), dated.end());
  QStringList chosen;
  for (const auto& entry : dated) chosen << entry.second;
  return chosen + undated;
}

}  // namespace exporter
