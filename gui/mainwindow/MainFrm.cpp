// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/MainFrm.h"
#include "gui/mainwindow/LanguageMenu.h"

#include "gui/mainwindow/AnalysisPart.h"
#include "gui/mainwindow/ThermoPart.h"
#include "core/follow/AscentFollower.h"
#include "gui/follow/FollowView.h"
#include "core/delivery/MailSend.h"
#include "gui/mainwindow/StartupStyle.h"
#include "gui/mainwindow/UserSettings.h"
#include "gui/mainwindow/about.h"
#include "core/data/errlog.h"
#include "resources/rs_analysis.h"
#include "resources/rs_climate.h"
#include "resources/rs_data.h"
#include "resources/rs_follow.h"
#include "resources/rs_main.h"
#include "gui/charts/Chart.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFontDatabase>
#include <QHash>
#include <QListWidget>
#include <QMenuBar>
#include <QPrintDialog>
#include <QProxyStyle>
#include <QScopedValueRollback>
#include <QStyleOptionTab>
#include <QStyledItemDelegate>
#include <QFontMetricsF>
#include <QtMath>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <unistd.h>

// ---- the hourglass ----

Hourglass::Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
Hourglass::~Hourglass() { QApplication::restoreOverrideCursor(); }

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
class LineDelegate : public QStyledItemDelegate {
 public:
  LineDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), Height_(height) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // A line of text alone (no icon, no check box): its advance and the style's
    // text margins, as the general item layout measures it, without building a
    // text layout per line (a protocol is hundreds of lines). A tab is left to
    // the general layout, which expands it.
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.contains(QLatin1Char('\t')) || index.data(Qt::DecorationRole).isValid() ||
        index.data(Qt::CheckStateRole).isValid() || index.data(Qt::FontRole).isValid())
      return QSize(QStyledItemDelegate::sizeHint(option, index).width(), Height_);
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, widget) + 1;
    return QSize(qCeil(QFontMetricsF(option.font).horizontalAdvance(text)) + 2 * margin, Height_);
  }

 private:
  int Height_;
};

constexpr int TextLineHeight = 16;

// A fixed-pitch font whose character cell is 16 pixels high: the largest pixel size
// from 8 to 16 whose line fits. Found once, and with few sizes tried, as every size
// tried loads a font of its own (at start-up, before the first frame): the cell
// grows with the size, so the size is estimated from one measure and then corrected.
QFont TextLineFont() {
  static const QFont font = [] {
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setFixedPitch(true);
    f.setStyleHint(QFont::TypeWriter);
    constexpr int smallest = 8;
    auto fits = [&f](int px) {
      f.setPixelSize(px);
      return QFontMetrics(f).height() <= TextLineHeight;
    };
    f.setPixelSize(TextLineHeight);
    const int high = QFontMetrics(f).height();
    if (high <= TextLineHeight) return f;
    int px = std::clamp(TextLineHeight * TextLineHeight / std::max(high, 1), smallest, TextLineHeight - 1);
    if (fits(px)) {
      while (px + 1 < TextLineHeight && fits(px + 1)) ++px;
    } else {
      while (px > smallest && !fits(--px)) {
      }
    }
    f.setPixelSize(px);
    return f;
  }();
  return font;
}

