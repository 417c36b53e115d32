// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A climate or a section computed on a worker thread for a window: the progress
// comes back to the GUI thread as signals, and cancel stops the walk at the next
// month. The archive is only read.

#include "core/climate/Climatology.h"

#include <QFutureWatcher>
#include <QObject>
#include <atomic>
#include <functional>
#include <memory>

namespace climateui {

class ClimateJob : public QObject {
  Q_OBJECT
 public:
  explicit ClimateJob(QObject* parent = nullptr);
  ~ClimateJob() override;  // cancels and waits for a job still running

  void startClimate(const QString& root, const climate::Selection& selection, const climate::ScanOptions& options);
  void startSection(const QString& root, const climate::Selection& selection, climate::SectionQuantity quantity,
                    const climate::ScanOptions& options);
  void cancel() { cancelled_ = true; }
  // True from the start until the window has been told the job ended.
  bool running() const;
  // Blocks until the job has ended and its signal was sent (for tests and the window's close).
  void wait();

  const climate::ClimateRun& climateRun() const { return climate_; }
  const climate::SectionRun& sectionRun() const { return section_; }

 signals:
  void progressed(const climate::Progress& progress);
  void finished();

 private:
  void start(std::function<void(const climate::ProgressFunction&)> work);
  climate::ClimateRun climate_;
  climate::SectionRun section_;
  std::atomic<bool> cancelled_{false};
  bool delivered_ = true;  // only touched on the GUI thread
  QFutureWatcher<void> watcher_;
};

}  // namespace climateui
