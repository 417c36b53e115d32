// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/ClimatePart.h"

#include "gui/charts/ClimateBand.h"
#include "gui/climate/ClimateBackground.h"
#include "gui/climate/ClimateWindow.h"
#include "gui/climate/SectionWindow.h"
#include "resources/Language.h"
#include "resources/rs_climate.h"

#include <QHeaderView>
#include <QLayout>
#include <QLocale>
#include <QTableWidget>
#include <cmath>

namespace {

// The heights of the anomaly rows, gpm.
const std::vector<double> anomalyHeights{1000, 3000, 5000, 10000, 15000, 20000};

QString signedText(double value, int decimals) {
  if (std::isnan(value)) return rsClimateNoValue;
  QString text = climateui::cellText(value, decimals);
  return value > 0 && !text.startsWith(QLatin1Char('-')) && text.toDouble() != 0 ? QLatin1Char('+') + text : text;
}

}  // namespace

ClimatePart::ClimatePart(QWidget* owner, QWidget* analysisPage, Chart* temperatureChart, ISeam& seam,
                         std::function<void(const QString&)> openAscent)
    : QObject(owner), owner_(owner), seam_(seam), temperatureChart_(temperatureChart), openAscent_(std::move(openAscent)) {
  climate_ = new climateui::ClimateBackground(this);
  connect(climate_, &climateui::ClimateBackground::changed, this, &ClimatePart::showBackground);
  anomaly_ = new QTableWidget(0, 2, analysisPage);
  anomaly_->setObjectName(QStringLiteral("tbClimateAnomaly"));
  anomaly_->setAccessibleName(rsClimateAnomalyName);
  anomaly_->horizontalHeader()->setVisible(false);
  anomaly_->verticalHeader()->setVisible(false);
  anomaly_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  anomaly_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  anomaly_->setVisible(false);
  if (analysisPage && analysisPage->layout()) analysisPage->layout()->addWidget(anomaly_);
}

ClimatePart::~ClimatePart() = default;

climate::ScanOptions ClimatePart::options() const {
  climate::ScanOptions o;
  o.byYears = byYears_;
  return o;
}

void ClimatePart::setArchive(const QString& root, bool byYears) {
  root_ = root;
  byYears_ = byYears;
  climate_->setArchive(root, options());
}

void ClimatePart::setBackground(bool on) {
  background_ = on;
  if (on && !primary_.isEmpty()) climate_->setPrimary(primary_);
  showBackground();
}

void ClimatePart::setPrimary(const QString& edtPath) {
  primary_ = edtPath;
  if (!background_) return;
  if (edtPath.isEmpty()) climate_->clear();
  else climate_->setPrimary(edtPath);
}

void ClimatePart::showBackground() {
  const bool shown = background_ && !primary_.isEmpty();
  setClimateBand(temperatureChart_, shown ? climate_->band() : std::vector<ClimateBandPoint>{});
  anomaly_->setVisible(shown);
  if (!shown) return;
  anomaly_->setRowCount(0);
  const auto addRow = [&](const QString& name, const QString& value) {
    const int row = anomaly_->rowCount();
    anomaly_->insertRow(row);
    anomaly_->setItem(row, 0, new QTableWidgetItem(name));
    anomaly_->setItem(row, 1, new QTableWidgetItem(value));
  };
  const climate::Climate& c = climate_->climate();
  if (!climate_->ready()) {
    addRow(rsClimateAnomalyTropopause, rsClimateNoClimate);
    return;
  }
  addRow(rsClimateAnomalyTitle.arg(language::textLocale().standaloneMonthName(climate_->month())).arg(climate_->term()).arg(c.ascents),
         QString());
  const std::vector<const climate::AnomalyRow*> rows = climate_->anomaliesAt(anomalyHeights);
  for (size_t i = 0; i < anomalyHeights.size(); ++i) {
    const climate::AnomalyRow* r = rows[i];
    const QString value = r ? rsClimateAnomalyValue.arg(signedText(r->temperatureC - r->temperatureMeanC, 1),
                                                        signedText(r->temperatureZ, 2))
                            : rsClimateNoValue;
    addRow(rsClimateAnomalyRow.arg(anomalyHeights[i] / 1000), value);
  }
  const climate::MarkAnomaly t = climate::markAnomaly(climate_->primary().tropopause1, c.tropopause1);
  addRow(rsClimateAnomalyTropopause,
         std::isnan(t.heightDifferenceGpm)
             ? rsClimateNoValue
             : rsClimateAnomalyTropopauseValue.arg(signedText(t.heightDifferenceGpm, 0), signedText(t.heightZ, 2),
                                                   signedText(t.temperatureDifferenceC, 1)));
}

void ClimatePart::showClimateWindow(const climateui::OutputParts& output) {
  if (!climateWindow_) climateWindow_ = new climateui::ClimateWindow(root_, options(), output, owner_);
  climateWindow_->setArchive(root_, options());
  climateWindow_->setOutput(output);
  climateWindow_->show();
  climateWindow_->raise();
  climateWindow_->activateWindow();
}

void ClimatePart::showSectionWindow(const QDate& from, const QDate& to) {
  if (!sectionWindow_) {
    sectionWindow_ = new climateui::SectionWindow(root_, options(), &seam_, owner_);
    connect(sectionWindow_, &climateui::SectionWindow::openAscent, this,
            [this](const QString& path) { openAscent_(path); });
  }
  sectionWindow_->setArchive(root_, options());
  if (from.isValid() && to.isValid()) {
    sectionWindow_->setRange(from, to);
    sectionWindow_->compute();
  }
  sectionWindow_->show();
  sectionWindow_->raise();
  sectionWindow_->activateWindow();
}
