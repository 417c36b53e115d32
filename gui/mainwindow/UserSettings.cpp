// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/UserSettings.h"

#include "core/data/arcdata.h"
#include "resources/rs_data.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>

namespace usersettings {

namespace {

const QString kGeometryKey = QStringLiteral("window/geometry");
const QString kArchiveKey = QStringLiteral("archive/folder");

QString configHome() {
  const QByteArray home = qgetenv("XDG_CONFIG_HOME");
  if (!home.isEmpty() && QDir::isAbsolutePath(QFile::decodeName(home))) return QFile::decodeName(home);
  return QDir::homePath() + QStringLiteral("/.config");
}

QVariant read(const QString& key) { return QSettings(filePath(), QSettings::IniFormat).value(key); }

void write(const QString& key, const QVariant& value) {
  QDir().mkpath(QFileInfo(filePath()).absolutePath());
  QSettings settings(filePath(), QSettings::IniFormat);
  settings.setValue(key, value);
  settings.sync();
}

}  // namespace

QString filePath() { return QDir::cleanPath(configHome()) + QStringLiteral("/quorx-archive/quorx-archive.conf"); }

QByteArray windowGeometry() { return read(kGeometryKey).toByteArray(); }
void keepWindowGeometry(const QByteArray& geometry) { write(kGeometryKey, geometry); }

QString archiveFolder() {
  const QString folder = read(kArchiveKey).toString();
  if (folder.isEmpty()) return {};
  return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}
void keepArchiveFolder(const QString& folder) { write(kArchiveKey, folder); }

bool useChosenArchive(ArchiveState& state, const QDate& today) {
  const QString folder = archiveFolder();
  if (folder.isEmpty() || !FolderExists(folder + rsResultFolder)) return false;
  InitArchiveDirsAt(state, folder, today);
  return true;
}

bool useArchiveFolder(ArchiveState& state, const QString& folder, const QDate& today) {
  const QString root = WithSlash(folder);
  if (!FolderExists(root + rsResultFolder)) return false;
  InitArchiveDirsAt(state, root, today);
  keepArchiveFolder(root);
  return true;
}

bool restoreWindowPlace(QWidget& window) {
  const QByteArray geometry = windowGeometry();
  if (geometry.isEmpty() || !window.restoreGeometry(geometry)) return false;
  // A screen that is gone since: the size is kept, the place left to the window manager.
  const QRect frame = window.frameGeometry();
  for (const QScreen* screen : QGuiApplication::screens())
    if (screen->availableGeometry().intersects(frame)) return true;
  window.move(QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry().topLeft()
                                               : QPoint());
  return true;
}

void keepWindowPlace(const QWidget& window) { keepWindowGeometry(window.saveGeometry()); }

}  // namespace usersettings
