// Opening, reloading and clearing ascents.
#include "MainFrm.h"

#include "Notes.h"
#include "SelTermFrm.h"
#include "arcchart.h"
#include "arcdata.h"
#include "rs_data.h"
#include "rs_main.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QScopeGuard>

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

void ClearRawArrays() {
  if (TlmRecords) TlmRecords->Clear();
  if (CrdRecords) CrdRecords->Clear();
}

bool RawArraysHoldData() {
  return (TlmRecords && TlmRecords->Count() > 0) || (CrdRecords && CrdRecords->Count() > 0);
}

}  // namespace

void TfmMainFrm::idPrimaryClick(QAction* Sender) {
  // "Открыть", "Открыть предыдущий", "Открыть следующий": choose and load the primary ascent.
  ISeam& seam = Seam;
  tOpenDialog& dlg = seam.OpnDlgFlights;

  // 1-2. Which ascent.
  SelectMode mode = smPrimaryNext;
  if (PrimaryEdtPath.isEmpty())
    mode = smPrimaryFirst;
  else if (Sender == idPrimary)
    mode = smPrimary;
  else if (Sender == idPrimaryPrev)
    mode = smPrimaryPrev;
  QString path;
  if (!SelectAscent(this, seam, AutoSearchAscents, mode, path)) return;

  // 3. The user picks the file.
  if (path.isEmpty()) {
    dlg.Title = rsMainSelectAscent;
    dlg.Filter = rsFilterEdt;
    dlg.FileName = rsMaskEdt;
    dlg.DefaultExt = rsExtEdt;
    dlg.InitialDir = ResultDir;
    if (!seam.ExecuteOpenDialog(this)) return;
    path = dlg.FileName;
  }
  path = OnDisk(path);
  // 4. Only a processed-levels file opens.
  if (UpperExt(path) != rsExtEdt) return;

  // 5. A new primary: no secondary, no raw data yet. What the ascent shown so far
  //    had is kept, so that a file that cannot be read leaves it whole.
  struct {
    QString Name, Tlm, Crd, SecEdt, SecRes;
    bool SecLoaded;
  } const before{PrimaryName, TlmPath, CrdPath, SecondaryEdtPath, SecondaryResPath, idClearSecondary->isEnabled()};
  ResultDir = FolderOf(path);
  TlmPath = NoFile;
  CrdPath = NoFile;
  SecondaryEdtPath = NoFile;
  SecondaryResPath = NoFile;
  SetSecondaryLoaded(false);
  bool rawLoaded = false;

  // 6. However the command ends: the raw pages only with raw data, the normal cursor.
  tHourglass hourglass;
  const auto atEnd = qScopeGuard([this, &rawLoaded] {
    if (!rawLoaded) {
      ShowPage(tsTLM, false);
      ShowPage(tsCRD, false);
    }
    ClearRawArrays();  // what was read but not plotted is not kept
  });

  // 7-8. The processed levels.
  PrimaryName = NameOf(path);
  if (!LoadLevels(path, true)) {
    seam.Message(this, PrimaryName + rsMainOpenError);
    // The ascent shown before stays as it was: its name, files, secondary and pages.
    PrimaryName = before.Name;
    TlmPath = before.Tlm;
    CrdPath = before.Crd;
    SecondaryEdtPath = before.SecEdt;
    SecondaryResPath = before.SecRes;
    SetSecondaryLoaded(before.SecLoaded);
    rawLoaded = RawLoaded;
    return;
  }

  // 9-11. The new primary on the window.
  setWindowTitle(rsMainCaption + QLatin1Char('-') + PrimaryName);
  PrimaryEdtPath = path;
  SetRawLoaded(false);
  SetProtocolLoaded(false);
  SetNotesExist(false);
  ShowPage(tsSec, false);
  lbPrim->clear();
  lbSec->clear();
  ClearLevelCharts();
  ClearSecondaryCharts();
  PlotLevels();

  // 12. The first ascent makes the ascent pages and commands available.
  if (mode == smPrimaryFirst) SetPrimaryLoaded();

  // 13. Its place in the archive.
  InArchive = LocateAscent();
  if (InArchive) {
    if (!idPrimaryPrev->isEnabled()) SetInArchive(true);
  } else {
    seam.Beep();
    if (idPrimaryPrev->isEnabled()) SetInArchive(false);
  }

  // 14. Notes.
  if (FileExists(NotesPath())) {
    SetNotesExist(true);
    SetCommentMark(true);
  }

  // 15-16. The protocol.
  QString resPath = ChangeExt(path, rsExtRes);
  if (FileExists(resPath)) {
    resPath = ResolvePath(resPath);
  } else {
    setWindowTitle(windowTitle() + QLatin1Char('?'));
    dlg.Title = rsMainFindProtocol + PrimaryName;
    dlg.Filter = rsFilterRes;
    dlg.FileName = FileNameOf(resPath);
    dlg.DefaultExt = rsExtRes;
    resPath.clear();
    if (seam.ExecuteOpenDialog(this) && UpperExt(dlg.FileName) == rsExtRes) resPath = OnDisk(dlg.FileName);
  }
  const bool primaryActive = ActivePage() == tsPrimary;
  if (!resPath.isEmpty() && LoadTextLines(lbPrim, resPath)) {
    PrimaryResPath = resPath;
    SetProtocolLoaded(true);
  } else {
    PrimaryResPath = NoFile;
    ShowPage(tsPrimary, false);
    if (primaryActive) SetActivePage(tsTemp);
  }

  // 17-18. Telemetry.
  QString tlm;
  if (!FindRawData(AutoSearchRaw, InArchive, tlm)) {
    dlg.Title = rsMainFindTelemetry + PrimaryName;
    dlg.Filter = rsFilterTlm;
    dlg.FileName = RawName;
    dlg.DefaultExt = rsExtTlMask;
    dlg.InitialDir = DataDir;
    if (!seam.ExecuteOpenDialog(this)) return;
    if (!UpperExt(dlg.FileName).startsWith(rsExtTl)) return;
    tlm = dlg.FileName;
  }
  tlm = OnDisk(tlm);
  DataDir = FolderOf(tlm);
  LoadTelemetry(tlm);
  RawName = NameOf(tlm);
  TlmPath = tlm;

  // 19. Coordinates: the same name with the telemetry file's letter; for the
  //     letter M any coordinate letter, the first file in name order.
  QString crd;
  QString proposed;
  if (TlmPath.right(1).toUpper() == QLatin1String("M")) {
    proposed = ChangeExt(TlmPath, rsExtCrMask);
    crd = FirstMatch(proposed);
  } else {
    proposed = DataDir + RawName + rsExtCr + TlmPath.right(1);
    if (FileExists(proposed)) crd = ResolvePath(proposed);
  }
  if (crd.isEmpty()) {
    dlg.Title = rsMainFindCoordinates + PrimaryName;
    dlg.Filter = rsFilterCrd;
    dlg.FileName = FileNameOf(proposed);
    dlg.DefaultExt = rsExtCrMask;
    dlg.InitialDir = DataDir;
    if (!seam.ExecuteOpenDialog(this)) return;
    if (UpperExt(dlg.FileName).left(3) != rsExtCr) return;
    crd = OnDisk(dlg.FileName);
  }
  DataDir = FolderOf(crd);
  LoadCoordinates(crd);
  CrdPath = crd;

  // 20. Raw data on the charts.
  if (RawArraysHoldData()) {
    PlotRawData();
    SetRawLoaded(true);
    rawLoaded = true;
    const bool apart = ChangeExt(TlmPath, QString()) != ChangeExt(CrdPath, QString());
    setWindowTitle(windowTitle() + QLatin1Char('(') + NameOf(TlmPath) + (apart ? QStringLiteral("?") : QString()) +
                   QLatin1Char(')'));
  }
  // 21. The end as step 6 set it up.
}

