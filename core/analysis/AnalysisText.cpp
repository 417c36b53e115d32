// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/analysis/AnalysisText.h"

#include "resources/rs_analysis.h"

#include <cmath>

namespace analysis {

namespace {

const QChar kMinus(0x2212);
const QChar kDash(0x2013);

QString withUnit(const QString& number, const QString& unit) { return number + QLatin1Char(' ') + unit; }

SummaryRow numberRow(const QString& name, double value, int decimals, const QString& unit) {
  return {name, withUnit(numberText(value, decimals), unit), value, decimals, unit};
}

SummaryRow textRow(const QString& name, const QString& text) { return {name, text, std::nullopt, 0, {}}; }

}  // namespace

QString numberText(double value, int decimals) {
  if (!std::isfinite(value)) return QStringLiteral("—");
  if (decimals < 0) decimals = 0;
  const double scale = std::pow(10.0, decimals);
  double rounded = std::round(value * scale) / scale;
  if (rounded == 0) rounded = 0;  // no "−0"
  QString digits = QString::number(std::abs(rounded), 'f', decimals);
  const qsizetype point = digits.indexOf(QLatin1Char('.'));
  for (qsizetype at = (point < 0 ? digits.size() : point) - 3; at > 0; at -= 3) digits.insert(at, QLatin1Char(' '));
  return rounded < 0 ? kMinus + digits : digits;
}

QString tropopauseLabel(int number, const Tropopause& tropopause) {
  return rsAnalysisTropopauseLabel.arg(number)
      .arg(numberText(tropopause.heightGpm, 0), numberText(tropopause.temperatureC, 1));
}

QString maxWindLabel(const MaxWind& wind) {
  return rsAnalysisMaxWindLabel.arg(numberText(wind.heightGpm, 0), numberText(wind.directionDeg, 0),
                                    numberText(wind.speedMs, 1));
}

QString qualityTitle(QualityKind kind) {
  switch (kind) {
    case QualityKind::Gap: return rsQualityGap;
    case QualityKind::HumidityMissing: return rsQualityHumidityMissing;
    case QualityKind::Inversion: return rsQualityInversion;
    case QualityKind::Superadiabatic: return rsQualitySuperadiabatic;
    case QualityKind::HeightNotIncreasing: return rsQualityHeightNotIncreasing;
    case QualityKind::EarlyEnd: return rsQualityEarlyEnd;
  }
  return {};
}

QString qualityLine(const QualityMark& mark) {
  return QStringLiteral("%1: %2%3%4 %5, %6%7%8 %9")
      .arg(qualityTitle(mark.kind), numberText(mark.fromHeightGpm, 0), kDash, numberText(mark.toHeightGpm, 0),
           rsUnitGpm, numberText(mark.fromTimeS, 0), kDash, numberText(mark.toTimeS, 0), rsUnitS);
}

QList<SummaryRow> summaryRows(const Summary& s) {
  QList<SummaryRow> rows;
  rows << numberRow(rsAnalysisRowLevels, s.levels, 0, QString());
  rows.back().value = numberText(s.levels, 0);
  rows << numberRow(rsAnalysisRowDuration, s.durationS, 0, rsUnitS);
  rows << numberRow(rsAnalysisRowFinalH, s.finalHeightGpm, 0, rsUnitGpm);
  rows << numberRow(rsAnalysisRowFinalZ, s.finalAltitudeM, 0, rsUnitM);
  if (s.lowestTemperatureC)
    rows << numberRow(rsAnalysisRowLowestT, *s.lowestTemperatureC, 1, rsUnitC);
  else
    rows << textRow(rsAnalysisRowLowestT, rsAnalysisNone);
  rows << numberRow(rsAnalysisRowAscentRate, s.meanAscentRateMs, 1, rsUnitMs);
  for (int k = 0; k < 2; ++k) {
    const QString name = rsAnalysisRowTropopause.arg(k + 1);
    if (k < s.tropopauses.size()) {
      const Tropopause& t = s.tropopauses[k];
      // the difference is taken of the height, the row shows both
      SummaryRow row = numberRow(name, t.heightGpm, 0, rsUnitGpm);
      row.value += QStringLiteral(", ") + withUnit(numberText(t.temperatureC, 1), rsUnitC);
      rows << row;
    } else {
      rows << textRow(name, rsAnalysisNone);
    }
  }
  if (s.maxWind) {
    const MaxWind& w = *s.maxWind;
    SummaryRow row = numberRow(rsAnalysisRowMaxWind, w.speedMs, 1, rsUnitMs);
    row.value = QStringLiteral("%1 %2, %3%4, %5 %6")
                    .arg(numberText(w.heightGpm, 0), rsUnitGpm, numberText(w.directionDeg, 0), rsUnitDeg,
                         numberText(w.speedMs, 1), rsUnitMs);
    rows << row;
  } else {
    rows << textRow(rsAnalysisRowMaxWind, rsAnalysisNone);
  }
  rows << numberRow(rsAnalysisRowQuality, s.quality.size(), 0, QString());
  rows.back().value = numberText(s.quality.size(), 0);
  rows << textRow(rsAnalysisRowSearch, rsAnalysisSearchText.arg(numberText(TropopauseSearchStartGpm, 0),
                                                                numberText(TropopauseObservedAboveGpm / 1000, 0)));
  rows.back().common = true;
  return rows;
}

QString differenceText(const SummaryRow& primary, const SummaryRow& secondary) {
  if (!primary.number || !secondary.number) return {};
  const int decimals = std::max(primary.decimals, secondary.decimals);
  const double scale = std::pow(10.0, decimals);
  const double d = std::round((*secondary.number - *primary.number) * scale) / scale;
  QString text = numberText(d, decimals);
  if (d > 0) text.prepend(QLatin1Char('+'));
  return primary.unit.isEmpty() ? text : withUnit(text, primary.unit);
}

}  // namespace analysis
