// SPDX-License-Identifier: GPL-3.0-or-later
// The window's side of the ascents' thermodynamics: the part built beside the analysis and
// handed the ascents the analysis keeps.
#include "gui/mainwindow/AnalysisPart.h"
#include "gui/mainwindow/MainFrm.h"
#include "gui/mainwindow/ThermoPart.h"

void TfmMainFrm::createThermodynamics() {
  Thermo_ = std::make_unique<ThermoPart>(Ui_.PageControlTU, Ui_.tsAnalysis, Ui_.lbPrim, Ui_.lbSec, Ui_.lbReadout,
                                         Ui_.idReadout, Seam, Settings.Thermo,
                                         [this](QWidget* page, bool show) { showPage(page, show); });
}

void TfmMainFrm::showThermodynamics() {
  const std::optional<AnalysedAscent>& primary = Analysis_->primary();
  const std::optional<AnalysedAscent>& secondary = Analysis_->secondary();
  Thermo_->setPrimary(primary ? &primary->levels : nullptr, State.PrimaryName);
  Thermo_->setSecondary(primary && secondary ? &secondary->levels : nullptr, State.SecondaryName);
}

QWidget* TfmMainFrm::thermoPage() const { return Thermo_->page(); }
