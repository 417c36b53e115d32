// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ascent's thermodynamics in the export: computed once per ascent before its files are
// written, from the protocol, the settings and the surface pressure the user gave (on the
// command line for this export, else the one kept for the ascent), and written by each format.

#include "core/export/AscentSource.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace exporter {

// Fills ascent.thermodynamics. The protocol is read as the window reads it (Windows-1251).
void addThermodynamics(Ascent& ascent, const ArchiveContext& context);

// The summary's "thermodynamics" object: the surface pressure with its source, the surface-based
// parcel's LCL, LFC and EL, the energies of the three parcels and the indices; null where a value
// is undefined (and every value null when the ascent's thermodynamics were not computed).
QJsonObject thermodynamicsJson(const Ascent& ascent);

// The lines the export prints after an ascent for each source of its surface pressure, or of
// its levels' own pressures, that was ignored and why ("NAME: why", in the messages language);
// empty when none was.
QStringList pressureNotes(const Ascent& ascent);

// The level's pressure (hPa); NaN where it has none.
double levelPressureHpa(const Ascent& ascent, size_t level);

// One index of the ascent, for the formats that write them one by one (netCDF).
struct ThermoIndex {
  const char* jsonKey;  // in the summary's "thermodynamics" object
  const char* name;     // the netCDF variable
  const char* units;
  const char* longName;
  std::optional<double> value;
};
std::vector<ThermoIndex> thermodynamicIndices(const Ascent& ascent);

// The value of --surface-pressure: hPa within 500–1100, for the export of one named ascent
// (namedFiles == 1, no range); otherwise the usage error.
struct SurfacePressureOption {
  std::optional<double> hpa;
  QString error;
};
SurfacePressureOption surfacePressureOption(const QString& value, qsizetype namedFiles, bool range);
// The option as a job of a parallel run is given it; empty when the context has no value.
QStringList surfacePressureArguments(const ArchiveContext& context);

}  // namespace exporter
