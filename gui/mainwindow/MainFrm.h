// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: the eight pages (two protocol texts, six charts), the menu
// with its shared handlers, and the one place that decides which menu items
// and pages the program's state makes available.

#include "core/selection/AscentSearch.h"
#include "core/seam/Seam.h"
#include "gui/charts/arcchart.h"
#include "core/data/arcdata.h"
#include "core/settings/settings.h"

#include <QMainWindow>
#include <QPrinter>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class AscentFollower;
class ArchiveCalendar;
class FollowView;
class QAction;
class QLabel;
class QListWidget;
class QMouseEvent;
class QTableWidget;
class QMenu;
class QTabWidget;
class Chart;
class AnalysisPart;  // the analysis of the open ascents (AnalysisPart.h)
class ThermoPart;    // their thermodynamics: the diagram, the indices (ThermoPart.h)
class ClimatePart;   // the archive's climate, the background, the section (ClimatePart.h)
struct DeliveryContext;  // what the copy, send, notes and inventory commands use of the window
struct PrintToFileParts;  // what printing into a file needs of the window (MainFrm_Output.cpp)

// The hourglass for the life of a command; the normal cursor comes back however
// the command ends.
class Hourglass {
 public:
  Hourglass();
  ~Hourglass();
  Hourglass(const Hourglass&) = delete;
  Hourglass& operator=(const Hourglass&) = delete;
};

// A command that cannot go on: runCommand shows its text in a message box.
class CommandError : public std::runtime_error {
 public:
  explicit CommandError(const QString& text) : std::runtime_error(text.toStdString()) {}
};

// The window's widgets. The window builds them; tests and the window's own
// files read them through ui(). The names are those of the station software's
// forms: "ts" a page, "lb" a list box, "id" a menu item or submenu.
struct MainWindowUi {
  // ---- pages and their controls ----
  QTabWidget* PageControlTU = nullptr;
  QWidget* tsPrimary = nullptr;
  QWidget* tsTemp = nullptr;
  QWidget* tsWind = nullptr;
  QWidget* tsXY = nullptr;
  QWidget* tsZ = nullptr;
  QWidget* tsTLM = nullptr;
  QWidget* tsCRD = nullptr;
  QWidget* tsSec = nullptr;
  QListWidget* lbPrim = nullptr;
  QListWidget* lbSec = nullptr;
  // the page of the sounding analysis: the summaries side by side, the quality marks
  QWidget* tsAnalysis = nullptr;
  QTableWidget* tbAnalysis = nullptr;
  QListWidget* lbQuality = nullptr;
  QLabel* lbReadout = nullptr;  // the values under the mouse, in the status bar

