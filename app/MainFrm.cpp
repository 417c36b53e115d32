#include "MainFrm.h"

#include "MailSend.h"
#include "about.h"
#include "arcchart.h"
#include "arcdata.h"
#include "errlog.h"
#include "rs_main.h"
#include "tChart.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFontDatabase>
#include <QListWidget>
#include <QMenuBar>
#include <QPrintDialog>
#include <QProxyStyle>
#include <QScopedValueRollback>
#include <QStyleOptionTab>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

// ---- the hourglass ----

tHourglass::tHourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
tHourglass::~tHourglass() { QApplication::restoreOverrideCursor(); }

namespace {

QWidget* MakePage(const char* name) {
  auto* page = new QWidget;
  page->setObjectName(QString::fromLatin1(name));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return page;
}

// Text lines of the protocol pages are rows of one fixed height.
class tLineDelegate : public QStyledItemDelegate {
 public:
  tLineDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), Height_(height) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), Height_);
  }

 private:
  int Height_;
};

constexpr int TextLineHeight = 16;

QListWidget* MakeTextList(QWidget* page, const char* name, const QColor& textColour, const QString& hint) {
  auto* lb = new QListWidget(page);
  lb->setObjectName(QString::fromLatin1(name));
  lb->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Every line is measured, so the list scrolls sideways as far as its longest line.
  lb->setUniformItemSizes(false);
  // Long protocol lines are scrolled to, never shortened.
  lb->setTextElideMode(Qt::ElideNone);
  lb->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  // A fixed-pitch font whose character cell is 16 pixels high.
  QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  f.setFixedPitch(true);
  f.setStyleHint(QFont::TypeWriter);
  for (int px = TextLineHeight; px >= 8; --px) {
    f.setPixelSize(px);
    if (QFontMetrics(f).height() <= TextLineHeight) break;
  }
  lb->setFont(f);
  lb->setItemDelegate(new tLineDelegate(TextLineHeight, lb));
  QPalette pal = lb->palette();
  pal.setColor(QPalette::Base, QColor(0, 0, 128));
  pal.setColor(QPalette::Text, textColour);
  lb->setPalette(pal);
  lb->setToolTip(hint);
  page->layout()->addWidget(lb);
  return lb;
}

// The left-hand tabs write their captions across, word-wrapped to the width of
// the longest word of all captions, so that every tab of the page control is
// in view at once and each caption is read whole (one column holds them all,
// where turned captions would need several columns).
class tWestTabStyle : public QProxyStyle {
 public:
  explicit tWestTabStyle(const QString& baseStyle) : QProxyStyle(baseStyle) {}

  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override {
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    if (type != CT_TabBarTab || !tab || !Across(tab->shape))
      return QProxyStyle::sizeFromContents(type, option, size, widget);
    const int width = WrapWidth(tab, widget);
    const QRect text = tab->fontMetrics.boundingRect(QRect(0, 0, width, 1 << 16), TextFlags, tab->text);
    return QSize(std::max(width, text.width()) + pixelMetric(PM_TabBarTabHSpace, option, widget),
                 text.height() + pixelMetric(PM_TabBarTabVSpace, option, widget));
  }

  QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override {
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    if (element != SE_TabBarTabText || !tab || !Across(tab->shape))
      return QProxyStyle::subElementRect(element, option, widget);
    const int h = pixelMetric(PM_TabBarTabHSpace, option, widget) / 2;
    const int v = pixelMetric(PM_TabBarTabVSpace, option, widget) / 2;
    return tab->rect.adjusted(h, v, -h, -v);
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    if (element != CE_TabBarTabLabel || !tab || !Across(tab->shape)) {
      QProxyStyle::drawControl(element, option, painter, widget);
      return;
    }
    const QRect text = subElementRect(SE_TabBarTabText, option, widget);
    drawItemText(painter, text, TextFlags, tab->palette, tab->state & State_Enabled, tab->text, QPalette::WindowText);
    if (tab->state & State_HasFocus) {
      QStyleOptionFocusRect focus;
      focus.QStyleOption::operator=(*tab);
      focus.rect = tab->fontMetrics.boundingRect(text, TextFlags, tab->text).adjusted(-2, -1, 2, 1);
      drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
    }
  }

