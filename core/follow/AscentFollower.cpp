// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/follow/AscentFollower.h"

#include "core/calendar/AscentProgress.h"
#include "resources/rs_data.h"
#include "resources/rs_follow.h"

#include <QFile>
#include <QScopeGuard>
#include <algorithm>
#include <cstring>
#include <sys/stat.h>

AscentFollower::AscentFollower(ArchiveState& state, std::function<QDateTime()> clock, QObject* parent)
    : QObject(parent), State_(state), Clock_(std::move(clock)) {
  Poll_.setInterval(PollMs);
  connect(&Poll_, &QTimer::timeout, this, [this] {
    // The poll is cheap when nothing changed: a stat of each file.
    if (Levels_.looksChanged() || Telemetry_.looksChanged() || Coordinates_.looksChanged())
      checkNow();
    else
      checkProtocol();
  });
  Soon_.setSingleShot(true);
  Soon_.setInterval(50);
  connect(&Soon_, &QTimer::timeout, this, &AscentFollower::checkNow);
  connect(&Watcher_, &QFileSystemWatcher::fileChanged, this, [this] { Soon_.start(); });
}

void AscentFollower::toggleByUser() {
  UserChose_ = true;
  On_ = !On_;
  emit switched(On_);
  if (On_)
    start();
  else
    stop();
}

QDateTime AscentFollower::newestChange() const {
  const ArchiveState& s = State_;
  if (s.PrimaryEdtPath.isEmpty()) return {};
  int64_t newest = -1;
  for (const QString& path : {s.PrimaryEdtPath, s.PrimaryResPath, s.TlmPath, s.CrdPath}) {
    if (path == NoFile) continue;
    const FileStamp stamp = FileStamp::of(ResolvePath(path));
    if (stamp.exists) newest = std::max(newest, stamp.mtimeNs);
  }
  return newest < 0 ? QDateTime() : QDateTime::fromMSecsSinceEpoch(newest / 1000000);
}

bool AscentFollower::shouldFollow() const {
  // Files changed a moment ago alone are not enough: an archive copied from a
  // backup has every file new. The ascent's term must be recent too.
  const QDateTime term = State_.AscentTime > 0 ? DaysToDateTime(State_.AscentTime) : QDateTime();
  return ascentInProgress(term, State_.HourShift, State_.SoundingInterval, newestChange(), Clock_());
}

void AscentFollower::primaryOpened(bool rawShown) {
  RawShown_ = rawShown;
  if (!UserChose_) {
    On_ = shouldFollow();
    emit switched(On_);
  }
  if (On_)
    start();
  else
    stop();
}

void AscentFollower::primaryReloaded(bool rawShown) {
  RawShown_ = rawShown;
  if (On_) start();
}

QString AscentFollower::protocolPath() const {
  return State_.PrimaryResPath != NoFile ? State_.PrimaryResPath : ChangeExt(State_.PrimaryEdtPath, rsExtRes);
}

