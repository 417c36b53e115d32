// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSocketNotifier>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
const QByteArray ActivateRequest = QByteArrayLiteral("activate\n");
// "open " and the file's path, percent-encoded so that it stays one line.
const QByteArray OpenRequest = QByteArrayLiteral("open ");

// A folder of this user only: made with mode 0700, and refused when it belongs
// to someone else or others may write to it.
bool PrivateFolder(const QString& path) {
  QDir().mkpath(path);
  struct stat st {};
  const QByteArray native = QFile::encodeName(path);
  if (lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) return false;
  if ((st.st_mode & 0777) != 0700 && chmod(native.constData(), 0700) != 0) return false;
  return true;
}

// The socket's address; false when the path does not fit in one.
bool AddressOf(const QByteArray& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
  return true;
}

// Waits until fd is ready for `events` or the deadline passes.
bool WaitFor(int fd, short events, const QDeadlineTimer& deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    const int n = ::poll(&p, 1, int(std::max<qint64>(0, deadline.remainingTime())));
    if (n > 0) return true;
    if (n == 0 || errno != EINTR) return false;
  }
}

bool WriteAll(int fd, const QByteArray& bytes, const QDeadlineTimer& deadline) {
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
    if (n > 0) {
      done += n;
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!WaitFor(fd, POLLOUT, deadline)) return false;
    } else {
      return false;
    }
  }
  return true;
}
}  // namespace

QString SingleInstanceKey() {
  const QString name = QStringLiteral("QuorxArchive") + QString::number(getuid());
  // The user's private runtime folder, where no other user can plant the socket.
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir())
    return QDir::cleanPath(runtime) + QLatin1Char('/') + name;
  // Without one, a private folder of the user's, not the shared temporary folder.
  QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
  if (cache.isEmpty() || !QDir::isAbsolutePath(cache)) cache = QDir::homePath() + QStringLiteral("/.cache");
  const QString folder = QDir::cleanPath(cache) + QStringLiteral("/quorx-archive/run");
  if (PrivateFolder(QDir::cleanPath(cache) + QStringLiteral("/quorx-archive")) && PrivateFolder(folder))
    return folder + QLatin1Char('/') + name;
  return {};  // no safe place: the program runs without the single-instance check
}

SingleInstance::SingleInstance(const QString& key, QObject* parent) : QObject(parent), Key_(key) {}

SingleInstance::~SingleInstance() {
  for (auto it = Clients_.begin(); it != Clients_.end(); ++it) {
    delete it->notifier;
    ::close(it.key());
  }
  if (Listener_ >= 0) {
    delete Accepting_;
    ::close(Listener_);
    ::unlink(SocketPath().constData());
  }
}

QByteArray SingleInstance::SocketPath() const {
  const QString path = Key_.contains(QLatin1Char('/')) ? Key_ : QDir::tempPath() + QLatin1Char('/') + Key_;
  return QFile::encodeName(path);
}

bool SingleInstance::NotifyRunning(int timeoutMs, const QString& file) {
  if (Key_.isEmpty()) return false;
  sockaddr_un address;
  if (!AddressOf(SocketPath(), address)) return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  const QDeadlineTimer deadline(timeoutMs);
  bool answered = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  if (!answered && errno == EAGAIN)  // the first copy's queue is full for a moment
    answered = WaitFor(fd, POLLOUT, deadline) &&
               ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  if (answered) {
    QByteArray request;
    if (!file.isEmpty()) request += OpenRequest + QUrl::toPercentEncoding(file) + '\n';
    request += ActivateRequest;
    WriteAll(fd, request, deadline);
    ::shutdown(fd, SHUT_WR);
    // The first copy closes its end when it has read the requests.
    char byte;
    while (WaitFor(fd, POLLIN, deadline) && ::recv(fd, &byte, 1, 0) > 0) {
    }
  }
  ::close(fd);
  return answered;
}

bool SingleInstance::Listen() {
  if (Key_.isEmpty()) return false;
  if (Listener_ >= 0) return true;
  sockaddr_un address;
  const QByteArray path = SocketPath();
  if (!AddressOf(path, address)) return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  const auto bound = [&] { return ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0; };
  // Nobody answered on the key, so a socket left behind is stale.
  if (!bound() && !(errno == EADDRINUSE && ::unlink(path.constData()) == 0 && bound())) {
    ::close(fd);
    return false;
  }
  // The user's own: nobody else may connect.
  if (::chmod(path.constData(), 0600) != 0 || ::listen(fd, 16) != 0) {
    ::close(fd);
    ::unlink(path.constData());
    return false;
  }
  Listener_ = fd;
  Accepting_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
  connect(Accepting_, &QSocketNotifier::activated, this, [this] { AcceptClients(); });
  return true;
}

void SingleInstance::AcceptClients() {
  for (;;) {
    const int fd = ::accept4(Listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      if (errno == EINTR) continue;
      return;  // none left (EAGAIN), or an error the next connection may not have
    }
    Client& client = Clients_[fd];
    client.notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(client.notifier, &QSocketNotifier::activated, this, [this, fd] { ReadClient(fd); });
    ReadClient(fd);
  }
}

void SingleInstance::ReadClient(int fd) {
  auto it = Clients_.find(fd);
  if (it == Clients_.end()) return;
  char buf[4096];
  bool ended = false;  // the other copy is done (or gone)
  for (;;) {
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (n <= 0) {
      ended = true;
      break;
    }
    it->pending.append(buf, n);
    if (it->pending.size() > 64 * 1024) {  // no request is that long
      DropClient(fd);
      return;
    }
  }
  QByteArray lines;
  const qsizetype whole = it->pending.lastIndexOf('\n') + 1;
  lines = it->pending.left(whole);
  it->pending.remove(0, whole);
  if (ended) DropClient(fd);
  // The requests are handled last: a receiver may end this object.
  const QPointer<SingleInstance> alive(this);
  for (const QByteArray& request : lines.split('\n')) {
    if (!alive) return;
    const QByteArray line = request + '\n';
    if (line == ActivateRequest) {
      emit ActivateRequested();
    } else if (line.startsWith(OpenRequest)) {
      const QString file = QUrl::fromPercentEncoding(line.mid(OpenRequest.size()).chopped(1));
      if (QDir::isAbsolutePath(file)) emit OpenRequested(file);
    }
  }
}

void SingleInstance::DropClient(int fd) {
  const auto it = Clients_.find(fd);
  if (it == Clients_.end()) return;
  it->notifier->setEnabled(false);
  it->notifier->deleteLater();
  Clients_.erase(it);
  ::close(fd);
}