 private:
  static constexpr int TextFlags = Qt::AlignCenter | Qt::TextWordWrap;

  static bool Across(QTabBar::Shape shape) {
    return shape == QTabBar::RoundedWest || shape == QTabBar::TriangularWest;
  }

  // The longest word of every caption of the bar, hidden tabs included, so
  // the bar keeps its width when pages come and go.
  static int WrapWidth(const QStyleOptionTab* tab, const QWidget* widget) {
    QStringList captions{tab->text};
    if (const auto* bar = qobject_cast<const QTabBar*>(widget))
      for (int i = 0; i < bar->count(); ++i) captions << bar->tabText(i);
    int width = 0;
    for (const QString& caption : captions)
      for (const QString& word : caption.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        width = std::max(width, tab->fontMetrics.horizontalAdvance(word));
    return width;
  }
};

QMenu* SubMenu(QMenuBar* bar, QMenu* parent, const char* name, const QString& caption) {
  QMenu* m = parent ? parent->addMenu(caption) : bar->addMenu(caption);
  m->setObjectName(QString::fromLatin1(name));
  m->menuAction()->setObjectName(QString::fromLatin1(name));
  return m;
}

}  // namespace

// ---- construction ----

TfmMainFrm::TfmMainFrm(ISeam& seam, QWidget* parent) : QMainWindow(parent), Seam(seam), Printer(QPrinter::HighResolution) {
  setObjectName(QStringLiteral("fmMainFrm"));
  resize(644, 600);
  setMinimumSize(644, 480);
  BuildPages();
  BuildMenu();
  connect(qApp, &QApplication::focusChanged, this, &TfmMainFrm::OnFocusChanged);
  FormCreate();
}

TfmMainFrm::~TfmMainFrm() {
  // The children go after this body; their focus and page changes are no longer ours.
  disconnect(qApp, &QApplication::focusChanged, this, nullptr);
  disconnect(PageControlTU, nullptr, this, nullptr);
  if (!Closed_) FormClose();
  InfoBeep = [] {};
}

void TfmMainFrm::BuildPages() {
  const QScopedValueRollback<bool> ownChange(ProgramPageChange_, true);  // not the user's page change
  PageControlTU = new QTabWidget(this);
  PageControlTU->setObjectName(QStringLiteral("PageControlTU"));
  PageControlTU->setTabPosition(QTabWidget::West);
  PageControlTU->setDocumentMode(false);
  QTabBar* tabs = PageControlTU->tabBar();
  auto* tabStyle = new tWestTabStyle(QApplication::style()->name());
  tabStyle->setParent(tabs);
  tabs->setStyle(tabStyle);
  tabs->setElideMode(Qt::ElideNone);
  QFont tf = tabs->font();
  tf.setBold(true);
  tf.setPixelSize(13);
  tabs->setFont(tf);
  QPalette tp = tabs->palette();
  tp.setColor(QPalette::WindowText, Qt::black);
  tp.setColor(QPalette::ButtonText, Qt::black);
  tabs->setPalette(tp);
  tabs->setToolTip(rsMainPageHint);
  // A click on a tab takes the focus, so the text page is left as it was.
  tabs->setFocusPolicy(Qt::StrongFocus);
  setCentralWidget(PageControlTU);

  tsPrimary = MakePage("tsPrimary");
  lbPrim = MakeTextList(tsPrimary, "lbPrim", Qt::white, rsMainHintPrim);
  lbPrim->addItems(rsMainInstructions);

  tsTemp = MakePage("tsTemp");
  tsWind = MakePage("tsWind");
  tsXY = MakePage("tsXY");
  tsZ = MakePage("tsZ");
  tsTLM = MakePage("tsTLM");
  tsCRD = MakePage("tsCRD");
  auto chart = [](ChartId id, QWidget* page, const char* name) {
    tChart* c = CreateChart(id, page);
    c->setObjectName(QString::fromLatin1(name));
    page->layout()->addWidget(c);
    return c;
  };
  ChrtTemp = chart(ChartId::Temp, tsTemp, "ChrtTemp");
  ChrtWind = chart(ChartId::Wind, tsWind, "ChrtWind");
  ChrtXY = chart(ChartId::XY, tsXY, "ChrtXY");
  ChrtZ = chart(ChartId::Z, tsZ, "ChrtZ");
  ChrtTLM = chart(ChartId::TLM, tsTLM, "ChrtTLM");
  ChrtCRD = chart(ChartId::CRD, tsCRD, "ChrtCRD");

  tsSec = MakePage("tsSec");
  lbSec = MakeTextList(tsSec, "lbSec", QColor(0, 255, 255), rsMainHintSec);
  lbSec->addItems(rsMainSecondaryPrompt);

  PageControlTU->addTab(tsPrimary, rsMainTabInstructions);
  PageControlTU->addTab(tsTemp, rsMainTabTemp);
  PageControlTU->addTab(tsWind, rsMainTabWind);
  PageControlTU->addTab(tsXY, rsMainTabXY);
  PageControlTU->addTab(tsZ, rsMainTabZ);
  PageControlTU->addTab(tsTLM, rsMainTabTLM);
  PageControlTU->addTab(tsCRD, rsMainTabCRD);
  PageControlTU->addTab(tsSec, rsMainTabSecondary);
  for (int i = pgTemp; i <= pgSec; ++i) ShowPage(PageControlTU->widget(i), false);
  PageControlTU->setCurrentIndex(pgPrimary);

  connect(PageControlTU, &QTabWidget::currentChanged, this, [this](int) {
    if (!ProgramPageChange_) RunCommand([this] { PageControlTUChange(); });
  });
}

