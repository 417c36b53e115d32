#pragma once
// Following an ascent in progress: while it is on, the primary's levels file,
// its raw files and its protocol are watched (file-system notices and a poll
// of size and time every two seconds, since notices are missed on network
// shares), and only what was appended is read and added to the charts.

#include "core/follow/AppendReader.h"

#include <QByteArray>
#include <QDateTime>
#include <QFileSystemWatcher>
#include <cstdint>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

class QLabel;
class TfmMainFrm;
class Chart;

class AscentFollow : public QObject {
  Q_OBJECT
 public:
  static constexpr int PollMs = 2000;
  // On by itself when the levels file changed this recently.
  static constexpr int RecentSeconds = 10 * 60;

  // Adds the status label to the window's status bar.
  explicit AscentFollow(TfmMainFrm& window);

  bool isOn() const { return On_; }
  QLabel* statusLabel() const { return Status_; }
  // The user's choice; from then on it stays for the run.
  void toggleByUser();
  bool userChose() const { return UserChose_; }
  // A primary was opened: on or off by the rule unless the user chose, and the
  // following starts on its files.
  void primaryOpened();
  // The primary's files were read again by hand: the following starts over on what they hold now.
  void primaryReloaded();
  // Reads what the followed files gained and shows it; what the poll and the notices run.
  void checkNow();
  void stop();
  // The window closes: nothing is followed or drawn any more.
  void shutDown();
  void showStatus(const QString& text);
  // What an open has just drawn on the charts from the files. When following starts
  // right after and its readers take the very same records, the charts are left as
  // they are instead of being cleared and drawn again. Any other check forgets it.
  // With what the readers took of each file (FileTaken), following starts where
  // the open's reads ended instead of reading the files again.
  void drawnLevels(const tBaseArray& levels, int lastWind, const FileTaken& taken);
  void drawnRaw(const tBaseArray& telemetry, const FileTaken& telemetryTaken, const tBaseArray& coordinates,
                const FileTaken& coordinatesTaken);

  const AppendReader& levels() const { return Levels_; }
  // The chart has points that are drawn when its page is shown.
  bool chartPending(const Chart* chart) const;

 private:
  void start();
  bool recentlyChanged() const;
  void checkProtocol(bool force);
  void watchFiles();
  void changed(std::initializer_list<Chart*> charts);
  void redrawShownChart();
  void updateStatus(const QStringList& problems);
  QString protocolPath() const;

  TfmMainFrm& W_;
  bool On_ = false;
  bool UserChose_ = false;
  bool Raw_ = false;  // the raw files are followed too
  // The next good read of the reader draws its series from the start.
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
  QSet<Chart*> Dirty_;  // charts with points not yet drawn: drawn when shown
  QPointer<QLabel> Status_;
};
