// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/geo/StationPosition.h"

#include <QLocale>
#include <QStringList>
#include <cmath>

namespace geo {

std::optional<double> parseDecimal(const QString& text) {
  QString number = text.trimmed();
  // One decimal comma is the same as a point; a second separator of either kind
  // is digit grouping or a typing error, and the C locale refuses both.
  if (number.count(QLatin1Char(',')) + number.count(QLatin1Char('.')) > 1) return std::nullopt;
  number.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double value = QLocale::c().toDouble(number, &ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

namespace {

// One key's value, or a note of what is wrong with it added to problems.
std::optional<double> readKey(const char* key, const QString& text, double limit, QStringList& problems) {
  const QString name = QString::fromLatin1(key);
  if (text.trimmed().isEmpty()) {
    problems << name + QStringLiteral(" is not set");
    return std::nullopt;
  }
  const std::optional<double> value = parseDecimal(text);
  if (!value) {
    problems << name + QStringLiteral(" \"") + text.trimmed() + QStringLiteral("\" is not a decimal number");
    return std::nullopt;
  }
  if (limit > 0 && std::fabs(*value) > limit) {
    problems << name + QStringLiteral(" \"") + text.trimmed() + QStringLiteral("\" is not between -") +
                    QString::number(limit) + QStringLiteral(" and ") + QString::number(limit);
    return std::nullopt;
  }
  return value;
}

}  // namespace

StationPosition parseStationPosition(const QString& latitude, const QString& longitude, const QString& elevation) {
  QStringList problems;
  const std::optional<double> lat = readKey("LATITUDE", latitude, 90, problems);
  const std::optional<double> lon = readKey("LONGITUDE", longitude, 180, problems);
  const std::optional<double> height = readKey("ELEVATION", elevation, 0, problems);
  StationPosition position;
  position.written = !latitude.trimmed().isEmpty() || !longitude.trimmed().isEmpty() || !elevation.trimmed().isEmpty();
  if (!problems.isEmpty()) {
    position.reason = QStringLiteral("AE_STN.INI [STATION]: ") + problems.join(QStringLiteral("; ")) + QLatin1Char('.');
    return position;
  }
  position.latitudeDeg = *lat;
  position.longitudeDeg = *lon;
  position.elevationM = *height;
  position.valid = true;
  return position;
}

}  // namespace geo
