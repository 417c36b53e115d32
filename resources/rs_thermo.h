// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Texts of the ascent's thermodynamics: the error log's lines about the surface pressure and
// the levels' own pressure, and the surface-pressure field's refusals.

#include "resources/Text.h"

#include <QString>

// ---- the error log ----
// the protocol line
inline constexpr Text rsThermoProtocolNoNumber{QT_TRANSLATE_NOOP("quorx", "Давление у земли: в строке протокола «%1» нет числа")};
// hPa, the lower and the upper bound
inline constexpr Text rsThermoProtocolOutOfRange{
    QT_TRANSLATE_NOOP("quorx", "Давление у земли в протоколе (%1 гПа) вне %2–%3 гПа: не использовано")};
// the pattern
inline constexpr Text rsThermoBadPattern{
    QT_TRANSLATE_NOOP("quorx", "Давление у земли: неверное регулярное выражение «%1», взято выражение по умолчанию")};
// how many, the lower and the upper bound, the first level's number, its value
inline constexpr Text rsThermoLevelsIgnored{QT_TRANSLATE_NOOP("quorx", "Давление в уровнях: %1 знач. вне %2–%3 гПа или не убывают с высотой (первое на уровне %4, %5 гПа): не использованы")};
// hPa, the lower and the upper bound
inline constexpr Text rsThermoUserOutOfRange{
    QT_TRANSLATE_NOOP("quorx", "Давление у земли, заданное пользователем (%1 гПа), вне %2–%3 гПа: не использовано")};

// ---- the user's surface pressure ----
// the text typed
inline constexpr Text rsThermoInputNotNumber{QT_TRANSLATE_NOOP("quorx", "Давление у земли «%1» не число")};
// hPa, the lower and the upper bound
inline constexpr Text rsThermoInputOutOfRange{QT_TRANSLATE_NOOP("quorx", "Давление у земли %1 гПа вне %2–%3 гПа")};
inline constexpr Text rsThermoStoreNoAscent{QT_TRANSLATE_NOOP("quorx", "Давление у земли: выпуск не открыт")};
// the store's path
inline constexpr Text rsThermoStoreUnreadable{QT_TRANSLATE_NOOP("quorx", "%1: Ошибка чтения файла(ов)")};
// the store's path
inline constexpr Text rsThermoStoreDamaged{QT_TRANSLATE_NOOP("quorx", "%1: файл повреждён, давление не сохранено")};
// the store's path, the system's reason
inline constexpr Text rsThermoStoreWriteFailed{QT_TRANSLATE_NOOP("quorx", "%1: %2")};

// ---- ARCHIVE.INI ----
inline const QString rsThermoSectionAnalysis = QStringLiteral("Анализ");
inline const QString rsThermoKeyLevelPressures = QStringLiteral("Давление в уровнях");
inline const QString rsThermoKeyPressurePattern = QStringLiteral("Давление");
