// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/climate/ClimateJob.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QtConcurrent/QtConcurrentRun>

namespace climateui {

ClimateJob::ClimateJob(QObject* parent) : QObject(parent) {
  qRegisterMetaType<climate::Progress>("climate::Progress");
  connect(&watcher_, &QFutureWatcher<void>::finished, this, [this] {
    delivered_ = true;
    emit finished();
  });
}

ClimateJob::~ClimateJob() {
  cancel();
  watcher_.waitForFinished();
}

bool ClimateJob::running() const { return !delivered_; }

void ClimateJob::wait() {
  watcher_.waitForFinished();
  // The watcher learns of the end through an event posted to this thread, which
  // may not have arrived yet when the work itself is over; let it through.
  while (!delivered_) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void ClimateJob::start(std::function<void(const climate::ProgressFunction&)> work) {
  cancel();
  watcher_.waitForFinished();
  cancelled_ = false;
  delivered_ = false;
  const climate::ProgressFunction progress = [this](const climate::Progress& p) {
    QMetaObject::invokeMethod(this, [this, p] { emit progressed(p); }, Qt::QueuedConnection);
    return !cancelled_.load();
  };
  watcher_.setFuture(QtConcurrent::run([work = std::move(work), progress] { work(progress); }));
}

void ClimateJob::startClimate(const QString& root, const climate::Selection& selection,
                              const climate::ScanOptions& options) {
  start([this, root, selection, options](const climate::ProgressFunction& progress) {
    climate_ = climate::computeClimate(root, selection, options, progress);
  });
}

void ClimateJob::startSection(const QString& root, const climate::Selection& selection,
                              climate::SectionQuantity quantity, const climate::ScanOptions& options) {
  start([this, root, selection, quantity, options](const climate::ProgressFunction& progress) {
    section_ = climate::computeSection(root, selection, quantity, options, progress);
  });
}

}  // namespace climateui
