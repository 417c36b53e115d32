#pragma once
// Texts of the thermodynamic diagram ("Аэрограмма"), of the stability indices on the page
// "Анализ" and of the surface-pressure field.

#include <QString>

// ---- the page and the diagram ----
inline const QString rsSkewTTab = QStringLiteral("Аэрограмма");
inline const QString rsSkewTHint = QStringLiteral("Аэрологическая диаграмма: косоугольная T – lg p");
inline const QString rsSkewTAccessibleName = QStringLiteral("Аэрограмма");
inline const QString rsSkewTAxisTemperature = QStringLiteral("T, °C");
inline const QString rsSkewTAxisPressure = QStringLiteral("p, гПа");
// the marks of the surface-based parcel
inline const QString rsSkewTLcl = QStringLiteral("LCL");
inline const QString rsSkewTLfc = QStringLiteral("LFC");
inline const QString rsSkewTEl = QStringLiteral("EL");
inline const QString rsSkewTHodograph = QStringLiteral("0–10 км, м/с");
// the surface pressure: hPa, its source
inline const QString rsSkewTSurface = QStringLiteral("Давление у земли %1 гПа (%2)");
// the secondary's: hPa, its source
inline const QString rsSkewTSurfaceSecondary = QStringLiteral("вторичный: %1 гПа (%2)");
// the energies of the surface-based parcel: CAPE, CIN (J/kg)
inline const QString rsSkewTEnergies = QStringLiteral("CAPE %1 Дж/кг, CIN %2 Дж/кг");
// where a surface pressure comes from, as the window names it
inline const QString rsSkewTSourceUser = QStringLiteral("задано");
inline const QString rsSkewTSourceLevels = QStringLiteral("в уровнях");
inline const QString rsSkewTSourceProtocol = QStringLiteral("протокол");
inline const QString rsSkewTSourceEstimate = QStringLiteral("оценка");
// the protocol's value beside the levels' own pressure, hPa
inline const QString rsSkewTProtocolCheck = QStringLiteral("по протоколу %1 гПа");

// ---- the value readout on the diagram ----
// p, H, T, Td, θ, θe, mixing ratio (g/kg)
inline const QString rsSkewTReadout =
    QStringLiteral("p %1 гПа   H %2 гпм   T %3 °C   Td %4 °C   θ %5 K   θe %6 K   r %7 г/кг");
// p and the temperature under the cursor, outside the ascent
inline const QString rsSkewTReadoutOutside = QStringLiteral("p %1 гПа   T %2 °C");

// ---- the page "Анализ" ----
inline const QString rsIndicesSurfaceField = QStringLiteral("Давление у земли, гПа");
inline const QString rsIndicesSurfaceFieldDescription =
    QStringLiteral("Давление у земли для этого выпуска; пустое поле: давление из протокола или оценка");
inline const QString rsIndicesSurfaceRow = QStringLiteral("Давление у земли, гПа");
inline const QString rsIndicesLclRow = QStringLiteral("LCL, гПа / гпм");
inline const QString rsIndicesLfcRow = QStringLiteral("LFC, гПа");
inline const QString rsIndicesElRow = QStringLiteral("EL, гПа");
inline const QString rsIndicesSbCapeRow = QStringLiteral("SBCAPE, Дж/кг");
inline const QString rsIndicesSbCinRow = QStringLiteral("SBCIN, Дж/кг");
inline const QString rsIndicesMlCapeRow = QStringLiteral("MLCAPE, Дж/кг");
inline const QString rsIndicesMlCinRow = QStringLiteral("MLCIN, Дж/кг");
inline const QString rsIndicesMuCapeRow = QStringLiteral("MUCAPE, Дж/кг");
inline const QString rsIndicesLiftedRow = QStringLiteral("Индекс плавучести (LI), °C");
inline const QString rsIndicesShowalterRow = QStringLiteral("Индекс Шоуолтера, °C");
inline const QString rsIndicesKRow = QStringLiteral("K-индекс, °C");
inline const QString rsIndicesTotalTotalsRow = QStringLiteral("Total Totals, °C");
inline const QString rsIndicesPrecipitableWaterRow = QStringLiteral("Осаждаемая вода, мм");
inline const QString rsIndicesFreezingLevelRow = QStringLiteral("Уровень замерзания, гпм");
inline const QString rsIndicesShearRow = QStringLiteral("Сдвиг ветра 0–6 км, м/с");
inline const QString rsIndicesUndefined = QStringLiteral("—");
// the report's table
inline const QString rsIndicesReportTitle = QStringLiteral("Индексы устойчивости");
