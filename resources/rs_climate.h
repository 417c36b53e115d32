#pragma once
// Texts of the archive's climate, the climatic background and the time-height section.

#include <QString>

// ---- menu "Анализ" ----
inline const QString rsClimateMenuAnalysis = QStringLiteral("Анализ");
inline const QString rsClimateMenuClimate = QStringLiteral("Климат архива…");
inline const QString rsClimateMenuBackground = QStringLiteral("Климатический фон");
inline const QString rsClimateMenuSection = QStringLiteral("Разрез по времени…");

// ---- the climate window ----
inline const QString rsClimateTitle = QStringLiteral("Климат архива");
inline const QString rsClimateFrom = QStringLiteral("С");
inline const QString rsClimateTo = QStringLiteral("по");
inline const QString rsClimateMonths = QStringLiteral("Месяцы");
inline const QString rsClimateTerms = QStringLiteral("Сроки");
inline const QString rsClimateAllMonths = QStringLiteral("все");
inline const QString rsClimateCompute = QStringLiteral("Вычислить");
inline const QString rsClimateCancel = QStringLiteral("Отмена");
inline const QString rsClimateComputing = QStringLiteral("Вычисление: месяц %1 (%2 из %3), выпусков %4");
inline const QString rsClimateCancelled = QStringLiteral("Вычисление отменено");
inline const QString rsClimateNoAscents = QStringLiteral("В выборке нет выпусков");
inline const QString rsClimateResult = QStringLiteral("Выпусков: %1, пропущено: %2");
inline const QString rsClimateBadList = QStringLiteral("Неверный список: %1");
inline const QString rsClimateTable = QStringLiteral("Климат по высотам");
inline const QString rsClimateTropopauses = QStringLiteral("Тропопаузы");
inline const QString rsClimateTemperatureChart = QStringLiteral("Температура и точка росы");
inline const QString rsClimateWindChart = QStringLiteral("Скорость ветра");
inline const QString rsClimateCopy = QStringLiteral("Копировать");
inline const QString rsClimatePrint = QStringLiteral("Печать");
inline const QString rsClimateExport = QStringLiteral("Экспорт…");
inline const QString rsClimateExportFolder = QStringLiteral("Выбор папки для экспорта диаграммы");
inline const QString rsClimateTemperatureMean = QStringLiteral("Температура, средняя");
inline const QString rsClimateTemperatureSd = QStringLiteral("± ско");
inline const QString rsClimateTemperatureRange = QStringLiteral("10–90 %");
inline const QString rsClimateDewPointMean = QStringLiteral("Точка росы, средняя");
inline const QString rsClimateWindMean = QStringLiteral("Скорость, средняя");
inline const QString rsClimateWindVector = QStringLiteral("Скорость среднего вектора");
inline const QString rsClimateHeightAxis = QStringLiteral("Высота, км");
inline const QString rsClimateTemperatureAxis = QStringLiteral("Температура, °C");
inline const QString rsClimateWindAxis = QStringLiteral("Скорость, м/с");

// ---- the columns of the climate table ----
inline const QString rsClimateColHeight = QStringLiteral("Высота, гпм");
inline const QString rsClimateColCount = QStringLiteral("Число");
inline const QString rsClimateColTMean = QStringLiteral("T ср., °C");
inline const QString rsClimateColTSd = QStringLiteral("T ско, °C");
inline const QString rsClimateColTP10 = QStringLiteral("T 10 %, °C");
inline const QString rsClimateColTP50 = QStringLiteral("T 50 %, °C");
inline const QString rsClimateColTP90 = QStringLiteral("T 90 %, °C");
inline const QString rsClimateColTdMean = QStringLiteral("Td ср., °C");
inline const QString rsClimateColTdSd = QStringLiteral("Td ско, °C");
inline const QString rsClimateColUMean = QStringLiteral("U ср., %");
inline const QString rsClimateColWindMean = QStringLiteral("Ветер ср., м/с");
inline const QString rsClimateColWindDir = QStringLiteral("Напр. вектора, °");
inline const QString rsClimateColSteadiness = QStringLiteral("Устойчивость");

// ---- tropopause statistics ----
inline const QString rsClimateTropopause1 = QStringLiteral("Первая тропопауза");
inline const QString rsClimateTropopause2 = QStringLiteral("Вторая тропопауза");
inline const QString rsClimateFinalHeight = QStringLiteral("Конечная высота");
inline const QString rsClimateColHeightMean = QStringLiteral("Высота ср., гпм");
inline const QString rsClimateColHeightSd = QStringLiteral("Высота ско, гпм");
inline const QString rsClimateColMarkTMean = QStringLiteral("T ср., °C");
inline const QString rsClimateColMarkTSd = QStringLiteral("T ско, °C");

// ---- the climatic background and the anomaly on the page "Анализ" ----
inline const QString rsClimateAnomalyName = QStringLiteral("Отклонение от климата");
inline const QString rsClimateBackgroundBand = QStringLiteral("Климат: среднее ± ско");
inline const QString rsClimateAnomalyTitle = QStringLiteral("Отклонение от климата (%1, срок %2 ч, выпусков %3)");
inline const QString rsClimateAnomalyRow = QStringLiteral("Отклонение на %1 км");
inline const QString rsClimateAnomalyValue = QStringLiteral("%1 °C (z = %2)");
inline const QString rsClimateAnomalyTropopause = QStringLiteral("Тропопауза против климата");
inline const QString rsClimateAnomalyTropopauseValue = QStringLiteral("%1 гпм (z = %2), %3 °C");
inline const QString rsClimateNoValue = QStringLiteral("нет данных");
inline const QString rsClimateNoClimate = QStringLiteral("нет климата для этого месяца и срока");

// ---- the section ----
inline const QString rsSectionTitle = QStringLiteral("Разрез по времени");
inline const QString rsSectionTemperature = QStringLiteral("Температура, °C");
inline const QString rsSectionDewPointDepression = QStringLiteral("Дефицит точки росы, °C");
inline const QString rsSectionHumidity = QStringLiteral("Влажность, %");
inline const QString rsSectionWindSpeed = QStringLiteral("Скорость ветра, м/с");
inline const QString rsSectionTemperatureAnomaly = QStringLiteral("Отклонение температуры от климата месяца, °C");
inline const QString rsSectionQuantity = QStringLiteral("Величина");
inline const QString rsSectionShow = QStringLiteral("Построить");
inline const QString rsSectionTime = QStringLiteral("Время (UTC)");
inline const QString rsSectionTropopause = QStringLiteral("первая тропопауза");
inline const QString rsSectionCalendarButton = QStringLiteral("Разрез месяца…");
inline const QString rsSectionNoAscents = QStringLiteral("В диапазоне нет выпусков");
