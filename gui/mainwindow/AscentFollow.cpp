#include "gui/mainwindow/AscentFollow.h"

#include "gui/mainwindow/MainFrm.h"
#include "resources/rs_data.h"
#include "resources/rs_follow.h"
#include "gui/charts/Chart.h"

#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>
#include <QScopeGuard>
#include <QTabWidget>
#include <cstring>
#include <sys/stat.h>

AscentFollow::AscentFollow(TfmMainFrm& window) : QObject(&window), W_(window) {
  Status_ = new QLabel(&window);
  Status_->setObjectName(QStringLiteral("followStatus"));
  window.statusBar()->addPermanentWidget(Status_);
  Poll_.setInterval(PollMs);
  connect(&Poll_, &QTimer::timeout, this, [this] {
    // The poll is cheap when nothing changed: a stat of each file.
    if (Levels_.looksChanged() || Telemetry_.looksChanged() || Coordinates_.looksChanged()) {
      checkNow();
    } else {
      checkProtocol(false);
    }
  });
  Soon_.setSingleShot(true);
  Soon_.setInterval(50);
  connect(&Soon_, &QTimer::timeout, this, &AscentFollow::checkNow);
  connect(&Watcher_, &QFileSystemWatcher::fileChanged, this, [this] { Soon_.start(); });
  connect(window.ui().PageControlTU, &QTabWidget::currentChanged, this, &AscentFollow::redrawShownChart);
}

void AscentFollow::toggleByUser() {
  UserChose_ = true;
  On_ = !On_;
  W_.ui().idFollow->setChecked(On_);
  if (On_)
    start();
  else
    stop();
}

bool AscentFollow::recentlyChanged() const {
  const QString& edt = W_.State.PrimaryEdtPath;
  if (edt.isEmpty()) return false;
  const FileStamp levels = FileStamp::of(ResolvePath(edt));
  if (!levels.exists) return false;
  const qint64 age = W_.Seam.Now().toSecsSinceEpoch() - levels.mtimeNs / 1000000000;
  return age >= -RecentSeconds && age <= RecentSeconds;
}

void AscentFollow::primaryOpened() {
  if (!UserChose_) {
    On_ = recentlyChanged();
    W_.ui().idFollow->setChecked(On_);
  }
  if (On_)
    start();
  else
    stop();
}

void AscentFollow::primaryReloaded() {
  if (On_) start();
}

QString AscentFollow::protocolPath() const {
  const ArchiveState& s = W_.State;
  return s.PrimaryResPath != NoFile ? s.PrimaryResPath : ChangeExt(s.PrimaryEdtPath, rsExtRes);
}

void AscentFollow::start() {
  const ArchiveState& s = W_.State;
  if (s.PrimaryEdtPath.isEmpty()) return;
  Levels_.reset(s.PrimaryEdtPath);
  Raw_ = W_.RawLoaded() && s.TlmPath != NoFile && s.CrdPath != NoFile;
  Telemetry_.reset(Raw_ ? s.TlmPath : QString());
  Coordinates_.reset(Raw_ ? s.CrdPath : QString());
  // The records the open drew are where the readers start when the open said
  // what it took of each file; the next read takes only what came after.
  // Otherwise what the window drew is drawn again from what the readers take,
  // so that each record is on the charts once, however the file grew in between.
  const auto adopted = [](AppendReader& reader, const Drawn& drawn) {
    return drawn.known && reader.adopt(drawn.bytes, drawn.lastWind, drawn.taken);
  };
  LevelsFresh_ = !adopted(Levels_, DrawnLevels_);
  TelemetryFresh_ = Raw_ && !adopted(Telemetry_, DrawnTelemetry_);
  CoordinatesFresh_ = Raw_ && !adopted(Coordinates_, DrawnCoordinates_);
  Updated_.clear();
  Protocol_ = FileStamp::of(ResolvePath(protocolPath()));
  Poll_.start();
  checkNow();
}

