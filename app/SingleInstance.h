#pragma once
// One running copy per user: the first copy listens on a local socket; a later
// copy connects, asks the first to bring its window forward (and to open the
// ascent file it was started with, if any) and ends.

#include <QObject>
#include <QString>

class QLocalServer;

class tSingleInstance : public QObject {
  Q_OBJECT
 public:
  explicit tSingleInstance(const QString& key, QObject* parent = nullptr);
  ~tSingleInstance() override;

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
  QString Key_;
  QLocalServer* Server_ = nullptr;
};

// "QuorxArchive" followed by the user id, in $XDG_RUNTIME_DIR when there is one,
// else in a folder of the user's own (mode 0700) below $XDG_CACHE_HOME (default
// ~/.cache), never in a folder other users can write to.
QString SingleInstanceKey();
