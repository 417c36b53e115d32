// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/thermo/Pressure.h"

#include "core/thermo/Thermo.h"
#include "resources/rs_thermo.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace thermo {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

bool withinProtocolBounds(double hpa) { return hpa >= ProtocolMinimumHpa && hpa <= ProtocolMaximumHpa; }

QString hpaText(double hpa) { return QString::number(hpa, 'f', 1); }

QString boundText(double hpa) { return QString::number(hpa); }

void addNote(SurfacePressure& result, PressureNote note) {
  result.messages << pressureNoteText(note);
  result.notes.push_back(std::move(note));
}

// The virtual temperature (K) of a level at a pressure; its temperature where it has no humidity.
double levelVirtualTemperatureK(const Level& level, const std::optional<double>& dewPoint, double pressureHpa) {
  const double w = dewPoint ? mixingRatio(pressureHpa, *dewPoint) : NaN;
  return virtualTemperatureK(level.temperatureC + ZeroCelsius, w);
}

}  // namespace

QString pressureNoteText(const PressureNote& note) {
  const Text* form = nullptr;
  switch (note.kind) {
    case PressureNote::Kind::ProtocolNoNumber: form = &rsThermoProtocolNoNumber; break;
    case PressureNote::Kind::ProtocolOutOfRange: form = &rsThermoProtocolOutOfRange; break;
    case PressureNote::Kind::BadPattern: form = &rsThermoBadPattern; break;
    case PressureNote::Kind::LevelsIgnored: form = &rsThermoLevelsIgnored; break;
    case PressureNote::Kind::UserOutOfRange: form = &rsThermoUserOutOfRange; break;
  }
  return withValues(form->toString(), note.values);
}

QString pressureSourceName(PressureSource source) {
  switch (source) {
    case PressureSource::User: return QStringLiteral("user");
    case PressureSource::Levels: return QStringLiteral("levels");
    case PressureSource::Protocol: return QStringLiteral("protocol");
    case PressureSource::StandardAtmosphere: return QStringLiteral("standard_atmosphere");
  }
  return {};
}

std::vector<bool> usableLevelPressures(const std::vector<float>& levelPressuresHpa) {
  std::vector<bool> usable(levelPressuresHpa.size(), false);
  double lastUsable = std::numeric_limits<double>::infinity();
  for (size_t i = 0; i < levelPressuresHpa.size(); ++i) {
    const double p = levelPressuresHpa[i];
    // NaN fails every comparison and so is never usable.
    if (p >= LevelMinimumHpa && p <= LevelMaximumHpa && p < lastUsable) {
      usable[i] = true;
      lastUsable = p;
    }
  }
  return usable;
}

ProtocolPressure protocolSurfacePressure(const QString& protocolText, const QString& protocolPattern) {
  // An empty pattern switches the protocol off as a source.
  if (protocolPattern.isEmpty() || protocolText.isEmpty()) return {};
  const QRegularExpression pattern(protocolPattern, QRegularExpression::UseUnicodePropertiesOption);
  const int groups = pattern.captureCount();
  const QStringList lines = protocolText.split(QLatin1Char('\n'));
  for (const QString& line : lines) {
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch()) continue;
    // The first line that matches is the one; it either gives the value or gives none.
    int numberGroup = -1;
    double value = 0;
    for (int g = groups; g >= 1 && numberGroup < 0; --g) {
      QString text = match.captured(g);
      text.replace(QLatin1Char(','), QLatin1Char('.'));
      bool ok = false;
      const double v = text.toDouble(&ok);
      if (ok) {
        numberGroup = g;
        value = v;
      }
    }
    if (numberGroup < 0)
      return {std::nullopt, PressureNote{PressureNote::Kind::ProtocolNoNumber, {line.trimmed()}}};
    const QString unit = numberGroup < groups ? match.captured(groups).trimmed() : QString();
    const bool mmHg = unit.compare(QStringLiteral("мм"), Qt::CaseInsensitive) == 0;
    const double hpa = mmHg ? value * HpaPerMmHg : value;
    if (!withinProtocolBounds(hpa))
      return {std::nullopt, PressureNote{PressureNote::Kind::ProtocolOutOfRange,
                                         {hpaText(hpa), boundText(ProtocolMinimumHpa), boundText(ProtocolMaximumHpa)}}};
    return {hpa, {}};
  }
  return {};
}