void AscentFollower::start() {
  const ArchiveState& s = State_;
  if (s.PrimaryEdtPath.isEmpty()) return;
  Levels_.reset(s.PrimaryEdtPath);
  Raw_ = RawShown_ && s.TlmPath != NoFile && s.CrdPath != NoFile;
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

AscentFollower::Drawn AscentFollower::Drawn::of(const tBaseArray& records, int lastWind, const FileTaken& taken) {
  return Drawn{true, BytesOf(records), lastWind, taken};
}

void AscentFollower::drawnLevels(const tBaseArray& levels, int lastWind, const FileTaken& taken) {
  DrawnLevels_ = Drawn::of(levels, lastWind, taken);
  DrawnTelemetry_ = DrawnCoordinates_ = Drawn{};
}

void AscentFollower::drawnRaw(const tBaseArray& telemetry, const FileTaken& telemetryTaken,
                              const tBaseArray& coordinates, const FileTaken& coordinatesTaken) {
  DrawnTelemetry_ = Drawn::of(telemetry, -1, telemetryTaken);
  DrawnCoordinates_ = Drawn::of(coordinates, -1, coordinatesTaken);
}

void AscentFollower::forgetDrawn() { DrawnLevels_ = DrawnTelemetry_ = DrawnCoordinates_ = Drawn{}; }

bool AscentFollower::Drawn::sameAs(const AppendReader& reader) const {
  if (!known) return false;
  const tBaseArray& r = reader.records();
  if (qsizetype(r.Count()) * r.ItemSize() != bytes.size()) return false;
  if (lastWind != reader.lastWind()) return false;
  return bytes.isEmpty() || std::memcmp(bytes.constData(), r.Item(0), size_t(bytes.size())) == 0;
}

void AscentFollower::stop() {
  forgetDrawn();
  Poll_.stop();
  Soon_.stop();
  if (!Watcher_.files().isEmpty()) Watcher_.removePaths(Watcher_.files());
  emit stopped();
}

void AscentFollower::shutDown() {
  stop();
  On_ = false;
}

void AscentFollower::checkNow() {
  const auto forget = qScopeGuard([this] { forgetDrawn(); });
  if (!On_ || Levels_.path().isEmpty()) return;
  FollowUpdate update;
  QStringList problems;
  bool gained = false;
  auto problem = [&problems](const AppendReader& reader, const AppendReader::Result& r) {
    if (r.outcome == AppendReader::Outcome::Missing)
      problems << rsFollowMissing + FileNameOf(reader.path());
    else if (r.outcome == AppendReader::Outcome::Failed)
      problems << rsFollowUnreadable + FileNameOf(reader.path()) + QStringLiteral(" (") +
                      ReadResult{r.error, 0, {}}.reason() + QLatin1Char(')');
  };
  // Where the records of a read start: 0 after a start or a reload (what was
  // shown is emptied first), the first new record after an append, nothing otherwise.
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
    State_.PrimaryLastWind = Levels_.lastWind();
    // Levels the open drew a moment ago are shown already.
    if (first > 0 || !DrawnLevels_.sameAs(Levels_)) update.levelsFrom = first;
    gained = true;
  }
  if (Raw_) {
    const AppendReader::Result tl = Telemetry_.read();
    const AppendReader::Result cr = Coordinates_.read();
    problem(Telemetry_, tl);
    problem(Coordinates_, cr);
    int tFirst = from(tl, TelemetryFresh_);
    int cFirst = from(cr, CoordinatesFresh_);
    // Records the open drew a moment ago are on the charts already.
    if (tFirst == 0 && DrawnTelemetry_.sameAs(Telemetry_)) tFirst = -1, gained = true;
    if (cFirst == 0 && DrawnCoordinates_.sameAs(Coordinates_)) cFirst = -1, gained = true;
    if (tFirst >= 0 || cFirst >= 0) gained = true;
    update.telemetryFrom = tFirst;
    update.coordinatesFrom = cFirst;
  }
  checkProtocol();
  if (State_.PrimaryResPath != NoFile && !Protocol_.exists)
    problems << rsFollowMissing + FileNameOf(State_.PrimaryResPath);
  watchFiles();
  if (gained || Updated_.isEmpty()) Updated_ = Clock_().toString(QStringLiteral("hh:mm:ss"));
  update.status = rsFollowUpdated.arg(Updated_).arg(Levels_.records().Count());
  if (!problems.isEmpty()) update.status += QStringLiteral("; ") + problems.join(QStringLiteral("; "));
  emit updated(update);
}

AscentFollower::FileStamp AscentFollower::FileStamp::of(const QString& path) {
  struct stat st {};
  if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  return FileStamp{true, qint64(st.st_size), int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

bool AscentFollower::checkProtocol() {
  const QString resolved = ResolvePath(protocolPath());
  const FileStamp now = FileStamp::of(resolved);
  if (now == Protocol_) return false;
  // A protocol that vanished leaves its page as it was.
  if (now.exists && (!ReadProtocol_ || !ReadProtocol_(resolved))) return false;  // tried again at the next poll
  Protocol_ = now;
  return true;
}

void AscentFollower::watchFiles() {
  QStringList wanted;
  for (const AppendReader* r : {&Levels_, &Telemetry_, &Coordinates_})
    if (!r->path().isEmpty() && !r->missing()) wanted << ResolvePath(r->path());
  if (Protocol_.exists) wanted << ResolvePath(protocolPath());
  // A file replaced under its name drops out of the watcher; it is added again.
  const QStringList watched = Watcher_.files();
  for (const QString& p : wanted)
    if (!watched.contains(p)) Watcher_.addPath(p);
}
