#pragma once
// Texts of the six charts: axis titles and hints.

#include <QString>

// ---- hints of the charts ----
inline const QString rsHintTemp = QStringLiteral("Обработанные температура и влажность");
inline const QString rsHintWind = QStringLiteral("Направление и скорость ветра");
inline const QString rsHintXY = QStringLiteral("Горизонтальная траектория полета щара");
inline const QString rsHintZ = QStringLiteral("Высота и скорость подъема");
inline const QString rsHintTLM = QStringLiteral("Периоды телеметрии");
inline const QString rsHintCRD = QStringLiteral("Угловые координаты");

// ---- axis titles ----
inline const QString rsAxisTempT = QStringLiteral("T, °C");
inline const QString rsAxisHeight = QStringLiteral("H/1000, гпм");
inline const QString rsAxisTempU = QStringLiteral("U, %");
inline const QString rsAxisWindSpeed = QStringLiteral("f, м/с");
inline const QString rsAxisWindDir = QStringLiteral("D, °");
inline const QString rsAxisX = QStringLiteral("X, км");
inline const QString rsAxisY = QStringLiteral("Y, км");
inline const QString rsAxisTime = QStringLiteral("Время, с");
inline const QString rsAxisZ = QStringLiteral("Z/1000, м");
inline const QString rsAxisVa = QStringLiteral("Va, м/с");
inline const QString rsAxisPeriod = QStringLiteral("Период, мкс");
inline const QString rsAxisDistance = QStringLiteral("D, дам");
inline const QString rsAxisAngle = QStringLiteral("A(E), мду");
