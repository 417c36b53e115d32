// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Texts of the thermodynamic diagram ("Аэрограмма"), of the stability indices on the page
// "Анализ" and of the surface-pressure field.

#include "resources/Text.h"

#include <QString>

// ---- the page and the diagram ----
inline constexpr Text rsSkewTTab{QT_TRANSLATE_NOOP("quorx", "Аэрограмма")};
inline constexpr Text rsSkewTHint{QT_TRANSLATE_NOOP("quorx", "Аэрологическая диаграмма: косоугольная T – lg p")};
inline constexpr Text rsSkewTAccessibleName{QT_TRANSLATE_NOOP("quorx", "Аэрограмма")};
inline constexpr Text rsSkewTAxisTemperature{QT_TRANSLATE_NOOP("quorx", "T, °C")};
inline constexpr Text rsSkewTAxisPressure{QT_TRANSLATE_NOOP("quorx", "p, гПа")};
// the marks of the surface-based parcel
inline constexpr Text rsSkewTLcl{QT_TRANSLATE_NOOP("quorx", "LCL")};
inline constexpr Text rsSkewTLfc{QT_TRANSLATE_NOOP("quorx", "LFC")};
inline constexpr Text rsSkewTEl{QT_TRANSLATE_NOOP("quorx", "EL")};
inline constexpr Text rsSkewTHodograph{QT_TRANSLATE_NOOP("quorx", "0–10 км, м/с")};
// the surface pressure: hPa, its source
inline constexpr Text rsSkewTSurface{QT_TRANSLATE_NOOP("quorx", "Давление у земли %1 гПа (%2)")};
// the secondary's: hPa, its source
inline constexpr Text rsSkewTSurfaceSecondary{QT_TRANSLATE_NOOP("quorx", "вторичный: %1 гПа (%2)")};
// the energies of the surface-based parcel: CAPE, CIN (J/kg)
inline constexpr Text rsSkewTEnergies{QT_TRANSLATE_NOOP("quorx", "CAPE %1 Дж/кг, CIN %2 Дж/кг")};
// where a surface pressure comes from, as the window names it
inline constexpr Text rsSkewTSourceUser{QT_TRANSLATE_NOOP("quorx", "задано")};
inline constexpr Text rsSkewTSourceLevels{QT_TRANSLATE_NOOP("quorx", "в уровнях")};
inline constexpr Text rsSkewTSourceProtocol{QT_TRANSLATE_NOOP("quorx", "протокол")};
inline constexpr Text rsSkewTSourceEstimate{QT_TRANSLATE_NOOP("quorx", "оценка")};
// the protocol's value beside the levels' own pressure, hPa
inline constexpr Text rsSkewTProtocolCheck{QT_TRANSLATE_NOOP("quorx", "по протоколу %1 гПа")};

// ---- the value readout on the diagram ----
// p, H, T, Td, θ, θe, mixing ratio (g/kg)
inline constexpr Text rsSkewTReadout{
    QT_TRANSLATE_NOOP("quorx", "p %1 гПа   H %2 гпм   T %3 °C   Td %4 °C   θ %5 K   θe %6 K   r %7 г/кг")};
// p and the temperature under the cursor, outside the ascent
inline constexpr Text rsSkewTReadoutOutside{QT_TRANSLATE_NOOP("quorx", "p %1 гПа   T %2 °C")};

// ---- the page "Анализ" ----
inline constexpr Text rsIndicesSurfaceField{QT_TRANSLATE_NOOP("quorx", "Давление у земли, гПа")};
inline constexpr Text rsIndicesSurfaceFieldDescription{
    QT_TRANSLATE_NOOP("quorx", "Давление у земли для этого выпуска; пустое поле: давление из протокола или оценка")};
inline constexpr Text rsIndicesSurfaceRow{QT_TRANSLATE_NOOP("quorx", "Давление у земли, гПа")};
inline constexpr Text rsIndicesLclRow{QT_TRANSLATE_NOOP("quorx", "LCL, гПа / гпм")};
inline constexpr Text rsIndicesLfcRow{QT_TRANSLATE_NOOP("quorx", "LFC, гПа")};
inline constexpr Text rsIndicesElRow{QT_TRANSLATE_NOOP("quorx", "EL, гПа")};
inline constexpr Text rsIndicesSbCapeRow{QT_TRANSLATE_NOOP("quorx", "SBCAPE, Дж/кг")};
inline constexpr Text rsIndicesSbCinRow{QT_TRANSLATE_NOOP("quorx", "SBCIN, Дж/кг")};
inline constexpr Text rsIndicesMlCapeRow{QT_TRANSLATE_NOOP("quorx", "MLCAPE, Дж/кг")};
inline constexpr Text rsIndicesMlCinRow{QT_TRANSLATE_NOOP("quorx", "MLCIN, Дж/кг")};
inline constexpr Text rsIndicesMuCapeRow{QT_TRANSLATE_NOOP("quorx", "MUCAPE, Дж/кг")};
inline constexpr Text rsIndicesLiftedRow{QT_TRANSLATE_NOOP("quorx", "Индекс плавучести (LI), °C")};
inline constexpr Text rsIndicesShowalterRow{QT_TRANSLATE_NOOP("quorx", "Индекс Шоуолтера, °C")};
inline constexpr Text rsIndicesKRow{QT_TRANSLATE_NOOP("quorx", "K-индекс, °C")};
inline constexpr Text rsIndicesTotalTotalsRow{QT_TRANSLATE_NOOP("quorx", "Total Totals, °C")};
inline constexpr Text rsIndicesPrecipitableWaterRow{QT_TRANSLATE_NOOP("quorx", "Осаждаемая вода, мм")};
inline constexpr Text rsIndicesFreezingLevelRow{QT_TRANSLATE_NOOP("quorx", "Уровень замерзания, гпм")};
inline constexpr Text rsIndicesShearRow{QT_TRANSLATE_NOOP("quorx", "Сдвиг ветра 0–6 км, м/с")};
inline constexpr Text rsIndicesUndefined{QT_TRANSLATE_NOOP("quorx", "—")};
// the report's table
inline constexpr Text rsIndicesReportTitle{QT_TRANSLATE_NOOP("quorx", "Индексы устойчивости")};
