#pragma once
// Texts of the archive calendar.

#include <QString>

inline const QString rsCalendarTitle = QStringLiteral("Календарь архива");
inline const QString rsCalendarOthers = QStringLiteral("другие");
inline const QString rsCalendarPreviousMonth = QStringLiteral("Предыдущий месяц (PageUp)");
inline const QString rsCalendarNextMonth = QStringLiteral("Следующий месяц (PageDown)");

// ---- states of a term ----
inline const QString rsStateProcessed = QStringLiteral("обработан");
inline const QString rsStateNoProtocol = QStringLiteral("без протокола");
inline const QString rsStateRawOnly = QStringLiteral("только сырые данные");
inline const QString rsStateMissing = QStringLiteral("нет");
inline const QString rsStateInProgress = QStringLiteral("идёт");

// ---- marks of a term ----
inline const QString rsMarkNotes = QStringLiteral("заметки");
inline const QString rsMarkNoRawData = QStringLiteral("без сырых данных");

// ---- the month's statistics ----
inline const QString rsStatTerms = QStringLiteral("Сроков с выпуском: %1 из %2");
inline const QString rsStatNoProtocol = QStringLiteral("без протокола: %1");
inline const QString rsStatNoRawData = QStringLiteral("без сырых данных: %1");
inline const QString rsStatNotes = QStringLiteral("с заметками: %1");
inline const QString rsStatHeights = QStringLiteral("конечная высота: средняя %1 м, наименьшая %2 м");
// the final height is the last level's geopotential height
inline const QString rsStatHeightsGpm = QStringLiteral("конечная высота: средняя %1 гпм, наименьшая %2 гпм");
inline const QString rsStatNoHeights = QStringLiteral("конечная высота: нет данных");
inline const QString rsStatHeightsPending = QStringLiteral("конечная высота: читается ...");
