// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings of the ascent's thermodynamics (ARCHIVE.INI, section "Анализ"), read by
// core/settings with the others and handed to ascentThermodynamics.

#include "core/thermo/Pressure.h"

#include <QString>

namespace thermo {

struct ThermoSettings {
  // "Давление в уровнях": the station's software writes each level's pressure (hPa) into the
  // level record's float at offset 4; 1 makes those values the levels' pressure.
  bool levelPressures = false;
  // "Давление": the regular expression of the protocol line that carries the surface pressure;
  // empty: the protocol is no source.
  QString protocolPattern = DefaultProtocolPressurePattern;
};

}  // namespace thermo
