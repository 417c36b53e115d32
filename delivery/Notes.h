#pragma once
// Free-text notes of an ascent: a Windows-1251 file beside the processed-levels
// file (the same base name, extension ".CMT"), made with a short header and then
// edited in the external editor.

#include "DeliveryCommon.h"

#include <QByteArray>
#include <cstdint>

// PrimaryEdtPath with its extension replaced by ".CMT".
QString NotesPath(const QString& primaryEdtPath);

// The header written into a new notes file: "Станция" TAB index (only when the
// index is not 0), then "Заметки к выпуску:" + the ascent name; every line ends
// in CR LF; Windows-1251.
QByteArray NotesHeader(uint32_t stationIndex, const QString& ascentName);

// What the window changes after the command: when Changed is set, idDelComment
// is enabled exactly when HasNotes is, and the caption's notes mark follows
// HasNotes (SetCommentMark(HasNotes)). Otherwise menu and caption stay.
struct tNotesResult {
  bool Changed = false;
  bool HasNotes = false;
};

// idAddComment (deleting = false): makes the notes file with its header when it
// is missing, then starts `editorName` with the notes path as its one argument.
// idDelComment (deleting = true): deletes an existing notes file without asking.
// Every failure is shown through the seam; nothing is thrown.
tNotesResult NotesCommand(const tDeliveryContext& ctx, bool deleting, const QString& editorName);