void TfmMainFrm::idSecondaryClick(QAction* Sender) {
  // "Вторичный", "Вторичный предыдущий", "Вторичный следующий": lay a secondary ascent over the primary.
  ISeam& seam = Seam;
  tOpenDialog& dlg = seam.OpnDlgFlights;

  // 1. A new secondary always replaces the old one.
  idClearSecondaryClick(Sender);

  // 2-3. Which ascent.
  const SelectMode mode = Sender == idSecondary ? smSecondary : Sender == idSecondaryPrev ? smSecondaryPrev : smSecondaryNext;
  QString path;
  if (!SelectAscent(this, seam, AutoSearchAscents, mode, path)) return;
  if (!path.isEmpty()) {
    dlg.FileName = path;
  } else {
    dlg.Title = rsMainSelectSecondary;
    dlg.Filter = rsFilterEdt;
    dlg.FileName = rsMaskEdt;
    dlg.DefaultExt = rsExtEdt;
    dlg.InitialDir = ResultDir;
    if (!seam.ExecuteOpenDialog(this)) return;
  }

  // 4-5. A processed-levels file or its backup copy.
  path = OnDisk(dlg.FileName);
  const QString ext = UpperExt(path);
  if (ext != rsExtEdt && ext != rsExtEdb) return;
  const bool backup = ext == rsExtEdb;
  SecondaryName = NameOf(path);

  // 6. The primary's own file is not laid over itself.
  if (SecondaryName == PrimaryName && !backup && !PrimaryEdtPath.isEmpty() &&
      SameFolder(FolderOf(path), FolderOf(PrimaryEdtPath)))
    return;

  // 7-9. The levels over the primary's charts.
  tHourglass hourglass;
  setWindowTitle(windowTitle() + QLatin1Char('/') + SecondaryName);
  if (!LoadLevels(path, false)) {
    seam.Message(this, SecondaryName + rsMainOpenError);
    return;
  }
  SecondaryEdtPath = path;
  PlotSecondaryLevels();
  SetSecondaryLoaded(true);

  // 10-11. Its protocol; a backup's protocol is always asked for.
  QString resPath = ChangeExt(path, rsExtRes);
  if (!backup && FileExists(resPath)) {
    resPath = ResolvePath(resPath);
  } else {
    setWindowTitle(windowTitle() + QLatin1Char('?'));
    dlg.Title = rsMainFindSecProtocol;
    dlg.Filter = rsFilterRes;
    dlg.FileName = resPath;
    dlg.DefaultExt = rsExtRes;
    resPath.clear();
    if (seam.ExecuteOpenDialog(this)) {
      const QString chosen = UpperExt(dlg.FileName);
      if (chosen == rsExtRes || (backup && chosen == rsExtReb)) resPath = OnDisk(dlg.FileName);
    }
  }
  if (!resPath.isEmpty() && LoadTextLines(lbSec, resPath)) {
    SecondaryResPath = resPath;
    ShowPage(tsSec, true);
  } else {
    ShowPage(tsSec, false);
  }
}

