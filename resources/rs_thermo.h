#pragma once
// Texts of the ascent's thermodynamics: the error log's lines about the surface pressure and
// the levels' own pressure, and the surface-pressure field's refusals.

#include <QString>

// ---- the error log ----
// the protocol line
inline const QString rsThermoProtocolNoNumber = QStringLiteral("Давление у земли: в строке протокола «%1» нет числа");
// hPa, the lower and the upper bound
inline const QString rsThermoProtocolOutOfRange =
    QStringLiteral("Давление у земли в протоколе (%1 гПа) вне %2–%3 гПа: не использовано");
// the pattern
inline const QString rsThermoBadPattern =
    QStringLiteral("Давление у земли: неверное регулярное выражение «%1», взято выражение по умолчанию");
// how many, the lower and the upper bound, the first level's number, its value
inline const QString rsThermoLevelsIgnored = QStringLiteral(
    "Давление в уровнях: %1 знач. вне %2–%3 гПа или не убывают с высотой (первое на уровне %4, %5 гПа): не использованы");
// hPa, the lower and the upper bound
inline const QString rsThermoUserOutOfRange =
    QStringLiteral("Давление у земли, заданное пользователем (%1 гПа), вне %2–%3 гПа: не использовано");

// ---- the user's surface pressure ----
// the text typed
inline const QString rsThermoInputNotNumber = QStringLiteral("Давление у земли «%1» не число");
// hPa, the lower and the upper bound
inline const QString rsThermoInputOutOfRange = QStringLiteral("Давление у земли %1 гПа вне %2–%3 гПа");
inline const QString rsThermoStoreNoAscent = QStringLiteral("Давление у земли: выпуск не открыт");
// the store's path
inline const QString rsThermoStoreUnreadable = QStringLiteral("%1: Ошибка чтения файла(ов)");
// the store's path
inline const QString rsThermoStoreDamaged = QStringLiteral("%1: файл повреждён, давление не сохранено");
// the store's path, the system's reason
inline const QString rsThermoStoreWriteFailed = QStringLiteral("%1: %2");

// ---- ARCHIVE.INI ----
inline const QString rsThermoSectionAnalysis = QStringLiteral("Анализ");
inline const QString rsThermoKeyLevelPressures = QStringLiteral("Давление в уровнях");
inline const QString rsThermoKeyPressurePattern = QStringLiteral("Давление");
