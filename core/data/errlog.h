#pragma once
// The error log: one plain Windows-1251 line per entry, each ended by CR LF,
// emptied at every start. Writing it never fails the caller.

#include <QString>

void SetLogPath(const QString& path);  // chosen once at start
QString LogPath();
void ClearLog();
void AppendToLog(const QString& text);
