// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/thermo/IndexRows.h"

#include "core/analysis/AnalysisText.h"
#include "gui/thermo/SkewTChart.h"
#include "resources/rs_thermoui.h"

namespace thermoui {

namespace {

QString value(const std::optional<double>& v, int decimals) {
  return v ? analysis::numberText(*v, decimals) : rsIndicesUndefined;
}

}  // namespace

QList<IndexRow> indexRows(const thermo::Thermodynamics& t) {
  const thermo::StabilityIndices& i = t.indices;
  const thermo::ParcelIndices& sb = i.surfaceBased;
  // the levels' own pressure with the protocol's beside it as a check
  const QString surface = surfaceValueText(t.surface) + protocolCheckText(t.surface);
  QString lcl = rsIndicesUndefined;
  if (sb.lclPressureHpa) lcl = value(sb.lclPressureHpa, 1) + QStringLiteral(" / ") + value(sb.lclHeightGpm, 0);
  return {
      {rsIndicesSurfaceRow, surface},
      {rsIndicesLclRow, lcl},
      {rsIndicesLfcRow, value(sb.lfcPressureHpa, 1)},
      {rsIndicesElRow, value(sb.elPressureHpa, 1)},
      {rsIndicesSbCapeRow, value(sb.capeJKg, 0)},
      {rsIndicesSbCinRow, value(sb.cinJKg, 0)},
      {rsIndicesMlCapeRow, value(i.mixedLayer.capeJKg, 0)},
      {rsIndicesMlCinRow, value(i.mixedLayer.cinJKg, 0)},
      {rsIndicesMuCapeRow, value(i.mostUnstable.capeJKg, 0)},
      {rsIndicesLiftedRow, value(i.liftedIndexC, 1)},
      {rsIndicesShowalterRow, value(i.showalterIndexC, 1)},
      {rsIndicesKRow, value(i.kIndexC, 1)},
      {rsIndicesTotalTotalsRow, value(i.totalTotalsC, 1)},
      {rsIndicesPrecipitableWaterRow, value(i.precipitableWaterMm, 1)},
      {rsIndicesFreezingLevelRow, value(i.freezingLevelGpm, 0)},
      {rsIndicesShearRow, value(i.bulkShear06Ms, 1)},
  };
}

}  // namespace thermoui
