// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The thermodynamics' lines in the error log.

#include <QSet>
#include <QString>
#include <QStringList>

namespace thermo {

// Writes each message of an ascent to the error log once per run: the window computes an
// ascent's thermodynamics again on every reload and follow step, and its log should say each
// thing once. Owned by whoever computes (the main window).
class ThermoLog {
 public:
  // Appends "NAME: message" for each message not yet logged for that ascent; returns how many
  // lines were written.
  int log(const QString& ascentName, const QStringList& messages);

 private:
  QSet<QString> logged;
};

}  // namespace thermo
