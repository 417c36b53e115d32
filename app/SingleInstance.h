#pragma once
// One running copy per user: the first copy listens on a local socket; a later
// copy connects, asks the first to bring its window forward and ends.

#include <QObject>
#include <QString>

class QLocalServer;

class tSingleInstance : public QObject {
  Q_OBJECT
 public:
  explicit tSingleInstance(const QString& key, QObject* parent = nullptr);
  ~tSingleInstance() override;

  // True when a running copy answered on the key; it has been asked to come forward.
  bool NotifyRunning(int timeoutMs = 2000);
  // Starts listening on the key (a stale socket left by a crashed copy is replaced).
  bool Listen();
  QString Key() const { return Key_; }

 signals:
  void ActivateRequested();

 private:
  QString Key_;
  QLocalServer* Server_ = nullptr;
};

// "QuorxArchive" followed by the user id, in $XDG_RUNTIME_DIR when there is one.
QString SingleInstanceKey();
