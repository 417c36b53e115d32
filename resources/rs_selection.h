// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Texts of the date-and-term dialog and of the ascent file search.

#include "resources/Text.h"

#include <QString>

inline constexpr Text rsSelCaptionPrimary{QT_TRANSLATE_NOOP("quorx", "Дата и срок первичного?")};
inline constexpr Text rsSelCaptionSecondary{QT_TRANSLATE_NOOP("quorx", "Дата и срок вторичного?")};
inline constexpr Text rsSelDateLabel{QT_TRANSLATE_NOOP("quorx", "&Дата")};
inline constexpr Text rsSelTimeLabel{QT_TRANSLATE_NOOP("quorx", "&Срок")};
inline constexpr Text rsSelManual{QT_TRANSLATE_NOOP("quorx", "&Выбор файла")};
inline constexpr Text rsSelOK{QT_TRANSLATE_NOOP("quorx", "O&К")};
inline constexpr Text rsSelCancel{QT_TRANSLATE_NOOP("quorx", "&Отмена")};
inline constexpr Text rsSelAskAutoSearch{QT_TRANSLATE_NOOP("quorx", "Попробовать поискать автоматически?")};
inline constexpr Text rsSelNoNeighbours{
    QT_TRANSLATE_NOOP("quorx", "Ближайших выпусков в станадртные сроки нет!\nПопробуйте задать другой срок или найти нужный файл")};
inline constexpr Text rsSelFileNotFound{QT_TRANSLATE_NOOP("quorx", ": Файл не найден")};
inline constexpr Text rsSelFolderNotFound{QT_TRANSLATE_NOOP("quorx", ": Папка не найдена")};
inline const QString rsSelEdtExt = QStringLiteral(".EDT");
