// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Texts of the archive's climate, the climatic background and the time-height section.

#include "resources/Text.h"

#include <QString>

// ---- menu "Анализ" ----
inline constexpr Text rsClimateMenuAnalysis{QT_TRANSLATE_NOOP("quorx", "Анализ")};
inline constexpr Text rsClimateMenuClimate{QT_TRANSLATE_NOOP("quorx", "Климат архива…")};
inline constexpr Text rsClimateMenuBackground{QT_TRANSLATE_NOOP("quorx", "Климатический фон")};
inline constexpr Text rsClimateMenuSection{QT_TRANSLATE_NOOP("quorx", "Разрез по времени…")};

// ---- the climate window ----
inline constexpr Text rsClimateTitle{QT_TRANSLATE_NOOP("quorx", "Климат архива")};
inline constexpr Text rsClimateFrom{QT_TRANSLATE_NOOP("quorx", "С")};
inline constexpr Text rsClimateTo{QT_TRANSLATE_NOOP("quorx", "по")};
inline constexpr Text rsClimateMonths{QT_TRANSLATE_NOOP("quorx", "Месяцы")};
inline constexpr Text rsClimateTerms{QT_TRANSLATE_NOOP("quorx", "Сроки")};
inline constexpr Text rsClimateAllMonths{QT_TRANSLATE_NOOP("quorx", "все")};
inline constexpr Text rsClimateCompute{QT_TRANSLATE_NOOP("quorx", "Вычислить")};
inline constexpr Text rsClimateCancel{QT_TRANSLATE_NOOP("quorx", "Отмена")};
inline constexpr Text rsClimateComputing{QT_TRANSLATE_NOOP("quorx", "Вычисление: месяц %1 (%2 из %3), выпусков %4")};
inline constexpr Text rsClimateCancelled{QT_TRANSLATE_NOOP("quorx", "Вычисление отменено")};
inline constexpr Text rsClimateNoAscents{QT_TRANSLATE_NOOP("quorx", "В выборке нет выпусков")};
inline constexpr Text rsClimateResult{QT_TRANSLATE_NOOP("quorx", "Выпусков: %1, пропущено: %2")};
inline constexpr Text rsClimateBadList{QT_TRANSLATE_NOOP("quorx", "Неверный список: %1")};
inline constexpr Text rsClimateTable{QT_TRANSLATE_NOOP("quorx", "Климат по высотам")};
inline constexpr Text rsClimateTropopauses{QT_TRANSLATE_NOOP("quorx", "Тропопаузы")};
inline constexpr Text rsClimateTemperatureChart{QT_TRANSLATE_NOOP("quorx", "Температура и точка росы")};
inline constexpr Text rsClimateWindChart{QT_TRANSLATE_NOOP("quorx", "Скорость ветра")};
inline constexpr Text rsClimateCopy{QT_TRANSLATE_NOOP("quorx", "Копировать")};
inline constexpr Text rsClimatePrint{QT_TRANSLATE_NOOP("quorx", "Печать")};
inline constexpr Text rsClimateExport{QT_TRANSLATE_NOOP("quorx", "Экспорт…")};
inline constexpr Text rsClimateExportFolder{QT_TRANSLATE_NOOP("quorx", "Выбор папки для экспорта диаграммы")};
inline constexpr Text rsClimateTemperatureMean{QT_TRANSLATE_NOOP("quorx", "Температура, средняя")};
inline constexpr Text rsClimateTemperatureSd{QT_TRANSLATE_NOOP("quorx", "± ско")};
inline constexpr Text rsClimateTemperatureRange{QT_TRANSLATE_NOOP("quorx", "10–90 %")};
inline constexpr Text rsClimateDewPointMean{QT_TRANSLATE_NOOP("quorx", "Точка росы, средняя")};
inline constexpr Text rsClimateWindMean{QT_TRANSLATE_NOOP("quorx", "Скорость, средняя")};
inline constexpr Text rsClimateWindVector{QT_TRANSLATE_NOOP("quorx", "Скорость среднего вектора")};
inline constexpr Text rsClimateHeightAxis{QT_TRANSLATE_NOOP("quorx", "Высота, км")};
inline constexpr Text rsClimateTemperatureAxis{QT_TRANSLATE_NOOP("quorx", "Температура, °C")};
inline constexpr Text rsClimateWindAxis{QT_TRANSLATE_NOOP("quorx", "Скорость, м/с")};

