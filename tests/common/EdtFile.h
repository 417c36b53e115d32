// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The levels of an .EDT file, read straight from its bytes: what a test compares
// the program's output with, without the program's own reader.

#include "core/data/records.h"
#include "tests/common/TestEnv.h"

#include <cstring>
#include <vector>

inline std::vector<tEdtLevel> edtLevels(const QString& path) {
  const QByteArray bytes = ReadAll(path);
  std::vector<tEdtLevel> levels((bytes.size() - EdtHeaderSize) / sizeof(tEdtLevel));
  if (!levels.empty()) std::memcpy(levels.data(), bytes.constData() + EdtHeaderSize, levels.size() * sizeof(tEdtLevel));
  return levels;
}