  // ---- menu: submenus ----
  QMenu* idAscnt = nullptr;
  QMenu* idCopyDisk = nullptr;
  QMenu* idMAPI = nullptr;
  QMenu* idEdit = nullptr;
  QMenu* idComments = nullptr;
  QMenu* idService = nullptr;
  QMenu* idExportChart = nullptr;
  QMenu* idOptions = nullptr;
  QMenu* idAnalysis = nullptr;
  // ---- menu: items (the copy and send items carry their tag as data()) ----
  QAction* idPrimary = nullptr;
  QAction* idPrimaryPrev = nullptr;
  QAction* idPrimaryNext = nullptr;
  QAction* idSecondary = nullptr;
  QAction* idSecondaryPrev = nullptr;
  QAction* idSecondaryNext = nullptr;
  QAction* idCopyRaw = nullptr;
  QAction* idCopyRes = nullptr;
  QAction* idCopyAll = nullptr;
  QAction* idCopyTable = nullptr;
  QAction* idSendRaw = nullptr;
  QAction* idSendRes = nullptr;
  QAction* idSendAll = nullptr;
  QAction* idSendTable = nullptr;
  QAction* idExit = nullptr;
  QAction* idReload = nullptr;
  QAction* idReloadRaw = nullptr;
  QAction* idUndoZoom = nullptr;
  QAction* idClearSecondary = nullptr;
  QAction* idCopy = nullptr;
  QAction* idCopyAsIs = nullptr;
  QAction* idCopySelected = nullptr;
  QAction* idAddComment = nullptr;
  QAction* idDelComment = nullptr;
  QAction* idPrint = nullptr;
  QAction* idPrintSelected = nullptr;
  QAction* idSaveBMP = nullptr;
  QAction* idSaveWMF = nullptr;
  QAction* idSavePNG = nullptr;
  QAction* idSaveSVG = nullptr;
  QAction* idSavePDF = nullptr;
  QAction* idFiles = nullptr;
  QAction* idXYMarks = nullptr;
  QAction* idAutoRes = nullptr;
  QAction* idAutoRaw = nullptr;
  QAction* idSoundingInterval = nullptr;
  QAction* idPrinterSetup = nullptr;
  QAction* idZIPCopySend = nullptr;
  QAction* idDewPoint = nullptr;
  QAction* idTropopause = nullptr;
  QAction* idMaxWind = nullptr;
  QAction* idQualityMarks = nullptr;
  QAction* idReadout = nullptr;
  QAction* idAbout = nullptr;
  QAction* idFollow = nullptr;    // "Следить за выпуском" (following, gui/follow/)
  QAction* idCalendar = nullptr;  // "Календарь архива"
  QAction* idClimate = nullptr;            // "Климат архива…"
  QAction* idClimateBackground = nullptr;  // "Климатический фон"
  QAction* idSection = nullptr;            // "Разрез по времени…"
  // ---- status bar ----
  QLabel* followStatus = nullptr;  // what following the ascent last read
};

// What the commands' availability follows. Every enabled flag of the menu is
// derived from it in one place (applyCommandState).
struct CommandState {
  bool primaryOpened = false;    // a primary ascent has been opened in this run
  bool protocolLoaded = false;   // the primary's protocol is on its page
  bool inArchive = false;        // the primary lies at its place in the archive
  bool rawLoaded = false;        // the primary's raw data are on the charts
  bool rawEverLoaded = false;    // raw data were on the charts once in this run
  bool notesExist = false;       // the primary has a notes file
  bool secondaryLoaded = false;  // a secondary ascent is laid over the primary
  bool zipSwitchable = true;     // the packing switch may still be changed
  bool mapi = false;             // e-mail sending is offered ("MAPI")
  bool chartPage = false;        // the active page is a chart
  bool textFocus = false;        // the focus is on a protocol page
};

// What the command line gives the window at start.
struct WindowStart {
  QString ArchiveRoot;     // the archive's root; empty: the setting "Архив", else the program's folder
  QString UnreadablePath;  // a path of the command line whose bytes are not UTF-8 (named, never used)
};

// The name of the style the desktop chose, for the styles the window builds on
// it (the start's proxy application style has no name of its own).
QString programStyleName();

class TfmMainFrm : public QMainWindow {
  Q_OBJECT
 public:
  // Page indexes of PageControlTU.
  enum PageIndex { pgPrimary = 0, pgTemp, pgWind, pgXY, pgZ, pgTLM, pgCRD, pgSec, pgAnalysis, pgCount };

  // Builds the window and runs the start-up (FormCreate).
  explicit TfmMainFrm(ISeam& seam, QWidget* parent = nullptr, const WindowStart& start = {});
  ~TfmMainFrm() override;

  ISeam& Seam;
  ArchiveSettings Settings;  // what ARCHIVE.INI gives the commands (MailTo, FloppyPath ...)
  ArchiveState State;      // the open ascents
  ChartSet Charts;         // the six charts and their series
  QPrinter& printer();     // chosen with "Настройки принтера..", used by printing; made on first use
  bool rawLoaded() const { return Commands_.rawLoaded; }
  QString exportFolder;    // the folder of the last chart export; the next export starts there
  bool xyMarksVisible = true;  // the trajectory's time labels