// ---- the columns of the climate table ----
inline constexpr Text rsClimateColHeight{QT_TRANSLATE_NOOP("quorx", "Высота, гпм")};
inline constexpr Text rsClimateColCount{QT_TRANSLATE_NOOP("quorx", "Число")};
inline constexpr Text rsClimateColTMean{QT_TRANSLATE_NOOP("quorx", "T ср., °C")};
inline constexpr Text rsClimateColTSd{QT_TRANSLATE_NOOP("quorx", "T ско, °C")};
inline constexpr Text rsClimateColTP10{QT_TRANSLATE_NOOP("quorx", "T 10 %, °C")};
inline constexpr Text rsClimateColTP50{QT_TRANSLATE_NOOP("quorx", "T 50 %, °C")};
inline constexpr Text rsClimateColTP90{QT_TRANSLATE_NOOP("quorx", "T 90 %, °C")};
inline constexpr Text rsClimateColTdMean{QT_TRANSLATE_NOOP("quorx", "Td ср., °C")};
inline constexpr Text rsClimateColTdSd{QT_TRANSLATE_NOOP("quorx", "Td ско, °C")};
inline constexpr Text rsClimateColUMean{QT_TRANSLATE_NOOP("quorx", "U ср., %")};
inline constexpr Text rsClimateColWindMean{QT_TRANSLATE_NOOP("quorx", "Ветер ср., м/с")};
inline constexpr Text rsClimateColWindDir{QT_TRANSLATE_NOOP("quorx", "Напр. вектора, °")};
inline constexpr Text rsClimateColSteadiness{QT_TRANSLATE_NOOP("quorx", "Устойчивость")};

// ---- tropopause statistics ----
inline constexpr Text rsClimateTropopause1{QT_TRANSLATE_NOOP("quorx", "Первая тропопауза")};
inline constexpr Text rsClimateTropopause2{QT_TRANSLATE_NOOP("quorx", "Вторая тропопауза")};
inline constexpr Text rsClimateFinalHeight{QT_TRANSLATE_NOOP("quorx", "Конечная высота")};
inline constexpr Text rsClimateColHeightMean{QT_TRANSLATE_NOOP("quorx", "Высота ср., гпм")};
inline constexpr Text rsClimateColHeightSd{QT_TRANSLATE_NOOP("quorx", "Высота ско, гпм")};
inline constexpr Text rsClimateColMarkTMean{QT_TRANSLATE_NOOP("quorx", "T ср., °C")};
inline constexpr Text rsClimateColMarkTSd{QT_TRANSLATE_NOOP("quorx", "T ско, °C")};

// ---- the climatic background and the anomaly on the page "Анализ" ----
inline constexpr Text rsClimateAnomalyName{QT_TRANSLATE_NOOP("quorx", "Отклонение от климата")};
inline constexpr Text rsClimateBackgroundBand{QT_TRANSLATE_NOOP("quorx", "Климат: среднее ± ско")};
inline constexpr Text rsClimateAnomalyTitle{QT_TRANSLATE_NOOP("quorx", "Отклонение от климата (%1, срок %2 ч, выпусков %3)")};
inline constexpr Text rsClimateAnomalyRow{QT_TRANSLATE_NOOP("quorx", "Отклонение на %1 км")};
inline constexpr Text rsClimateAnomalyValue{QT_TRANSLATE_NOOP("quorx", "%1 °C (z = %2)")};
inline constexpr Text rsClimateAnomalyTropopause{QT_TRANSLATE_NOOP("quorx", "Тропопауза против климата")};
inline constexpr Text rsClimateAnomalyTropopauseValue{QT_TRANSLATE_NOOP("quorx", "%1 гпм (z = %2), %3 °C")};
inline constexpr Text rsClimateNoValue{QT_TRANSLATE_NOOP("quorx", "нет данных")};
inline constexpr Text rsClimateNoClimate{QT_TRANSLATE_NOOP("quorx", "нет климата для этого месяца и срока")};

// ---- the section ----
inline constexpr Text rsSectionTitle{QT_TRANSLATE_NOOP("quorx", "Разрез по времени")};
inline constexpr Text rsSectionTemperature{QT_TRANSLATE_NOOP("quorx", "Температура, °C")};
inline constexpr Text rsSectionDewPointDepression{QT_TRANSLATE_NOOP("quorx", "Дефицит точки росы, °C")};
inline constexpr Text rsSectionHumidity{QT_TRANSLATE_NOOP("quorx", "Влажность, %")};
inline constexpr Text rsSectionWindSpeed{QT_TRANSLATE_NOOP("quorx", "Скорость ветра, м/с")};
inline constexpr Text rsSectionTemperatureAnomaly{QT_TRANSLATE_NOOP("quorx", "Отклонение температуры от климата месяца, °C")};
inline constexpr Text rsSectionQuantity{QT_TRANSLATE_NOOP("quorx", "Величина")};
inline constexpr Text rsSectionShow{QT_TRANSLATE_NOOP("quorx", "Построить")};
inline constexpr Text rsSectionTime{QT_TRANSLATE_NOOP("quorx", "Время (UTC)")};
inline constexpr Text rsSectionTropopause{QT_TRANSLATE_NOOP("quorx", "первая тропопауза")};
inline constexpr Text rsSectionCalendarButton{QT_TRANSLATE_NOOP("quorx", "Разрез месяца…")};
inline constexpr Text rsSectionNoAscents{QT_TRANSLATE_NOOP("quorx", "В диапазоне нет выпусков")};
