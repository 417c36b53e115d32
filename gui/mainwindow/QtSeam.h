// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dialog seam on Qt: the real dialogs, message boxes, progress window,
// clock, beep, program start and URL hand-off.

#include "core/seam/Seam.h"

class QtSeam : public ISeam {
 public:
  bool ExecuteOpenDialog(QWidget* owner) override;
  void Message(QWidget* owner, const QString& text, const QString& caption = {}) override;
  SeamAnswer::Button Ask(QWidget* owner, const QString& caption, const QString& text, SeamAnswer::Icon icon,
                         SeamAnswer::Buttons buttons) override;
  std::optional<QString> InputBox(QWidget* owner, const QString& caption, const QString& prompt,
                                  const QString& initial) override;
  std::optional<QString> SelectFolder(QWidget* owner, const QString& caption, const QString& start) override;
  int RunDialog(QDialog& dialog) override;
  std::unique_ptr<IProgress> Progress(QWidget* owner, const QString& title, const QString& label,
                                      const QString& cancelText, int maximum) override;
  void Beep() override;
  QDateTime Now() override;
  bool StartProgram(const QString& program, const QStringList& arguments) override;
  int RunProgram(const QString& program, const QStringList& arguments) override;
  bool OpenUrl(const QUrl& url) override;
};

// "text|mask|text|mask" (masks separated by ";") as Qt name filters
// "text (patterns)". The patterns match letters in either case, since the
// archive may have been copied with lower-case names.
QStringList QtNameFilters(const QString& filter);
// A glob whose letters match either case: "*.EDT" -> "*.[Ee][Dd][Tt]".
QString CaseInsensitiveGlob(const QString& mask);

class QFileDialog;
// Sets a file dialog up from the shared open-file dialog's state: title, filters,
// folder and the proposed name (also one with "?" or "*", which stays in the
// name box as the filter it is).
void PrepareOpenDialog(QFileDialog& dialog, const OpenDialog& state);
