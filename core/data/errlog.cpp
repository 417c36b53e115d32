// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/data/errlog.h"

#include "core/data/arcdata.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {
QString& LogPathRef() {
  static QString path;
  return path;
}
// A folder the system's packages own (on a merged /usr, /bin is /usr/bin).
bool IsSystemFolder(const QString& folder) {
  QString canonical = QFileInfo(folder).canonicalFilePath();
  if (canonical.isEmpty()) canonical = QDir::cleanPath(folder);
  for (const char* top : {"/usr", "/opt", "/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32", "/snap", "/app"}) {
    const QString t = QString::fromLatin1(top);
    if (canonical == t || canonical.startsWith(t + QLatin1Char('/'))) return true;
  }
  return false;
}

bool IsUsersOwnFolder(const QString& folder) {
  struct stat st {};
  if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  return st.st_uid == ::geteuid() && ::access(QFile::encodeName(folder).constData(), W_OK) == 0 &&
         !IsSystemFolder(folder);
}

}  // namespace

QString LogPathForProgram(const QString& programPath) {
  const QFileInfo fi(programPath);
  const QString name = fi.completeBaseName() + QStringLiteral(".LOG");
  const QString folder = fi.absolutePath();
  if (IsUsersOwnFolder(folder)) return QDir(folder).filePath(name);
  QString state = qEnvironmentVariable("XDG_STATE_HOME");
  if (state.isEmpty() || !QDir::isAbsolutePath(state)) state = QDir::homePath() + QStringLiteral("/.local/state");
  const QString dir = QDir::cleanPath(state) + QStringLiteral("/quorx-archive");
  QDir().mkpath(dir);
  return dir + QLatin1Char('/') + name;
}

void SetLogPath(const QString& path) { LogPathRef() = path; }

QString LogPath() { return LogPathRef(); }

void ClearLog() {
  if (LogPathRef().isEmpty()) return;
  QFile f(LogPathRef());
  (void)f.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

void AppendToLog(const QString& text) {
  if (LogPathRef().isEmpty()) return;
  QByteArray line = ToWindows1251(text);
  line += "\r\n";
  QFile f(LogPathRef());
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
  (void)f.write(line);
}
