// SPDX-License-Identifier: GPL-3.0-or-later
// Opening, reloading and clearing ascents.
#include "gui/mainwindow/MainFrm.h"
#include "gui/mainwindow/UserSettings.h"

#include "core/follow/AppendReader.h"
#include "core/follow/AscentFollower.h"
#include "gui/follow/FollowView.h"
#include "core/delivery/Notes.h"
#include "gui/selection/SelTermFrm.h"
#include "resources/rs_data.h"
#include "resources/rs_follow.h"
#include "resources/rs_main.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QScopeGuard>
#include <QThread>

namespace {

// The extension of the file name, dot included, in upper case; empty without one.
QString UpperExt(const QString& path) {
  const QString name = FileNameOf(path);
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : name.mid(dot).toUpper();
}

// The eight-character ascent name of a file: its base name cut to 8 characters.
QString NameOf(const QString& path) { return BaseName(path).left(8).toUpper(); }

// A file name chosen in a dialog or found by a search, as the disk spells it.
// A path the user picked keeps its case: on a case-sensitive disk an upper-cased
// copy would name another file.
QString OnDisk(const QString& fileName) {
  QString path = QDir::fromNativeSeparators(fileName);
  if (QDir::isRelativePath(path)) path = QFileInfo(path).absoluteFilePath();
  return ResolvePath(path);
}

bool Exists(const QString& path) { return path != NoFile && FileExists(path); }

// Both folders name the same place on disk.
bool SameFolder(const QString& a, const QString& b) {
  const QString ca = QFileInfo(ResolvePath(a)).canonicalFilePath();
  const QString cb = QFileInfo(ResolvePath(b)).canonicalFilePath();
  if (!ca.isEmpty() && !cb.isEmpty()) return ca == cb;
  auto plain = [](QString s) {
    while (s.size() > 1 && s.endsWith(QLatin1Char('/'))) s.chop(1);
    return s;
  };
  return plain(a).compare(plain(b), Qt::CaseInsensitive) == 0;
}

// Reads a Windows-1251 text file into the list box, one item per line, each line
// unchanged but for its line end (CR LF, LF or CR). False when it cannot be read.
bool LoadTextLines(QListWidget* list, const QString& path) {
  QFile f(ResolvePath(path));
  if (!f.open(QIODevice::ReadOnly | QIODevice::ExistingOnly)) return false;
  const QByteArray bytes = f.readAll();
  if (f.error() != QFileDevice::NoError) return false;
  const QString text = FromWindows1251(bytes);
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
    lines << text.mid(start, i - start);
    if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
    start = i + 1;
  }
  if (start < n) lines << text.mid(start);
  list->clear();
  list->addItems(lines);
  return true;
}

// For a file refused for its size, a line that names it and its size.
QString SizeNote(const ReadResult& r, const QString& path) {
  if (r.error != ReadError::TooLarge) return {};
  return QLatin1Char('\n') + path + rsMainTooLarge.arg(QFileInfo(ResolvePath(path)).size());
}

void ClearRawArrays(ArchiveState& state) {
  state.TlmRecords.Clear();
  state.CrdRecords.Clear();
}

bool RawArraysHoldData(const ArchiveState& state) {
  return state.TlmRecords.Count() > 0 || state.CrdRecords.Count() > 0;
}

// Reads the primary's levels again. A file still being written (changed within
// the last minute) may end in a level only partly written: it is read once more
// after a moment, and when the level is still partial the whole levels are kept.
// The number of partial levels left out (0 or 1), or nothing when the read failed.
std::optional<int> reloadPrimaryLevels(ArchiveState& state, const QDateTime& now, ReadResult& r) {
  const QString& path = state.PrimaryEdtPath;
  if (!Exists(path)) return std::nullopt;
  r = LoadLevels(path, state.PrimaryLevels, state.PrimaryLastWind);
  if (r.error != ReadError::PartialRecord) return r ? std::optional<int>(0) : std::nullopt;
  const QDateTime changed = QFileInfo(ResolvePath(path)).lastModified();
  if (!changed.isValid() || changed.secsTo(now) > 60) return std::nullopt;
  QThread::msleep(200);
  r = LoadLevels(path, state.PrimaryLevels, state.PrimaryLastWind);
  if (r.error != ReadError::PartialRecord) return r ? std::optional<int>(0) : std::nullopt;
  state.PrimaryLastWind = LastWindIndex(state.PrimaryLevels);
  return 1;
}

}  // namespace

