// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pressure of an ascent's levels. The station's software derived each level's height from
// the surface pressure by the hypsometric equation; running it backwards from the surface
// pressure gives the levels' pressure back. The surface pressure itself comes from the first
// source that has it, and is always reported with that source.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace thermo {

// One processed level, in the units of the level file. A missing humidity or wind is NaN.
struct Level {
  double timeS = 0;
  double heightGpm = 0;
  double temperatureC = 0;
  double humidityPct = 0;
  double windDirDeg = 0;
  double windSpeedMs = 0;
};

enum class PressureSource { User, Levels, Protocol, StandardAtmosphere };

// The names files use: "user", "levels", "protocol", "standard_atmosphere".
QString pressureSourceName(PressureSource source);

// The protocol line that carries the surface pressure: the first line that matches. The
// number is the pattern's last group that reads as a number (a decimal comma is accepted); a
// unit group after it reading "мм" means millimetres of mercury.
inline const QString DefaultProtocolPressurePattern = QStringLiteral(
    "(?i)(давление\\s+у\\s+земли|P0|Po)\\s*[:=]?\\s*(\\d{3,4}(?:[.,]\\d+)?)\\s*(гпа|hpa|мб|mb|мм)?");

constexpr double HpaPerMmHg = 1.333224;
// A protocol's surface pressure outside these bounds is a misreading, not a pressure.
constexpr double ProtocolMinimumHpa = 500;
constexpr double ProtocolMaximumHpa = 1100;
// The bounds of a level's own pressure value (the float the station's software may write into
// the level record at offset 4).
constexpr double LevelMinimumHpa = 1;
constexpr double LevelMaximumHpa = 1100;

// Why a source of the surface pressure, or a level's own pressure, was not used: what kind of
// reason, and the values its text puts in its places (%1 first), so that each reader words it
// in its own language.
struct PressureNote {
  enum class Kind {
    ProtocolNoNumber,    // the protocol line
    ProtocolOutOfRange,  // hPa, the lower and the upper bound
    BadPattern,          // the pattern
    LevelsIgnored,       // how many, the lower and the upper bound, the first level's number, its value
    UserOutOfRange,      // hPa, the lower and the upper bound
  };
  Kind kind;
  QStringList values;
};
// The note as the error log has it, in the interface's language.
QString pressureNoteText(const PressureNote& note);

struct SurfacePressure {
  double hpa = 0;
  PressureSource source = PressureSource::StandardAtmosphere;
  // The protocol's value when it was found but another source came first: the check shown
  // beside the levels' own pressure.
  std::optional<double> protocolHpa;
  std::vector<PressureNote> notes;
  QStringList messages;  // the notes' lines for the error log, each reported once
};

// Where each level's own pressure value can be used: in 1–1100 hPa and lower than the last
// usable value below it. Values that are not usable are ignored for their level only.
std::vector<bool> usableLevelPressures(const std::vector<float>& levelPressuresHpa);

// The surface pressure from the first source that has it: the user's value for this ascent;
// the levels' own values (when given, that is when the setting asks for them) if the first
// level's is usable; the protocol's first line matching the pattern (500–1100 hPa); else the
// standard atmosphere at the first level's height (an estimate). An invalid pattern is
// reported and the default pattern used instead; an unusable value is reported and skipped.
SurfacePressure chooseSurfacePressure(std::optional<double> userHpa,
                                      const std::optional<std::vector<float>>& levelPressuresHpa,
                                      const QString& protocolText, const QString& protocolPattern,
                                      double firstHeightGpm);

struct ProtocolPressure {
  std::optional<double> hpa;  // the value in hPa, converted from mm Hg where marked so
  std::optional<PressureNote> note;  // why a matching line gave no value
};
// The surface pressure written in the protocol text, by the pattern above; an empty pattern
// finds none (the protocol is then no source).
ProtocolPressure protocolSurfacePressure(const QString& protocolText, const QString& protocolPattern);

// Each level's pressure (hPa), one per level: from the first level's surfaceHpa upwards, each
// layer by the hypsometric equation with the mean of its two levels' virtual temperatures
// (T and U of both; a level without humidity uses T). A level whose height does not increase
// keeps the pressure of the level below. A level without a temperature or height gets NaN and
// the next layer starts from the last level that had both. Where levelPressuresHpa is given,
// each usable value (usableLevelPressures) is the level's pressure instead, and the layers above
// continue from it; the result never increases upwards.
std::vector<double> levelPressures(const std::vector<Level>& levels, double surfaceHpa,
                                   const std::vector<float>* levelPressuresHpa = nullptr);

}  // namespace thermo
