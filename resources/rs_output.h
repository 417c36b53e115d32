#pragma once
// Texts of the chart and text output: export dialog caption and file-name pieces.

#include <QString>

inline const QString rsOutputExportFolderCaption = QStringLiteral("Выбор папки для экспорта диаграммы");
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
inline const QString rsOutputCannotCreate = QStringLiteral("Не удается создать файл \"%1\". %2");
// The error text of a print job that could not be started or finished.
inline const QString rsOutputPrintFailed = QStringLiteral("Ошибка печати");
// The reason of a job left in a stopped queue: the queue's name.
inline const QString rsOutputPrinterStopped = QStringLiteral("Принтер \"%1\" остановлен: задание ждёт в очереди");
// Why a print found nowhere to go.
inline const QString rsOutputNoScheduler = QStringLiteral("Служба печати CUPS не запущена");
inline const QString rsOutputNoPrinter = QStringLiteral("В системе нет ни одного принтера");
// The offer after a failed print, and the caption of the folder dialog that follows it.
inline const QString rsOutputPrintToFile = QStringLiteral("Печать в файл (PDF)");
inline const QString rsOutputOfferToFile = QStringLiteral("Напечатать через \"%1\"?");  // rsOutputPrintToFile
// The title of a printed chart and the heading of printed text: the ascent, its term, the station.
inline const QString rsOutputPrintAscent = QStringLiteral("Выпуск %1");                // name
inline const QString rsOutputPrintTerm = QStringLiteral(", срок %1");                  // dd.MM.yyyy HH ч
inline const QString rsOutputPrintTermHour = QStringLiteral("dd.MM.yyyy HH ч");
inline const QString rsOutputPrintSecondary = QStringLiteral(", вторичный %1");        // name
inline const QString rsOutputPrintStation = QStringLiteral(", станция %1");            // index
// The heading of every printed page after the first: the print's title, the page's number.
inline const QString rsOutputPageHeading = QStringLiteral("%1, лист %2");
