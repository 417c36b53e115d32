// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dialog seam of the window tests: the recording seam, with the caption
// and class of each dialog run and the mouse cursor shown while a call asked.

#include "tests/common/RecordingSeam.h"

#include <QDialog>

class ScriptedSeam : public RecordingSeam {
 public:
  int RunDialog(QDialog& dialog) override;

 protected:
  int overrideCursorShape() const override;
};
