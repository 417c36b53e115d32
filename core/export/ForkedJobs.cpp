// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/export/ForkedJobs.h"

#include <algorithm>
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

// The copy's side: indices from the shared counter, one answer line per index.
[[noreturn]] void serve(std::atomic<int>* next, int count, int fd, const std::function<QStringList(int)>& work) {
  // A parent killed takes its copies along; SIGTERM, so that a copy removes
  // the temporary file it is writing.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() == 1) _exit(1);
  for (int i = next->fetch_add(1); i < count; i = next->fetch_add(1)) {
    QStringList fields = work(i);
    fields.prepend(QString::number(i));
    if (!writeAll(fd, encodeLine(fields))) _exit(1);
  }
  // The streams and objects are the parent's copies: nothing of them is flushed
  // or destroyed here.
  _exit(0);
}

struct Child {
  pid_t pid = -1;
  int fd = -1;
  QByteArray pending;  // a line not yet whole
};

}  // namespace

bool runForked(int jobs, int count, const std::function<QStringList(int)>& work,
               const std::function<void(int, const QStringList&)>& finished, const std::function<void(int)>& lost) {
  void* shared = mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) return false;
  auto* next = new (shared) std::atomic<int>(0);
  static_assert(std::atomic<int>::is_always_lock_free, "the counter is shared between processes");

  std::fflush(nullptr);  // nothing buffered is written twice
  std::vector<Child> children;
  for (int k = 0; k < jobs; ++k) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) break;
    const pid_t pid = fork();
    if (pid == 0) {
      ::close(fds[0]);
      for (const Child& c : children) ::close(c.fd);
      serve(next, count, fds[1], work);
    }
    ::close(fds[1]);
    if (pid < 0) {
      ::close(fds[0]);
      break;
    }
    children.push_back({pid, fds[0], {}});
  }
  if (children.empty()) {
    munmap(shared, sizeof(std::atomic<int>));
    return false;
  }

  std::vector<bool> answered(static_cast<size_t>(count), false);
  std::vector<pollfd> polled;
  for (;;) {
    polled.clear();
    for (const Child& c : children)
      if (c.fd >= 0) polled.push_back({c.fd, POLLIN, 0});
    if (polled.empty()) break;
    if (poll(polled.data(), polled.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (Child& c : children) {
      if (c.fd < 0) continue;
      const auto it = std::find_if(polled.begin(), polled.end(), [&](const pollfd& p) { return p.fd == c.fd; });
      if (it == polled.end() || it->revents == 0) continue;
      char buf[4096];
      const ssize_t n = ::read(c.fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ::close(c.fd);
        c.fd = -1;
        continue;
      }
      c.pending.append(buf, n);
      for (qsizetype end = c.pending.indexOf('\n'); end >= 0; end = c.pending.indexOf('\n')) {
        QStringList fields = decodeLine(c.pending.left(end + 1));
        c.pending.remove(0, end + 1);
        bool ok = false;
        const int i = fields.value(0).toInt(&ok);
        if (!ok || i < 0 || i >= count || answered[static_cast<size_t>(i)]) continue;
        answered[static_cast<size_t>(i)] = true;
        fields.removeFirst();
        finished(i, fields);
      }
    }
  }
  for (const Child& c : children) {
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
