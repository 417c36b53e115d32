// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text forms of an ascent: the three CSV tables and the JSON summary.

#include "core/export/AscentSource.h"
#include "core/export/AtomicFile.h"
#include "core/analysis/SoundingAnalysis.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <cstdint>

namespace exporter {

// The shortest text that reads back as the same 32-bit value, with '.' as the
// decimal point; empty for a value that is not a finite number.
QByteArray floatText(float value);

// A JSON number that prints as the float it came from (12.3, not 12.300000190734863); null
// for a value that is not a finite float.
QJsonValue jsonNumber(double value);

// A term as UTC in ISO 8601 with its zone, "2026-03-01T12:00:00Z": the terms of
// the archive are UTC, though the levels file keeps them without a zone.
QString utcText(const QDateTime& term);

// The station's WMO index as the five digits it is written with ("26063");
// empty when no index is set.
QString wmoId(uint32_t stationIndex);

// The tables written piece by piece through `write` (false when a piece could
// not be written), and the same gathered whole.
// The levels' latitude and longitude come from station; empty when it is not valid.
bool writeLevelsCsv(const Ascent& ascent, const analysis::Summary& summary, const ChunkWriter& write,
                    const geo::StationPosition& station = {});
bool writeTelemetryCsv(const Ascent& ascent, const ChunkWriter& write);
bool writeCoordinatesCsv(const Ascent& ascent, const ChunkWriter& write);
QByteArray levelsCsv(const Ascent& ascent, const analysis::Summary& summary, const geo::StationPosition& station = {});
QByteArray telemetryCsv(const Ascent& ascent);
QByteArray coordinatesCsv(const Ascent& ascent);
QByteArray summaryJson(const Ascent& ascent, const analysis::Summary& summary, const ArchiveContext& context);

}  // namespace exporter