void TfmMainFrm::idClearSecondaryClick(QAction* Sender) {
  // "Очистить вторичный": drop the secondary ascent.
  (void)Sender;
  ShowPage(tsSec, false);
  lbSec->clear();
  ClearSecondaryCharts();
  QString caption = windowTitle();
  const qsizetype slash = caption.indexOf(QLatin1Char('/'));
  if (slash >= 0) {
    caption.truncate(slash);
    setWindowTitle(caption);
  }
  SecondaryEdtPath = NoFile;
  SecondaryResPath = NoFile;
  SetSecondaryLoaded(false);
}

void TfmMainFrm::idReloadClick(QAction* Sender) {
  // "Обновить": read the primary ascent's files again.
  tHourglass hourglass;
  ClearLevelCharts();
  if (!Exists(PrimaryEdtPath) || !LoadLevels(PrimaryEdtPath, true)) {
    Seam.Message(this, PrimaryEdtPath + rsMainReadError);
    return;
  }
  PlotLevels();

  lbPrim->clear();
  if (Exists(PrimaryResPath)) {
    // A protocol that is there but cannot be read ends the command.
    if (!LoadTextLines(lbPrim, PrimaryResPath)) throw tCommandError(PrimaryResPath + rsMainReadError);
  } else {
    Seam.Message(this, PrimaryResPath + rsMainReadError);
  }

  if (idReloadRaw->isEnabled()) idReloadRawClick(Sender);
}

void TfmMainFrm::idReloadRawClick(QAction* Sender) {
  // "Обновить "сырые"": read the primary ascent's raw files again.
  (void)Sender;
  tHourglass hourglass;
  ClearRawArrays();
  if (!Exists(TlmPath) || !LoadTelemetry(TlmPath)) Seam.Message(this, TlmPath + rsMainReadError);
  if (!Exists(CrdPath) || !LoadCoordinates(CrdPath)) Seam.Message(this, CrdPath + rsMainReadError);
  if (RawArraysHoldData()) {
    ClearRawCharts();
    PlotRawData();
  }
  ClearRawArrays();
}
