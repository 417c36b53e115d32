// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dialog seam: everything that would block on a person or reach outside the
// process goes through this interface. The window is given the real one (QtSeam);
// tests give a scripted one that answers from queues and records every call.

#include <QDateTime>
#include <QFlags>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <optional>

class QDialog;
class QWidget;

// The shared open-file dialog "OpnDlgFlights": every command sets what it needs
// before showing it; what it does not set stays from the previous use.
struct OpenDialog {
  QString Title = QStringLiteral("Выбор выпуска");
  QString Filter = QStringLiteral("Данные зондирования|*.EDT");  // "text|mask" pairs as in the menus
  QString FileName = QStringLiteral("*.EDT");  // proposed name in, chosen full path out
  QString DefaultExt = QStringLiteral("EDT");
  QString InitialDir;
};

// The buttons and icons of a question box. The values are those of QMessageBox,
// so the real seam passes them on unchanged; the logic behind the seam needs no
// widget header to ask.
struct SeamAnswer {
  enum Button : unsigned {
    NoButton = 0x00000000,
    Ok = 0x00000400,
    Yes = 0x00004000,
    No = 0x00010000,
    Cancel = 0x00400000,
  };
  Q_DECLARE_FLAGS(Buttons, Button)
  enum Icon { NoIcon = 0, Information = 1, Warning = 2, Critical = 3, Question = 4 };
};
Q_DECLARE_OPERATORS_FOR_FLAGS(SeamAnswer::Buttons)

// A progress window for long work (ZIP packing, file copies).
class IProgress {
 public:
  virtual ~IProgress() = default;
  virtual void SetLabel(const QString& text) = 0;
  virtual void SetRange(int maximum) = 0;
  virtual void SetValue(int value) = 0;   // also lets the user's Cancel through
  virtual bool WasCanceled() const = 0;
};

class ISeam {
 public:
  virtual ~ISeam() = default;

  OpenDialog OpnDlgFlights;

  // Shows OpnDlgFlights. On OK its FileName holds the chosen full path and the
  // result is true; on Cancel the result is false and FileName is unchanged.
  virtual bool ExecuteOpenDialog(QWidget* owner) = 0;

  // A plain message box with OK; an empty caption means the application title.
  virtual void Message(QWidget* owner, const QString& text, const QString& caption = {}) = 0;

  // A message box with the given icon and buttons; returns the button pressed.
  virtual SeamAnswer::Button Ask(QWidget* owner, const QString& caption, const QString& text,
                                 SeamAnswer::Icon icon, SeamAnswer::Buttons buttons) = 0;

  // One-line input box; nullopt on Cancel.
  virtual std::optional<QString> InputBox(QWidget* owner, const QString& caption, const QString& prompt,
                                          const QString& initial) = 0;

  // Folder selection; nullopt on Cancel.
  virtual std::optional<QString> SelectFolder(QWidget* owner, const QString& caption, const QString& start) = 0;

  // Runs a dialog modally and returns its result code (QDialog::exec()).
  virtual int RunDialog(QDialog& dialog) = 0;

  // A progress window owned by `owner`; destroyed when the returned object goes.
  virtual std::unique_ptr<IProgress> Progress(QWidget* owner, const QString& title, const QString& label,
                                              const QString& cancelText, int maximum) = 0;

  virtual void Beep() = 0;
  virtual QDateTime Now() = 0;

  // Starts a program detached with an argument list (never through a shell).
  virtual bool StartProgram(const QString& program, const QStringList& arguments) = 0;

  // Runs a program with an argument list and waits for it: its exit code, or -1
  // when it cannot be started.
  virtual int RunProgram(const QString& program, const QStringList& arguments) = 0;

  virtual bool OpenUrl(const QUrl& url) = 0;
};