QAction* TfmMainFrm::Item(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut,
                          void (TfmMainFrm::*handler)(QAction*)) {
  auto* a = new QAction(caption, this);
  a->setObjectName(QString::fromLatin1(name));
  if (!shortcut.isEmpty()) a->setShortcut(shortcut);
  menu->addAction(a);
  if (handler)
    connect(a, &QAction::triggered, this, [this, a, handler] { RunCommand([this, a, handler] { (this->*handler)(a); }); });
  return a;
}

void TfmMainFrm::BuildMenu() {
  QMenuBar* bar = menuBar();
  auto on = [this](QAction* a, void (TfmMainFrm::*handler)()) {
    connect(a, &QAction::triggered, this, [this, handler] { RunCommand([this, handler] { (this->*handler)(); }); });
  };
  auto tagged = [](QAction* a, int tag, bool enabled) {
    a->setData(tag);
    a->setEnabled(enabled);
  };
  auto check = [](QAction* a) {
    a->setCheckable(true);
    a->setChecked(true);
  };

  // &Выпуск
  idAscnt = SubMenu(bar, nullptr, "idAscnt", rsMainMenuAscent);
  idAscnt->menuAction()->setStatusTip(rsMainMenuAscentHint);
  idAscnt->menuAction()->setToolTip(rsMainMenuAscentHint);
  idPrimary = Item(idAscnt, "idPrimary", rsMainMenuPrimary, QKeySequence(Qt::ALT | Qt::Key_P), &TfmMainFrm::idPrimaryClick);
  QFont bold = idPrimary->font();
  bold.setBold(true);
  idPrimary->setFont(bold);
  idAscnt->setDefaultAction(idPrimary);
  idPrimaryPrev = Item(idAscnt, "idPrimaryPrev", rsMainMenuPrimaryPrev, QKeySequence(Qt::ALT | Qt::Key_B),
                       &TfmMainFrm::idPrimaryClick);
  idPrimaryNext = Item(idAscnt, "idPrimaryNext", rsMainMenuPrimaryNext, QKeySequence(Qt::ALT | Qt::Key_N),
                       &TfmMainFrm::idPrimaryClick);
  idSecondary = Item(idAscnt, "idSecondary", rsMainMenuSecondary, QKeySequence(Qt::ALT | Qt::Key_S),
                     &TfmMainFrm::idSecondaryClick);
  idSecondaryPrev = Item(idAscnt, "idSecondaryPrev", rsMainMenuSecondaryPrev,
                         QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_B), &TfmMainFrm::idSecondaryClick);
  idSecondaryNext = Item(idAscnt, "idSecondaryNext", rsMainMenuSecondaryNext,
                         QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_N), &TfmMainFrm::idSecondaryClick);
  for (QAction* a : {idPrimaryPrev, idPrimaryNext, idSecondaryPrev, idSecondaryNext}) {
    a->setEnabled(false);
    a->setVisible(false);
  }
  idSecondary->setEnabled(false);
  idAscnt->addSeparator();
  idCopyDisk = SubMenu(bar, idAscnt, "idCopyDisk", rsMainMenuCopyDisk);
  idCopyRaw = Item(idCopyDisk, "idCopyRaw", rsMainMenuSetRaw, {}, &TfmMainFrm::idCopyClick);
  idCopyRes = Item(idCopyDisk, "idCopyRes", rsMainMenuSetRes, {}, &TfmMainFrm::idCopyClick);
  idCopyAll = Item(idCopyDisk, "idCopyAll", rsMainMenuSetAll, {}, &TfmMainFrm::idCopyClick);
  idCopyTable = Item(idCopyDisk, "idCopyTable", rsMainMenuSetTable, {}, &TfmMainFrm::idCopyClick);
  tagged(idCopyRaw, 1, false);
  tagged(idCopyRes, 2, false);
  tagged(idCopyAll, 3, false);
  tagged(idCopyTable, 4, false);
  idMAPI = SubMenu(bar, idAscnt, "idMAPI", rsMainMenuMapi);
  idMAPI->menuAction()->setEnabled(false);
  idSendRaw = Item(idMAPI, "idSendRaw", rsMainMenuSetRaw, {}, &TfmMainFrm::idSendClick);
  idSendRes = Item(idMAPI, "idSendRes", rsMainMenuSetRes, {}, &TfmMainFrm::idSendClick);
  idSendAll = Item(idMAPI, "idSendAll", rsMainMenuSetAll, {}, &TfmMainFrm::idSendClick);
  idSendTable = Item(idMAPI, "idSendTable", rsMainMenuSetTable, {}, &TfmMainFrm::idSendClick);
  tagged(idSendRaw, 5, false);
  tagged(idSendRes, 6, false);
  tagged(idSendAll, 7, false);
  tagged(idSendTable, 8, false);
  idAscnt->addSeparator();
  idExit = Item(idAscnt, "idExit", rsMainMenuExit, QKeySequence(Qt::ALT | Qt::Key_X));
  idExit->setStatusTip(rsMainMenuExitHint);
  idExit->setToolTip(rsMainMenuExitHint);
  on(idExit, &TfmMainFrm::idExitClick);

  // &Правка
  idEdit = SubMenu(bar, nullptr, "idEdit", rsMainMenuEdit);
  idReload = Item(idEdit, "idReload", rsMainMenuReload, QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_P),
                  &TfmMainFrm::idReloadClick);
  idReloadRaw = Item(idEdit, "idReloadRaw", rsMainMenuReloadRaw, QKeySequence(Qt::SHIFT | Qt::Key_P),
                     &TfmMainFrm::idReloadRawClick);
  idUndoZoom = Item(idEdit, "idUndoZoom", rsMainMenuUndoZoom, QKeySequence(Qt::ALT | Qt::Key_Z),
                    &TfmMainFrm::idUndoZoomClick);
  idClearSecondary = Item(idEdit, "idClearSecondary", rsMainMenuClearSecondary, QKeySequence(Qt::CTRL | Qt::Key_S),
                          &TfmMainFrm::idClearSecondaryClick);
  for (QAction* a : {idReload, idReloadRaw, idUndoZoom, idClearSecondary}) a->setEnabled(false);
  idEdit->addSeparator();
  idCopy = Item(idEdit, "idCopy", rsMainMenuCopy, QKeySequence(Qt::CTRL | Qt::Key_Insert), &TfmMainFrm::idCopyPrintClick);
  idCopyAsIs = Item(idEdit, "idCopyAsIs", rsMainMenuCopyAsIs, QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Insert),
                    &TfmMainFrm::idCopyAsIsClick);
  idCopySelected = Item(idEdit, "idCopySelected", rsMainMenuCopySelected,
                        QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Insert), &TfmMainFrm::idCopyPrintClick);
  idCopySelected->setEnabled(false);
  idEdit->addSeparator();
  idComments = SubMenu(bar, idEdit, "idComments", rsMainMenuComments);
  idAddComment = Item(idComments, "idAddComment", rsMainMenuAddComment, QKeySequence(Qt::ALT | Qt::Key_C),
                      &TfmMainFrm::idCommentClick);
  idDelComment = Item(idComments, "idDelComment", rsMainMenuDelComment, {}, &TfmMainFrm::idCommentClick);
  idAddComment->setEnabled(false);
  idDelComment->setEnabled(false);

  // &Сервис
  idService = SubMenu(bar, nullptr, "idService", rsMainMenuService);
  idPrint = Item(idService, "idPrint", rsMainMenuPrint, QKeySequence(Qt::CTRL | Qt::Key_P), &TfmMainFrm::idCopyPrintClick);
  idPrintSelected = Item(idService, "idPrintSelected", rsMainMenuPrintSelected,
                         QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_P), &TfmMainFrm::idCopyPrintClick);
  idPrintSelected->setEnabled(false);
  idExportChart = SubMenu(bar, idService, "idExportChart", rsMainMenuExportChart);
  idSaveBMP = Item(idExportChart, "idSaveBMP", rsMainMenuSaveBmp, {}, &TfmMainFrm::idSaveDiagram);
  idSaveWMF = Item(idExportChart, "idSaveWMF", rsMainMenuSaveWmf, {}, &TfmMainFrm::idSaveDiagram);
  idSaveBMP->setEnabled(false);
  idSaveWMF->setEnabled(false);
  idFiles = Item(idService, "idFiles", rsMainMenuFiles, {}, &TfmMainFrm::idFilesClick);
  idFiles->setEnabled(false);
  idXYMarks = Item(idService, "idXYMarks", rsMainMenuXYMarks, QKeySequence(Qt::CTRL | Qt::Key_M));
  check(idXYMarks);
  on(idXYMarks, &TfmMainFrm::idXYMarksClick);

  // &Установки
  idOptions = SubMenu(bar, nullptr, "idOptions", rsMainMenuOptions);
  idAutoRes = Item(idOptions, "idAutoRes", rsMainMenuAutoRes);
  check(idAutoRes);
  on(idAutoRes, &TfmMainFrm::idAutoResClick);
  idAutoRaw = Item(idOptions, "idAutoRaw", rsMainMenuAutoRaw);
  check(idAutoRaw);
  on(idAutoRaw, &TfmMainFrm::idAutoRawClick);
  idSoundingInterval = Item(idOptions, "idSoundingInterval", rsMainMenuIntervalDesign);
  on(idSoundingInterval, &TfmMainFrm::idSoundingIntervalClick);
  idPrinterSetup = Item(idOptions, "idPrinterSetup", rsMainMenuPrinterSetup);
  on(idPrinterSetup, &TfmMainFrm::idPrinterSetupClick);
  idZIPCopySend = Item(idOptions, "idZIPCopySend", rsMainMenuZipCopySend);
  check(idZIPCopySend);
  on(idZIPCopySend, &TfmMainFrm::idZIPCopySendClick);

  // О программе: the last entry of the bar; the start-up moves it to the right end.
  idAbout = new QAction(rsMainMenuAbout, this);
  idAbout->setObjectName(QStringLiteral("idAbout"));
  bar->addAction(idAbout);
  on(idAbout, &TfmMainFrm::idAboutClick);
}

