// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/export/ForkedJobs.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <new>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace exporter {

QByteArray encodeLine(const QStringList& fields) {
  QByteArrayList parts;
  for (const QString& f : fields) parts << f.toUtf8().toPercentEncoding();
  return parts.join('\t') + '\n';
}

QStringList decodeLine(const QByteArray& line) {
  QStringList fields;
  for (const QByteArray& part : line.trimmed().split('\t')) fields << QString::fromUtf8(QByteArray::fromPercentEncoding(part));
  return fields;
}

namespace {

bool writeAll(int fd, const QByteArray& bytes) {
  const char* p = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= n;
  }
  return true;
}

// The copy's side: indices from the shared counter; for each, a line that it
// is taken ("+" and the index, so that the parent can time it), then its answer.
[[noreturn]] void serve(std::atomic<int>* next, int count, int fd, const std::function<QStringList(int)>& work) {
  // A parent killed takes its copies along; SIGTERM, so that a copy removes
  // the temporary file it is writing.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() == 1) _exit(1);
  for (int i = next->fetch_add(1); i < count; i = next->fetch_add(1)) {
    if (!writeAll(fd, '+' + QByteArray::number(i) + '\n')) _exit(1);
    QStringList fields = work(i);
    fields.prepend(QString::number(i));
    if (!writeAll(fd, encodeLine(fields))) _exit(1);
  }
  // The streams and objects are the parent's copies: nothing of them is flushed
  // or destroyed here.
  _exit(0);
}

using Clock = std::chrono::steady_clock;

struct Child {
  pid_t pid = -1;  // -1 once reaped
  int fd = -1;     // -1 once its pipe ended
  QByteArray pending;  // a line not yet whole
  int held = -1;       // the index it took and has not answered yet
  Clock::time_point since;  // when it last said something (or was made)
};

// Ends a copy at once and reaps it: SIGTERM, which removes its temporary file
// (SIGCONT: a stopped copy takes it now), SIGKILL when it does not end soon.
void stopCopy(Child& c) {
  ::kill(c.pid, SIGTERM);
  ::kill(c.pid, SIGCONT);
  int status = 0;
  for (int waitedMs = 0;; waitedMs += 10) {
    const pid_t done = waitpid(c.pid, &status, WNOHANG);
    if (done == c.pid || (done < 0 && errno != EINTR)) break;
    if (waitedMs >= 2000) {
      ::kill(c.pid, SIGKILL);
      while (waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
      }
      break;
    }
    ::usleep(10000);
  }
  c.pid = -1;
}

}  // namespace

bool runForked(int jobs, int count, const std::function<QStringList(int)>& work,
               const std::function<void(int, const QStringList&)>& finished, const std::function<void(int)>& lost,
               int secondsPerIndex, const std::function<void(int)>& timedOut) {
  void* shared = mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) return false;
  auto* next = new (shared) std::atomic<int>(0);
  static_assert(std::atomic<int>::is_always_lock_free, "the counter is shared between processes");

  std::vector<Child> children;
  const auto startCopy = [&] {
    std::fflush(nullptr);  // nothing buffered is written twice
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    const pid_t pid = fork();
    if (pid == 0) {
      ::close(fds[0]);
      for (const Child& c : children)
        if (c.fd >= 0) ::close(c.fd);
      serve(next, count, fds[1], work);
    }
    ::close(fds[1]);
    if (pid < 0) {
      ::close(fds[0]);
      return false;
    }
    children.push_back({pid, fds[0], {}, -1, Clock::now()});
    return true;
  };
  for (int k = 0; k < jobs; ++k)
    if (!startCopy()) break;
  if (children.empty()) {
    munmap(shared, sizeof(std::atomic<int>));
    return false;
  }

  std::vector<bool> answered(static_cast<size_t>(count), false);
  // The lines a copy sent: an index taken, or an answer.
  const auto take = [&](Child& c) {
    for (qsizetype end = c.pending.indexOf('\n'); end >= 0; end = c.pending.indexOf('\n')) {
      const QByteArray line = c.pending.left(end + 1);
      c.pending.remove(0, end + 1);
      c.since = Clock::now();
      if (line.startsWith('+')) {
        c.held = line.mid(1).trimmed().toInt();
        continue;
      }
      QStringList fields = decodeLine(line);
      bool ok = false;
      const int i = fields.value(0).toInt(&ok);
      if (!ok || i < 0 || i >= count || answered[static_cast<size_t>(i)]) continue;
      answered[static_cast<size_t>(i)] = true;
      if (c.held == i) c.held = -1;
      fields.removeFirst();
      finished(i, fields);
    }
  };
  // False at the end of the copy's pipe.
  const auto readFrom = [&](Child& c) {
    char buf[4096];
    for (;;) {
      const ssize_t n = ::read(c.fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      c.pending.append(buf, n);
      take(c);
      return true;
    }
  };
  const auto limit = std::chrono::seconds(secondsPerIndex);
  std::vector<pollfd> polled;
  for (;;) {
    polled.clear();
    int waitMs = -1;
    const Clock::time_point now = Clock::now();
    for (const Child& c : children) {
      if (c.fd < 0) continue;
      polled.push_back({c.fd, POLLIN, 0});
      if (secondsPerIndex > 0) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(c.since + limit - now).count();
        waitMs = static_cast<int>(std::clamp<long long>(left, 0, waitMs < 0 ? INT_MAX : waitMs));
      }
    }
    if (polled.empty()) break;
    if (poll(polled.data(), polled.size(), waitMs) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    int replacements = 0;
    for (Child& c : children) {
      if (c.fd < 0) continue;
      const auto it = std::find_if(polled.begin(), polled.end(), [&](const pollfd& p) { return p.fd == c.fd; });
      if (it != polled.end() && it->revents != 0 && !readFrom(c)) {
        ::close(c.fd);
        c.fd = -1;
        continue;
      }
      if (secondsPerIndex <= 0 || Clock::now() < c.since + limit) continue;
      // Silent for longer than an index may take, with its index or between
      // two: stopped, and what it sent before it ended is still taken.
      const int held = c.held;
      stopCopy(c);
      while (readFrom(c)) {
      }
      ::close(c.fd);
      c.fd = -1;
      if (held >= 0 && c.held == held && !answered[static_cast<size_t>(held)]) {
        answered[static_cast<size_t>(held)] = true;
        (timedOut ? timedOut : lost)(held);
      }
      ++replacements;
    }
    // The copies stopped are replaced while indices are left to take.
    for (; replacements > 0 && next->load() < count; --replacements)
      if (!startCopy()) break;
  }
  for (const Child& c : children) {
    if (c.pid < 0) continue;
    int status = 0;
    while (waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  munmap(shared, sizeof(std::atomic<int>));
  for (int i = 0; i < count; ++i)
    if (!answered[static_cast<size_t>(i)]) lost(i);
  return true;
}

}  // namespace exporter
