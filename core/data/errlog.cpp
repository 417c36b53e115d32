#include "core/data/errlog.h"

#include "core/data/arcdata.h"

#include <QFile>

namespace {
QString& LogPathRef() {
  static QString path;
  return path;
}
}  // namespace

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
