// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The error log: one plain Windows-1251 line per entry, each ended by CR LF,
// emptied at every start. Writing it never fails the caller.

#include <QString>

void SetLogPath(const QString& path);  // chosen once at start
QString LogPath();
void ClearLog();
void AppendToLog(const QString& text);

// Where the log of the program file at programPath goes: beside the program,
// its name with ".LOG", when the program runs from a folder of the user's own
// (owned by the user who runs it, writable, outside the system's folders);
// otherwise, as for an installed program (/usr, /opt, a folder of another
// user), in $XDG_STATE_HOME/quorx-archive/ (default ~/.local/state/...),
// whoever runs it, root too: a file left in /usr/bin belongs to no package.
// The state folder is made.
QString LogPathForProgram(const QString& programPath);
