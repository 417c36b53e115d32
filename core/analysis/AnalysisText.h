// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The analysis as a person reads it: numbers with grouped thousands and the true minus
// sign, the labels of the marks on the charts, and the rows of the summary with the
// differences between two ascents.

#include "core/analysis/SoundingAnalysis.h"

#include <QList>
#include <QString>
#include <optional>

namespace analysis {

// value rounded to `decimals`, thousands grouped by a space ("10 520"), negative values with
// the minus sign U+2212 ("−56.4"); a value that rounds to zero has no sign.
QString numberText(double value, int decimals);

// "Тропопауза 1: 10 520 гпм, −56.4 °C" (number counts from 1).
QString tropopauseLabel(int number, const Tropopause& tropopause);
// "Максимальный ветер: 12 300 гпм, 270°, 45.0 м/с"
QString maxWindLabel(const MaxWind& wind);
// The name of a kind as a person reads it ("инверсия"); the files written for
// programs keep qualityKindName's fixed codes.
QString qualityTitle(QualityKind kind);
// "инверсия: 1 200–1 450 гпм, 125–170 с"
QString qualityLine(const QualityMark& mark);

// One row of the summary. `number` is what a difference is taken of (none for texts).
struct SummaryRow {
  QString name;
  QString value;
  std::optional<double> number;
  int decimals = 0;
  QString unit;
  bool common = false;  // the same for every ascent (a note on the method, not a value)
};

// The rows of a summary, the same rows in the same order for every ascent, so two
// summaries stand side by side; the last row names where the tropopause search starts
// and the depth that must have been observed above a candidate.
QList<SummaryRow> summaryRows(const Summary& summary);

// secondary − primary of a row, with its unit and sign ("+120 гпм", "−1.5 °C", "0 гпм");
// empty when either row has no number.
QString differenceText(const SummaryRow& primary, const SummaryRow& secondary);

}  // namespace analysis
