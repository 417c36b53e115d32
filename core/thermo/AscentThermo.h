// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An ascent's thermodynamics from what the archive holds: its processed-level records, its
// protocol text and the settings, plus the surface pressure the user gave for it. The one call
// the window, the export and the BUFR writer make.

#include "core/data/records.h"
#include "core/thermo/Indices.h"
#include "core/thermo/ThermoSettings.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace thermo {

// One Level per record, in file order. A humidity not above 0 (or not a number) is NaN; a wind
// is NaN where the level has none: direction and speed both 0, or either not a number (the
// rule the analysis and the wind curves use).
std::vector<Level> levelsOfRecords(const tEdtLevel* records, int count);
// The float at offset 4 of each record: the level's own pressure (hPa) where the station's
// software writes one there.
std::vector<float> ownLevelPressures(const tEdtLevel* records, int count);

struct AscentThermodynamics : Thermodynamics {
  // Why a source of the surface pressure or a level's own pressure was not used, and the
  // notes' lines for the error log. Moved here from surface.notes and surface.messages (which
  // are left empty).
  std::vector<PressureNote> notes;
  QStringList messages;
};

// The surface pressure from its first source (userSurfaceHpa, the levels' own values where
// settings.levelPressures asks for them, the protocol by settings.protocolPattern, the standard
// atmosphere at the first level's height), the levels' pressure, the profile and the indices.
AscentThermodynamics ascentThermodynamics(const tEdtLevel* records, int count, const QString& protocolText,
                                          const ThermoSettings& settings, std::optional<double> userSurfaceHpa);
inline AscentThermodynamics ascentThermodynamics(const std::vector<tEdtLevel>& records, const QString& protocolText,
                                                 const ThermoSettings& settings, std::optional<double> userSurfaceHpa) {
  return ascentThermodynamics(records.data(), int(records.size()), protocolText, settings, userSurfaceHpa);
}

}  // namespace thermo
