// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/charts/ClimateBand.h"

#include "gui/charts/Chart.h"
#include "resources/rs_climate.h"

#include <QPointer>

namespace {

const char* const lowName = "climateBandLow";
const char* const highName = "climateBandHigh";

QCPGraph* findGraph(const Chart* chart, const char* name) {
  for (int i = 0; i < chart->graphCount(); ++i)
    if (chart->graph(i)->objectName() == QLatin1String(name)) return chart->graph(i);
  return nullptr;
}

}  // namespace

void setClimateBand(Chart* chart, const std::vector<ClimateBandPoint>& points) {
  if (!chart) return;
  QCPGraph* low = findGraph(chart, lowName);
  QCPGraph* high = findGraph(chart, highName);
  if (points.empty()) {
    if (high) chart->removeGraph(high);
    if (low) chart->removeGraph(low);
    chart->ReplotWhenShown();
    return;
  }
  if (!low) {
    // Height is the key (the left axis), so the band fills between two graphs;
    // on the main layer, below the series' own layer: behind every curve.
    low = chart->addGraph(chart->yAxis, chart->xAxis);
    low->setObjectName(QString::fromLatin1(lowName));
    high = chart->addGraph(chart->yAxis, chart->xAxis);
    high->setObjectName(QString::fromLatin1(highName));
    high->setName(rsClimateBackgroundBand);
    for (QCPGraph* g : {low, high}) {
      g->setLayer(QStringLiteral("main"));
      g->setPen(QPen(QColor(150, 150, 150, 120), 1));
      g->setSelectable(QCP::stNone);
      g->removeFromLegend();
    }
    high->setBrush(QColor(160, 160, 160, 70));
    high->setChannelFillGraph(low);
  }
  QVector<double> keys, lows, highs;
  for (const ClimateBandPoint& p : points) {
    keys << p.heightKm;
    lows << p.low;
    highs << p.high;
  }
  low->setData(keys, lows, true);
  high->setData(keys, highs, true);
  chart->ReplotWhenShown();
}

int climateBandSize(const Chart* chart) {
  const QCPGraph* low = chart ? findGraph(chart, lowName) : nullptr;
  return low ? low->dataCount() : 0;
}
