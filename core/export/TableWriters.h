#pragma once
// The text forms of an ascent: the three CSV tables and the JSON summary.

#include "core/export/AscentSource.h"
#include "core/export/AtomicFile.h"
#include "core/analysis/SoundingAnalysis.h"

#include <QByteArray>
#include <QString>

namespace exporter {

// The shortest text that reads back as the same 32-bit value, with '.' as the
// decimal point; empty for a value that is not a finite number.
QByteArray floatText(float value);

// The tables written piece by piece through `write` (false when a piece could
// not be written), and the same gathered whole.
bool writeLevelsCsv(const Ascent& ascent, const analysis::Summary& summary, const ChunkWriter& write);
bool writeTelemetryCsv(const Ascent& ascent, const ChunkWriter& write);
bool writeCoordinatesCsv(const Ascent& ascent, const ChunkWriter& write);
QByteArray levelsCsv(const Ascent& ascent, const analysis::Summary& summary);
QByteArray telemetryCsv(const Ascent& ascent);
QByteArray coordinatesCsv(const Ascent& ascent);
QByteArray summaryJson(const Ascent& ascent, const analysis::Summary& summary, const ArchiveContext& context);

}  // namespace exporter