namespace {

QByteArray BytesOf(const tBaseArray& records) {
  if (records.Count() == 0) return {};
  return QByteArray(reinterpret_cast<const char*>(records.Item(0)), qsizetype(records.Count()) * records.ItemSize());
}

}  // namespace

AscentFollow::Drawn AscentFollow::Drawn::of(const tBaseArray& records, int lastWind, const FileTaken& taken) {
  return Drawn{true, BytesOf(records), lastWind, taken};
}

void AscentFollow::drawnLevels(const tBaseArray& levels, int lastWind, const FileTaken& taken) {
  DrawnLevels_ = Drawn::of(levels, lastWind, taken);
  DrawnTelemetry_ = DrawnCoordinates_ = Drawn{};
}

void AscentFollow::drawnRaw(const tBaseArray& telemetry, const FileTaken& telemetryTaken,
                            const tBaseArray& coordinates, const FileTaken& coordinatesTaken) {
  DrawnTelemetry_ = Drawn::of(telemetry, -1, telemetryTaken);
  DrawnCoordinates_ = Drawn::of(coordinates, -1, coordinatesTaken);
}

void AscentFollow::forgetDrawn() { DrawnLevels_ = DrawnTelemetry_ = DrawnCoordinates_ = Drawn{}; }

bool AscentFollow::Drawn::sameAs(const AppendReader& reader) const {
  if (!known) return false;
  const tBaseArray& r = reader.records();
  if (qsizetype(r.Count()) * r.ItemSize() != bytes.size()) return false;
  if (lastWind != reader.lastWind()) return false;
  return bytes.isEmpty() || std::memcmp(bytes.constData(), r.Item(0), size_t(bytes.size())) == 0;
}

void AscentFollow::stop() {
  forgetDrawn();
  Poll_.stop();
  Soon_.stop();
  if (!Watcher_.files().isEmpty()) Watcher_.removePaths(Watcher_.files());
  if (Status_) Status_->clear();
}

void AscentFollow::shutDown() {
  stop();
  On_ = false;
  Dirty_.clear();
  disconnect(W_.ui().PageControlTU, nullptr, this, nullptr);
}

void AscentFollow::checkNow() {
  const auto forget = qScopeGuard([this] { forgetDrawn(); });
  if (!On_ || !W_.Charts.srTemp || Levels_.path().isEmpty()) return;
  ChartSet& charts = W_.Charts;
  QStringList problems;
  bool updated = false;
  auto problem = [&problems](const AppendReader& reader, const AppendReader::Result& r) {
    if (r.outcome == AppendReader::Outcome::Missing)
      problems << rsFollowMissing + FileNameOf(reader.path());
    else if (r.outcome == AppendReader::Outcome::Failed)
      problems << rsFollowUnreadable + FileNameOf(reader.path()) + QStringLiteral(" (") +
                      ReadResult{r.error, 0, {}}.reason() + QLatin1Char(')');
  };
  // Where the points of a read start: 0 after a start or a reload (the series
  // emptied first), the first new record after an append, nothing otherwise.
  auto from = [](const AppendReader::Result& r, bool& fresh) -> int {
    using O = AppendReader::Outcome;
    if (r.outcome == O::Missing || r.outcome == O::Failed) return -1;
    if (fresh || r.outcome == O::Reloaded) {
      fresh = false;
      return 0;
    }
    return r.outcome == O::Appended ? r.firstNew : -1;
  };

  const AppendReader::Result lv = Levels_.read();
  problem(Levels_, lv);
  if (const int first = from(lv, LevelsFresh_); first >= 0) {
    W_.State.PrimaryLastWind = Levels_.lastWind();
    if (first == 0 && DrawnLevels_.sameAs(Levels_)) {
      // The open drew just these levels a moment ago.
    } else {
      if (first == 0) charts.ClearPrimaryLevelsKeepingZoom();
      charts.AppendLevels(Levels_.records(), first, Levels_.lastWind());
      changed({charts.ChrtTemp, charts.ChrtWind, charts.ChrtZ, charts.ChrtXY});
    }
    updated = true;
  }
  if (Raw_) {
    const AppendReader::Result tl = Telemetry_.read();
    const AppendReader::Result cr = Coordinates_.read();
    problem(Telemetry_, tl);
    problem(Coordinates_, cr);
    int tFirst = from(tl, TelemetryFresh_);
    int cFirst = from(cr, CoordinatesFresh_);
    // Records the open drew a moment ago are on the charts already.
    bool kept = false;
    if (tFirst == 0 && DrawnTelemetry_.sameAs(Telemetry_)) tFirst = -1, kept = true;
    if (cFirst == 0 && DrawnCoordinates_.sameAs(Coordinates_)) cFirst = -1, kept = true;
    if (kept) updated = true;
    if (tFirst == 0) charts.ClearTelemetryKeepingZoom();
    if (cFirst == 0) charts.ClearCoordinatesKeepingZoom();
    if (tFirst >= 0 || cFirst >= 0) {
      charts.AppendRawData(Telemetry_.records(), tFirst >= 0 ? tFirst : Telemetry_.records().Count(),
                           Coordinates_.records(), cFirst >= 0 ? cFirst : Coordinates_.records().Count());
      if (tFirst >= 0) changed({charts.ChrtTLM});
      if (cFirst >= 0) changed({charts.ChrtCRD});
      updated = true;
    }
  }
  checkProtocol(false);
  if (W_.State.PrimaryResPath != NoFile && !Protocol_.exists)
    problems << rsFollowMissing + FileNameOf(W_.State.PrimaryResPath);
  watchFiles();
  if (updated || Updated_.isEmpty()) Updated_ = W_.Seam.Now().toString(QStringLiteral("hh:mm:ss"));
  updateStatus(problems);
}

