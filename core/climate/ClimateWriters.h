// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The climate, an ascent's anomaly and a section as files: bytes for the text
// forms, a file for netCDF. The columns and keys are fixed: scripts read them.

#include "core/climate/Climatology.h"

#include <QByteArray>
#include <QString>

namespace climate {

// climate.csv: one row per grid height with a count (ascents with a temperature
// there) above 0; empty cells where a value is none.
QByteArray climateCsv(const Climate& climate);
// climate.json: the selection, "ascents", "skipped" (names) and the tropopause and
// final height statistics.
QByteArray climateJson(const Climate& climate);
// NAME.anomaly.csv.
QByteArray anomalyCsv(const std::vector<AnomalyRow>& rows);
// section.QUANTITY.csv: "time" and the grid heights, then one row per ascent with
// its term (UTC, ISO 8601) and its values.
QByteArray sectionCsv(const Section& section);

// climate.nc: CF-1.8, dimension "height"; false with the reason when the netCDF
// library is missing or the file cannot be written.
bool writeClimateNetcdf(const QString& path, const Climate& climate, QString* reason = nullptr);

// The files' names.
QString climateFileName(const QString& format);  // "climate." + format
QString anomalyFileName(const QString& ascentName);  // NAME + ".anomaly.csv"
QString sectionFileName(SectionQuantity quantity, const QString& format);  // "section.QUANTITY.EXT"

// A value as the files write it: the shortest text that reads back as the same
// single-precision number (the data's own precision); empty for NaN.
QByteArray numberText(double value);

}  // namespace climate
