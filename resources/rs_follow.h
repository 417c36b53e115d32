#pragma once
// Texts of following an ascent in progress and of the archive calendar's menu item.

#include <QString>

inline const QString rsFollowMenu = QStringLiteral("Следить за выпуском");
inline const QString rsCalendarMenu = QStringLiteral("Календарь архива");
// "обновлено ЧЧ:ММ:СС, N уровней"
inline const QString rsFollowUpdated = QStringLiteral("обновлено %1, %2 уровней");
// A followed file that is gone; its name follows.
inline const QString rsFollowMissing = QStringLiteral("нет файла ");
// A followed file that cannot be read as a file of its kind; its name and the reason follow.
inline const QString rsFollowUnreadable = QStringLiteral("не читается файл ");
// A reload that met a level still being written: only the whole levels are drawn.
inline const QString rsReloadPartial = QStringLiteral("последний уровень ещё пишется: показаны %1 целых уровней");