// ---- start and close ----

void TfmMainFrm::FormCreate() {
  // 1. Captions.
  setWindowTitle(rsMainCaption);
  QGuiApplication::setApplicationDisplayName(rsMainAppTitle);
  // 2. "О программе" at the right end of the menu bar.
  menuBar()->removeAction(idAbout);
  auto* corner = new QMenuBar(menuBar());
  corner->setObjectName(QStringLiteral("idAboutBar"));
  corner->setNativeMenuBar(false);
  corner->addAction(idAbout);
  menuBar()->setCornerWidget(corner, Qt::TopRightCorner);
  // 3. The chart series; 4. the record arrays.
  CreateSeries(ChrtTemp, ChrtWind, ChrtXY, ChrtZ, ChrtTLM, ChrtCRD);
  CreateArrays();
  // The data unit's lesser conditions are signalled by the information beep.
  InfoBeep = [this] { Seam.Beep(); };
  // 5. Switches and the "nothing opened yet" state.
  AutoSearchRaw = true;
  AutoSearchAscents = true;
  idAutoRes->setChecked(AutoSearchAscents);
  idAutoRaw->setChecked(AutoSearchRaw);
  AscentTime = 0;
  PrimaryEdtPath.clear();
  // 6. A fresh error log.
  ClearLog();
  // 7. Archive files are opened read-only; nothing locks them against the
  //    station's software, which may still be writing them.
  // 8. The station; 9-11. the archive viewer's settings.
  ReadStationSettings();
  ReadArchiveSettings(*this);
  SetIntervalCaption();
  if (UseMapi) idMAPI->menuAction()->setEnabled(true);
  // 12. The packing switch.
  idZIPCopySend->setChecked(ZipForSending);
  // 14. The archive's root and this month's folders.
  InitArchiveDirs(QDir::currentPath(), Seam.Now().date());
}

