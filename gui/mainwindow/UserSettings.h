// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program keeps of one user's between runs: the main window's place and
// size, and the archive folder the user chose from the window. It lives in a
// settings file of the program's own, $XDG_CONFIG_HOME/quorx-archive/quorx-archive.conf
// (~/.config when unset); the station's INI files beside it are only ever read.

#include <QByteArray>
#include <QString>

class QDate;
class QWidget;
struct ArchiveState;

namespace usersettings {

QString filePath();

// The window's geometry as the window saved it; empty when none was kept.
QByteArray windowGeometry();
void keepWindowGeometry(const QByteArray& geometry);

// The archive root the user chose, "/"-terminated; empty when none was chosen.
QString archiveFolder();
void keepArchiveFolder(const QString& folder);

// Takes `folder` as the archive's root when it holds RESULT/ (the folders of
// `today`'s month set as a start does) and remembers it; false, with nothing
// changed, when it holds no archive.
bool useArchiveFolder(ArchiveState& state, const QString& folder, const QDate& today);
// The remembered folder taken as the root when it still holds an archive.
bool useChosenArchive(ArchiveState& state, const QDate& today);

// The window put where and as large as it was when it was last closed; a place
// off every screen is left to the window manager. False when nothing was kept.
bool restoreWindowPlace(QWidget& window);
void keepWindowPlace(const QWidget& window);

}  // namespace usersettings