SurfacePressure chooseSurfacePressure(std::optional<double> userHpa,
                                      const std::optional<std::vector<float>>& levelPressuresHpa,
                                      const QString& protocolText, const QString& protocolPattern,
                                      double firstHeightGpm) {
  SurfacePressure result;
  QString pattern = protocolPattern;
  if (!QRegularExpression(pattern).isValid()) {
    addNote(result, {PressureNote::Kind::BadPattern, {pattern}});
    pattern = DefaultProtocolPressurePattern;
  }
  const ProtocolPressure protocol = protocolSurfacePressure(protocolText, pattern);
  if (protocol.note) addNote(result, *protocol.note);
  result.protocolHpa = protocol.hpa;

  std::optional<double> fromLevels;
  if (levelPressuresHpa && !levelPressuresHpa->empty()) {
    const std::vector<bool> usable = usableLevelPressures(*levelPressuresHpa);
    qsizetype ignored = 0;
    qsizetype firstIgnored = -1;
    for (size_t i = 0; i < usable.size(); ++i) {
      if (usable[i]) continue;
      if (firstIgnored < 0) firstIgnored = qsizetype(i);
      ++ignored;
    }
    if (ignored > 0)
      addNote(result, {PressureNote::Kind::LevelsIgnored,
                       {QString::number(ignored), boundText(LevelMinimumHpa), boundText(LevelMaximumHpa),
                        QString::number(firstIgnored + 1), hpaText((*levelPressuresHpa)[size_t(firstIgnored)])}});
    if (usable.front()) fromLevels = levelPressuresHpa->front();
  }

  if (userHpa && !withinProtocolBounds(*userHpa)) {
    addNote(result, {PressureNote::Kind::UserOutOfRange,
                     {hpaText(*userHpa), boundText(ProtocolMinimumHpa), boundText(ProtocolMaximumHpa)}});
    userHpa.reset();
  }
  if (userHpa) {
    result.hpa = *userHpa;
    result.source = PressureSource::User;
  } else if (fromLevels) {
    result.hpa = *fromLevels;
    result.source = PressureSource::Levels;
  } else if (protocol.hpa) {
    result.hpa = *protocol.hpa;
    result.source = PressureSource::Protocol;
    result.protocolHpa.reset();
  } else {
    result.hpa = standardAtmospherePressureHpa(firstHeightGpm);
    result.source = PressureSource::StandardAtmosphere;
  }
  return result;
}

std::vector<double> levelPressures(const std::vector<Level>& levels, double surfaceHpa,
                                   const std::vector<float>* levelPressuresHpa) {
  std::vector<double> pressures(levels.size(), NaN);
  std::vector<bool> usable;
  if (levelPressuresHpa) {
    usable = usableLevelPressures(*levelPressuresHpa);
    usable.resize(levels.size(), false);
  }
  // The layer's lower level: the last level with a temperature and a height.
  bool haveBase = false;
  double baseHeight = 0, baseTv = 0, basePressure = 0;
  for (size_t i = 0; i < levels.size(); ++i) {
    const Level& level = levels[i];
    if (!std::isfinite(level.heightGpm) || !std::isfinite(level.temperatureC)) continue;
    const std::optional<double> dewPoint = dewPointC(level.temperatureC, level.humidityPct);
    double p;
    if (!haveBase) {
      p = usable.empty() || !usable[i] ? surfaceHpa : double((*levelPressuresHpa)[i]);
    } else if (!(level.heightGpm > baseHeight)) {
      pressures[i] = basePressure;
      continue;
    } else {
      const double thickness = Gravity * (level.heightGpm - baseHeight) / DryGasConstant;
      // The level's own virtual temperature depends (weakly) on its pressure: one estimate from
      // the pressure below, then one refinement.
      double tv = levelVirtualTemperatureK(level, dewPoint, basePressure);
      p = basePressure * std::exp(-thickness / ((baseTv + tv) / 2));
      tv = levelVirtualTemperatureK(level, dewPoint, p);
      p = basePressure * std::exp(-thickness / ((baseTv + tv) / 2));
      if (!usable.empty() && usable[i]) p = std::min(double((*levelPressuresHpa)[i]), basePressure);
    }
    pressures[i] = p;
    haveBase = true;
    baseHeight = level.heightGpm;
    basePressure = p;
    baseTv = levelVirtualTemperatureK(level, dewPoint, p);
  }
  return pressures;
}

}  // namespace thermo
