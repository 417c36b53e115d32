#pragma once
// Texts of the date-and-term dialog and of the ascent file search.

#include <QString>

inline const QString rsSelCaptionPrimary = QStringLiteral("Дата и срок первичного?");
inline const QString rsSelCaptionSecondary = QStringLiteral("Дата и срок вторичного?");
inline const QString rsSelDateLabel = QStringLiteral("&Дата");
inline const QString rsSelTimeLabel = QStringLiteral("&Срок");
inline const QString rsSelManual = QStringLiteral("&Выбор файла");
inline const QString rsSelOK = QStringLiteral("O&К");
inline const QString rsSelCancel = QStringLiteral("&Отмена");
inline const QString rsSelAskAutoSearch = QStringLiteral("Попробовать поискать автоматически?");
inline const QString rsSelNoNeighbours =
    QStringLiteral("Ближайших выпусков в станадртные сроки нет!\nПопробуйте задать другой срок или найти нужный файл");
inline const QString rsSelFileNotFound = QStringLiteral(": Файл не найден");
inline const QString rsSelFolderNotFound = QStringLiteral(": Папка не найдена");
inline const QString rsSelEdtExt = QStringLiteral(".EDT");
