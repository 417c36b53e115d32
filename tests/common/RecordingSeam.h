// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A dialog seam for the tests of the logic: every answer comes from a queue
// that the test fills, and every call is recorded, so nothing modal ever opens.
// Qt Core only; the window tests' seam (ScriptedSeam.h) adds what only a
// window has: the dialog's caption and the mouse cursor.

#include "core/seam/Seam.h"

#include <QDateTime>
#include <deque>
#include <functional>
#include <vector>

struct SeamCall {
  QString Kind;      // "open", "message", "ask", "input", "folder", "dialog", "progress", "beep", "start", "run", "url"
  QString Caption;   // title / caption
  QString Text;      // message text, prompt, program
  QStringList Args;  // program arguments
  OpenDialog Dialog;  // the open dialog's state when it was shown
  SeamAnswer::Icon Icon = SeamAnswer::NoIcon;
  SeamAnswer::Buttons Buttons;
  // The mouse cursor the application showed while the call asked (the top
  // override cursor's shape), or -1 when none was set.
  int Cursor = -1;
};

class RecordingSeam : public ISeam {
 public:
  // Answers, consumed front first. A call whose queue is empty is answered
  // with Cancel (or false / -1) and noted in Unanswered.
  std::deque<std::optional<QString>> OpenAnswers;     // chosen path, nullopt = Cancel
  std::deque<SeamAnswer::Button> AskAnswers;
  std::deque<std::optional<QString>> InputAnswers;
  std::deque<std::optional<QString>> FolderAnswers;
  std::deque<std::function<int(QDialog&)>> DialogScripts;  // runs a dialog "modally"
  std::deque<bool> StartAnswers;                      // default true when empty
  std::deque<int> RunAnswers;                         // default 0 when empty
  int CancelProgressAt = -1;  // a progress window reports Cancel once its value reaches this
  QDateTime Clock = QDateTime(QDate(2005, 3, 15), QTime(14, 40));

  std::vector<SeamCall> Calls;
  QStringList Unanswered;

  // Recorded calls of one kind, in order.
  std::vector<SeamCall> CallsOf(const QString& kind) const;
  QStringList Messages() const;  // texts of the "message" calls
  void Reset();                  // forgets calls and answers

  bool ExecuteOpenDialog(QWidget* owner) override;
  void Message(QWidget* owner, const QString& text, const QString& caption) override;
  SeamAnswer::Button Ask(QWidget* owner, const QString& caption, const QString& text,
                                  SeamAnswer::Icon icon, SeamAnswer::Buttons buttons) override;
  std::optional<QString> InputBox(QWidget* owner, const QString& caption, const QString& prompt,
                                  const QString& initial) override;
  std::optional<QString> SelectFolder(QWidget* owner, const QString& caption, const QString& start) override;
  // Runs the next dialog script; without a Widgets build the call carries no caption.
  int RunDialog(QDialog& dialog) override;
  std::unique_ptr<IProgress> Progress(QWidget* owner, const QString& title, const QString& label,
                                      const QString& cancelText, int maximum) override;
  void Beep() override;
  QDateTime Now() override;
  bool StartProgram(const QString& program, const QStringList& arguments) override;
  int RunProgram(const QString& program, const QStringList& arguments) override;
  bool OpenUrl(const QUrl& url) override;

 protected:
  // The shape of the application's top override cursor, -1 when none is set (or
  // the program has no GUI to show one).
  virtual int overrideCursorShape() const { return -1; }
  // Records the call and runs the next script; the dialog's result, or 0 (rejected).
  int runDialogScript(QDialog& dialog, SeamCall call);
};

// The progress window of the scripted seam keeps what it was shown.
class ScriptedProgress : public IProgress {
 public:
  ScriptedProgress(RecordingSeam& seam, int cancelAt) : Seam(seam), CancelAt(cancelAt) {}
  void SetLabel(const QString& text) override;
  void SetRange(int maximum) override { Maximum = maximum; }
  void SetValue(int value) override;
  bool WasCanceled() const override { return Canceled; }

  RecordingSeam& Seam;
  int CancelAt;
  int Maximum = 0;
  bool Canceled = false;
};
