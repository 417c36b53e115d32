// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/common/RecordingSeam.h"

// g++ 12 reports std::optional<QString> moved out of a deque as maybe uninitialized (a known false positive).
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

std::vector<SeamCall> RecordingSeam::CallsOf(const QString& kind) const {
  std::vector<SeamCall> out;
  for (const auto& c : Calls)
    if (c.Kind == kind) out.push_back(c);
  return out;
}

QStringList RecordingSeam::Messages() const {
  QStringList out;
  for (const auto& c : Calls)
    if (c.Kind == QLatin1String("message")) out << c.Text;
  return out;
}

void RecordingSeam::Reset() {
  OpenAnswers.clear();
  AskAnswers.clear();
  InputAnswers.clear();
  FolderAnswers.clear();
  DialogScripts.clear();
  StartAnswers.clear();
  RunAnswers.clear();
  CancelProgressAt = -1;
  Calls.clear();
  Unanswered.clear();
}

bool RecordingSeam::ExecuteOpenDialog(QWidget*) {
  SeamCall c;
  c.Kind = QStringLiteral("open");
  c.Caption = OpnDlgFlights.Title;
  c.Dialog = OpnDlgFlights;
  c.Cursor = overrideCursorShape();
  Calls.push_back(c);
  if (OpenAnswers.empty()) {
    Unanswered << QStringLiteral("open: ") + OpnDlgFlights.Title;
    return false;
  }
  const bool chosen = OpenAnswers.front().has_value();
  if (chosen) OpnDlgFlights.FileName = OpenAnswers.front().value();
  OpenAnswers.pop_front();
  return chosen;
}

void RecordingSeam::Message(QWidget*, const QString& text, const QString& caption) {
  SeamCall c;
  c.Kind = QStringLiteral("message");
  c.Caption = caption;
  c.Text = text;
  Calls.push_back(c);
}

SeamAnswer::Button RecordingSeam::Ask(QWidget*, const QString& caption, const QString& text,
                                              SeamAnswer::Icon icon, SeamAnswer::Buttons buttons) {
  SeamCall c;
  c.Kind = QStringLiteral("ask");
  c.Caption = caption;
  c.Text = text;
  c.Icon = icon;
  c.Buttons = buttons;
  Calls.push_back(c);
  if (AskAnswers.empty()) {
    Unanswered << QStringLiteral("ask: ") + caption + QStringLiteral(": ") + text;
    return SeamAnswer::Cancel;
  }
  auto a = AskAnswers.front();
  AskAnswers.pop_front();
  return a;
}

std::optional<QString> RecordingSeam::InputBox(QWidget*, const QString& caption, const QString& prompt,
                                              const QString& initial) {
  SeamCall c;
  c.Kind = QStringLiteral("input");
  c.Caption = caption;
  c.Text = prompt;
  c.Args = QStringList{initial};
  Calls.push_back(c);
  if (InputAnswers.empty()) {
    Unanswered << QStringLiteral("input: ") + caption;
    return std::nullopt;
  }
  std::optional<QString> a = std::move(InputAnswers.front());
  InputAnswers.pop_front();
  return a;
}

std::optional<QString> RecordingSeam::SelectFolder(QWidget*, const QString& caption, const QString& start) {
  SeamCall c;
  c.Kind = QStringLiteral("folder");
  c.Caption = caption;
  c.Text = start;
  Calls.push_back(c);
  if (FolderAnswers.empty()) {
    Unanswered << QStringLiteral("folder: ") + caption;
    return std::nullopt;
  }
  std::optional<QString> a = std::move(FolderAnswers.front());
  FolderAnswers.pop_front();
  return a;
}

int RecordingSeam::RunDialog(QDialog& dialog) {
  SeamCall c;
  c.Kind = QStringLiteral("dialog");
  return runDialogScript(dialog, c);
}

int RecordingSeam::runDialogScript(QDialog& dialog, SeamCall call) {
  Calls.push_back(call);
  if (DialogScripts.empty()) {
    Unanswered << QStringLiteral("dialog: ") + call.Caption;
    return 0;  // QDialog::Rejected
  }
  auto script = DialogScripts.front();
  DialogScripts.pop_front();
  return script(dialog);
}

std::unique_ptr<IProgress> RecordingSeam::Progress(QWidget*, const QString& title, const QString& label,
                                                  const QString& cancelText, int maximum) {
  SeamCall c;
  c.Kind = QStringLiteral("progress");
  c.Caption = title;
  c.Text = label;
  c.Args = QStringList{cancelText};
  Calls.push_back(c);
  auto p = std::make_unique<ScriptedProgress>(*this, CancelProgressAt);
  p->Maximum = maximum;
  return p;
}

void ScriptedProgress::SetLabel(const QString& text) {
  SeamCall c;
  c.Kind = QStringLiteral("progress-label");
  c.Text = text;
  Seam.Calls.push_back(c);
}

void ScriptedProgress::SetValue(int value) {
  if (CancelAt >= 0 && value >= CancelAt) Canceled = true;
}

void RecordingSeam::Beep() {
  SeamCall c;
  c.Kind = QStringLiteral("beep");
  Calls.push_back(c);
}

QDateTime RecordingSeam::Now() { return Clock; }

bool RecordingSeam::StartProgram(const QString& program, const QStringList& arguments) {
  SeamCall c;
  c.Kind = QStringLiteral("start");
  c.Text = program;
  c.Args = arguments;
  Calls.push_back(c);
  if (StartAnswers.empty()) return true;
  bool a = StartAnswers.front();
  StartAnswers.pop_front();
  return a;
}

int RecordingSeam::RunProgram(const QString& program, const QStringList& arguments) {
  SeamCall c;
  c.Kind = QStringLiteral("run");
  c.Text = program;
  c.Args = arguments;
  Calls.push_back(c);
  if (RunAnswers.empty()) return 0;
  int a = RunAnswers.front();
  RunAnswers.pop_front();
  return a;
}

bool RecordingSeam::OpenUrl(const QUrl& url) {
  SeamCall c;
  c.Kind = QStringLiteral("url");
  c.Text = url.toString();
  Calls.push_back(c);
  return true;
}