std::optional<QString> TfmMainFrm::askOpenFile(const QString& title, const QString& filter, const QString& fileName,
                                               const QString& defaultExt, const QString& initialDir) {
  OpenDialog& dlg = Seam.OpnDlgFlights;
  dlg.Title = title;
  dlg.Filter = filter;
  dlg.FileName = fileName;
  dlg.DefaultExt = defaultExt;
  if (!initialDir.isEmpty()) dlg.InitialDir = initialDir;
  // A dialog that asks shows the normal arrow, also inside a command under the hourglass.
  QApplication::setOverrideCursor(Qt::ArrowCursor);
  const bool chosen = Seam.ExecuteOpenDialog(this);
  QApplication::restoreOverrideCursor();
  if (!chosen) return std::nullopt;
  return dlg.FileName;
}

SelectMode TfmMainFrm::primaryMode(QAction* sender) const {
  if (State.PrimaryEdtPath.isEmpty()) return smPrimaryFirst;
  if (sender == Ui_.idPrimary) return smPrimary;
  if (sender == Ui_.idPrimaryPrev) return smPrimaryPrev;
  return smPrimaryNext;
}

std::optional<QString> TfmMainFrm::choosePrimaryFile(SelectMode mode) {
  if (mode == smPrimaryFirst && !ArchiveProblem_.isEmpty()) {
    // No archive at start: say where to set one and offer to choose its folder
    // (kept in the user's own settings for the next runs); without one the user picks the file.
    const SeamAnswer::Button answer = Seam.Ask(this, QString(), ArchiveProblem_ + QStringLiteral("\n\n") + rsMainChooseArchiveOffer,
                                               SeamAnswer::Question, SeamAnswer::Yes | SeamAnswer::No);
    if (answer == SeamAnswer::Yes) {
      const std::optional<QString> folder = Seam.SelectFolder(this, rsMainChooseArchiveCaption, QDir::homePath());
      if (folder && !folder->isEmpty()) {
        if (usersettings::useArchiveFolder(State, *folder, Seam.Now().date()))
          ArchiveProblem_.clear();
        else
          Seam.Message(this, *folder + rsMainNotArchive);
      }
    }
    if (!ArchiveProblem_.isEmpty()) {
      const std::optional<QString> chosen =
          askOpenFile(rsMainSelectAscent, rsFilterEdt, rsMaskEdt, rsExtEdt, WithSlash(QDir::homePath()));
      if (!chosen) return std::nullopt;
      return OnDisk(*chosen);
    }
  }
  QString path;
  if (!SelectAscent(this, Seam, State, State.AutoSearchAscents, mode, path)) return std::nullopt;
  if (path.isEmpty()) {
    const std::optional<QString> chosen = askOpenFile(rsMainSelectAscent, rsFilterEdt, rsMaskEdt, rsExtEdt, State.ResultDir);
    if (!chosen) return std::nullopt;
    path = *chosen;
  }
  return OnDisk(path);
}

bool TfmMainFrm::loadPrimaryLevels(const QString& path) {
  // A new primary: no secondary, no raw data yet. What the ascent shown so far
  // had is kept, so that a file that cannot be read leaves it whole.
  struct {
    QString Name, Tlm, Crd, SecEdt, SecRes;
    bool SecLoaded;
  } const before{State.PrimaryName, State.TlmPath, State.CrdPath, State.SecondaryEdtPath, State.SecondaryResPath,
                 Commands_.secondaryLoaded};
  State.ResultDir = FolderOf(path);
  State.TlmPath = State.CrdPath = State.SecondaryEdtPath = State.SecondaryResPath = NoFile;
  setSecondaryLoaded(false);

  State.PrimaryName = NameOf(path);
  const ReadResult read = LoadLevels(path, State.PrimaryLevels, State.PrimaryLastWind);
  State.PrimaryTaken = read.taken;
  if (read) return true;
  State.PrimaryLevels.Clear();
  Seam.Message(this, State.PrimaryName + rsMainOpenError + SizeNote(read, path));
  // The ascent shown before stays as it was: its name, files, secondary and pages.
  State.PrimaryName = before.Name;
  State.TlmPath = before.Tlm;
  State.CrdPath = before.Crd;
  State.SecondaryEdtPath = before.SecEdt;
  State.SecondaryResPath = before.SecRes;
  setSecondaryLoaded(before.SecLoaded);
  return false;
}

