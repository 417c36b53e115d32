// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Texts of the chart and text output: export dialog caption and file-name pieces.

#include "resources/Text.h"

#include <QString>

inline constexpr Text rsOutputExportFolderCaption{QT_TRANSLATE_NOOP("quorx", "Выбор папки для экспорта диаграммы")};
inline const QString rsOutputTitleSeparator = QStringLiteral("-");
inline const QString rsOutputExtBitmap = QStringLiteral(".BMP");
inline const QString rsOutputExtMetafile = QStringLiteral(".WMF");
inline const QString rsOutputExtPng = QStringLiteral(".PNG");
inline const QString rsOutputExtSvg = QStringLiteral(".SVG");
inline const QString rsOutputExtPdf = QStringLiteral(".PDF");
inline const QString rsOutputNameOpen = QStringLiteral("(");
inline const QString rsOutputNameClose = QStringLiteral(")");

// Clipboard formats of a chart copied as a metafile.
inline const QString rsOutputMimeEmf = QStringLiteral("image/emf");
inline const QString rsOutputMimeXEmf = QStringLiteral("image/x-emf");
inline const QString rsOutputMimeSvg = QStringLiteral("image/svg+xml");

// The error text of a picture file that cannot be written: path, then the system's reason.
inline constexpr Text rsOutputCannotCreate{QT_TRANSLATE_NOOP("quorx", "Не удается создать файл \"%1\". %2")};
// The error text of a print job that could not be started or finished.
inline constexpr Text rsOutputPrintFailed{QT_TRANSLATE_NOOP("quorx", "Ошибка печати")};
// The reason of a job left in a stopped queue: the queue's name.
inline constexpr Text rsOutputPrinterStopped{QT_TRANSLATE_NOOP("quorx", "Принтер \"%1\" остановлен: задание ждёт в очереди")};
// Why a print found nowhere to go.
inline constexpr Text rsOutputNoScheduler{QT_TRANSLATE_NOOP("quorx", "Служба печати CUPS не запущена")};
inline constexpr Text rsOutputNoPrinter{QT_TRANSLATE_NOOP("quorx", "В системе нет ни одного принтера")};
// The offer after a failed print, and the caption of the folder dialog that follows it.
inline constexpr Text rsOutputPrintToFile{QT_TRANSLATE_NOOP("quorx", "Печать в файл (PDF)")};
inline constexpr Text rsOutputOfferToFile{QT_TRANSLATE_NOOP("quorx", "Напечатать через \"%1\"?")};  // rsOutputPrintToFile
// The title of a printed chart and the heading of printed text: the ascent, its term, the station.
inline constexpr Text rsOutputPrintAscent{QT_TRANSLATE_NOOP("quorx", "Выпуск %1")};                // name
inline constexpr Text rsOutputPrintTerm{QT_TRANSLATE_NOOP("quorx", ", срок %1")};                  // date and hour
// the term's hour after its date (language::dateFormat()), as a date format
inline constexpr Text rsOutputPrintTermHour{QT_TRANSLATE_NOOP("quorx", "HH ч")};
inline constexpr Text rsOutputPrintSecondary{QT_TRANSLATE_NOOP("quorx", ", вторичный %1")};        // name
inline constexpr Text rsOutputPrintStation{QT_TRANSLATE_NOOP("quorx", ", станция %1")};            // index
// The heading of every printed page after the first: the print's title, the page's number.
inline constexpr Text rsOutputPageHeading{QT_TRANSLATE_NOOP("quorx", "%1, лист %2")};

// ---- the report's heading ----
// the station's index, the ascent's name, the term
inline constexpr Text rsReportHeading{QT_TRANSLATE_NOOP("quorx", "Станция %1    Выпуск %2    Срок %3")};
inline constexpr Text rsReportRelease{QT_TRANSLATE_NOOP("quorx", "Время выпуска: %1")};
// the number of levels, the duration in seconds
inline constexpr Text rsReportLevels{QT_TRANSLATE_NOOP("quorx", "Уровней: %1    Продолжительность: %2 с")};
inline constexpr Text rsReportHeight{QT_TRANSLATE_NOOP("quorx", "    Высота: %1 гпм")};
// H, T
inline constexpr Text rsReportTropopause{QT_TRANSLATE_NOOP("quorx", "Тропопауза: %1 гпм, %2 °C")};
// f, D, H
inline constexpr Text rsReportMaxWind{QT_TRANSLATE_NOOP("quorx", "Макс. ветер: %1 м/с, %2°, %3 гпм")};
