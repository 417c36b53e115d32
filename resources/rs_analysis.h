#pragma once
// Texts of the sounding analysis: its menu, its page, the marks on the charts and the readout.

#include <QString>

// ---- menu ----
inline const QString rsAnalysisMenu = QStringLiteral("&Анализ");
inline const QString rsAnalysisMenuDewPoint = QStringLiteral("Точка росы");
inline const QString rsAnalysisMenuTropopause = QStringLiteral("Тропопауза");
inline const QString rsAnalysisMenuMaxWind = QStringLiteral("Максимальный ветер");
inline const QString rsAnalysisMenuQuality = QStringLiteral("Отметки качества");
inline const QString rsAnalysisMenuReadout = QStringLiteral("Значения под курсором");

// ---- the page ----
inline const QString rsAnalysisTab = QStringLiteral("Анализ");
inline const QString rsAnalysisSummaryName = QStringLiteral("Сводка анализа");
inline const QString rsAnalysisQualityName = QStringLiteral("Отметки качества");
inline const QString rsAnalysisColumnValue = QStringLiteral("Величина");
inline const QString rsAnalysisColumnPrimary = QStringLiteral("Первичный");
inline const QString rsAnalysisColumnSecondary = QStringLiteral("Вторичный");
inline const QString rsAnalysisColumnDifference = QStringLiteral("Разность");
inline const QString rsAnalysisRowLevels = QStringLiteral("Уровней");
inline const QString rsAnalysisRowDuration = QStringLiteral("Продолжительность");
inline const QString rsAnalysisRowFinalH = QStringLiteral("Конечная высота H");
inline const QString rsAnalysisRowFinalZ = QStringLiteral("Конечная высота Z");
inline const QString rsAnalysisRowLowestT = QStringLiteral("Наименьшая температура");
inline const QString rsAnalysisRowAscentRate = QStringLiteral("Средняя скорость подъёма");
inline const QString rsAnalysisRowTropopause = QStringLiteral("Тропопауза %1");  // number
inline const QString rsAnalysisRowMaxWind = QStringLiteral("Максимальный ветер");
inline const QString rsAnalysisRowQuality = QStringLiteral("Отметок качества");
inline const QString rsAnalysisRowSearch = QStringLiteral("Поиск тропопаузы");
// the start of the search and the observed depth above a candidate, in gpm and km
inline const QString rsAnalysisSearchText = QStringLiteral("начинается с %1 гпм; над уровнем должны быть наблюдены %2 км");
inline const QString rsAnalysisNone = QStringLiteral("нет");
inline const QString rsAnalysisNoQuality = QStringLiteral("Отметок качества нет");
inline const QString rsAnalysisOfPrimary = QStringLiteral("Первичный");
inline const QString rsAnalysisOfSecondary = QStringLiteral("Вторичный");

// ---- units ----
inline const QString rsUnitGpm = QStringLiteral("гпм");
inline const QString rsUnitM = QStringLiteral("м");
inline const QString rsUnitS = QStringLiteral("с");
inline const QString rsUnitMs = QStringLiteral("м/с");
inline const QString rsUnitC = QStringLiteral("°C");
inline const QString rsUnitDeg = QStringLiteral("°");
inline const QString rsUnitPct = QStringLiteral("%");
inline const QString rsUnitUs = QStringLiteral("мкс");
inline const QString rsUnitDam = QStringLiteral("дам");

// ---- marks on the charts ----
inline const QString rsAnalysisTropopauseLabel = QStringLiteral("Тропопауза %1: %2 гпм, %3 °C");  // number, H, T
inline const QString rsAnalysisMaxWindLabel = QStringLiteral("Максимальный ветер: %1 гпм, %2°, %3 м/с");  // H, D, f

// ---- the kinds of quality marks, as the window and the report name them ----
inline const QString rsQualityGap = QStringLiteral("разрыв");
inline const QString rsQualityHumidityMissing = QStringLiteral("нет влажности");
inline const QString rsQualityInversion = QStringLiteral("инверсия");
inline const QString rsQualitySuperadiabatic = QStringLiteral("сверхадиабатический слой");
inline const QString rsQualityHeightNotIncreasing = QStringLiteral("высота не растёт");
inline const QString rsQualityEarlyEnd = QStringLiteral("ранний конец");

// ---- readout in the status bar ----
inline const QString rsReadoutLevel = QStringLiteral("t %1 с   H %2 гпм   T %3 °C   U %4 %   Td %5 °C   D %6°   f %7 м/с");
inline const QString rsReadoutTelemetry = QStringLiteral("t %1 с   П1 %2   П2 %3   П3 %4   П4 %5 мкс");
inline const QString rsReadoutCoordinates = QStringLiteral("t %1 с   D %2 дам   угол 1 %3   угол 2 %4 мду");
inline const QString rsReadoutName = QStringLiteral("Значения под курсором");
