// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/follow/FollowView.h"

#include "gui/charts/Chart.h"
#include "gui/charts/arcchart.h"
#include "gui/follow/FollowCharts.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>

FollowView::FollowView(AscentFollower& follower, QTabWidget* pages, ChartSet& charts, QStatusBar* statusBar,
                       QAction* toggle, QObject* parent)
    : QObject(parent), Follower_(follower), Pages_(pages), Charts_(charts), Toggle_(toggle) {
  Status_ = new QLabel(statusBar);
  Status_->setObjectName(QStringLiteral("followStatus"));
  statusBar->addPermanentWidget(Status_);
  connect(&follower, &AscentFollower::switched, this, [this](bool on) {
    if (Toggle_) Toggle_->setChecked(on);
  });
  connect(&follower, &AscentFollower::stopped, this, [this] {
    if (Status_) Status_->clear();
  });
  connect(&follower, &AscentFollower::updated, this, &FollowView::showUpdate);
  connect(pages, &QTabWidget::currentChanged, this, &FollowView::redrawShownChart);
}

void FollowView::showUpdate(const FollowUpdate& update) {
  ChartSet& charts = Charts_;
  if (!charts.srTemp) return;  // the series are gone with the window
  const AppendReader& levels = Follower_.levels();
  if (update.levelsFrom >= 0) {
    if (update.levelsFrom == 0) clearPrimaryLevelsKeepingZoom(charts);
    appendLevels(charts, levels.records(), update.levelsFrom, levels.lastWind());
    if (LevelsShown_) LevelsShown_(levels.records(), update.levelsFrom, levels.lastWind());
    changed({charts.ChrtTemp, charts.ChrtWind, charts.ChrtZ, charts.ChrtXY});
  }
  const int tFirst = update.telemetryFrom, cFirst = update.coordinatesFrom;
  if (tFirst == 0) clearTelemetryKeepingZoom(charts);
  if (cFirst == 0) clearCoordinatesKeepingZoom(charts);
  if (tFirst >= 0 || cFirst >= 0) {
    const tBaseArray& telemetry = Follower_.telemetry().records();
    const tBaseArray& coordinates = Follower_.coordinates().records();
    appendRawData(charts, telemetry, tFirst >= 0 ? tFirst : telemetry.Count(), coordinates,
                  cFirst >= 0 ? cFirst : coordinates.Count());
    if (tFirst >= 0) changed({charts.ChrtTLM});
    if (cFirst >= 0) changed({charts.ChrtCRD});
  }
  showStatus(update.status);
}

void FollowView::shutDown() {
  Dirty_.clear();
  disconnect(Pages_, nullptr, this, nullptr);
  disconnect(&Follower_, nullptr, this, nullptr);
}

void FollowView::changed(std::initializer_list<Chart*> charts) {
  const QWidget* page = Pages_->currentWidget();
  for (Chart* c : charts) {
    if (!c) continue;
    if (page && page->isAncestorOf(c)) {
      Dirty_.remove(c);
      ChartSet::Refresh(c);
    } else {
      Dirty_.insert(c);
    }
  }
}

void FollowView::redrawShownChart() {
  const QWidget* page = Pages_->currentWidget();
  if (!page) return;
  for (auto it = Dirty_.begin(); it != Dirty_.end();) {
    if (page->isAncestorOf(*it)) {
      ChartSet::Refresh(*it);
      it = Dirty_.erase(it);
    } else {
      ++it;
    }
  }
}

bool FollowView::chartPending(const Chart* chart) const { return Dirty_.contains(const_cast<Chart*>(chart)); }

void FollowView::showStatus(const QString& text) {
  if (Status_) Status_->setText(text);
}
