#pragma once
// Texts and settings keys of the station's position, the ascent on the globe and
// the WMO BUFR export.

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
inline const QString rsGeoReadoutPosition = QStringLiteral("  φ=%1°  λ=%2°");
inline const QString rsGeoReadoutNoPosition =
    QStringLiteral("  (широта и долгота: не заданы AE_STN.INI [STATION] LATITUDE, LONGITUDE, ELEVATION)");
inline const QString rsGeoBurstRow = QStringLiteral("Точка разрыва");
inline const QString rsGeoBurstValue = QStringLiteral("φ=%1°  λ=%2°, %3 км по азимуту %4°, %5 гпм");
inline const QString rsGeoBurstNoPosition =
    QStringLiteral("координаты станции не заданы: AE_STN.INI [STATION] LATITUDE, LONGITUDE, ELEVATION");
inline const QString rsGeoBurstNoTrack = QStringLiteral("нет координат шара");
