// SPDX-License-Identifier: GPL-3.0-or-later
// The processed-levels reader on any file: it either takes every whole level
// behind the 32-byte header or refuses the file, and the last wind index lies
// among the levels read.

#include "tests/fuzz/FuzzSupport.h"
#include "core/data/arcdata.h"

#include <cstring>

namespace {

ArchiveState& state() {
  static ArchiveState s;  // the harness's own open ascents, made once
  return s;
}

struct LevelsRead {
  bool ok = false;
  int count = 0;
  int lastWind = -1;
};

// The one call of the reader; only this function follows its signature.
LevelsRead readLevels(const QString& path) {
  LevelsRead r;
  r.ok = bool(LoadLevels(path, state().PrimaryLevels, state().PrimaryLastWind));
  r.count = state().PrimaryLevels.Count();
  r.lastWind = state().PrimaryLastWind;
  return r;
}

}  // namespace


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = fuzz::WriteScratch(QStringLiteral("26122200.EDT"), data, size);
  const LevelsRead r = readLevels(path);
  constexpr size_t header = EdtHeaderSize;
  constexpr size_t level = sizeof(tEdtLevel);
  const bool whole = size >= header && (size - header) % level == 0;
  fuzz::Expect(r.ok == whole, "a file is taken exactly when it holds a header and whole levels");
  if (r.ok) {
    fuzz::Expect(static_cast<size_t>(r.count) == (size - header) / level, "every level is read");
    fuzz::Expect(r.lastWind >= -1 && r.lastWind < r.count, "the last wind index lies among the levels");
    for (int i = 0; i < r.count; ++i)
      fuzz::Expect(std::memcmp(state().PrimaryLevels.Item(i), data + header + i * level, level) == 0,
                   "each level is kept as stored");
  }
  return 0;
}
