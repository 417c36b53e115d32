// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/common/ScriptedSeam.h"

#include <QCursor>
#include <QGuiApplication>

int ScriptedSeam::RunDialog(QDialog& dialog) {
  SeamCall c;
  c.Kind = QStringLiteral("dialog");
  c.Caption = dialog.windowTitle();
  c.Text = QString::fromLatin1(dialog.metaObject()->className());
  return runDialogScript(dialog, c);
}

int ScriptedSeam::overrideCursorShape() const {
  const QCursor* cursor = QGuiApplication::overrideCursor();
  return cursor ? cursor->shape() : -1;
}