void TfmMainFrm::showNewPrimary(const QString& path, SelectMode mode) {
  setWindowTitle(rsMainCaption + QLatin1Char('-') + State.PrimaryName);
  State.PrimaryEdtPath = path;
  setRawLoaded(false);
  setProtocolLoaded(false);
  setNotesExist(false);
  showPage(Ui_.tsSec, false);
  Ui_.lbPrim->clear();
  Ui_.lbSec->clear();
  Charts.ClearLevelCharts();
  Charts.ClearSecondaryCharts();
  analysePrimary();  // before the plot clears the levels
  Follower_->drawnLevels(State.PrimaryLevels, State.PrimaryLastWind, State.PrimaryTaken);
  Charts.PlotLevels(State.PrimaryLevels, State.PrimaryLastWind);
  // The first ascent makes the ascent pages and commands available.
  if (mode == smPrimaryFirst) setPrimaryLoaded();
}

void TfmMainFrm::locatePrimaryInArchive() {
  State.InArchive = LocateAscent(State);
  if (!State.InArchive) Seam.Beep();
  setInArchive(State.InArchive);
}

void TfmMainFrm::markPrimaryNotes() {
  if (!FileExists(NotesPath(State.PrimaryEdtPath))) return;
  setNotesExist(true);
  SetCommentMark(true);
}

void TfmMainFrm::loadPrimaryProtocol(const QString& path) {
  QString resPath = ChangeExt(path, rsExtRes);
  if (FileExists(resPath)) {
    resPath = ResolvePath(resPath);
  } else {
    setWindowTitle(windowTitle() + QLatin1Char('?'));
    const std::optional<QString> chosen =
        askOpenFile(rsMainFindProtocol + State.PrimaryName, rsFilterRes, FileNameOf(resPath), rsExtRes);
    resPath.clear();
    if (chosen && UpperExt(*chosen) == rsExtRes) resPath = OnDisk(*chosen);
  }
  const bool primaryActive = activePage() == Ui_.tsPrimary;
  if (!resPath.isEmpty() && LoadTextLines(Ui_.lbPrim, resPath)) {
    State.PrimaryResPath = resPath;
    setProtocolLoaded(true);
  } else {
    State.PrimaryResPath = NoFile;
    showPage(Ui_.tsPrimary, false);
    if (primaryActive) setActivePage(Ui_.tsTemp);
  }
}

QString TfmMainFrm::findTelemetry(FolderListings& listings) {
  QString tlm;
  if (!FindRawData(State, State.AutoSearchRaw, State.InArchive, tlm, &listings)) {
    const std::optional<QString> chosen =
        askOpenFile(rsMainFindTelemetry + State.PrimaryName, rsFilterTlm, State.RawName, rsExtTlMask, State.DataDir);
    listings.Forget();  // the user may have changed the folders meanwhile
    if (!chosen || !UpperExt(*chosen).startsWith(rsExtTl)) return {};
    tlm = *chosen;
  }
  return OnDisk(tlm);
}

QString TfmMainFrm::findCoordinates(FolderListings& listings) {
  // The same name with the telemetry file's letter; for the letter M any
  // coordinate letter, the first file in name order.
  QString crd;
  QString proposed;
  if (State.TlmPath.right(1).toUpper() == QLatin1String("M")) {
    proposed = ChangeExt(State.TlmPath, rsExtCrMask);
    crd = listings.FirstMatch(proposed);
  } else {
    proposed = State.DataDir + State.RawName + rsExtCr + State.TlmPath.right(1);
    if (FileExists(proposed)) crd = ResolvePath(proposed);
  }
  if (crd.isEmpty()) {
    const std::optional<QString> chosen = askOpenFile(rsMainFindCoordinates + State.PrimaryName, rsFilterCrd,
                                                      FileNameOf(proposed), rsExtCrMask, State.DataDir);
    if (!chosen || UpperExt(*chosen).left(3) != rsExtCr) return {};
    crd = OnDisk(*chosen);
  }
  return crd;
}

bool TfmMainFrm::plotPrimaryRaw() {
  if (!RawArraysHoldData(State)) return false;
  Follower_->drawnRaw(State.TlmRecords, State.TlmTaken, State.CrdRecords, State.CrdTaken);
  Charts.PlotRawData(State.TlmRecords, State.CrdRecords);
  setRawLoaded(true);
  const bool apart = ChangeExt(State.TlmPath, QString()) != ChangeExt(State.CrdPath, QString());
  setWindowTitle(windowTitle() + QLatin1Char('(') + NameOf(State.TlmPath) + (apart ? QStringLiteral("?") : QString()) +
                 QLatin1Char(')'));
  return true;
}

void TfmMainFrm::idPrimaryClick(QAction* Sender) {
  // "Открыть", "Открыть предыдущий", "Открыть следующий": choose and load the primary ascent.
  const SelectMode mode = primaryMode(Sender);
  const std::optional<QString> chosen = choosePrimaryFile(mode);
  if (chosen) openPrimaryFile(*chosen, mode);
}

