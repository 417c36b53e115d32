// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/climate/ClimateWindow.h"

#include "core/seam/Seam.h"
#include "gui/charts/Chart.h"
#include "gui/charts/ChartOutput.h"
#include "gui/climate/ClimateJob.h"
#include "resources/Language.h"
#include "resources/rs_climate.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeZone>
#include <QVBoxLayout>
#include <cmath>
#include <qcustomplot.h>

namespace climateui {

namespace {

// A profile along the vertical axis (height is the key), so bands fill between graphs.
QCPGraph* profile(Chart* chart, const QString& name, const QPen& pen) {
  QCPGraph* g = chart->addGraph(chart->yAxis, chart->xAxis);
  g->setName(name);
  g->setPen(pen);
  g->setLineStyle(QCPGraph::lsLine);
  return g;
}

void band(QCPGraph* low, QCPGraph* high, const QColor& colour) {
  low->setPen(Qt::NoPen);
  high->setPen(Qt::NoPen);
  high->setBrush(colour);
  high->setChannelFillGraph(low);
  low->removeFromLegend();
}

Chart* profileChart(const QString& name, const QString& valueAxis) {
  auto* chart = new Chart;
  chart->setObjectName(name);
  chart->setAccessibleName(name);
  chart->xAxis->setLabel(valueAxis);
  chart->yAxis->setLabel(rsClimateHeightAxis);
  chart->legend->setVisible(true);
  chart->setMinimumSize(320, 320);
  return chart;
}

QTableWidget* newTable(const QString& name, const QStringList& headers) {
  auto* t = new QTableWidget(0, int(headers.size()));
  t->setObjectName(name);
  t->setAccessibleName(name);
  t->setHorizontalHeaderLabels(headers);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->verticalHeader()->setVisible(false);
  t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  return t;
}

void setCell(QTableWidget* t, int row, int column, const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  t->setItem(row, column, item);
}

}  // namespace

QString cellText(double value, int decimals) {
  if (std::isnan(value)) return {};
  QString text = QString::number(value, 'f', decimals);
  return text == QStringLiteral("-0") || text == QStringLiteral("-0.0") ? text.mid(1) : text;
}

ClimateWindow::ClimateWindow(const QString& archiveRoot, const climate::ScanOptions& options,
                             const OutputParts& output, QWidget* parent)
    : QWidget(parent, Qt::Window), root_(archiveRoot), options_(options), output_(output) {
  setObjectName(QStringLiteral("climateWindow"));
  setWindowTitle(rsClimateTitle);
  setAttribute(Qt::WA_DeleteOnClose, false);
  job_ = new ClimateJob(this);

  from_ = new QDateEdit;
  from_->setObjectName(QStringLiteral("climateFrom"));
  from_->setAccessibleName(rsClimateFrom);
  to_ = new QDateEdit;
  to_->setObjectName(QStringLiteral("climateTo"));
  to_->setAccessibleName(rsClimateTo);
  for (QDateEdit* d : {from_, to_}) {
    d->setDisplayFormat(language::dateFormat());
    d->setCalendarPopup(true);
  }
  const QDate today = QDate::currentDate();
  from_->setDate(QDate(today.year() - 20, 1, 1));
  to_->setDate(today);
  months_ = new QLineEdit;
  months_->setObjectName(QStringLiteral("climateMonths"));
  months_->setAccessibleName(rsClimateMonths);
  months_->setPlaceholderText(rsClimateAllMonths + QStringLiteral(" (12,1,2)"));
  terms_ = new QLineEdit;
  terms_->setObjectName(QStringLiteral("climateTerms"));
  terms_->setAccessibleName(rsClimateTerms);
  terms_->setPlaceholderText(rsClimateAllMonths + QStringLiteral(" (0,12)"));
  computeButton_ = new QPushButton(rsClimateCompute);
  computeButton_->setObjectName(QStringLiteral("climateCompute"));
  cancelButton_ = new QPushButton(rsClimateCancel);
  cancelButton_->setObjectName(QStringLiteral("climateCancel"));
  cancelButton_->setEnabled(false);
  progress_ = new QProgressBar;
  progress_->setObjectName(QStringLiteral("climateProgress"));
  progress_->setVisible(false);
  status_ = new QLabel;
  status_->setObjectName(QStringLiteral("climateStatus"));

  auto* choice = new QHBoxLayout;
  for (auto [label, field] : std::initializer_list<std::pair<QString, QWidget*>>{
           {rsClimateFrom, from_}, {rsClimateTo, to_}, {rsClimateMonths, months_}, {rsClimateTerms, terms_}}) {
    auto* l = new QLabel(label);
    l->setBuddy(field);
    choice->addWidget(l);
    choice->addWidget(field);
  }
  choice->addWidget(computeButton_);
  choice->addWidget(cancelButton_);

  temperatureChart_ = profileChart(rsClimateTemperatureChart, rsClimateTemperatureAxis);
  windChart_ = profileChart(rsClimateWindChart, rsClimateWindAxis);
  charts_ = new QTabWidget;
  charts_->setObjectName(QStringLiteral("climateCharts"));
  charts_->addTab(temperatureChart_, rsClimateTemperatureChart);
  charts_->addTab(windChart_, rsClimateWindChart);

  table_ = newTable(rsClimateTable, {rsClimateColHeight, rsClimateColCount, rsClimateColTMean, rsClimateColTSd,
                                  rsClimateColTP10, rsClimateColTP50, rsClimateColTP90, rsClimateColTdMean,
                                  rsClimateColTdSd, rsClimateColUMean, rsClimateColWindMean, rsClimateColWindDir,
                                  rsClimateColSteadiness});
  tropopauses_ = newTable(rsClimateTropopauses, {QString(), rsClimateColCount, rsClimateColHeightMean,
                                              rsClimateColHeightSd, rsClimateColMarkTMean, rsClimateColMarkTSd});
  tropopauses_->setMaximumHeight(140);

  auto* copy = new QPushButton(rsClimateCopy);
  auto* print = new QPushButton(rsClimatePrint);
  auto* save = new QPushButton(rsClimateExport);
  copy->setObjectName(QStringLiteral("climateCopy"));
  print->setObjectName(QStringLiteral("climatePrint"));
  save->setObjectName(QStringLiteral("climateExport"));
  auto* outputRow = new QHBoxLayout;
  outputRow->addWidget(copy);
  outputRow->addWidget(print);
  outputRow->addWidget(save);
  outputRow->addStretch();

  auto* left = new QWidget;
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->addWidget(charts_);
  leftLayout->addLayout(outputRow);
  auto* right = new QWidget;
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  rightLayout->addWidget(new QLabel(rsClimateTable));
  rightLayout->addWidget(table_);
  rightLayout->addWidget(new QLabel(rsClimateTropopauses));
  rightLayout->addWidget(tropopauses_);
  auto* splitter = new QSplitter;
  splitter->addWidget(left);
  splitter->addWidget(right);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(choice);
  layout->addWidget(progress_);
  layout->addWidget(status_);
  layout->addWidget(splitter, 1);
  resize(1100, 700);

  connect(computeButton_, &QPushButton::clicked, this, &ClimateWindow::compute);
  connect(cancelButton_, &QPushButton::clicked, this, &ClimateWindow::cancel);
  connect(copy, &QPushButton::clicked, this, &ClimateWindow::copyChart);
  connect(print, &QPushButton::clicked, this, &ClimateWindow::printChart);
  connect(save, &QPushButton::clicked, this, &ClimateWindow::exportChart);
  connect(job_, &ClimateJob::progressed, this, &ClimateWindow::showProgress);
  connect(job_, &ClimateJob::finished, this, &ClimateWindow::showResult);
}

ClimateWindow::~ClimateWindow() = default;

void ClimateWindow::setArchive(const QString& archiveRoot, const climate::ScanOptions& options) {
  root_ = archiveRoot;
  options_ = options;
}

void ClimateWindow::setSelection(const QDate& from, const QDate& to, const QString& months, const QString& terms) {
  from_->setDate(from);
  to_->setDate(to);
  months_->setText(months);
  terms_->setText(terms);
}

void ClimateWindow::compute() {
  climate::Selection selection;
  selection.from = QDateTime(from_->date(), QTime(0, 0), QTimeZone::utc());
  selection.to = QDateTime(to_->date(), QTime(23, 59, 59), QTimeZone::utc());
  const auto months = climate::parseNumberList(months_->text().simplified().remove(QLatin1Char(' ')), 1, 12);
  const auto terms = climate::parseNumberList(terms_->text().simplified().remove(QLatin1Char(' ')), 0, 23);
  if (!months || !terms) {
    status_->setText(rsClimateBadList.arg(!months ? months_->text() : terms_->text()));
    return;
  }
  selection.months = *months;
  selection.terms = *terms;
  computeButton_->setEnabled(false);
  cancelButton_->setEnabled(true);
  progress_->setValue(0);
  progress_->setVisible(true);
  status_->clear();
  job_->startClimate(root_, selection, options_);
}

void ClimateWindow::cancel() { job_->cancel(); }

bool ClimateWindow::computing() const { return job_->running(); }

void ClimateWindow::waitForResult() {
  if (job_->running()) job_->wait();
}

void ClimateWindow::showProgress(const climate::Progress& p) {
  progress_->setRange(0, p.monthsTotal);
  progress_->setValue(p.monthsDone);
  status_->setText(rsClimateComputing.arg(p.month).arg(p.monthsDone).arg(p.monthsTotal).arg(p.ascents));
}

void ClimateWindow::showResult() {
  computeButton_->setEnabled(true);
  cancelButton_->setEnabled(false);
  progress_->setVisible(false);
  const climate::ClimateRun& run = job_->climateRun();
  if (run.cancelled) {
    status_->setText(rsClimateCancelled);
  } else if (!run.error.isEmpty()) {
    status_->setText(run.error);
  } else {
    climate_ = run.climate;
    status_->setText(climate_.ascents == 0 ? rsClimateNoAscents
                                           : rsClimateResult.arg(climate_.ascents).arg(climate_.skipped.size()));
    fillTable();
    fillTropopauses();
    plot();
  }
  emit computed();
}

void ClimateWindow::fillTable() {
  table_->setRowCount(0);
  for (const climate::HeightStats& h : climate_.heights) {
    if (h.temperature.count == 0) continue;
    const int row = table_->rowCount();
    table_->insertRow(row);
    const QStringList cells{cellText(h.heightGpm, 0),
                            QString::number(h.temperature.count),
                            cellText(h.temperature.mean),
                            cellText(h.temperature.sd),
                            cellText(h.temperatureP10),
                            cellText(h.temperatureP50),
                            cellText(h.temperatureP90),
                            cellText(h.dewPoint.mean),
                            cellText(h.dewPoint.sd),
                            cellText(h.humidity.mean, 0),
                            cellText(h.windSpeed.mean),
                            cellText(h.windDirectionVector, 0),
                            cellText(h.windSteadiness, 2)};
    for (int c = 0; c < cells.size(); ++c) setCell(table_, row, c, cells[c]);
  }
}

void ClimateWindow::fillTropopauses() {
  tropopauses_->setRowCount(3);
  const std::pair<QString, const climate::MarkStats*> rows[] = {{rsClimateTropopause1, &climate_.tropopause1},
                                                                {rsClimateTropopause2, &climate_.tropopause2},
                                                                {rsClimateFinalHeight, &climate_.finalHeight}};
  for (int r = 0; r < 3; ++r) {
    const climate::MarkStats& m = *rows[r].second;
    auto* name = new QTableWidgetItem(rows[r].first);
    tropopauses_->setItem(r, 0, name);
    setCell(tropopauses_, r, 1, QString::number(m.count));
    setCell(tropopauses_, r, 2, cellText(m.height.mean, 0));
    setCell(tropopauses_, r, 3, cellText(m.height.sd, 0));
    setCell(tropopauses_, r, 4, r < 2 ? cellText(m.temperature.mean) : QString());
    setCell(tropopauses_, r, 5, r < 2 ? cellText(m.temperature.sd) : QString());
  }
}

void ClimateWindow::plot() {
  for (Chart* c : {temperatureChart_, windChart_}) c->clearGraphs();
  QCPGraph* tLow = profile(temperatureChart_, rsClimateTemperatureSd, QPen());
  QCPGraph* tHigh = profile(temperatureChart_, rsClimateTemperatureSd, QPen());
  band(tLow, tHigh, QColor(220, 60, 40, 60));
  QCPGraph* p10 = profile(temperatureChart_, rsClimateTemperatureRange, QPen(QColor(200, 40, 30), 1, Qt::DashLine));
  QCPGraph* p90 = profile(temperatureChart_, rsClimateTemperatureRange, QPen(QColor(200, 40, 30), 1, Qt::DashLine));
  p90->removeFromLegend();
  QCPGraph* tMean = profile(temperatureChart_, rsClimateTemperatureMean, QPen(QColor(200, 20, 10), 2));
  QCPGraph* dLow = profile(temperatureChart_, rsClimateTemperatureSd, QPen());
  QCPGraph* dHigh = profile(temperatureChart_, rsClimateTemperatureSd, QPen());
  band(dLow, dHigh, QColor(40, 110, 210, 60));
  QCPGraph* d10 = profile(temperatureChart_, rsClimateTemperatureRange, QPen(QColor(30, 80, 190), 1, Qt::DashLine));
  QCPGraph* d90 = profile(temperatureChart_, rsClimateTemperatureRange, QPen(QColor(30, 80, 190), 1, Qt::DashLine));
  d10->removeFromLegend();
  d90->removeFromLegend();
  QCPGraph* dMean = profile(temperatureChart_, rsClimateDewPointMean, QPen(QColor(20, 80, 200), 2));
  QCPGraph* wLow = profile(windChart_, rsClimateTemperatureSd, QPen());
  QCPGraph* wHigh = profile(windChart_, rsClimateTemperatureSd, QPen());
  band(wLow, wHigh, QColor(40, 150, 60, 60));
  QCPGraph* wMean = profile(windChart_, rsClimateWindMean, QPen(QColor(20, 120, 40), 2));
  QCPGraph* wVector = profile(windChart_, rsClimateWindVector, QPen(QColor(20, 120, 40), 1, Qt::DashLine));
  for (const climate::HeightStats& h : climate_.heights) {
    if (h.temperature.count == 0) continue;  // above every ascent's top: no room on the axis
    const double km = h.heightGpm / 1000;
    // A height without a value is a NaN point: the curve and its band break there
    // instead of bridging a layer without data (a dry layer, a calm one).
    const auto add = [km](QCPGraph* g, double v) { g->addData(km, std::isnan(v) ? qQNaN() : v); };
    add(tMean, h.temperature.mean);
    add(p10, h.temperatureP10);
    add(p90, h.temperatureP90);
    add(tLow, h.temperature.mean - h.temperature.sd);
    add(tHigh, h.temperature.mean + h.temperature.sd);
    add(dMean, h.dewPoint.mean);
    add(d10, h.dewPointP10);
    add(d90, h.dewPointP90);
    add(dLow, h.dewPoint.mean - h.dewPoint.sd);
    add(dHigh, h.dewPoint.mean + h.dewPoint.sd);
    add(wMean, h.windSpeed.mean);
    add(wVector, h.windSpeedVector);
    add(wLow, h.windSpeed.mean - h.windSpeed.sd);
    add(wHigh, h.windSpeed.mean + h.windSpeed.sd);
  }
  for (Chart* c : {temperatureChart_, windChart_}) {
    c->rescaleAxes();
    c->ReplotWhenShown();
  }
}

Chart* ClimateWindow::currentChart() const { return charts_->currentIndex() == 1 ? windChart_ : temperatureChart_; }

QString ClimateWindow::outputTitle() const {
  return OutputTitle(rsClimateTitle + QStringLiteral(" ") + from_->date().toString(language::dateFormat()) +
                         QStringLiteral(" – ") + to_->date().toString(language::dateFormat()),
                     output_.stationIndex);
}

void ClimateWindow::copyChart() {
  if (output_.seam && output_.printer)
    OutputChart(currentChart(), false, output_.copyAsMetafile, outputTitle(), *output_.seam, *output_.printer, this);
}

void ClimateWindow::printChart() {
  if (!output_.seam || !output_.printer) return;
  // A print that failed in the preview is not passed over in silence.
  QString problem;
  if (!OutputChart(currentChart(), true, output_.copyAsMetafile, outputTitle(), *output_.seam, *output_.printer, this,
                   &problem))
    output_.seam->Message(this, PrintFailureText(problem));
}

void ClimateWindow::exportChart() {
  if (!output_.seam) return;
  const std::optional<QString> folder = output_.seam->SelectFolder(this, rsClimateExportFolder, output_.exportFolder);
  if (!folder) return;
  output_.exportFolder = *folder;
  const QString caption = charts_->tabText(charts_->currentIndex());
  for (DiagramFormat format : {DiagramFormat::Png, DiagramFormat::Svg, DiagramFormat::Pdf}) {
    QString error;
    if (!SaveDiagram(currentChart(), ExportFileName(*folder, QStringLiteral("climate"), caption, format), format,
                     outputTitle(), &error)) {
      output_.seam->Message(this, error);
      return;
    }
  }
}

}  // namespace climateui