void TfmMainFrm::FormClose() {
  if (Closed_) return;
  Closed_ = true;
  FreeSeries();
  FreeArrays();
}

void TfmMainFrm::closeEvent(QCloseEvent* event) {
  FormClose();
  ReleaseMailTempFolder();  // the temporary archives of e-mail sending go with the run
  event->accept();
}

void TfmMainFrm::BringToFront() {
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

void TfmMainFrm::RunCommand(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& e) {
    Seam.Message(this, QString::fromUtf8(e.what()));
  }
}

// ---- states of menu items and pages ----

void TfmMainFrm::SetPrimaryLoaded() {
  PageControlTU->setTabText(pgPrimary, rsMainTabPrimary);
  for (QAction* a : {idSecondary, idAddComment, idReload, idCopyRes, idSendRes, idFiles}) a->setEnabled(true);
  for (QWidget* p : {tsTemp, tsWind, tsZ, tsXY}) ShowPage(p, true);
}

void TfmMainFrm::SetProtocolLoaded(bool loaded) {
  idCopyTable->setEnabled(loaded);
  idSendTable->setEnabled(loaded);
  if (loaded && !PageShown(tsPrimary)) ShowPage(tsPrimary, true);
}

void TfmMainFrm::SetInArchive(bool inArchive) {
  for (QAction* a : {idPrimaryPrev, idPrimaryNext, idSecondaryPrev, idSecondaryNext}) {
    a->setEnabled(inArchive);
    a->setVisible(inArchive);
  }
}