void TfmMainFrm::openPrimaryFile(const QString& path) {
  runCommand([&] { openPrimaryFile(path, State.PrimaryEdtPath.isEmpty() ? smPrimaryFirst : smPrimary); });
}

bool TfmMainFrm::openPrimaryFile(const QString& chosen, SelectMode mode) {
  // Only a processed-levels file opens.
  if (UpperExt(chosen) != rsExtEdt) return false;
  const QString path = OnDisk(chosen);

  // However the command ends: the raw pages only with raw data, the normal cursor.
  bool rawLoaded = false;
  Hourglass hourglass;
  FolderListings listings;  // the searches for the raw files list the month's folder once
  const auto atEnd = qScopeGuard([this, &rawLoaded] {
    if (!rawLoaded) {
      showPage(Ui_.tsTLM, false);
      showPage(Ui_.tsCRD, false);
    }
    ClearRawArrays(State);  // what was read but not plotted is not kept
  });

  if (!loadPrimaryLevels(path)) {
    rawLoaded = Commands_.rawLoaded;
    return false;
  }
  // Following starts on the files as the command leaves them, whichever way it ends.
  const auto follow = qScopeGuard([this] { Follower_->primaryOpened(Commands_.rawLoaded); });
  showNewPrimary(path, mode);
  locatePrimaryInArchive();
  markPrimaryNotes();
  loadPrimaryProtocol(path);

  const QString tlm = findTelemetry(listings);
  if (tlm.isEmpty()) return true;
  State.DataDir = FolderOf(tlm);
  const ReadResult tlmRead = LoadTelemetry(tlm, State.TlmRecords);
  State.TlmTaken = tlmRead.taken;
  if (tlmRead.error == ReadError::TooLarge) Seam.Message(this, SizeNote(tlmRead, tlm).mid(1));
  State.RawName = NameOf(tlm);
  State.TlmPath = tlm;

  const QString crd = findCoordinates(listings);
  if (crd.isEmpty()) return true;
  State.DataDir = FolderOf(crd);
  const ReadResult crdRead = LoadCoordinates(crd, State.CrdRecords);
  State.CrdTaken = crdRead.taken;
  if (crdRead.error == ReadError::TooLarge) Seam.Message(this, SizeNote(crdRead, crd).mid(1));
  State.CrdPath = crd;

  rawLoaded = plotPrimaryRaw();
  return true;
}

void TfmMainFrm::idSecondaryClick(QAction* Sender) {
  // "Вторичный", "Вторичный предыдущий", "Вторичный следующий": lay a secondary ascent over the primary.
  // 1. A new secondary always replaces the old one.
  idClearSecondaryClick(Sender);

  // 2-3. Which ascent.
  const SelectMode mode = Sender == Ui_.idSecondary       ? smSecondary
                          : Sender == Ui_.idSecondaryPrev ? smSecondaryPrev
                                                          : smSecondaryNext;
  QString path;
  if (!SelectAscent(this, Seam, State, State.AutoSearchAscents, mode, path)) return;
  if (!path.isEmpty()) {
    Seam.OpnDlgFlights.FileName = path;
  } else {
    const std::optional<QString> chosen =
        askOpenFile(rsMainSelectSecondary, rsFilterEdt, rsMaskEdt, rsExtEdt, State.ResultDir);
    if (!chosen) return;
    path = *chosen;
  }
  openSecondaryFile(path);
}

void TfmMainFrm::openSecondaryFile(const QString& chosen) {
  // 4-5. A processed-levels file or its backup copy.
  const QString path = OnDisk(chosen);
  const QString ext = UpperExt(path);
  if (ext != rsExtEdt && ext != rsExtEdb) return;
  const bool backup = ext == rsExtEdb;
  State.SecondaryName = NameOf(path);

  // 6. The primary's own file is not laid over itself.
  if (State.SecondaryName == State.PrimaryName && !backup && !State.PrimaryEdtPath.isEmpty() &&
      SameFolder(FolderOf(path), FolderOf(State.PrimaryEdtPath)))
    return;

  // 7-9. The levels over the primary's charts.
  Hourglass hourglass;
  setWindowTitle(windowTitle() + QLatin1Char('/') + State.SecondaryName);
  if (const ReadResult read = LoadLevels(path, State.SecondaryLevels, State.SecondaryLastWind); !read) {
    State.SecondaryLevels.Clear();
    Seam.Message(this, State.SecondaryName + rsMainOpenError + SizeNote(read, path));
    return;
  }
  State.SecondaryEdtPath = path;
  analyseSecondary();  // before the plot clears the levels
  Charts.PlotSecondaryLevels(State.SecondaryLevels, State.SecondaryLastWind);
  setSecondaryLoaded(true);

  // 10-11. Its protocol; a backup's protocol is always asked for.
  QString resPath = ChangeExt(path, rsExtRes);
  if (!backup && FileExists(resPath)) {
    resPath = ResolvePath(resPath);
  } else {
    setWindowTitle(windowTitle() + QLatin1Char('?'));
    const std::optional<QString> chosen = askOpenFile(rsMainFindSecProtocol, rsFilterRes, resPath, rsExtRes);
    resPath.clear();
    if (chosen) {
      const QString ext = UpperExt(*chosen);
      if (ext == rsExtRes || (backup && ext == rsExtReb)) resPath = OnDisk(*chosen);
    }
  }
  if (!resPath.isEmpty() && LoadTextLines(Ui_.lbSec, resPath)) {
    State.SecondaryResPath = resPath;
    showPage(Ui_.tsSec, true);
  } else {
    showPage(Ui_.tsSec, false);
  }
}

