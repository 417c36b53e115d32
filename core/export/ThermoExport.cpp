// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/export/ThermoExport.h"

#include "core/data/arcdata.h"
#include "core/export/Messages.h"
#include "core/export/TableWriters.h"
#include "core/thermo/SurfacePressureStore.h"

#include <QFile>
#include <QJsonValue>

#include <cmath>
#include <limits>

namespace exporter {

namespace {

// A protocol is a page or two of text; anything larger is not one.
constexpr qint64 MaximumProtocolBytes = 4 << 20;

QString protocolText(const QString& path) {
  if (path.isEmpty()) return {};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return FromWindows1251(file.read(MaximumProtocolBytes));
}

// A JSON number as the files print values: the float it rounds to (1012.3, not 1012.2999...).
QJsonValue number(const std::optional<double>& value) {
  return value ? jsonNumber(*value) : QJsonValue(QJsonValue::Null);
}

}  // namespace

void addThermodynamics(Ascent& ascent, const ArchiveContext& context) {
  std::optional<double> user = context.surfacePressureHpa;
  if (!user && !context.surfacePressureStore.isEmpty())
    user = thermo::SurfacePressureStore(context.surfacePressureStore).value(ascent.name);
  ascent.thermodynamics =
      thermo::ascentThermodynamics(ascent.levels, protocolText(ascent.protocolPath), context.thermo, user);
}

QStringList pressureNotes(const Ascent& ascent) {
  QStringList notes;
  if (!ascent.thermodynamics) return notes;
  for (const thermo::PressureNote& note : ascent.thermodynamics->notes)
    notes << ascent.name + QStringLiteral(": ") + thermoNoteText(note);
  return notes;
}

double levelPressureHpa(const Ascent& ascent, size_t level) {
  if (!ascent.thermodynamics || level >= ascent.thermodynamics->levelPressuresHpa.size())
    return std::numeric_limits<double>::quiet_NaN();
  return ascent.thermodynamics->levelPressuresHpa[level];
}

std::vector<ThermoIndex> thermodynamicIndices(const Ascent& ascent) {
  const thermo::StabilityIndices none;
  const thermo::StabilityIndices& i = ascent.thermodynamics ? ascent.thermodynamics->indices : none;
  const thermo::ParcelIndices& sb = i.surfaceBased;
  return {
      {"lcl_pressure_hpa", "lcl_pressure", "hPa", "lifting condensation level of the surface-based parcel",
       sb.lclPressureHpa},
      {"lcl_height_gpm", "lcl_height", "m",
       "geopotential height of the surface-based parcel's lifting condensation level", sb.lclHeightGpm},
      {"lfc_pressure_hpa", "lfc_pressure", "hPa", "level of free convection of the surface-based parcel",
       sb.lfcPressureHpa},
      {"el_pressure_hpa", "el_pressure", "hPa", "equilibrium level of the surface-based parcel", sb.elPressureHpa},
      {"sbcape_j_kg", "sbcape", "J kg-1", "convective available potential energy, surface-based parcel", sb.capeJKg},
      {"sbcin_j_kg", "sbcin", "J kg-1", "convective inhibition, surface-based parcel", sb.cinJKg},
      {"mlcape_j_kg", "mlcape", "J kg-1", "convective available potential energy, mixed-layer parcel (lowest 100 hPa)",
       i.mixedLayer.capeJKg},
      {"mlcin_j_kg", "mlcin", "J kg-1", "convective inhibition, mixed-layer parcel (lowest 100 hPa)",
       i.mixedLayer.cinJKg},
      {"mucape_j_kg", "mucape", "J kg-1",
       "convective available potential energy, most unstable parcel (lowest 300 hPa)", i.mostUnstable.capeJKg},
      {"lifted_index_c", "lifted_index", "K", "lifted index, surface-based parcel at 500 hPa", i.liftedIndexC},
      {"showalter_index_c", "showalter_index", "K", "Showalter index, 850 hPa parcel at 500 hPa", i.showalterIndexC},
      {"k_index_c", "k_index", "K", "K index", i.kIndexC},
      {"total_totals_c", "total_totals", "K", "Total Totals index", i.totalTotalsC},
      {"precipitable_water_mm", "precipitable_water", "mm", "precipitable water, surface to the top of the humidity",
       i.precipitableWaterMm},
      {"freezing_level_gpm", "freezing_level", "m", "geopotential height of the freezing level", i.freezingLevelGpm},
      {"bulk_shear_0_6km_ms", "bulk_shear_0_6km", "m s-1", "0-6 km bulk wind shear", i.bulkShear06Ms},
  };
}

QJsonObject thermodynamicsJson(const Ascent& ascent) {
  QJsonObject o;
  const std::optional<thermo::AscentThermodynamics>& t = ascent.thermodynamics;
  o.insert(QStringLiteral("surface_pressure_hpa"), t ? number(t->surface.hpa) : QJsonValue(QJsonValue::Null));
  o.insert(QStringLiteral("surface_pressure_source"),
           t ? QJsonValue(thermo::pressureSourceName(t->surface.source)) : QJsonValue(QJsonValue::Null));
  const std::vector<ThermoIndex> indices = thermodynamicIndices(ascent);
  for (const ThermoIndex& index : indices) o.insert(QString::fromLatin1(index.jsonKey), number(index.value));
  return o;
}

SurfacePressureOption surfacePressureOption(const QString& value, qsizetype namedFiles, bool range) {
  const thermo::SurfacePressureInput input = thermo::parseSurfacePressure(value);
  if (!input.ok || !input.hpa)
    return {std::nullopt, commandText("bad surface pressure: %1 (hPa from 500 to 1100)").arg(value)};
  // One ascent's surface pressure given to several would be wrong for all but one.
  if (range || namedFiles != 1)
    return {std::nullopt, commandText("--surface-pressure is for the export of one ascent file, not a range or several files")};
  return {input.hpa, {}};
}

QStringList surfacePressureArguments(const ArchiveContext& context) {
  if (!context.surfacePressureHpa) return {};
  return {QStringLiteral("--surface-pressure"), QString::number(*context.surfacePressureHpa, 'g', 17)};
}

}  // namespace exporter