void TfmMainFrm::SetRawLoaded(bool loaded) {
  RawLoaded = loaded;
  idReloadRaw->setEnabled(loaded);
  idCopyAll->setEnabled(loaded);
  idSendAll->setEnabled(loaded);
  if (loaded) {
    idCopyRaw->setEnabled(true);
    idSendRaw->setEnabled(true);
    ShowPage(tsTLM, true);
    ShowPage(tsCRD, true);
  }
}

void TfmMainFrm::SetNotesExist(bool exist) { idDelComment->setEnabled(exist); }

void TfmMainFrm::SetSecondaryLoaded(bool loaded) { idClearSecondary->setEnabled(loaded); }

void TfmMainFrm::SwitchOffZipForSending() {
  ZipForSending = false;
  idZIPCopySend->setEnabled(false);
}

void TfmMainFrm::ShowPage(QWidget* page, bool show) {
  const QScopedValueRollback<bool> ownChange(ProgramPageChange_, true);  // not the user's page change
  const int i = PageControlTU->indexOf(page);
  if (i < 0) return;
  // A hidden page is also disabled, so that Ctrl+Tab, which passes over
  // disabled pages only, never lands on it.
  if (show) PageControlTU->setTabEnabled(i, true);
  PageControlTU->setTabVisible(i, show);
  if (!show) PageControlTU->setTabEnabled(i, false);
}

bool TfmMainFrm::PageShown(QWidget* page) const {
  const int i = PageControlTU->indexOf(page);
  return i >= 0 && PageControlTU->isTabVisible(i);
}

