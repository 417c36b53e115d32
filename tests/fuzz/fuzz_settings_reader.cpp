// SPDX-License-Identifier: GPL-3.0-or-later
// Reading both settings files at start from any bytes: every setting ends up
// inside its bounds whatever the files hold.

#include "tests/fuzz/FuzzSupport.h"
#include "core/data/arcdata.h"
#include "core/data/errlog.h"
#include "resources/rs_main.h"
#include "core/settings/settings.h"

#include <QDir>

namespace {

QString configFolder() { return fuzz::ScratchDir() + QStringLiteral("config/quorx-archive/"); }

// The calls of the settings readers; only this function follows their signatures.
void readSettings(ArchiveState& state, ArchiveSettings& s) {
  ReadStationSettings(state.StationIndex);
  ReadArchiveSettings(state, s);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  QDir().mkpath(configFolder());
  qputenv("XDG_CONFIG_HOME", (fuzz::ScratchDir() + QStringLiteral("config")).toLocal8Bit());
  qputenv("XDG_CONFIG_DIRS", (fuzz::ScratchDir() + QStringLiteral("none")).toLocal8Bit());
  SetLogPath(fuzz::ScratchDir() + QStringLiteral("QUORX.LOG"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteScratch(QStringLiteral("config/quorx-archive/") + rsMainArchiveIni, data, size);
  fuzz::WriteScratch(QStringLiteral("config/quorx-archive/") + rsMainStationIni, data, size);
  ClearLog();
  ArchiveState state;
  ArchiveSettings s;
  readSettings(state, s);
  fuzz::Expect(state.StationIndex == 0 || (state.StationIndex >= 20000 && state.StationIndex <= 39999),
               "the index is unset or valid");
  fuzz::Expect(state.HourShift >= -14 && state.HourShift <= 14, "the shift lies in -14..14");
  fuzz::Expect(state.SoundingInterval >= 6 && state.SoundingInterval <= 24, "the interval lies in 6..24");
  fuzz::Expect(s.PrintMargin <= 80, "the margin lies in 0..80");
  fuzz::Expect(s.PrinterFontSize <= 24, "the font size lies in 0..24");
  fuzz::Expect(s.FloppyPath.endsWith(QLatin1Char('/')), "the medium's folder ends in a slash");
  return 0;
}
