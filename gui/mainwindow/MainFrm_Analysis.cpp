// SPDX-License-Identifier: GPL-3.0-or-later
// The window's side of the sounding analysis: its page and readout built, the
// open commands' analyses handed to the analysis part, the switches of the menu "Анализ".
#include "gui/charts/Chart.h"
#include "gui/mainwindow/AnalysisPart.h"
#include "gui/mainwindow/MainFrm.h"
#include "resources/rs_analysis.h"

#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

void TfmMainFrm::createAnalysis() {
  MainWindowUi& u = Ui_;
  u.tsAnalysis = new QWidget;
  u.tsAnalysis->setObjectName(QStringLiteral("tsAnalysis"));
  auto* layout = new QVBoxLayout(u.tsAnalysis);
  layout->setContentsMargins(0, 0, 0, 0);
  u.tbAnalysis = new QTableWidget(0, 2, u.tsAnalysis);
  u.tbAnalysis->setObjectName(QStringLiteral("tbAnalysis"));
  u.tbAnalysis->setAccessibleName(rsAnalysisSummaryName);
  u.tbAnalysis->verticalHeader()->setVisible(false);
  u.tbAnalysis->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  u.tbAnalysis->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A long value (the note on the tropopause search, the burst point) wraps in
  // its cell, and each row is as high as its text needs: nothing is cut.
  u.tbAnalysis->setWordWrap(true);
  u.tbAnalysis->setTextElideMode(Qt::ElideNone);
  u.tbAnalysis->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  layout->addWidget(u.tbAnalysis, 3);
  u.lbQuality = new QListWidget(u.tsAnalysis);
  u.lbQuality->setObjectName(QStringLiteral("lbQuality"));
  u.lbQuality->setAccessibleName(rsAnalysisQualityName);
  layout->addWidget(u.lbQuality, 2);
  // After the eight pages of the viewer: their indexes and order stay.
  u.PageControlTU->addTab(u.tsAnalysis, rsAnalysisTab);
  showPage(u.tsAnalysis, false);

  u.lbReadout = new QLabel(this);
  u.lbReadout->setObjectName(QStringLiteral("lbReadout"));
  u.lbReadout->setAccessibleName(rsReadoutName);
  statusBar()->addWidget(u.lbReadout, 1);
  Analysis_ = std::make_unique<AnalysisPart>(Charts, u.tbAnalysis, u.lbQuality, u.lbReadout, u.idReadout,
                                             Settings.StationPosition);

  const QList<Chart*> charts = Charts.all();
  for (Chart* chart : charts)
    connect(chart, &QCustomPlot::mouseMove, this, [this, chart](QMouseEvent* event) {
      Analysis_->showReadout(chart, event->pos());
    });
  createThermodynamics();
}

void TfmMainFrm::analysePrimary() {
  Analysis_->analysePrimary(State.PrimaryLevels, State.PrimaryLastWind, Commands_.secondaryLoaded);
  showPage(Ui_.tsAnalysis, true);
  showThermodynamics();
  climatePrimaryChanged();
}

void TfmMainFrm::analyseSecondary() {
  Analysis_->analyseSecondary(State.SecondaryLevels, State.SecondaryLastWind);
  showThermodynamics();
}

void TfmMainFrm::clearSecondaryAnalysis() {
  Analysis_->clearSecondary();
  showThermodynamics();
}

// ---- the switches of the menu "Анализ" ----

void TfmMainFrm::switchDewPoint() { Charts.SetAnalysisVisible(AnalysisMarks::DewPoint, Ui_.idDewPoint->isChecked()); }

void TfmMainFrm::switchTropopause() {
  Charts.SetAnalysisVisible(AnalysisMarks::Tropopause, Ui_.idTropopause->isChecked());
}

void TfmMainFrm::switchMaxWind() { Charts.SetAnalysisVisible(AnalysisMarks::MaxWind, Ui_.idMaxWind->isChecked()); }

void TfmMainFrm::switchQualityMarks() {
  Charts.SetAnalysisVisible(AnalysisMarks::Quality, Ui_.idQualityMarks->isChecked());
}

void TfmMainFrm::switchReadout() { Analysis_->switchReadout(Ui_.idReadout->isChecked()); }
