#include "errlog.h"

#include <QFile>
#include <QStringEncoder>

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
  QStringEncoder enc("windows-1251");
  QByteArray line = enc.isValid() ? QByteArray(enc.encode(text)) : text.toLatin1();
  line += "\r\n";
  QFile f(LogPathRef());
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
  (void)f.write(line);
}
