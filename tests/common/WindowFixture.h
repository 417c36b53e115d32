// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window driven through the scripted seam, for the window tests. A
// test owns one fixture; finish() fails the test when the window asked the
// seam anything the test had not scripted an answer for, so a command that
// opens an unexpected dialog or question never passes unnoticed.

#include "gui/mainwindow/MainFrm.h"
#include "tests/common/ScriptedSeam.h"
#include "tests/common/TestEnv.h"

#include <QDir>
#include <QTest>
#include <memory>

struct WindowFixture {
  ScriptedSeam Seam;
  std::unique_ptr<TestEnv> Env;
  std::unique_ptr<TfmMainFrm> Window;

  void start() {
    Env = std::make_unique<TestEnv>();
    Seam.Reset();
  }
  // The window, started in `programFolder` (the archive root is its parent).
  TfmMainFrm& make(const QString& programFolder) {
    QDir().mkpath(programFolder);
    QDir::setCurrent(programFolder);
    Window = std::make_unique<TfmMainFrm>(Seam);
    return *Window;
  }
  // Every seam call had its answer; then the window and the folder go.
  // Returns false (and the test has failed) when one had none.
  bool finish() {
    const QStringList unanswered = Seam.Unanswered;
    Window.reset();
    QDir::setCurrent(QDir::tempPath());
    Env.reset();
    Seam.Unanswered.clear();
    if (!unanswered.isEmpty()) {
      QTest::qFail(qPrintable(QStringLiteral("seam calls without a scripted answer: ") + unanswered.join(u"; ")),
                   __FILE__, __LINE__);
      return false;
    }
    return true;
  }
};
