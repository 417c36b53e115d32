// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The built-in notes editor: a plain-text window over one .CMT file, for when no
// external editor is set or the one found would read Windows-1251 as UTF-8. It
// reads and writes the notes as the station's other programs do: Windows-1251,
// every line ending in CR LF. Saving writes a new file and renames it over the
// notes, so a failed save leaves the notes as they were. Not modal: the main
// window stays usable beside it; its questions go through the seam.

#include <QString>
#include <QWidget>

class ISeam;
class QPlainTextEdit;

class NotesEditor : public QWidget {
  Q_OBJECT
 public:
  // Opens `path` (the notes must exist: the notes command makes them first).
  NotesEditor(ISeam& seam, const QString& path, const QString& title, QWidget* parent = nullptr);

  // The notes window for `path` below `owner`, made and shown when there is none yet.
  static NotesEditor* open(ISeam& seam, const QString& path, const QString& title, QWidget* owner);

  QString path() const { return Path; }
  QPlainTextEdit* editor() const { return Text; }
  bool isModified() const;
  bool loaded() const { return Loaded; }
  // Writes the text back; false (after a message that names the file and the
  // reason) when it could not be written.
  bool save();

  // The file's bytes as the editor shows them, and the text as the file holds it.
  static QString decode(const QByteArray& bytes);
  static QByteArray encode(const QString& text);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  bool load();

  ISeam& Seam;
  QString Path;
  QPlainTextEdit* Text = nullptr;
  bool Loaded = false;
};
