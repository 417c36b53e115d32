#include "SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace {
const QByteArray ActivateRequest = QByteArrayLiteral("activate\n");
}

QString SingleInstanceKey() {
  const QString name = QStringLiteral("QuorxArchive") + QString::number(getuid());
  // The user's private runtime folder, where no other user can plant the socket;
  // without one, the temporary folder.
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir())
    return QDir::cleanPath(runtime) + QLatin1Char('/') + name;
  return name;
}

tSingleInstance::tSingleInstance(const QString& key, QObject* parent) : QObject(parent), Key_(key) {}

tSingleInstance::~tSingleInstance() {
  if (Server_) Server_->close();
}

bool tSingleInstance::NotifyRunning(int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(Key_);
  if (!socket.waitForConnected(timeoutMs)) return false;
  socket.write(ActivateRequest);
  socket.waitForBytesWritten(timeoutMs);
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(timeoutMs);
  return true;
}

bool tSingleInstance::Listen() {
  if (!Server_) {
    Server_ = new QLocalServer(this);
    Server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(Server_, &QLocalServer::newConnection, this, [this] {
      while (QLocalSocket* s = Server_->nextPendingConnection()) {
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        auto handle = [this, s] {
          if (s->canReadLine() && s->readLine() == ActivateRequest) emit ActivateRequested();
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
