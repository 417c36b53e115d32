// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The menu item "Язык / Language": the interface's language as the system gives it,
// Russian or English, kept in the user's own settings file (never the station's INI
// files) and taken at the program's next start.

class ISeam;
class QMenu;
class QWidget;

// Adds the submenu at the end of `menu`; a choice is kept at once and told through `seam`.
void addLanguageMenu(QMenu& menu, ISeam& seam, QWidget* owner);
