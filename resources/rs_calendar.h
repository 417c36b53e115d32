// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Texts of the archive calendar.

#include "resources/Text.h"

#include <QString>

inline constexpr Text rsCalendarTitle{QT_TRANSLATE_NOOP("quorx", "Календарь архива")};
inline constexpr Text rsCalendarOthers{QT_TRANSLATE_NOOP("quorx", "другие")};
inline constexpr Text rsCalendarNoOthers{QT_TRANSLATE_NOOP("quorx", "нет")};  // no ascent off the terms
inline constexpr Text rsCalendarPreviousMonth{QT_TRANSLATE_NOOP("quorx", "Предыдущий месяц (PageUp)")};
inline constexpr Text rsCalendarNextMonth{QT_TRANSLATE_NOOP("quorx", "Следующий месяц (PageDown)")};

// ---- states of a term ----
inline constexpr Text rsStateProcessed{QT_TRANSLATE_NOOP("quorx", "обработан")};
inline constexpr Text rsStateNoProtocol{QT_TRANSLATE_NOOP("quorx", "без протокола")};
inline constexpr Text rsStateRawOnly{QT_TRANSLATE_NOOP("quorx", "только сырые данные")};
inline constexpr Text rsStateMissing QT_TRANSLATE_NOOP3("quorx", "нет", "a term without its ascent");
inline constexpr Text rsStateInProgress{QT_TRANSLATE_NOOP("quorx", "идёт")};

// ---- marks of a term ----
inline constexpr Text rsMarkNotes{QT_TRANSLATE_NOOP("quorx", "заметки")};
inline constexpr Text rsMarkNoRawData{QT_TRANSLATE_NOOP("quorx", "без сырых данных")};

// ---- the month's statistics ----
inline constexpr Text rsStatTerms{QT_TRANSLATE_NOOP("quorx", "Сроков с выпуском: %1 из %2")};
inline constexpr Text rsStatNoProtocol{QT_TRANSLATE_NOOP("quorx", "без протокола: %1")};
inline constexpr Text rsStatNoRawData{QT_TRANSLATE_NOOP("quorx", "без сырых данных: %1")};
inline constexpr Text rsStatNotes{QT_TRANSLATE_NOOP("quorx", "с заметками: %1")};
inline constexpr Text rsStatHeights{QT_TRANSLATE_NOOP("quorx", "конечная высота: средняя %1 м, наименьшая %2 м")};
// the final height is the last level's geopotential height
inline constexpr Text rsStatHeightsGpm{QT_TRANSLATE_NOOP("quorx", "конечная высота: средняя %1 гпм, наименьшая %2 гпм")};
inline constexpr Text rsStatNoHeights{QT_TRANSLATE_NOOP("quorx", "конечная высота: нет данных")};
inline constexpr Text rsStatHeightsPending{QT_TRANSLATE_NOOP("quorx", "конечная высота: читается ...")};