void TfmMainFrm::idClearSecondaryClick(QAction* Sender) {
  // "Очистить вторичный": drop the secondary ascent.
  (void)Sender;
  showPage(Ui_.tsSec, false);
  Ui_.lbSec->clear();
  Charts.ClearSecondaryCharts();
  clearSecondaryAnalysis();
  QString caption = windowTitle();
  const qsizetype slash = caption.indexOf(QLatin1Char('/'));
  if (slash >= 0) {
    caption.truncate(slash);
    setWindowTitle(caption);
  }
  State.SecondaryEdtPath = NoFile;
  State.SecondaryResPath = NoFile;
  setSecondaryLoaded(false);
}

void TfmMainFrm::idReloadClick(QAction* Sender) {
  // "Обновить": read the primary ascent's files again.
  Hourglass hourglass;
  Charts.ClearLevelCharts();
  ReadResult read{ReadError::CannotOpen, 0, {}};
  const std::optional<int> partial = reloadPrimaryLevels(State, Seam.Now(), read);
  if (!partial) {
    State.PrimaryLevels.Clear();
    Seam.Message(this, State.PrimaryEdtPath + rsMainReadError + SizeNote(read, State.PrimaryEdtPath));
    return;
  }
  const int whole = State.PrimaryLevels.Count();
  analysePrimary();  // before the plot clears the levels
  Charts.PlotLevels(State.PrimaryLevels, State.PrimaryLastWind);
  // The status line says so, after following (which shows its own line) started over.
  const auto sayPartial = qScopeGuard([this, partial, whole] {
    Follower_->primaryReloaded(Commands_.rawLoaded);
    if (*partial > 0) FollowView_->showStatus(rsReloadPartial.arg(whole));
  });

  Ui_.lbPrim->clear();
  if (Exists(State.PrimaryResPath)) {
    // A protocol that is there but cannot be read ends the command.
    if (!LoadTextLines(Ui_.lbPrim, State.PrimaryResPath)) throw CommandError(State.PrimaryResPath + rsMainReadError);
  } else {
    Seam.Message(this, State.PrimaryResPath + rsMainReadError);
  }

  if (Commands_.rawLoaded) idReloadRawClick(Sender);
}

void TfmMainFrm::idReloadRawClick(QAction* Sender) {
  // "Обновить "сырые"": read the primary ascent's raw files again.
  (void)Sender;
  Hourglass hourglass;
  ClearRawArrays(State);
  ReadResult tlm{ReadError::CannotOpen, 0, {}}, crd{ReadError::CannotOpen, 0, {}};
  if (Exists(State.TlmPath)) tlm = LoadTelemetry(State.TlmPath, State.TlmRecords);
  if (!tlm) Seam.Message(this, State.TlmPath + rsMainReadError + SizeNote(tlm, State.TlmPath));
  if (Exists(State.CrdPath)) crd = LoadCoordinates(State.CrdPath, State.CrdRecords);
  if (!crd) Seam.Message(this, State.CrdPath + rsMainReadError + SizeNote(crd, State.CrdPath));
  if (RawArraysHoldData(State)) {
    Charts.ClearRawCharts();
    Charts.PlotRawData(State.TlmRecords, State.CrdRecords);
  }
  ClearRawArrays(State);
  Follower_->primaryReloaded(Commands_.rawLoaded);
}

bool TfmMainFrm::readProtocolPage(const QString& resPath) {
  if (!LoadTextLines(Ui_.lbPrim, resPath)) return false;
  const bool first = State.PrimaryResPath == NoFile;
  State.PrimaryResPath = resPath;
  if (first) setProtocolLoaded(true);
  return true;
}
