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

// One key's value, or what is wrong with it added to problems.
std::optional<double> readKey(const char* key, const QString& text, double limit, std::vector<KeyProblem>& problems) {
  KeyProblem problem{QString::fromLatin1(key), KeyProblem::Kind::NotSet, text.trimmed(), limit};
  if (problem.text.isEmpty()) {
    problems.push_back(problem);
    return std::nullopt;
  }
  const std::optional<double> value = parseDecimal(text);
  if (!value) {
    problem.kind = KeyProblem::Kind::NotANumber;
    problems.push_back(problem);
    return std::nullopt;
  }
  if (limit > 0 && std::fabs(*value) > limit) {
    problem.kind = KeyProblem::Kind::OutOfRange;
    problems.push_back(problem);
    return std::nullopt;
  }
  return value;
}

QString englishProblem(const KeyProblem& p) {
  const QString quoted = QStringLiteral(" \"") + p.text + QLatin1Char('"');
  switch (p.kind) {
    case KeyProblem::Kind::NotSet:
      return p.key + QStringLiteral(" is not set");
    case KeyProblem::Kind::NotANumber:
      return p.key + quoted + QStringLiteral(" is not a decimal number");
    case KeyProblem::Kind::OutOfRange:
      return p.key + quoted + QStringLiteral(" is not between -") + QString::number(p.limit) + QStringLiteral(" and ") +
             QString::number(p.limit);
  }
  return p.key;
}

}  // namespace

StationPosition parseStationPosition(const QString& latitude, const QString& longitude, const QString& elevation) {
  StationPosition position;
  const std::optional<double> lat = readKey("LATITUDE", latitude, 90, position.problems);
  const std::optional<double> lon = readKey("LONGITUDE", longitude, 180, position.problems);
  const std::optional<double> height = readKey("ELEVATION", elevation, 0, position.problems);
  position.written = !latitude.trimmed().isEmpty() || !longitude.trimmed().isEmpty() || !elevation.trimmed().isEmpty();
  if (!position.problems.empty()) {
    QStringList problems;
    for (const KeyProblem& p : position.problems) problems << englishProblem(p);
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