  const MainWindowUi& ui() const { return Ui_; }
  const CommandState& commandState() const { return Commands_; }

  // ---- the states that enable menu items and show pages ----
  // The first primary ascent opened: "Первичный" tab, the ascent's commands, the four level pages.
  void setPrimaryLoaded();
  // The primary protocol is in lbPrim (true: copy/send of the protocol enabled and
  // tsPrimary shown) or not (false: those two items disabled; the page is left as it is).
  void setProtocolLoaded(bool loaded);
  // The primary lies at its place in the archive: the four neighbour commands
  // enabled and shown, or disabled and hidden.
  void setInArchive(bool inArchive);
  // Raw data of the primary on the charts (true: raw commands enabled, tsTLM and
  // tsCRD shown) or not yet (false: reload raw, copy/send all disabled; pages untouched).
  void setRawLoaded(bool loaded);
  void setNotesExist(bool exist);        // idDelComment
  void setSecondaryLoaded(bool loaded);  // idClearSecondary
  void switchOffZipForSending();         // ZipForSending off for the run, idZIPCopySend disabled
  // Shows or hides a page. The program's own page changes never run PageControlTUChange.
  void showPage(QWidget* page, bool show);
  bool pageShown(QWidget* page) const;
  void setActivePage(QWidget* page);
  QWidget* activePage() const;

  // Puts (true) or removes (false) the single notes mark "*" in the caption:
  // before the first "(", else before the first "/", else at the end.
  void SetCommentMark(bool Mark);

  // Opens an ascent's levels file as the primary, as "Выбор файла" does once the
  // file is chosen (the command line, a second start, the archive calendar).
  void openPrimaryFile(const QString& path);

  // Why no archive was found at start (shown by the first open); empty when it was.
  QString archiveProblem() const { return ArchiveProblem_; }

  // Runs a command; what it throws is shown in a message box and the command ends.
  void runCommand(const std::function<void()>& command);

  // Brings the window to the front (a second start asked for it).
  void bringToFront();

  // ---- opening a chosen file (MainFrm_Open.cpp) ----
  // The steps of "Открыть" after the file was chosen: the levels, the protocol,
  // the raw data. mode: smPrimaryFirst when nothing was open, else smPrimary
  // (or the neighbour mode that chose it). False when it did not open.
  bool openPrimaryFile(const QString& path, SelectMode mode);
  // The steps of "Вторичный" after the file was chosen.
  void openSecondaryFile(const QString& path);
  // The primary's protocol page read again from resPath; false when it cannot be read.
  bool readProtocolPage(const QString& resPath);
  // ---- following an ascent in progress: what it reads and decides, and what it shows ----
  AscentFollower& follower() { return *Follower_; }
  FollowView& followView() { return *FollowView_; }
  ArchiveCalendar* calendar() const { return Calendar_; }  // the calendar window once opened, else null
  ClimatePart& climate() const { return *Climate_; }  // the climate, its background, the section
  ThermoPart& thermo() const { return *Thermo_; }  // the diagram, the indices, the surface-pressure field

 public slots:
  // ---- opening, reloading and clearing (MainFrm_Open.cpp) ----
  void idPrimaryClick(QAction* Sender);
  void idSecondaryClick(QAction* Sender);
  void idClearSecondaryClick(QAction* Sender);
  void idReloadClick(QAction* Sender);
  void idReloadRawClick(QAction* Sender);
  // ---- output (MainFrm_Output.cpp) ----
  void idCopyPrintClick(QAction* Sender);
  void idCopyAsIsClick(QAction* Sender);
  void idSaveDiagram(QAction* Sender);
  void idUndoZoomClick(QAction* Sender);
  // ---- delivery and notes (MainFrm_Delivery.cpp) ----
  void idCopyClick(QAction* Sender);
  void idSendClick(QAction* Sender);
  void idCommentClick(QAction* Sender);
  void idFilesClick(QAction* Sender);

