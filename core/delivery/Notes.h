// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Free-text notes of an ascent: a Windows-1251 file beside the processed-levels
// file (the same base name, extension ".CMT"), made with a short header and then
// edited in the external editor.

#include "core/delivery/DeliveryCommon.h"

#include <QByteArray>
#include <cstdint>
#include <functional>

// PrimaryEdtPath with its extension replaced by ".CMT".
QString NotesPath(const QString& primaryEdtPath);

// The header written into a new notes file: "Станция" TAB index (only when the
// index is not 0), then "Заметки к выпуску:" + the ascent name; every line ends
// in CR LF; Windows-1251.
QByteArray NotesHeader(uint32_t stationIndex, const QString& ascentName);

// What the window changes after the command: when Changed is set, idDelComment
// is enabled exactly when HasNotes is, and the caption's notes mark follows
// HasNotes (SetCommentMark(HasNotes)). Otherwise menu and caption stay.
struct NotesResult {
  bool Changed = false;
  bool HasNotes = false;
  QString BuiltInEditorPath;  // the notes file to open in the built-in editor, if any
};

// Which editor edits the notes. The notes are Windows-1251 text, which an
// editor that reads every file as UTF-8 shows garbled and saves converted, so
// the station's other programs could no longer read them. The built-in editor
// is used when no editor is set (or none was found for it at start), when the
// editor is one of those UTF-8-only editors (gedit, gnome-text-editor, kate,
// kwrite, mousepad, xed, pluma, code, codium: by program or desktop-file
// name), and when the editor is the desktop's opener "xdg-open" and the
// desktop's default for text/plain is such an editor or there is none.
// `textPlainDefault` gives that default's desktop file name; called only for
// the opener.
bool IsUtf8OnlyEditor(const QString& program);
bool NeedsBuiltInNotesEditor(const QString& editorName, const std::function<QString()>& textPlainDefault);
// `xdg-mime query default text/plain`; empty when there is none or xdg-mime fails.
QString DefaultTextEditorDesktop();

// The message for an editor that cannot be started: the notes path with
// ":Ошибка открытия файла(ов)", then the editor and its setting "Редактор".
QString EditorNotStartedText(const QString& path, const QString& editorName);

// idAddComment (deleting = false): makes the notes file with its header when it
// is missing, then starts `editorName` with the notes path as its one argument;
// with `builtInEditor`, or without an editor, it leaves BuiltInEditorPath set
// for the window to open instead.
// idDelComment (deleting = true): deletes an existing notes file without asking.
// Every failure is shown through the seam; nothing is thrown.
NotesResult NotesCommand(const DeliveryContext& ctx, bool deleting, const QString& editorName,
                          bool builtInEditor = false);
