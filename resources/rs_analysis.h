// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Texts of the sounding analysis: its menu, its page, the marks on the charts and the readout.

#include "resources/Text.h"

#include <QString>

// ---- menu ----
inline constexpr Text rsAnalysisMenu{QT_TRANSLATE_NOOP("quorx", "&Анализ")};
inline constexpr Text rsAnalysisMenuDewPoint{QT_TRANSLATE_NOOP("quorx", "Точка росы")};
inline constexpr Text rsAnalysisMenuTropopause{QT_TRANSLATE_NOOP("quorx", "Тропопауза")};
inline constexpr Text rsAnalysisMenuMaxWind{QT_TRANSLATE_NOOP("quorx", "Максимальный ветер")};
inline constexpr Text rsAnalysisMenuQuality{QT_TRANSLATE_NOOP("quorx", "Отметки качества")};
inline constexpr Text rsAnalysisMenuReadout{QT_TRANSLATE_NOOP("quorx", "Значения под курсором")};

// ---- the page ----
inline constexpr Text rsAnalysisTab{QT_TRANSLATE_NOOP("quorx", "Анализ")};
inline constexpr Text rsAnalysisSummaryName{QT_TRANSLATE_NOOP("quorx", "Сводка анализа")};
inline constexpr Text rsAnalysisQualityName{QT_TRANSLATE_NOOP("quorx", "Отметки качества")};
inline constexpr Text rsAnalysisColumnValue{QT_TRANSLATE_NOOP("quorx", "Величина")};
inline constexpr Text rsAnalysisColumnPrimary{QT_TRANSLATE_NOOP("quorx", "Первичный")};
inline constexpr Text rsAnalysisColumnSecondary{QT_TRANSLATE_NOOP("quorx", "Вторичный")};
inline constexpr Text rsAnalysisColumnDifference{QT_TRANSLATE_NOOP("quorx", "Разность")};
inline constexpr Text rsAnalysisRowLevels{QT_TRANSLATE_NOOP("quorx", "Уровней")};
inline constexpr Text rsAnalysisRowDuration{QT_TRANSLATE_NOOP("quorx", "Продолжительность")};
inline constexpr Text rsAnalysisRowFinalH{QT_TRANSLATE_NOOP("quorx", "Конечная высота H")};
inline constexpr Text rsAnalysisRowFinalZ{QT_TRANSLATE_NOOP("quorx", "Конечная высота Z")};
inline constexpr Text rsAnalysisRowLowestT{QT_TRANSLATE_NOOP("quorx", "Наименьшая температура")};
inline constexpr Text rsAnalysisRowAscentRate{QT_TRANSLATE_NOOP("quorx", "Средняя скорость подъёма")};
inline constexpr Text rsAnalysisRowTropopause{QT_TRANSLATE_NOOP("quorx", "Тропопауза %1")};  // number
inline constexpr Text rsAnalysisRowMaxWind{QT_TRANSLATE_NOOP("quorx", "Максимальный ветер")};
inline constexpr Text rsAnalysisRowQuality{QT_TRANSLATE_NOOP("quorx", "Отметок качества")};
inline constexpr Text rsAnalysisRowSearch{QT_TRANSLATE_NOOP("quorx", "Поиск тропопаузы")};
// the start of the search and the observed depth above a candidate, in gpm and km
inline constexpr Text rsAnalysisSearchText{QT_TRANSLATE_NOOP("quorx", "начинается с %1 гпм; над уровнем должны быть наблюдены %2 км")};
inline constexpr Text rsAnalysisNone{QT_TRANSLATE_NOOP("quorx", "нет")};
inline constexpr Text rsAnalysisNoQuality{QT_TRANSLATE_NOOP("quorx", "Отметок качества нет")};
inline constexpr Text rsAnalysisOfPrimary{QT_TRANSLATE_NOOP("quorx", "Первичный")};
inline constexpr Text rsAnalysisOfSecondary{QT_TRANSLATE_NOOP("quorx", "Вторичный")};

// ---- units ----
inline constexpr Text rsUnitGpm{QT_TRANSLATE_NOOP("quorx", "гпм")};
inline constexpr Text rsUnitM{QT_TRANSLATE_NOOP("quorx", "м")};
inline constexpr Text rsUnitS{QT_TRANSLATE_NOOP("quorx", "с")};
inline constexpr Text rsUnitMs{QT_TRANSLATE_NOOP("quorx", "м/с")};
inline constexpr Text rsUnitC{QT_TRANSLATE_NOOP("quorx", "°C")};
inline constexpr Text rsUnitDeg{QT_TRANSLATE_NOOP("quorx", "°")};
inline constexpr Text rsUnitPct{QT_TRANSLATE_NOOP("quorx", "%")};
inline constexpr Text rsUnitUs{QT_TRANSLATE_NOOP("quorx", "мкс")};
inline constexpr Text rsUnitDam{QT_TRANSLATE_NOOP("quorx", "дам")};

// ---- marks on the charts ----
inline constexpr Text rsAnalysisTropopauseLabel{QT_TRANSLATE_NOOP("quorx", "Тропопауза %1: %2 гпм, %3 °C")};  // number, H, T
inline constexpr Text rsAnalysisMaxWindLabel{QT_TRANSLATE_NOOP("quorx", "Максимальный ветер: %1 гпм, %2°, %3 м/с")};  // H, D, f

// ---- the kinds of quality marks, as the window and the report name them ----
inline constexpr Text rsQualityGap{QT_TRANSLATE_NOOP("quorx", "разрыв")};
inline constexpr Text rsQualityHumidityMissing{QT_TRANSLATE_NOOP("quorx", "нет влажности")};
inline constexpr Text rsQualityInversion{QT_TRANSLATE_NOOP("quorx", "инверсия")};
inline constexpr Text rsQualitySuperadiabatic{QT_TRANSLATE_NOOP("quorx", "сверхадиабатический слой")};
inline constexpr Text rsQualityHeightNotIncreasing{QT_TRANSLATE_NOOP("quorx", "высота не растёт")};
inline constexpr Text rsQualityEarlyEnd{QT_TRANSLATE_NOOP("quorx", "ранний конец")};

// ---- readout in the status bar ----
inline constexpr Text rsReadoutLevel{QT_TRANSLATE_NOOP("quorx", "t %1 с   H %2 гпм   T %3 °C   U %4 %   Td %5 °C   D %6°   f %7 м/с")};
inline constexpr Text rsReadoutTelemetry{QT_TRANSLATE_NOOP("quorx", "t %1 с   П1 %2   П2 %3   П3 %4   П4 %5 мкс")};
inline constexpr Text rsReadoutCoordinates{QT_TRANSLATE_NOOP("quorx", "t %1 с   D %2 дам   угол 1 %3   угол 2 %4 мду")};
inline constexpr Text rsReadoutName{QT_TRANSLATE_NOOP("quorx", "Значения под курсором")};
