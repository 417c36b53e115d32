// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Following an ascent in progress: while it is on, the primary's levels file,
// its raw files and its protocol are watched (file-system notices and a poll
// of size and time every two seconds, since notices are missed on network
// shares), and only what was appended is read. Each check is reported
// (updated()) for the window to show; nothing here draws or knows a widget.

#include "core/data/arcdata.h"
#include "core/follow/AppendReader.h"

#include <QByteArray>
#include <QDateTime>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <functional>

// What one check found. For each file, where the records to show start in its
// reader's records(): -1 nothing new to show, 0 everything again from the start
// (what was shown of the file is emptied first), n the records from n on are
// appended to what is shown.
struct FollowUpdate {
  int levelsFrom = -1;
  int telemetryFrom = -1;
  int coordinatesFrom = -1;
  QString status;  // the status line: the time of the last update, the level count, the problems
};

class AscentFollower : public QObject {
  Q_OBJECT
 public:
  static constexpr int PollMs = 2000;

  // Follows the files that `state` names (the primary's levels, raw files and
  // protocol) and keeps its PrimaryLastWind to what the levels reader took.
  // `clock` gives the time now (the seam's clock).
  AscentFollower(ArchiveState& state, std::function<QDateTime()> clock, QObject* parent = nullptr);

  // Reads the primary's protocol page again from the file at `path`; false when
  // it cannot be read (it is tried again at the next check).
  void setProtocolReader(std::function<bool(const QString& path)> reader) { ReadProtocol_ = std::move(reader); }

  bool isOn() const { return On_; }
  // The user's choice; from then on it stays for the run.
  void toggleByUser();
  bool userChose() const { return UserChose_; }
  // The rule for an ascent just opened: followed when it is in progress, its
  // term (by the clock shift) less than the term interval and three hours ago
  // and its files changed in the last ten minutes (ascentInProgress).
  bool shouldFollow() const;
  // A primary was opened (with its raw data on the charts or not): on or off by
  // the rule unless the user chose, and the following starts on its files.
  void primaryOpened(bool rawShown);
  // The primary's files were read again by hand: the following starts over on what they hold now.
  void primaryReloaded(bool rawShown);
  // Reads what the followed files gained and reports it; what the poll and the notices run.
  void checkNow();
  void stop();
  // The window closes: nothing is followed any more.
  void shutDown();

  // What an open has just drawn from the files. When following starts right
  // after and its readers take the very same records, what is shown stays as it
  // is instead of being emptied and shown again. Any other check forgets it.
  // With what the readers took of each file (FileTaken), following starts where
  // the open's reads ended instead of reading the files again.
  void drawnLevels(const tBaseArray& levels, int lastWind, const FileTaken& taken);
  void drawnRaw(const tBaseArray& telemetry, const FileTaken& telemetryTaken, const tBaseArray& coordinates,
                const FileTaken& coordinatesTaken);

  const AppendReader& levels() const { return Levels_; }
  const AppendReader& telemetry() const { return Telemetry_; }
  const AppendReader& coordinates() const { return Coordinates_; }

 signals:
  void switched(bool on);  // the rule or the user turned following on or off
  void updated(const FollowUpdate& update);
  void stopped();  // nothing is followed: the status line is empty

 private:
  void start();
  // The newest last write of the primary's files (levels, protocol, raw); invalid when none is there.
  QDateTime newestChange() const;
  bool checkProtocol();  // false when the protocol was not read this time
  void watchFiles();
  QString protocolPath() const;

  ArchiveState& State_;
  std::function<QDateTime()> Clock_;
  std::function<bool(const QString&)> ReadProtocol_;
  bool On_ = false;
  bool UserChose_ = false;
  bool RawShown_ = false;  // the raw data are on the charts
  bool Raw_ = false;       // the raw files are followed too
  // The next good read of the reader shows its records from the start.
  bool LevelsFresh_ = false, TelemetryFresh_ = false, CoordinatesFresh_ = false;
  QString Updated_;  // the time of the last update, "hh:mm:ss"
  AppendReader Levels_{AppendReader::Kind::Levels};
  AppendReader Telemetry_{AppendReader::Kind::Telemetry};
  AppendReader Coordinates_{AppendReader::Kind::Coordinates};
  struct FileStamp {
    bool exists = false;
    qint64 size = -1;
    int64_t mtimeNs = 0;  // the modification time as the system keeps it
    bool operator==(const FileStamp&) const = default;
    static FileStamp of(const QString& path);  // one stat; not there (or a folder): !exists
  };
  FileStamp Protocol_;
  QFileSystemWatcher Watcher_;
  QTimer Poll_;
  QTimer Soon_;  // gathers the notices of one write into one check
  struct Drawn {
    bool known = false;
    QByteArray bytes;
    int lastWind = -1;
    FileTaken taken;
    static Drawn of(const tBaseArray& records, int lastWind, const FileTaken& taken);
    // The reader holds just these records (and, for levels, the same last wind).
    bool sameAs(const AppendReader& reader) const;
  };
  Drawn DrawnLevels_, DrawnTelemetry_, DrawnCoordinates_;
  void forgetDrawn();
};
