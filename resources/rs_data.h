// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File-name pieces and open-dialog filters of the station archive.

#include "resources/Text.h"

#include <QString>

// ---- branches of the archive below its root ----
inline const QString rsResultFolder = QStringLiteral("RESULT/");
inline const QString rsDataFolder = QStringLiteral("DATA/");

// ---- date patterns of folder and file names ----
inline const QString rsYearFolderPattern = QStringLiteral("yyyy/");
inline const QString rsMonthFolderPattern = QStringLiteral("yymm/");
inline const QString rsAscentNamePattern = QStringLiteral("yymmddhh");

// ---- file kinds (extensions are compared in upper case) ----
inline const QString rsExtEdt = QStringLiteral(".EDT");   // processed levels
inline const QString rsExtEdb = QStringLiteral(".EDB");   // processed levels, backup form
inline const QString rsExtRes = QStringLiteral(".RES");   // protocol
inline const QString rsExtReb = QStringLiteral(".REB");   // protocol beside an .EDB
inline const QString rsExtCmt = QStringLiteral(".CMT");   // notes
inline const QString rsExtTlMask = QStringLiteral(".TL?");  // telemetry, one letter
inline const QString rsExtCrMask = QStringLiteral(".CR?");  // coordinates, one letter
inline const QString rsExtTl = QStringLiteral(".TL");     // stem of telemetry extensions
inline const QString rsExtCr = QStringLiteral(".CR");     // stem of coordinate extensions
inline const QString rsExtStg = QStringLiteral(".STG");   // term file
inline const QString rsExtStb = QStringLiteral(".STB");   // term file, preferred when present
inline const QString rsExtZip = QStringLiteral(".ZIP");
inline const QString rsExtBmp = QStringLiteral(".BMP");
inline const QString rsExtWmf = QStringLiteral(".WMF");
inline const QString rsExtLog = QStringLiteral(".LOG");

// Letters of the telemetry files looked for, in this order.
inline const QString rsRawLetters = QStringLiteral("M93");

// ---- open-dialog masks and filters ----
inline const QString rsMaskEdt = QStringLiteral("*.EDT");
inline constexpr Text rsFilterEdt{QT_TRANSLATE_NOOP("quorx", "Данные зондирования (*.EDT)|*.EDT")};
inline constexpr Text rsFilterRes{QT_TRANSLATE_NOOP("quorx", "Таблицы выпуска (*.RES)|*.RES")};
inline constexpr Text rsFilterTlm{QT_TRANSLATE_NOOP("quorx", "Первичные данные телеметрии (*.TL?)|*.TL?")};
inline constexpr Text rsFilterCrd{QT_TRANSLATE_NOOP("quorx", "Первичные данные координат (*.CR?)|*.CR?")};