  // ---- the window's own handlers ----
  void tsResEnter();
  void tsResExit();
  void PageControlTUChange();
  void idExitClick();
  void idAutoResClick();
  void idAutoRawClick();
  void idZIPCopySendClick();
  void idSoundingIntervalClick();
  void idPrinterSetupClick();
  void idAboutClick();
  void idXYMarksClick();
  // ---- the sounding analysis (MainFrm_Analysis.cpp) ----
  void switchDewPoint();
  void switchTropopause();
  void switchMaxWind();
  void switchQualityMarks();
  void switchReadout();
  void switchFollowing();
  void showCalendar();  // MainFrm_Calendar.cpp
  // ---- the archive's climate (MainFrm_Climate.cpp) ----
  void showArchiveClimate();
  void switchClimateBackground();
  void showSection();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // ---- building the window, in phases ----
  void createPages();
  void createActions();
  void createMenus();
  void FormCreate();
  void findArchiveRoot();
  void FormClose();
  void setIntervalCaption();
  PrintToFileParts printToFileParts();  // MainFrm_Output.cpp
  // The delivery commands' parts: the seam, the open ascents, the window as owner
  // of their boxes, the application title (MainFrm_Delivery.cpp).
  DeliveryContext deliveryContext();
  void onFocusChanged(QWidget* old, QWidget* now);
  // Every enabled flag and neighbour visibility of the menu, from Commands_.
  void applyCommandState();

  // ---- the sounding analysis (MainFrm_Analysis.cpp) ----
  void createAnalysis();  // its page, the status bar's readout, the charts' mouse
  // The primary's (secondary's) levels analysed before the plot clears them, the marks on the
  // charts, the page. A reload keeps the secondary's analysis while the secondary stays.
  void analysePrimary();
  void analyseSecondary();
  void clearSecondaryAnalysis();
  // ---- the thermodynamics of the open ascents (MainFrm_Thermo.cpp) ----
  void createThermodynamics();  // the page "Аэрограмма", the indices and the field on "Анализ"
  void createClimate();          // the climate's menu items, the background, the anomaly on "Анализ"
  void climatePrimaryChanged();  // the background follows the primary
  void showThermodynamics();    // the analysed ascents handed on
  QWidget* thermoPage() const;  // "Аэрограмма"

  // ---- the steps of opening a primary ascent (MainFrm_Open.cpp) ----
  SelectMode primaryMode(QAction* sender) const;
  std::optional<QString> choosePrimaryFile(SelectMode mode);
  bool loadPrimaryLevels(const QString& path);
  void showNewPrimary(const QString& path, SelectMode mode);
  void locatePrimaryInArchive();
  void markPrimaryNotes();
  void loadPrimaryProtocol(const QString& path);
  QString findTelemetry(FolderListings& listings);
  QString findCoordinates(FolderListings& listings);
  bool plotPrimaryRaw();
  // Sets up the shared open-file dialog and shows it; the chosen path, or empty on Cancel.
  // An empty initialDir leaves the dialog's folder as the last use left it.
  std::optional<QString> askOpenFile(const QString& title, const QString& filter, const QString& fileName,
                                     const QString& defaultExt, const QString& initialDir = {});

  WindowStart Start_;
  QString ArchiveProblem_;
  void setUpFollowing();

  MainWindowUi Ui_;
  std::unique_ptr<AscentFollower> Follower_;
  FollowView* FollowView_ = nullptr;     // a child of the window
  ArchiveCalendar* Calendar_ = nullptr;  // the one calendar window, a child of the window
  CommandState Commands_;
  std::unique_ptr<QPrinter> Printer_;
  std::unique_ptr<AnalysisPart> Analysis_;
  std::unique_ptr<ThermoPart> Thermo_;
  ClimatePart* Climate_ = nullptr;  // a child of the window
  bool ProgramPageChange_ = false;  // true while the program itself switches pages
  bool FocusInPrimary_ = false;
  bool FocusInSec_ = false;
  bool Closed_ = false;
};
