// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Texts of following an ascent in progress and of the archive calendar's menu item.

#include "resources/Text.h"

#include <QString>

inline constexpr Text rsFollowMenu{QT_TRANSLATE_NOOP("quorx", "Следить за выпуском")};
inline constexpr Text rsCalendarMenu{QT_TRANSLATE_NOOP("quorx", "Календарь архива")};
// "обновлено ЧЧ:ММ:СС, N уровней"
inline constexpr Text rsFollowUpdated{QT_TRANSLATE_NOOP("quorx", "обновлено %1, %2 уровней")};
// A followed file that is gone; its name follows.
inline constexpr Text rsFollowMissing{QT_TRANSLATE_NOOP("quorx", "нет файла ")};
// A followed file that cannot be read as a file of its kind; its name and the reason follow.
inline constexpr Text rsFollowUnreadable{QT_TRANSLATE_NOOP("quorx", "не читается файл ")};
// A reload that met a level still being written: only the whole levels are drawn.
inline constexpr Text rsReloadPartial{QT_TRANSLATE_NOOP("quorx", "последний уровень ещё пишется: показаны %1 целых уровней")};
