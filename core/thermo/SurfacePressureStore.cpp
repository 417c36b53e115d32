// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/thermo/SurfacePressureStore.h"

#include "core/data/SafeWrite.h"
#include "core/thermo/Pressure.h"
#include "resources/rs_thermo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <cmath>

namespace thermo {

namespace {

// A store larger than this is not one the program wrote (a few bytes per ascent).
constexpr qint64 MaximumStoreBytes = 4 << 20;

bool withinBounds(double hpa) { return hpa >= ProtocolMinimumHpa && hpa <= ProtocolMaximumHpa; }

QString key(const QString& ascentName) { return ascentName.trimmed().toUpper(); }

QString outOfRange(double hpa) {
  return rsThermoInputOutOfRange.arg(QString::number(hpa, 'f', 1)).arg(ProtocolMinimumHpa).arg(ProtocolMaximumHpa);
}

// The store's object: empty when there is no file yet; nullopt with the reason when there is one
// that cannot be read or is not the store's JSON object.
std::optional<QJsonObject> readStore(const QString& path, QString* reason) {
  const QFileInfo info(path);
  if (!info.exists() && !info.isSymLink()) return QJsonObject();
  QFile file(path);
  if (!info.isFile() || info.size() > MaximumStoreBytes || !file.open(QIODevice::ReadOnly)) {
    if (reason) *reason = rsThermoStoreUnreadable.arg(path);
    return std::nullopt;
  }
  const QByteArray bytes = file.readAll();
  if (bytes.trimmed().isEmpty()) return QJsonObject();
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) {
    if (reason) *reason = rsThermoStoreDamaged.arg(path);
    return std::nullopt;
  }
  return document.object();
}

}  // namespace

SurfacePressureInput parseSurfacePressure(const QString& text) {
  QString t = text.trimmed();
  if (t.isEmpty()) return {true, std::nullopt, {}};
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double hpa = t.toDouble(&ok);
  if (!ok || !std::isfinite(hpa)) return {false, std::nullopt, rsThermoInputNotNumber.arg(text.trimmed())};
  if (!withinBounds(hpa)) return {false, std::nullopt, outOfRange(hpa)};
  return {true, hpa, {}};
}

QString SurfacePressureStore::defaultPath() {
  QString data = qEnvironmentVariable("XDG_DATA_HOME");
  if (data.isEmpty() || !QDir::isAbsolutePath(data)) data = QDir::homePath() + QStringLiteral("/.local/share");
  return QDir::cleanPath(data) + QStringLiteral("/quorx-archive/surface-pressure.json");
}

SurfacePressureStore::SurfacePressureStore(QString path) : file(std::move(path)) {}

std::optional<double> SurfacePressureStore::value(const QString& ascentName) const {
  const QString name = key(ascentName);
  if (name.isEmpty()) return std::nullopt;
  const std::optional<QJsonObject> store = readStore(file, nullptr);
  if (!store) return std::nullopt;
  const QJsonValue v = store->value(name);
  if (!v.isDouble() || !withinBounds(v.toDouble())) return std::nullopt;
  return v.toDouble();
}

bool SurfacePressureStore::setValue(const QString& ascentName, std::optional<double> hpa, QString* reason) {
  const QString name = key(ascentName);
  if (name.isEmpty()) {
    if (reason) *reason = rsThermoStoreNoAscent;
    return false;
  }
  if (hpa && !(std::isfinite(*hpa) && withinBounds(*hpa))) {
    if (reason) *reason = outOfRange(*hpa);
    return false;
  }
  // A store that cannot be read is left alone: writing over it would lose the other ascents.
  std::optional<QJsonObject> store = readStore(file, reason);
  if (!store) return false;
  if (hpa) {
    if (store->value(name) == QJsonValue(*hpa)) return true;
    store->insert(name, *hpa);
  } else {
    if (!store->contains(name)) return true;
    store->remove(name);
  }
  if (!QDir().mkpath(QFileInfo(file).absolutePath())) {
    if (reason) *reason = rsThermoStoreWriteFailed.arg(file, SystemReason(errno));
    return false;
  }
  const WriteResult written = WriteFileSafely(file, QJsonDocument(*store).toJson(QJsonDocument::Indented));
  if (!written) {
    if (reason) *reason = rsThermoStoreWriteFailed.arg(file, written.reason);
    return false;
  }
  return true;
}

bool SurfacePressureStore::setText(const QString& ascentName, const QString& text, QString* reason) {
  const SurfacePressureInput input = parseSurfacePressure(text);
  if (!input.ok) {
    if (reason) *reason = input.reason;
    return false;
  }
  return setValue(ascentName, input.hpa, reason);
}

}  // namespace thermo