void TfmMainFrm::SetActivePage(QWidget* page) {
  const QScopedValueRollback<bool> ownChange(ProgramPageChange_, true);  // not the user's page change
  PageControlTU->setCurrentWidget(page);
}

QWidget* TfmMainFrm::ActivePage() const { return PageControlTU->currentWidget(); }

void TfmMainFrm::SetCommentMark(bool Mark) {
  QString caption = windowTitle();
  const int star = caption.indexOf(QLatin1Char('*'));
  if (Mark) {
    if (star >= 0) return;
    int at = caption.indexOf(QLatin1Char('('));
    if (at < 0) at = caption.indexOf(QLatin1Char('/'));
    if (at < 0) at = caption.size();
    caption.insert(at, QLatin1Char('*'));
  } else if (star >= 0) {
    caption.remove(star, 1);
  }
  setWindowTitle(caption);
}

// ---- focus and page changes ----

void TfmMainFrm::OnFocusChanged(QWidget*, QWidget* now) {
  // Focus that goes to another window (a dialog, another program) does not leave
  // the page; focus lost inside the active window does.
  if (now ? now->window() != this : QApplication::activeWindow() != this) return;
  const bool inPrimary = now && (now == tsPrimary || tsPrimary->isAncestorOf(now));
  const bool inSec = now && (now == tsSec || tsSec->isAncestorOf(now));
  if (inPrimary && !FocusInPrimary_) {
    FocusInPrimary_ = true;
    tsResEnter();
  } else if (!inPrimary && FocusInPrimary_) {
    FocusInPrimary_ = false;
    tsResExit();
  }
  // The secondary text page has an enter handler only.
  if (inSec && !FocusInSec_) tsResEnter();
  FocusInSec_ = inSec;
}

void TfmMainFrm::tsResEnter() {
  idCopySelected->setEnabled(true);
  idPrintSelected->setEnabled(true);
}

void TfmMainFrm::tsResExit() {
  idCopySelected->setEnabled(false);
  idPrintSelected->setEnabled(false);
}

void TfmMainFrm::PageControlTUChange() {
  const int i = PageControlTU->currentIndex();
  const bool chart = i >= pgTemp && i <= pgCRD;
  idSaveBMP->setEnabled(chart);
  idSaveWMF->setEnabled(chart);
  idUndoZoom->setEnabled(chart);
}

// ---- the window's own commands ----

void TfmMainFrm::idExitClick() { close(); }

void TfmMainFrm::idAutoResClick() {
  AutoSearchAscents = !AutoSearchAscents;
  idAutoRes->setChecked(AutoSearchAscents);
}

void TfmMainFrm::idAutoRawClick() {
  AutoSearchRaw = !AutoSearchRaw;
  idAutoRaw->setChecked(AutoSearchRaw);
}

void TfmMainFrm::idZIPCopySendClick() {
  ZipForSending = !ZipForSending;
  idZIPCopySend->setChecked(ZipForSending);
}

void TfmMainFrm::SetIntervalCaption() {
  idSoundingInterval->setText(rsMainMenuInterval + QLatin1Char('\t') + QString::number(SoundingInterval));
}

void TfmMainFrm::idSoundingIntervalClick() {
  const std::optional<QString> text =
      Seam.InputBox(this, rsMainIntervalCaption, rsMainIntervalPrompt, QString::number(SoundingInterval));
  if (!text) return;
  bool ok = false;
  const int value = text->trimmed().toInt(&ok, 10);
  if (!ok) return;
  SoundingInterval = static_cast<uint8_t>(std::clamp(value, 6, 24));
  SetIntervalCaption();
}

void TfmMainFrm::idPrinterSetupClick() {
  QPrintDialog dialog(&Printer, this);
  Seam.RunDialog(dialog);
}

void TfmMainFrm::idAboutClick() {
  TAboutBox box(Seam, this);
  Seam.RunDialog(box);
}

void TfmMainFrm::idXYMarksClick() {
  XYMarksVisible = !XYMarksVisible;
  idXYMarks->setChecked(XYMarksVisible);
  SetXYMarksVisible(XYMarksVisible);
}
