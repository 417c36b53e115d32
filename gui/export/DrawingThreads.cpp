// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/export/DrawingThreads.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <memory>
#include <pthread.h>
#include <vector>

namespace exporter {

namespace {

// How many threads can exist at once now: each is made and held until the
// count is known, then all are let go.
int threadsThatCanBeMade(int wanted) {
  struct Gate {
    pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t open = PTHREAD_COND_INITIALIZER;
    bool released = false;
  } gate;
  const auto hold = [](void* arg) -> void* {
    auto* g = static_cast<Gate*>(arg);
    pthread_mutex_lock(&g->lock);
    while (!g->released) pthread_cond_wait(&g->open, &g->lock);
    pthread_mutex_unlock(&g->lock);
    return nullptr;
  };
  std::vector<pthread_t> made;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 64 * 1024);  // the probe needs no room; the count is of threads
  for (int i = 0; i < wanted; ++i) {
    pthread_t t;
    if (pthread_create(&t, &attr, hold, &gate) != 0) break;
    made.push_back(t);
  }
  pthread_attr_destroy(&attr);
  pthread_mutex_lock(&gate.lock);
  gate.released = true;
  pthread_cond_broadcast(&gate.open);
  pthread_mutex_unlock(&gate.lock);
  for (pthread_t t : made) pthread_join(t, nullptr);
  return static_cast<int>(made.size());
}

int setUp() {
  QThreadPool* pool = QThreadPool::globalInstance();
  const int wanted = std::max(1, std::min(QThread::idealThreadCount(), pool->maxThreadCount()));
  const int possible = threadsThatCanBeMade(wanted);
  if (possible == 0) return 0;
  // The pool's threads are made now, while they can be, and kept; small
  // stacks, for a process whose address space is limited (the parts of a fill
  // or a conversion need little).
  pool->setStackSize(512 * 1024);
  pool->setExpiryTimeout(-1);
  pool->setMaxThreadCount(possible);
  auto started = std::make_shared<QSemaphore>();
  auto go = std::make_shared<QSemaphore>();
  for (int i = 0; i < possible; ++i)
    pool->start([started, go] {
      started->release();
      go->acquire();
    });
  // A thread that could not be made after all never starts its task: it is
  // counted as busy, and the kept ones do the work.
  const int kept = started->tryAcquire(possible, 5000) ? possible : started->available();
  go->release(possible);
  return kept;
}

}  // namespace

int prepareDrawingThreads() {
  static const int kept = setUp();
  return kept;
}

}  // namespace exporter
