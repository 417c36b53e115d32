// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ascent's levels as a netCDF-4 file following the CF-1.8 conventions for
// a single vertical profile.

#include "core/export/AscentSource.h"
#include "core/analysis/SoundingAnalysis.h"

#include <QString>

namespace exporter {

// Loads the netCDF library now (it is otherwise loaded by the first file);
// false with the reason when it cannot be used.
bool loadNetcdf(QString* reason = nullptr);

// Writes the file at path (which is overwritten); false with a reason on failure.
bool writeNetcdf(const QString& path, const Ascent& ascent, const analysis::Summary& summary,
                 const ArchiveContext& context, QString* reason);

}  // namespace exporter
