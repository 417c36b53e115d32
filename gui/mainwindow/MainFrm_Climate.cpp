// SPDX-License-Identifier: GPL-3.0-or-later
// The window's side of the archive's climate: the items of the menu "Анализ",
// the background following the primary, the section from the calendar.
#include "gui/charts/Chart.h"
#include "gui/climate/ClimateWindow.h"
#include "gui/mainwindow/ClimatePart.h"
#include "gui/mainwindow/MainFrm.h"

#include <QAction>

void TfmMainFrm::createClimate() {
  Climate_ = new ClimatePart(this, Ui_.tsAnalysis, Charts.ChrtTemp, Seam, [this](const QString& path) {
    runCommand([this, path] { openPrimaryFile(path, State.PrimaryEdtPath.isEmpty() ? smPrimaryFirst : smPrimary); });
  });
  // A check item of the table starts checked; the background starts off.
  Ui_.idClimateBackground->setChecked(false);
}

void TfmMainFrm::climatePrimaryChanged() {
  Climate_->setArchive(State.ArcRoot, State.ByYears);
  Climate_->setPrimary(State.PrimaryEdtPath);
}

void TfmMainFrm::showArchiveClimate() {
  Climate_->setArchive(State.ArcRoot, State.ByYears);
  climateui::OutputParts output;
  output.seam = &Seam;
  output.printer = &printer();
  output.copyAsMetafile = Settings.CopyAsMetafile;
  output.exportFolder = exportFolder;
  output.stationIndex = State.StationIndex;
  Climate_->showClimateWindow(output);
}

void TfmMainFrm::switchClimateBackground() {
  Climate_->setArchive(State.ArcRoot, State.ByYears);
  Climate_->setPrimary(State.PrimaryEdtPath);
  Climate_->setBackground(Ui_.idClimateBackground->isChecked());
}

void TfmMainFrm::showSection() {
  Climate_->setArchive(State.ArcRoot, State.ByYears);
  Climate_->showSectionWindow();
}
