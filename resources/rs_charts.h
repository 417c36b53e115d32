// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Texts of the six charts: axis titles and hints.

#include "resources/Text.h"

#include <QString>

// ---- hints of the charts ----
inline constexpr Text rsHintTemp{QT_TRANSLATE_NOOP("quorx", "Обработанные температура и влажность")};
inline constexpr Text rsHintWind{QT_TRANSLATE_NOOP("quorx", "Направление и скорость ветра")};
inline constexpr Text rsHintXY{QT_TRANSLATE_NOOP("quorx", "Горизонтальная траектория полета щара")};
inline constexpr Text rsHintZ{QT_TRANSLATE_NOOP("quorx", "Высота и скорость подъема")};
inline constexpr Text rsHintTLM{QT_TRANSLATE_NOOP("quorx", "Периоды телеметрии")};
inline constexpr Text rsHintCRD{QT_TRANSLATE_NOOP("quorx", "Угловые координаты")};

// ---- axis titles ----
inline constexpr Text rsAxisTempT{QT_TRANSLATE_NOOP("quorx", "T, °C")};
inline constexpr Text rsAxisHeight{QT_TRANSLATE_NOOP("quorx", "H/1000, гпм")};
inline constexpr Text rsAxisTempU{QT_TRANSLATE_NOOP("quorx", "U, %")};
inline constexpr Text rsAxisWindSpeed{QT_TRANSLATE_NOOP("quorx", "f, м/с")};
inline constexpr Text rsAxisWindDir{QT_TRANSLATE_NOOP("quorx", "D, °")};
inline constexpr Text rsAxisX{QT_TRANSLATE_NOOP("quorx", "X, км")};
inline constexpr Text rsAxisY{QT_TRANSLATE_NOOP("quorx", "Y, км")};
inline constexpr Text rsAxisTime{QT_TRANSLATE_NOOP("quorx", "Время, с")};
inline constexpr Text rsAxisZ{QT_TRANSLATE_NOOP("quorx", "Z/1000, м")};
inline constexpr Text rsAxisVa{QT_TRANSLATE_NOOP("quorx", "Va, м/с")};
inline constexpr Text rsAxisPeriod{QT_TRANSLATE_NOOP("quorx", "Период, мкс")};
inline constexpr Text rsAxisDistance{QT_TRANSLATE_NOOP("quorx", "D, дам")};
inline constexpr Text rsAxisAngle{QT_TRANSLATE_NOOP("quorx", "A(E), мду")};
