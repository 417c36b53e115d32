// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One ascent as the export sees it: its files and its records, read once and
// owned by the job that exports it. This is the only place that calls the
// data unit's readers and archive search.

#include "core/data/records.h"
#include "core/geo/StationPosition.h"
#include "core/thermo/AscentThermo.h"
#include "core/thermo/ThermoSettings.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class FolderListings;

namespace exporter {

// What the export needs to know about the archive and the station.
struct ArchiveContext {
  QString root;               // the archive root, with a trailing "/"; empty when unknown
  bool byYears = false;       // year folders between RESULT/ and the month folders
  int hourShift = 2;          // term + hourShift = hour in the raw files' names
  uint32_t stationIndex = 0;  // 0: no index set
  geo::StationPosition station;  // AE_STN.INI LATITUDE, LONGITUDE, ELEVATION; not valid when not set
  int bufrCentre = 255;          // ARCHIVE.INI [BUFR] Центр (255: missing)
  int bufrSubCentre = 0;         // ARCHIVE.INI [BUFR] Подцентр
  thermo::ThermoSettings thermo;  // ARCHIVE.INI [Анализ] Давление в уровнях and Давление
  // The surface pressure given for this export (--surface-pressure, one ascent only); else the
  // value kept for the ascent in surfacePressureStore (empty: none is looked up).
  std::optional<double> surfacePressureHpa;
  QString surfacePressureStore;
};

struct Ascent {
  QString name;     // the "yymmddhh" base name
  QString edtPath;  // the processed levels, as found on disk
  // The ascent's other files; empty when there is none.
  QString protocolPath;
  QString notesPath;
  QString telemetryPath;
  QString coordinatesPath;
  std::optional<QDateTime> term;  // known only when the levels file sits at its place in the archive
  std::vector<tEdtLevel> levels;
  int lastWind = -1;  // the last level with wind, -1 when none
  std::vector<tTlmRecord> telemetry;
  std::vector<tCrdRecord> coordinates;  // status-filtered when the file has 21-byte records
  // The levels' pressure and the stability indices, computed by the export before it writes
  // (addThermodynamics); nullopt where they were not.
  std::optional<thermo::AscentThermodynamics> thermodynamics;
};

// The result of reading an ascent: the ascent, or the reason it could not be read.
struct AscentRead {
  std::optional<Ascent> ascent;
  QString reason;
};

// Reads an ascent's levels and finds and reads its raw data.
// The folders it searches for the raw files are kept in `listings`, for the next ascent.
AscentRead readAscent(const QString& edtPath, const ArchiveContext& context, FolderListings& listings);

}  // namespace exporter