QListWidget* MakeTextList(QWidget* page, const char* name, const QColor& textColour, const QString& hint) {
  auto* lb = new QListWidget(page);
  lb->setObjectName(QString::fromLatin1(name));
  lb->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Every line is measured, so the list scrolls sideways as far as its longest line.
  lb->setUniformItemSizes(false);
  // Long protocol lines are scrolled to, never shortened.
  lb->setTextElideMode(Qt::ElideNone);
  lb->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  lb->setFont(TextLineFont());
  lb->setItemDelegate(new LineDelegate(TextLineHeight, lb));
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
class WestTabStyle : public QProxyStyle {
 public:
  explicit WestTabStyle(const QString& baseStyle) : QProxyStyle(baseStyle) {}

  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override {
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    if (type != CT_TabBarTab || !tab || !Across(tab->shape))
      return QProxyStyle::sizeFromContents(type, option, size, widget);
    const int width = WrapWidth(tab, widget);
    const QRect text = TextBounds(tab, width);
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
  // the bar keeps its width when pages come and go. Every tab's size asks for it
  // at every layout of the bar: the result is kept while captions and font stay.
  int WrapWidth(const QStyleOptionTab* tab, const QWidget* widget) const {
    // The bar's captions in their order, the asking tab's only when the bar lacks
    // it: the same list for every tab of a bar, so that the kept width serves them all.
    QStringList captions;
    if (const auto* bar = qobject_cast<const QTabBar*>(widget))
      for (int i = 0; i < bar->count(); ++i) captions << bar->tabText(i);
    if (!captions.contains(tab->text)) captions << tab->text;
    KeepMetrics(tab->fontMetrics);
    if (captions == Captions_ && Wrap_ >= 0) return Wrap_;
    int width = 0;
    for (const QString& caption : captions)
      for (const QString& word : caption.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        width = std::max(width, tab->fontMetrics.horizontalAdvance(word));
    Captions_ = captions;
    Wrap_ = width;
    return width;
  }

  QRect TextBounds(const QStyleOptionTab* tab, int width) const {
    KeepMetrics(tab->fontMetrics);
    const QPair<QString, int> key(tab->text, width);
    auto it = Bounds_.constFind(key);
    if (it == Bounds_.constEnd())
      it = Bounds_.insert(key, tab->fontMetrics.boundingRect(QRect(0, 0, width, 1 << 16), TextFlags, tab->text));
    return *it;
  }

  // What was measured holds for one font only.
  void KeepMetrics(const QFontMetrics& metrics) const {
    if (Metrics_ && *Metrics_ == metrics) return;
    Metrics_ = metrics;
    Captions_.clear();
    Wrap_ = -1;
    Bounds_.clear();
  }

  mutable std::optional<QFontMetrics> Metrics_;
  mutable QStringList Captions_;
  mutable int Wrap_ = -1;
  mutable QHash<QPair<QString, int>, QRect> Bounds_;
};

// The menu bar's style: a separator in the bar right-aligns what follows it.
class MenuBarStyle : public QProxyStyle {
 public:
  explicit MenuBarStyle(const QString& baseStyle) : QProxyStyle(baseStyle) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_DrawMenuBarSeparator) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

// One row of the menu tree: a submenu that opens (with the submenu's member),
// its end, a separator, or an item with its caption, shortcut, tag (the copy
// and send items' file set), check mark (checkable items start checked) and
// handler. When an item may be chosen follows from the command state
// (applyCommandState), not from the table.
struct MenuRow {
  enum Kind { Open, Close, Separator, Item } kind;
  const char* name = nullptr;
  const Text* caption = nullptr;
  QKeyCombination shortcut{};
  int tag = 0;
  bool checked = false;
  void (TfmMainFrm::*command)(QAction*) = nullptr;  // a command told which item ran it
  void (TfmMainFrm::*toggle)() = nullptr;           // a switch or a plain command
  QMenu* MainWindowUi::*menu = nullptr;
  QAction* MainWindowUi::*action = nullptr;
};

MenuRow Open(QMenu* MainWindowUi::*menu, const char* name, const Text& caption) {
  MenuRow r{MenuRow::Open, name, &caption};
  r.menu = menu;
  return r;
}
MenuRow Close() { return MenuRow{MenuRow::Close}; }
MenuRow Separator() { return MenuRow{MenuRow::Separator}; }
MenuRow Command(QAction* MainWindowUi::*action, const char* name, const Text& caption, QKeyCombination keys,
                void (TfmMainFrm::*command)(QAction*), int tag = 0) {
  MenuRow r{MenuRow::Item, name, &caption, keys, tag};
  r.command = command;
  r.action = action;
  return r;
}
MenuRow Switch(QAction* MainWindowUi::*action, const char* name, const Text& caption, QKeyCombination keys,
               void (TfmMainFrm::*toggle)(), bool checkable) {
  MenuRow r{MenuRow::Item, name, &caption, keys, 0, checkable};
  r.toggle = toggle;
  r.action = action;
  return r;
}

// The menu tree of the main window, in its order.
const std::vector<MenuRow>& MenuTable() {
  using W = TfmMainFrm;
  using U = MainWindowUi;
  const QKeyCombination none{};
  static const std::vector<MenuRow> rows{
      Open(&U::idAscnt, "idAscnt", rsMainMenuAscent),
      Command(&U::idPrimary, "idPrimary", rsMainMenuPrimary, Qt::ALT | Qt::Key_P, &W::idPrimaryClick),
      Command(&U::idPrimaryPrev, "idPrimaryPrev", rsMainMenuPrimaryPrev, Qt::ALT | Qt::Key_B, &W::idPrimaryClick),
      Command(&U::idPrimaryNext, "idPrimaryNext", rsMainMenuPrimaryNext, Qt::ALT | Qt::Key_N, &W::idPrimaryClick),
      Command(&U::idSecondary, "idSecondary", rsMainMenuSecondary, Qt::ALT | Qt::Key_S, &W::idSecondaryClick),
      Command(&U::idSecondaryPrev, "idSecondaryPrev", rsMainMenuSecondaryPrev, Qt::SHIFT | Qt::ALT | Qt::Key_B,
              &W::idSecondaryClick),
      Command(&U::idSecondaryNext, "idSecondaryNext", rsMainMenuSecondaryNext, Qt::SHIFT | Qt::ALT | Qt::Key_N,
              &W::idSecondaryClick),
      Switch(&U::idCalendar, "idCalendar", rsCalendarMenu, none, &W::showCalendar, false),
      Separator(),
      Open(&U::idCopyDisk, "idCopyDisk", rsMainMenuCopyDisk),
      Command(&U::idCopyRaw, "idCopyRaw", rsMainMenuSetRaw, none, &W::idCopyClick, 1),
      Command(&U::idCopyRes, "idCopyRes", rsMainMenuSetRes, none, &W::idCopyClick, 2),
      Command(&U::idCopyAll, "idCopyAll", rsMainMenuSetAll, none, &W::idCopyClick, 3),
      Command(&U::idCopyTable, "idCopyTable", rsMainMenuSetTable, none, &W::idCopyClick, 4),
      Close(),
      Open(&U::idMAPI, "idMAPI", rsMainMenuMapi),
      Command(&U::idSendRaw, "idSendRaw", rsMainMenuSetRaw, none, &W::idSendClick, 5),
      Command(&U::idSendRes, "idSendRes", rsMainMenuSetRes, none, &W::idSendClick, 6),
      Command(&U::idSendAll, "idSendAll", rsMainMenuSetAll, none, &W::idSendClick, 7),
      Command(&U::idSendTable, "idSendTable", rsMainMenuSetTable, none, &W::idSendClick, 8),
      Close(),
      Separator(),
      Switch(&U::idExit, "idExit", rsMainMenuExit, Qt::ALT | Qt::Key_X, &W::idExitClick, false),
      Close(),

      Open(&U::idEdit, "idEdit", rsMainMenuEdit),
      Command(&U::idReload, "idReload", rsMainMenuReload, Qt::SHIFT | Qt::ALT | Qt::Key_P, &W::idReloadClick),
      Command(&U::idReloadRaw, "idReloadRaw", rsMainMenuReloadRaw, Qt::SHIFT | Qt::Key_P, &W::idReloadRawClick),
      Command(&U::idUndoZoom, "idUndoZoom", rsMainMenuUndoZoom, Qt::ALT | Qt::Key_Z, &W::idUndoZoomClick),
      Command(&U::idClearSecondary, "idClearSecondary", rsMainMenuClearSecondary, Qt::CTRL | Qt::Key_S,
              &W::idClearSecondaryClick),
      Switch(&U::idFollow, "idFollow", rsFollowMenu, none, &W::switchFollowing, true),
      Separator(),
      Command(&U::idCopy, "idCopy", rsMainMenuCopy, Qt::CTRL | Qt::Key_Insert, &W::idCopyPrintClick),
      Command(&U::idCopyAsIs, "idCopyAsIs", rsMainMenuCopyAsIs, Qt::SHIFT | Qt::CTRL | Qt::Key_Insert,
              &W::idCopyAsIsClick),
      Command(&U::idCopySelected, "idCopySelected", rsMainMenuCopySelected, Qt::CTRL | Qt::ALT | Qt::Key_Insert,
              &W::idCopyPrintClick),
      Separator(),
      Open(&U::idComments, "idComments", rsMainMenuComments),
      Command(&U::idAddComment, "idAddComment", rsMainMenuAddComment, Qt::ALT | Qt::Key_C, &W::idCommentClick),
      Command(&U::idDelComment, "idDelComment", rsMainMenuDelComment, none, &W::idCommentClick),
      Close(),
      Close(),

      Open(&U::idService, "idService", rsMainMenuService),
      Command(&U::idPrint, "idPrint", rsMainMenuPrint, Qt::CTRL | Qt::Key_P, &W::idCopyPrintClick),
      Command(&U::idPrintSelected, "idPrintSelected", rsMainMenuPrintSelected, Qt::SHIFT | Qt::CTRL | Qt::Key_P,
              &W::idCopyPrintClick),
      Open(&U::idExportChart, "idExportChart", rsMainMenuExportChart),
      Command(&U::idSaveBMP, "idSaveBMP", rsMainMenuSaveBmp, none, &W::idSaveDiagram),
      Command(&U::idSaveWMF, "idSaveWMF", rsMainMenuSaveWmf, none, &W::idSaveDiagram),
      Command(&U::idSavePNG, "idSavePNG", rsMainMenuSavePng, none, &W::idSaveDiagram),
      Command(&U::idSaveSVG, "idSaveSVG", rsMainMenuSaveSvg, none, &W::idSaveDiagram),
      Command(&U::idSavePDF, "idSavePDF", rsMainMenuSavePdf, none, &W::idSaveDiagram),
      Close(),
      Command(&U::idFiles, "idFiles", rsMainMenuFiles, none, &W::idFilesClick),
      Switch(&U::idXYMarks, "idXYMarks", rsMainMenuXYMarks, Qt::CTRL | Qt::Key_M, &W::idXYMarksClick, true),
      Close(),

      Open(&U::idOptions, "idOptions", rsMainMenuOptions),
      Switch(&U::idAutoRes, "idAutoRes", rsMainMenuAutoRes, none, &W::idAutoResClick, true),
      Switch(&U::idAutoRaw, "idAutoRaw", rsMainMenuAutoRaw, none, &W::idAutoRawClick, true),
      Switch(&U::idSoundingInterval, "idSoundingInterval", rsMainMenuIntervalDesign, none, &W::idSoundingIntervalClick,
             false),
      Switch(&U::idPrinterSetup, "idPrinterSetup", rsMainMenuPrinterSetup, none, &W::idPrinterSetupClick, false),
      Switch(&U::idZIPCopySend, "idZIPCopySend", rsMainMenuZipCopySend, none, &W::idZIPCopySendClick, true),
      Close(),

      Open(&U::idAnalysis, "idAnalysis", rsAnalysisMenu),
      Switch(&U::idDewPoint, "idDewPoint", rsAnalysisMenuDewPoint, none, &W::switchDewPoint, true),
      Switch(&U::idTropopause, "idTropopause", rsAnalysisMenuTropopause, none, &W::switchTropopause, true),
      Switch(&U::idMaxWind, "idMaxWind", rsAnalysisMenuMaxWind, none, &W::switchMaxWind, true),
      Switch(&U::idQualityMarks, "idQualityMarks", rsAnalysisMenuQuality, none, &W::switchQualityMarks, true),
      Switch(&U::idReadout, "idReadout", rsAnalysisMenuReadout, none, &W::switchReadout, true),
      Separator(),
      Switch(&U::idClimate, "idClimate", rsClimateMenuClimate, none, &W::showArchiveClimate, false),
      Switch(&U::idClimateBackground, "idClimateBackground", rsClimateMenuBackground, none,
             &W::switchClimateBackground, true),
      Switch(&U::idSection, "idSection", rsClimateMenuSection, none, &W::showSection, false),
      Close(),

      // The last entry of the bar, at its right end (items after a separator of the bar are).
      Separator(),
      Switch(&U::idAbout, "idAbout", rsMainMenuAbout, none, &W::idAboutClick, false),
  };
  return rows;
}

}  // namespace

// ---- construction ----

TfmMainFrm::TfmMainFrm(ISeam& seam, QWidget* parent, const WindowStart& start)
    : QMainWindow(parent), Seam(seam), Start_(start) {
  setObjectName(QStringLiteral("fmMainFrm"));
  resize(644, 600);
  setMinimumSize(644, 480);
  usersettings::restoreWindowPlace(*this);  // where the user left it last time
  createPages();
  createActions();
  createMenus();
  createAnalysis();
  createClimate();
  applyCommandState();
  connect(qApp, &QApplication::focusChanged, this, &TfmMainFrm::onFocusChanged);
  FormCreate();
  setUpFollowing();
}

TfmMainFrm::~TfmMainFrm() {
  // The children go after this body; their focus and page changes are no longer ours.
  disconnect(qApp, &QApplication::focusChanged, this, nullptr);
  disconnect(Ui_.PageControlTU, nullptr, this, nullptr);
  if (!Closed_) FormClose();
}

void TfmMainFrm::createPages() {
  MainWindowUi& u = Ui_;
  const QScopedValueRollback<bool> ownChange(ProgramPageChange_, true);  // not the user's page change
  u.PageControlTU = new QTabWidget(this);
  u.PageControlTU->setObjectName(QStringLiteral("PageControlTU"));
  u.PageControlTU->setTabPosition(QTabWidget::West);
  u.PageControlTU->setDocumentMode(false);
  QTabBar* tabs = u.PageControlTU->tabBar();
  auto* tabStyle = new WestTabStyle(programStyleName());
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
  setCentralWidget(u.PageControlTU);

  u.tsPrimary = MakePage("tsPrimary");
  u.lbPrim = MakeTextList(u.tsPrimary, "lbPrim", Qt::white, rsMainHintPrim);
  u.lbPrim->addItems(rsMainInstructions);

  u.tsTemp = MakePage("tsTemp");
  u.tsWind = MakePage("tsWind");
  u.tsXY = MakePage("tsXY");
  u.tsZ = MakePage("tsZ");
  u.tsTLM = MakePage("tsTLM");
  u.tsCRD = MakePage("tsCRD");
  auto chart = [](ChartId id, QWidget* page, const char* name) {
    Chart* c = CreateChart(id, page);
    c->setObjectName(QString::fromLatin1(name));
    page->layout()->addWidget(c);
    return c;
  };
  Charts.ChrtTemp = chart(ChartId::Temp, u.tsTemp, "ChrtTemp");
  Charts.ChrtWind = chart(ChartId::Wind, u.tsWind, "ChrtWind");
  Charts.ChrtXY = chart(ChartId::XY, u.tsXY, "ChrtXY");
  Charts.ChrtZ = chart(ChartId::Z, u.tsZ, "ChrtZ");
  Charts.ChrtTLM = chart(ChartId::TLM, u.tsTLM, "ChrtTLM");
  Charts.ChrtCRD = chart(ChartId::CRD, u.tsCRD, "ChrtCRD");

  u.tsSec = MakePage("tsSec");
  u.lbSec = MakeTextList(u.tsSec, "lbSec", QColor(0, 255, 255), rsMainHintSec);
  u.lbSec->addItems(rsMainSecondaryPrompt);

  u.PageControlTU->addTab(u.tsPrimary, rsMainTabInstructions);
  u.PageControlTU->addTab(u.tsTemp, rsMainTabTemp);
  u.PageControlTU->addTab(u.tsWind, rsMainTabWind);
  u.PageControlTU->addTab(u.tsXY, rsMainTabXY);
  u.PageControlTU->addTab(u.tsZ, rsMainTabZ);
  u.PageControlTU->addTab(u.tsTLM, rsMainTabTLM);
  u.PageControlTU->addTab(u.tsCRD, rsMainTabCRD);
  u.PageControlTU->addTab(u.tsSec, rsMainTabSecondary);
  for (int i = pgTemp; i <= pgSec; ++i) showPage(u.PageControlTU->widget(i), false);
  u.PageControlTU->setCurrentIndex(pgPrimary);

  connect(u.PageControlTU, &QTabWidget::currentChanged, this, [this](int) {
    if (!ProgramPageChange_) runCommand([this] { PageControlTUChange(); });
  });
}

void TfmMainFrm::createActions() {
  for (const MenuRow& row : MenuTable()) {
    if (row.kind != MenuRow::Item) continue;
    auto* a = new QAction(*row.caption, this);
    a->setObjectName(QString::fromLatin1(row.name));
    if (row.shortcut != QKeyCombination()) a->setShortcut(QKeySequence(row.shortcut));
    if (row.tag != 0) a->setData(row.tag);
    if (row.checked) {
      a->setCheckable(true);
      a->setChecked(true);
    }
    if (row.command)
      connect(a, &QAction::triggered, this, [this, a, f = row.command] { runCommand([this, a, f] { (this->*f)(a); }); });
    else if (row.toggle)
      connect(a, &QAction::triggered, this, [this, f = row.toggle] { runCommand([this, f] { (this->*f)(); }); });
    Ui_.*row.action = a;
  }
  QFont bold = Ui_.idPrimary->font();
  bold.setBold(true);
  Ui_.idPrimary->setFont(bold);
  for (QAction* a : {Ui_.idExit}) {
    a->setStatusTip(rsMainMenuExitHint);
    a->setToolTip(rsMainMenuExitHint);
  }
}

void TfmMainFrm::createMenus() {
  QMenuBar* bar = menuBar();
  std::vector<QMenu*> open;  // the submenus being filled, innermost last
  for (const MenuRow& row : MenuTable()) {
    switch (row.kind) {
      case MenuRow::Open: {
        QMenu* m = open.empty() ? bar->addMenu(*row.caption) : open.back()->addMenu(*row.caption);
        m->setObjectName(QString::fromLatin1(row.name));
        m->menuAction()->setObjectName(QString::fromLatin1(row.name));
        Ui_.*row.menu = m;
        open.push_back(m);
        break;
      }
      case MenuRow::Close: open.pop_back(); break;
      case MenuRow::Separator:
        if (open.empty())
          bar->addSeparator();
        else
          open.back()->addSeparator();
        break;
      case MenuRow::Item:
        if (open.empty())
          bar->addAction(Ui_.*row.action);
        else
          open.back()->addAction(Ui_.*row.action);
        break;
    }
  }
  Ui_.idAscnt->menuAction()->setStatusTip(rsMainMenuAscentHint);
  Ui_.idAscnt->menuAction()->setToolTip(rsMainMenuAscentHint);
  Ui_.idAscnt->setDefaultAction(Ui_.idPrimary);
  addLanguageMenu(*Ui_.idOptions, Seam, this);
  // A separator of the bar puts the entries after it at the right end when the
  // style draws it; it stays an entry of the bar for the keyboard and screen readers.
  auto* barStyle = new MenuBarStyle(programStyleName());
  barStyle->setParent(bar);
  bar->setStyle(barStyle);
}

void TfmMainFrm::applyCommandState() {
  const MainWindowUi& u = Ui_;
  const CommandState& c = Commands_;
  for (QAction* a : {u.idPrimaryPrev, u.idPrimaryNext, u.idSecondaryPrev, u.idSecondaryNext}) {
    a->setEnabled(c.inArchive);
    a->setVisible(c.inArchive);
  }
  for (QAction* a : {u.idSecondary, u.idAddComment, u.idReload, u.idCopyRes, u.idSendRes, u.idFiles})
    a->setEnabled(c.primaryOpened);
  u.idCopyTable->setEnabled(c.protocolLoaded);
  u.idSendTable->setEnabled(c.protocolLoaded);
  u.idCopyRaw->setEnabled(c.rawEverLoaded);
  u.idSendRaw->setEnabled(c.rawEverLoaded);
  for (QAction* a : {u.idReloadRaw, u.idCopyAll, u.idSendAll}) a->setEnabled(c.rawLoaded);
  u.idMAPI->menuAction()->setEnabled(c.mapi);
  u.idDelComment->setEnabled(c.notesExist);
  u.idClearSecondary->setEnabled(c.secondaryLoaded);
  for (QAction* a : {u.idSaveBMP, u.idSaveWMF, u.idSavePNG, u.idSaveSVG, u.idSavePDF, u.idUndoZoom})
    a->setEnabled(c.chartPage);
  u.idCopySelected->setEnabled(c.textFocus);
  u.idPrintSelected->setEnabled(c.textFocus);
  u.idZIPCopySend->setEnabled(c.zipSwitchable);
}

// ---- start and close ----

void TfmMainFrm::FormCreate() {
  // 1. Captions.
  // The window titles are exactly the captions: no application display name
  // is set, so the platform appends nothing to them.
  setWindowTitle(rsMainCaption);
  // 2. "О программе" is the last entry of the menu bar (the menu table puts it there).
  // 3. The chart series; 4. the record arrays (made with the state).
  Charts.CreateSeries(Charts.ChrtTemp, Charts.ChrtWind, Charts.ChrtXY, Charts.ChrtZ, Charts.ChrtTLM, Charts.ChrtCRD);
  // The data unit's lesser conditions are signalled by the information beep.
  State.infoBeep = [this] { Seam.Beep(); };
  // 5. Switches and the "nothing opened yet" state.
  State.AutoSearchRaw = true;
  State.AutoSearchAscents = true;
  Ui_.idAutoRes->setChecked(State.AutoSearchAscents);
  Ui_.idAutoRaw->setChecked(State.AutoSearchRaw);
  State.clear();
  // 6. A fresh error log.
  ClearLog();
  RemoveStaleMailFolders();  // mail archives of earlier runs that no compose window still needs
  // 7. Archive files are opened read-only; nothing locks them against the
  //    station's software, which may still be writing them.
  // 8. The station; 9-11. the archive viewer's settings.
  ReadStationSettings(State.StationIndex, Settings.StationPosition);
  ReadArchiveSettings(State, Settings);
  setIntervalCaption();
  Commands_.mapi = Settings.UseMapi;
  applyCommandState();
  // 12. The packing switch.
  Ui_.idZIPCopySend->setChecked(Settings.ZipForSending);
  // 14. The archive's root and this month's folders.
  findArchiveRoot();
}

void TfmMainFrm::findArchiveRoot() {
  // The root comes from the command line, else the setting "Архив", else the
  // program's folder (the archive's root is its parent). A path whose bytes are
  // not UTF-8 is never used: its text names another folder.
  const QDate today = Seam.Now().date();
  const QByteArray current = QFile::encodeName(QDir::currentPath());
  char buf[4096];
  const QByteArray cwd = ::getcwd(buf, sizeof buf) ? QByteArray(buf) : current;
  bool found = false;
  ArchiveProblem_.clear();
  if (!Start_.UnreadablePath.isEmpty())
    ArchiveProblem_ = Start_.UnreadablePath + rsMainPathNotUtf8;
  else if (!Start_.ArchiveRoot.isEmpty())
    found = InitArchiveDirsAt(State, Start_.ArchiveRoot, today);
  else if (!Settings.ArchiveFolder.isEmpty())
    found = InitArchiveDirsAt(State, Settings.ArchiveFolder, today);
  else if (!IsUtf8Path(cwd))
    ArchiveProblem_ = QString::fromUtf8(cwd) + rsMainPathNotUtf8;
  else
    found = InitArchiveDirs(State, QDir::currentPath(), today);
  if (!ArchiveProblem_.isEmpty()) State.ArcRoot = State.ResultDir = State.DataDir = WithSlash(QDir::homePath());
  // An archive copied without its raw data still opens: RESULT/ is what counts.
  found = found || (ArchiveProblem_.isEmpty() && FolderExists(State.ArcRoot + rsResultFolder));
  // Else the folder the user chose from the window in an earlier run.
  if (!found && Start_.ArchiveRoot.isEmpty() && Start_.UnreadablePath.isEmpty() &&
      usersettings::useChosenArchive(State, today)) {
    found = true;
    ArchiveProblem_.clear();
  }
  if (!found && ArchiveProblem_.isEmpty()) ArchiveProblem_ = rsMainNoArchive;
}

void TfmMainFrm::FormClose() {
  if (Closed_) return;
  Closed_ = true;
  if (Follower_) Follower_->shutDown();
  if (FollowView_) FollowView_->shutDown();
  Charts.FreeSeries();
  State.clear();
}

void TfmMainFrm::setUpFollowing() {
  Follower_ = std::make_unique<AscentFollower>(State, [this] { return Seam.Now(); });
  Follower_->setProtocolReader([this](const QString& path) { return readProtocolPage(path); });
  FollowView_ = new FollowView(*Follower_, Ui_.PageControlTU, Charts, statusBar(), Ui_.idFollow, this);
  FollowView_->setLevelsShown(
      [this](const tBaseArray& levels, int from, int lastWind) {
        Analysis_->continuePrimary(levels, from, lastWind);
        showThermodynamics();
        climatePrimaryChanged();  // the deviation from the climate, when its background is on
      });
  Ui_.followStatus = FollowView_->statusLabel();
  // Off until an ascent is opened: the rule or the user turns it on.
  Ui_.idFollow->setChecked(false);
}

void TfmMainFrm::switchFollowing() { Follower_->toggleByUser(); }

void TfmMainFrm::closeEvent(QCloseEvent* event) {
  usersettings::keepWindowPlace(*this);
  FormClose();
  event->accept();
}

void TfmMainFrm::bringToFront() {
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

void TfmMainFrm::runCommand(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& e) {
    Seam.Message(this, QString::fromUtf8(e.what()));
  }
}

// ---- states of menu items and pages ----

QPrinter& TfmMainFrm::printer() {
  // Made on first use: setting up a printer costs more than the rest of the start.
  if (!Printer_) Printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *Printer_;
}

void TfmMainFrm::setPrimaryLoaded() {
  Ui_.PageControlTU->setTabText(pgPrimary, rsMainTabPrimary);
  Commands_.primaryOpened = true;
  applyCommandState();
  for (QWidget* p : {Ui_.tsTemp, Ui_.tsWind, Ui_.tsZ, Ui_.tsXY}) showPage(p, true);
}

void TfmMainFrm::setProtocolLoaded(bool loaded) {
  Commands_.protocolLoaded = loaded;
  applyCommandState();
  if (loaded && !pageShown(Ui_.tsPrimary)) showPage(Ui_.tsPrimary, true);
}

void TfmMainFrm::setInArchive(bool inArchive) {
  Commands_.inArchive = inArchive;
  applyCommandState();
}

void TfmMainFrm::setRawLoaded(bool loaded) {
  Commands_.rawLoaded = loaded;
  if (loaded) Commands_.rawEverLoaded = true;
  applyCommandState();
  if (loaded) {
    showPage(Ui_.tsTLM, true);
    showPage(Ui_.tsCRD, true);
  }
}

void TfmMainFrm::setNotesExist(bool exist) {
  Commands_.notesExist = exist;
  applyCommandState();
}

void TfmMainFrm::setSecondaryLoaded(bool loaded) {
  Commands_.secondaryLoaded = loaded;
  applyCommandState();
}

void TfmMainFrm::switchOffZipForSending() {
  Settings.ZipForSending = false;
  Commands_.zipSwitchable = false;
  applyCommandState();
}

void TfmMainFrm::showPage(QWidget* page, bool show) {
  const QScopedValueRollback<bool> ownChange(ProgramPageChange_, true);  // not the user's page change
  QTabWidget* tabs = Ui_.PageControlTU;
  const int i = tabs->indexOf(page);
  if (i < 0) return;
  // A tab state that is already so is not set again: each change repaints the bar.
  if (tabs->isTabVisible(i) == show && tabs->isTabEnabled(i) == show) return;
  // A hidden page is also disabled, so that Ctrl+Tab, which passes over
  // disabled pages only, never lands on it.
  if (show) tabs->setTabEnabled(i, true);
  tabs->setTabVisible(i, show);
  if (!show) tabs->setTabEnabled(i, false);
}

bool TfmMainFrm::pageShown(QWidget* page) const {
  const int i = Ui_.PageControlTU->indexOf(page);
  return i >= 0 && Ui_.PageControlTU->isTabVisible(i);
}

void TfmMainFrm::setActivePage(QWidget* page) {
  const QScopedValueRollback<bool> ownChange(ProgramPageChange_, true);  // not the user's page change
  Ui_.PageControlTU->setCurrentWidget(page);
}

QWidget* TfmMainFrm::activePage() const { return Ui_.PageControlTU->currentWidget(); }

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

void TfmMainFrm::onFocusChanged(QWidget*, QWidget* now) {
  // Focus that goes to another window (a dialog, another program) does not leave
  // the page; focus lost inside the active window does.
  if (now ? now->window() != this : QApplication::activeWindow() != this) return;
  const bool inPrimary = now && (now == Ui_.tsPrimary || Ui_.tsPrimary->isAncestorOf(now));
  const bool inSec = now && (now == Ui_.tsSec || Ui_.tsSec->isAncestorOf(now));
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
  Commands_.textFocus = true;
  applyCommandState();
}

void TfmMainFrm::tsResExit() {
  Commands_.textFocus = false;
  applyCommandState();
}

void TfmMainFrm::PageControlTUChange() {
  const int i = Ui_.PageControlTU->currentIndex();
  Commands_.chartPage = (i >= pgTemp && i <= pgCRD) || (Thermo_ && Ui_.PageControlTU->widget(i) == thermoPage());
  applyCommandState();
}

// ---- the window's own commands ----

void TfmMainFrm::idExitClick() { close(); }

void TfmMainFrm::idAutoResClick() {
  State.AutoSearchAscents = !State.AutoSearchAscents;
  Ui_.idAutoRes->setChecked(State.AutoSearchAscents);
}

void TfmMainFrm::idAutoRawClick() {
  State.AutoSearchRaw = !State.AutoSearchRaw;
  Ui_.idAutoRaw->setChecked(State.AutoSearchRaw);
}

void TfmMainFrm::idZIPCopySendClick() {
  Settings.ZipForSending = !Settings.ZipForSending;
  Ui_.idZIPCopySend->setChecked(Settings.ZipForSending);
}

void TfmMainFrm::setIntervalCaption() {
  Ui_.idSoundingInterval->setText(rsMainMenuInterval + QLatin1Char('\t') + QString::number(State.SoundingInterval));
}

void TfmMainFrm::idSoundingIntervalClick() {
  const std::optional<QString> text =
      Seam.InputBox(this, rsMainIntervalCaption, rsMainIntervalPrompt, QString::number(State.SoundingInterval));
  if (!text) return;
  bool ok = false;
  const int value = text->trimmed().toInt(&ok, 10);
  if (!ok) return;
  State.SoundingInterval = static_cast<uint8_t>(std::clamp(value, 6, 24));
  setIntervalCaption();
}

void TfmMainFrm::idPrinterSetupClick() {
  QPrintDialog dialog(&printer(), this);
  Seam.RunDialog(dialog);
}

void TfmMainFrm::idAboutClick() {
  TAboutBox box(Seam, this);
  Seam.RunDialog(box);
}

void TfmMainFrm::idXYMarksClick() {
  xyMarksVisible = !xyMarksVisible;
  Ui_.idXYMarks->setChecked(xyMarksVisible);
  Charts.SetXYMarksVisible(xyMarksVisible);
}

QString programStyleName() {
  if (const auto* start = dynamic_cast<const StartupStyle*>(QApplication::style())) return start->BaseName();
  return QApplication::style()->name();
}
