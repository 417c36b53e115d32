// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ascent as one WMO BUFR edition 4 message in the high-resolution TEMP
// template (TM 309057): what numerical weather centres and reanalyses take from
// a radiosonde station. Built with ecCodes, which is loaded by the first message
// so that the program starts without it.

#include "core/geo/TrackWriters.h"

#include <QDateTime>
#include <cstdint>
#include <optional>
#include <vector>

namespace geo {

struct WmoStation {
  int block = 0;    // II
  int station = 0;  // iii
};

// The station's five-digit WMO index split in block and station number
// (23456 -> 23, 456); nothing for 0 (not set) or more than five digits.
std::optional<WmoStation> wmoStation(uint32_t index);

struct BufrSounding {
  uint32_t stationIndex = 0;  // AE_STN.INI [STATION] INDEX, 0 when not set
  StationPosition station;
  QDateTime launch;            // the ascent's term; the levels' times count from it
  int originatingCentre = 255;  // 255: missing
  int originatingSubCentre = 0;
  std::vector<SoundingLevel> levels;  // in ascent order
};

// Loads ecCodes now (it is otherwise loaded by the first message); false with
// the reason when it cannot be used.
bool loadEccodes(QString* reason = nullptr);

// The message's bytes. Fails with a reason naming the keys when INDEX or the
// station position is not set, and when ecCodes cannot be loaded or refuses a
// value (one beyond what the template can carry).
Encoded bufrMessage(const BufrSounding& sounding);

}  // namespace geo