AscentFollow::FileStamp AscentFollow::FileStamp::of(const QString& path) {
  struct stat st {};
  if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  return FileStamp{true, qint64(st.st_size), int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

void AscentFollow::checkProtocol(bool force) {
  const QString path = protocolPath();
  const QString resolved = ResolvePath(path);
  const FileStamp now = FileStamp::of(resolved);
  if (!force && now == Protocol_) return;
  // A protocol that vanished leaves its page as it was.
  if (now.exists && !W_.readProtocolPage(resolved)) return;  // tried again at the next poll
  Protocol_ = now;
}

void AscentFollow::watchFiles() {
  QStringList wanted;
  for (const AppendReader* r : {&Levels_, &Telemetry_, &Coordinates_})
    if (!r->path().isEmpty() && !r->missing()) wanted << ResolvePath(r->path());
  if (Protocol_.exists) wanted << ResolvePath(protocolPath());
  // A file replaced under its name drops out of the watcher; it is added again.
  const QStringList watched = Watcher_.files();
  for (const QString& p : wanted)
    if (!watched.contains(p)) Watcher_.addPath(p);
}

void AscentFollow::changed(std::initializer_list<Chart*> charts) {
  const QWidget* page = W_.ui().PageControlTU->currentWidget();
  for (Chart* c : charts) {
    if (!c) continue;
    if (page && page->isAncestorOf(c)) {
      Dirty_.remove(c);
      ChartSet::Refresh(c);
    } else {
      Dirty_.insert(c);
    }
  }
}

void AscentFollow::redrawShownChart() {
  const QWidget* page = W_.ui().PageControlTU->currentWidget();
  if (!page) return;
  for (auto it = Dirty_.begin(); it != Dirty_.end();) {
    if (page->isAncestorOf(*it)) {
      ChartSet::Refresh(*it);
      it = Dirty_.erase(it);
    } else {
      ++it;
    }
  }
}

bool AscentFollow::chartPending(const Chart* chart) const { return Dirty_.contains(const_cast<Chart*>(chart)); }

void AscentFollow::updateStatus(const QStringList& problems) {
  QString text = rsFollowUpdated.arg(Updated_).arg(Levels_.records().Count());
  if (!problems.isEmpty()) text += QStringLiteral("; ") + problems.join(QStringLiteral("; "));
  showStatus(text);
}

void AscentFollow::showStatus(const QString& text) {
  if (Status_) Status_->setText(text);
}
