// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the station launches its balloons: AE_STN.INI [STATION] LATITUDE,
// LONGITUDE (decimal degrees, north and east positive) and ELEVATION (metres
// above sea level of the launch point). Every geographic output starts here.

#include <QString>
#include <optional>
#include <vector>

namespace geo {

// What is wrong with one of the keys, for a message in the reader's language.
struct KeyProblem {
  enum class Kind { NotSet, NotANumber, OutOfRange };
  QString key;  // "LATITUDE", "LONGITUDE" or "ELEVATION"
  Kind kind = Kind::NotSet;
  QString text;      // the value as written, trimmed
  double limit = 0;  // OutOfRange: the value lies beyond -limit..limit
};

struct StationPosition {
  double latitudeDeg = 0;
  double longitudeDeg = 0;
  double elevationM = 0;
  bool valid = false;
  bool written = false;  // some of the keys hold text (a position meant, but perhaps mistyped)
  // Why the position cannot be used, naming the file, section and keys
  // ("AE_STN.INI [STATION]: LATITUDE is not set; ..."); empty when valid.
  QString reason;
  std::vector<KeyProblem> problems;  // each key's fault, in key order; empty when valid
};

// The position from the keys' raw texts (a null or blank text is a missing key).
// Either "." or "," is the decimal sign; a latitude beyond ±90 or a longitude
// beyond ±180 is refused.
StationPosition parseStationPosition(const QString& latitude, const QString& longitude, const QString& elevation);

// A decimal number written with "." or "," as its decimal sign; nothing for
// anything else, including blanks, digit grouping, infinities and NaN.
std::optional<double> parseDecimal(const QString& text);

}  // namespace geo
