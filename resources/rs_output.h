#pragma once
// Texts of the chart and text output: export dialog caption and file-name pieces.

#include <QString>

inline const QString rsOutputExportFolderCaption = QStringLiteral("Выбор папки для экспорта диаграммы");
inline const QString rsOutputTitleSeparator = QStringLiteral("-");
inline const QString rsOutputExtBitmap = QStringLiteral(".BMP");
inline const QString rsOutputExtMetafile = QStringLiteral(".WMF");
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
