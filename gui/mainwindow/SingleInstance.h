// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One running copy per user: the first copy listens on a local socket; a later
// copy connects, asks the first to bring its window forward (and to open the
// ascent file it was started with, if any) and ends.

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

class QSocketNotifier;

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  // `key` is the socket's path; a name without a folder is in the temporary folder.
  explicit SingleInstance(const QString& key, QObject* parent = nullptr);
  ~SingleInstance() override;

  // True when a running copy answered on the key; it has been asked to come forward,
  // and to open `file` when one is given (an absolute path).
  bool NotifyRunning(int timeoutMs = 2000, const QString& file = {});
  // Starts listening on the key (a stale socket left by a crashed copy is replaced).
  bool Listen();
  QString Key() const { return Key_; }

 signals:
  void ActivateRequested();
  void OpenRequested(const QString& file);

 private:
  // A plain Unix socket and the event loop's notifiers: the program needs no
  // network library for this.
  void AcceptClients();
  void ReadClient(int fd);
  void DropClient(int fd);
  QByteArray SocketPath() const;

  QString Key_;
  int Listener_ = -1;
  QSocketNotifier* Accepting_ = nullptr;
  struct Client {
    QSocketNotifier* notifier = nullptr;
    QByteArray pending;  // a line not yet whole
  };
  QHash<int, Client> Clients_;
};

// "QuorxArchive" followed by the user id, in $XDG_RUNTIME_DIR when there is one,
// else in a folder of the user's own (mode 0700) below $XDG_CACHE_HOME (default
// ~/.cache), never in a folder other users can write to.
QString SingleInstanceKey();
