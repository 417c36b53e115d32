#include "SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <QUrl>

#include <sys/stat.h>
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

tSingleInstance::tSingleInstance(const QString& key, QObject* parent) : QObject(parent), Key_(key) {}

tSingleInstance::~tSingleInstance() {
  if (Server_) Server_->close();
}

bool tSingleInstance::NotifyRunning(int timeoutMs, const QString& file) {
  if (Key_.isEmpty()) return false;
  QLocalSocket socket;
  socket.connectToServer(Key_);
  if (!socket.waitForConnected(timeoutMs)) return false;
  if (!file.isEmpty()) socket.write(OpenRequest + QUrl::toPercentEncoding(file) + '\n');
  socket.write(ActivateRequest);
  socket.waitForBytesWritten(timeoutMs);
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(timeoutMs);
  return true;
}

bool tSingleInstance::Listen() {
  if (Key_.isEmpty()) return false;
  if (!Server_) {
    Server_ = new QLocalServer(this);
    Server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(Server_, &QLocalServer::newConnection, this, [this] {
      while (QLocalSocket* s = Server_->nextPendingConnection()) {
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        auto handle = [this, s] {
          while (s->canReadLine()) {
            const QByteArray line = s->readLine();
            if (line == ActivateRequest) {
              emit ActivateRequested();
            } else if (line.startsWith(OpenRequest) && line.endsWith('\n')) {
              const QString file = QUrl::fromPercentEncoding(line.mid(OpenRequest.size()).chopped(1));
              if (QDir::isAbsolutePath(file)) emit OpenRequested(file);
            }
          }
        };
        connect(s, &QLocalSocket::readyRead, this, handle);
        handle();
      }
    });
  }
  if (Server_->isListening()) return true;
  if (Server_->listen(Key_)) return true;
  // Nobody answered on the key, so a socket left behind is stale.
  QLocalServer::removeServer(Key_);
  return Server_->listen(Key_);
}
