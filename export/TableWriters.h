#pragma once
// The text forms of an ascent: the three CSV tables and the JSON summary.

#include "AscentSource.h"
#include "SoundingAnalysis.h"

#include <QByteArray>
#include <QString>

namespace exporter {

// The shortest text that reads back as the same 32-bit value, with '.' as the
// decimal point; empty for a value that is not a finite number.
QByteArray floatText(float value);

QByteArray levelsCsv(const Ascent& ascent, const analysis::Summary& summary);
QByteArray telemetryCsv(const Ascent& ascent);
QByteArray coordinatesCsv(const Ascent& ascent);
QByteArray summaryJson(const Ascent& ascent, const analysis::Summary& summary, const ArchiveContext& context);

}  // namespace exporter
