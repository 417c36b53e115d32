// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's side of following an ascent in progress: the status line, the
// check mark of the menu item, and the charts continued with what the follower
// reports. Only the chart on view is drawn at once; the others when their page
// is shown.

#include "core/follow/AscentFollower.h"

#include <QAction>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <functional>

class Chart;
class ChartSet;
class QStatusBar;
class QTabWidget;

class FollowView : public QObject {
  Q_OBJECT
 public:
  // Shows what `follower` reports on `charts` (on the pages of `pages`), in a
  // label added to `statusBar`, and keeps the check mark of `toggle`.
  FollowView(AscentFollower& follower, QTabWidget* pages, ChartSet& charts, QStatusBar* statusBar, QAction* toggle,
             QObject* parent);

  // What is derived from the levels follows them: `shown` runs when levels
  // [from, Count) of `levels` were added to the charts (from 0: all of them
  // anew), before the charts are drawn.
  using LevelsShown = std::function<void(const tBaseArray& levels, int from, int lastWind)>;
  void setLevelsShown(LevelsShown shown) { LevelsShown_ = std::move(shown); }

  QLabel* statusLabel() const { return Status_; }
  void showStatus(const QString& text);
  // The chart has points that are drawn when its page is shown.
  bool chartPending(const Chart* chart) const;
  // The window closes: nothing is drawn any more.
  void shutDown();

 private:
  void showUpdate(const FollowUpdate& update);
  void changed(std::initializer_list<Chart*> charts);
  void redrawShownChart();

  AscentFollower& Follower_;
  QTabWidget* Pages_;
  ChartSet& Charts_;
  QPointer<QAction> Toggle_;
  QPointer<QLabel> Status_;
  LevelsShown LevelsShown_;
  QSet<Chart*> Dirty_;  // charts with points not yet drawn: drawn when shown
};
