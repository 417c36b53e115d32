// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Texts and settings keys of the station's position, the ascent on the globe and
// the WMO BUFR export.

#include "resources/Text.h"

#include <QString>

// AE_STN.INI [STATION]: where the balloons are launched.
inline const QString rsGeoKeyLatitude = QStringLiteral("LATITUDE");
inline const QString rsGeoKeyLongitude = QStringLiteral("LONGITUDE");
inline const QString rsGeoKeyElevation = QStringLiteral("ELEVATION");

// ARCHIVE.INI [BUFR]: the originating centre of the BUFR messages.
inline const QString rsGeoSectionBufr = QStringLiteral("BUFR");
inline const QString rsGeoKeyCentre = QStringLiteral("Центр");
inline const QString rsGeoKeySubCentre = QStringLiteral("Подцентр");

// The window: the trajectory readout and the analysis page.
// Leads the trajectory's readout, so that it shows in a narrow window too.
inline constexpr Text rsGeoReadoutPosition{QT_TRANSLATE_NOOP("quorx", "φ=%1°  λ=%2°   ")};
inline constexpr Text rsGeoReadoutNoPosition{
    QT_TRANSLATE_NOOP("quorx", "  (широта и долгота: не заданы AE_STN.INI [STATION] LATITUDE, LONGITUDE, ELEVATION)")};
inline constexpr Text rsGeoBurstRow{QT_TRANSLATE_NOOP("quorx", "Точка разрыва")};
// The KML track's placemarks (the burst's is rsGeoBurstRow).
inline constexpr Text rsGeoLaunchMark{QT_TRANSLATE_NOOP("quorx", "Точка выпуска")};
inline constexpr Text rsGeoBurstValue{QT_TRANSLATE_NOOP("quorx", "φ=%1°  λ=%2°, %3 км по азимуту %4°, %5 гпм")};
inline constexpr Text rsGeoBurstNoPosition{
    QT_TRANSLATE_NOOP("quorx", "координаты станции не заданы: AE_STN.INI [STATION] LATITUDE, LONGITUDE, ELEVATION")};
inline constexpr Text rsGeoBurstNoTrack{QT_TRANSLATE_NOOP("quorx", "нет координат шара")};
// Keys that are written but cannot be used: what is wrong with each (%1 the key,
// %2 its value as written, %3 the bound), gathered into %1 of the readout (which
// it leads: the station meant to set them) and of the burst point.
inline constexpr Text rsGeoReadoutBadPosition{QT_TRANSLATE_NOOP("quorx", "φ, λ: AE_STN.INI [STATION] %1   ")};
inline constexpr Text rsGeoBurstBadPosition{
    QT_TRANSLATE_NOOP("quorx", "координаты станции не годятся: AE_STN.INI [STATION] %1")};
inline constexpr Text rsGeoKeyNotSet{QT_TRANSLATE_NOOP("quorx", "%1 не задан")};
inline constexpr Text rsGeoKeyNotANumber{QT_TRANSLATE_NOOP("quorx", "%1 «%2» — не десятичное число")};
inline constexpr Text rsGeoKeyOutOfRange{QT_TRANSLATE_NOOP("quorx", "%1 «%2» — не от −%3 до %3")};
