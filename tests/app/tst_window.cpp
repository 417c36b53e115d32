// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as a person sees it at start, its own small commands, the
// page and focus rules, the notes mark and the About box.
#include "gui/mainwindow/MainFrm.h"
#include "tests/common/ScriptedSeam.h"
#include "gui/mainwindow/StartupStyle.h"
#include "tests/common/TestEnv.h"
#include "gui/mainwindow/about.h"
#include "core/data/arcdata.h"
#include "core/data/errlog.h"
#include "tools/demo/DemoModel.h"
#include "resources/Language.h"

#include <QAccessible>
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <functional>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableWidget>
#include <QScopeGuard>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QStringEncoder>
#include <QStyleOptionTab>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QScrollBar>
#include <QTest>
#include <memory>
#include <thread>

namespace {

QByteArray Cp1251(const QString& s) {
  QStringEncoder enc("windows-1251");
  return enc.encode(s);
}

QAction* ActionOf(TfmMainFrm& w, const QString& name) {
  // Submenus are found by their menu's action.
  if (auto* m = w.findChild<QMenu*>(name)) return m->menuAction();
  return w.findChild<QAction*>(name);
}

QStringList Enabled(TfmMainFrm& w, const QStringList& names) {
  QStringList out;
  for (const QString& n : names)
    if (QAction* a = ActionOf(w, n); a && a->isEnabled()) out << n;
  return out;
}

}  // namespace

class TestWindow : public QObject {
  Q_OBJECT
 private:
  std::unique_ptr<TestEnv> Env;
  ScriptedSeam Seam;
  std::unique_ptr<TfmMainFrm> W;

  TfmMainFrm& Make() {
    W = std::make_unique<TfmMainFrm>(Seam);
    return *W;
  }
  TfmMainFrm& MakeShown() {
    Make();
    W->show();
    W->activateWindow();
    if (!QTest::qWaitForWindowActive(W.get())) qWarning("window not active");
    return *W;
  }

 private slots:
  // The window icon's pictures drawn on another thread (as the start does) are
  // the ones the GUI thread draws, at the four sizes the window manager gets.
  void windowIconDrawnOnAnotherThread() {
    QList<QImage> drawn;
    std::thread painter([&drawn] { drawn = ProgramIconImages(); });
    painter.join();
    const QList<QImage> here = ProgramIconImages();
    QCOMPARE(drawn.size(), 4);
    QCOMPARE(drawn, here);
    const QIcon icon = ProgramIcon(drawn);
    QCOMPARE(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {64, 64}, {128, 128}}));
    QVERIFY(!drawn.back().isNull());
    QVERIFY(drawn.back().pixelColor(64, 64).alpha() > 0);  // the picture, not an empty square
  }

  // The start's style hands out the toolbar extension icons unread; drawn,
  // they are the desktop style's pictures, and every other icon is its own.
  void startupStyleIconsAreTheStylesOwn() {
    const QString name = QApplication::style()->name();
    StartupStyle style(name);
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
          QStyle::SP_DialogOkButton}) {
      const QIcon deferred = style.standardIcon(which);
      const QIcon own = style.baseStyle()->standardIcon(which);
      QVERIFY(!deferred.isNull());
      QCOMPARE(deferred.availableSizes(), own.availableSizes());
      for (const int side : {8, 16, 32})
        QCOMPARE(deferred.pixmap(side, side).toImage(), own.pixmap(side, side).toImage());
    }
    // As the application's style, the window's own styles are built on its base's name.
    QApplication::setStyle(new StartupStyle(name));
    QCOMPARE(QApplication::style()->name(), QString());
    QCOMPARE(programStyleName(), name);
    QApplication::setStyle(name);
    QCOMPARE(programStyleName(), name);
  }

  void init() {
    Env = std::make_unique<TestEnv>();
    SetLogPath(Env->Path("window.LOG"));
    Seam.Reset();
  }
  void cleanup() {
    W.reset();
    Env.reset();
  }

  void protocolScrollsToLongestLine() {
    // A protocol's first line is short; a later one is far wider than the page.
    TfmMainFrm& w = MakeShown();
    const QString longLine = QString(180, QLatin1Char('#'));
    w.ui().lbPrim->clear();
    w.ui().lbPrim->addItems({QStringLiteral("short"), longLine, QStringLiteral("x")});
    QCoreApplication::processEvents();
    const QFontMetrics fm(w.ui().lbPrim->font());
    const int needed = fm.horizontalAdvance(longLine) - w.ui().lbPrim->viewport()->width();
    QVERIFY(needed > 0);
    QVERIFY2(w.ui().lbPrim->horizontalScrollBar()->maximum() >= needed,
             qPrintable(QString::number(w.ui().lbPrim->horizontalScrollBar()->maximum())));
  }

  void protocolLineWidthAsTheItemLayoutMeasuresIt() {
    // The text pages measure a line themselves, without a text layout per line:
    // each width is the one the general item layout gives, so the sideways
    // scroll reaches exactly as far as before.
    TfmMainFrm& w = MakeShown();
    QListWidget* list = w.ui().lbPrim;
    list->clear();
    list->addItems({QString(), QStringLiteral("     Краткая памятка"), QStringLiteral("  T = -56.3 °C, U = 12 %"),
                    QString(150, QLatin1Char('-')), QStringLiteral("a\tb\tc"), QStringLiteral(" ")});
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.font = list->font();
    option.fontMetrics = QFontMetrics(list->font());
    option.widget = list;
    option.decorationSize = list->iconSize();
    const QStyledItemDelegate general;
    for (int row = 0; row < list->count(); ++row) {
      const QModelIndex index = list->model()->index(row, 0);
      const QSize own = list->itemDelegate()->sizeHint(option, index);
      QCOMPARE(own.width(), general.sizeHint(option, index).width());
      QCOMPARE(own.height(), 16);
    }
  }

  void startCaptionsAndLog() {
    TfmMainFrm& w = Make();
    QCOMPARE(w.windowTitle(), QStringLiteral("Архив Сомбрейн"));
    // No display name is set, so the platform appends nothing to window titles.
    QCOMPARE(QGuiApplication::applicationDisplayName(), QGuiApplication::applicationName());
    QCOMPARE(w.size(), QSize(644, 600));
    QCOMPARE(w.minimumSize(), QSize(644, 480));
    // No AE_STN.INI: the log holds the index line alone.
    QCOMPARE(ReadAll(Env->Path("window.LOG")), QByteArray("INDEX\t0\r\n"));
    QCOMPARE(W->State.PrimaryEdtPath, QString());
    QCOMPARE(W->State.AscentTime, 0.0);
    QVERIFY(W->State.AutoSearchAscents);
    QVERIFY(W->State.AutoSearchRaw);
  }

  void startPages_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("control");
    QTest::newRow("0") << 0 << "tsPrimary" << "Инструкция" << true << "lbPrim";
    QTest::newRow("1") << 1 << "tsTemp" << "Температура и Влажность" << false << "ChrtTemp";
    QTest::newRow("2") << 2 << "tsWind" << "Ветер" << false << "ChrtWind";
    QTest::newRow("3") << 3 << "tsXY" << "Траектория" << false << "ChrtXY";
    QTest::newRow("4") << 4 << "tsZ" << "Кривая подъема" << false << "ChrtZ";
    QTest::newRow("5") << 5 << "tsTLM" << "Телеметрия" << false << "ChrtTLM";
    QTest::newRow("6") << 6 << "tsCRD" << "Координаты" << false << "ChrtCRD";
    QTest::newRow("7") << 7 << "tsSec" << "Вторичный" << false << "lbSec";
    QTest::newRow("8") << 8 << "tsAnalysis" << "Анализ" << false << "tbAnalysis";
    QTest::newRow("9") << 9 << "tsSkewT" << "Аэрограмма" << false << "ChrtSkewT";
  }
  void startPages() {
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(bool, shown);
    QFETCH(QString, control);
    TfmMainFrm& w = Make();
    auto* pc = w.findChild<QTabWidget*>("PageControlTU");
    QVERIFY(pc);
    QCOMPARE(pc->count(), 10);
    QCOMPARE(pc->tabPosition(), QTabWidget::West);
    QCOMPARE(pc->currentIndex(), 0);
    QCOMPARE(pc->widget(index)->objectName(), name);
    QCOMPARE(pc->tabText(index), caption);
    QCOMPARE(pc->isTabVisible(index), shown);
    QWidget* c = pc->widget(index)->findChild<QWidget*>(control);
    QVERIFY2(c, qPrintable(control));
    QCOMPARE(pc->tabBar()->toolTip(),
             QStringLiteral("Выбирайте мышкой закладки по левой стороне или используйте клавиши Ctrl-Tab"));
  }

  // With every page shown, each tab is in view and its caption is read whole,
  // at the design size and at the smallest size.
  void allTabsInView_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("primaryOpened");
    QTest::newRow("design size") << QSize(644, 600) << true;
    QTest::newRow("design size, instructions") << QSize(644, 600) << false;
    QTest::newRow("smallest size") << QSize(644, 480) << true;
  }
  void allTabsInView() {
    QFETCH(QSize, size);
    QFETCH(bool, primaryOpened);
    TfmMainFrm& w = MakeShown();
    w.resize(size);
    if (primaryOpened) w.setPrimaryLoaded();
    for (int i = 0; i < w.ui().PageControlTU->count(); ++i) w.showPage(w.ui().PageControlTU->widget(i), true);
    QTabBar* bar = w.ui().PageControlTU->tabBar();
    QTRY_COMPARE(w.size(), size);
    QTest::qWait(20);
    for (QWidget* b : bar->findChildren<QWidget*>())
      QVERIFY2(!b->isVisible(), "the tab bar scrolls");
    QCOMPARE(bar->elideMode(), Qt::ElideNone);
    QVERIFY(bar->geometry().bottom() < w.ui().PageControlTU->height());
    const QFontMetrics fm(bar->font());
    for (int i = 0; i < bar->count(); ++i) {
      const QRect r = bar->tabRect(i);
      QVERIFY2(bar->rect().contains(r), qPrintable(bar->tabText(i)));
      // The caption, wrapped at spaces, fits the tab's text area.
      QStyleOptionTab opt;
      opt.initFrom(bar);
      opt.shape = bar->shape();
      opt.rect = r;
      opt.text = bar->tabText(i);
      const QRect area = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &opt, bar);
      const QRect need = fm.boundingRect(area, Qt::AlignCenter | Qt::TextWordWrap, opt.text);
      QVERIFY2(area.contains(need), qPrintable(bar->tabText(i)));
      for (const QString& word : opt.text.split(' '))
        QVERIFY2(fm.horizontalAdvance(word) <= area.width(), qPrintable(word));
    }
    // The charts keep most of the window's width.
    QVERIFY(w.ui().PageControlTU->currentWidget()->width() > size.width() * 3 / 4);
    w.grab().save(TestOutputDir() + QStringLiteral("/main-window-tabs-%1x%2%3.png")
                                        .arg(size.width())
                                        .arg(size.height())
                                        .arg(primaryOpened ? "" : "-start"));
  }

  void startTexts() {
    TfmMainFrm& w = Make();
    auto* prim = w.findChild<QListWidget*>("lbPrim");
    auto* sec = w.findChild<QListWidget*>("lbSec");
    QVERIFY(prim && sec);
    QCOMPARE(prim->count(), 39);
    QCOMPARE(prim->item(0)->text(), QStringLiteral("     Краткая памятка (показывается только после запуска программы)"));
    QCOMPARE(prim->item(2)->text(), QString());
    QCOMPARE(prim->item(21)->text(),
             QStringLiteral("\"Правка/Обновить\" (SHift+Alt+P) или \"Правка/Обновить 'сырые'\""));
    QCOMPARE(prim->item(38)->text(), QStringLiteral("Другие возможности программы описаны в файле АРХИВ.DOC."));
    QCOMPARE(sec->count(), 4);
    QCOMPARE(sec->item(0)->text(),
             QStringLiteral("Выберите пункт меню Выпуск/Вторичный(Alt-S) для загрузки еще одного зонда"));
    QCOMPARE(sec->item(1)->text(), QStringLiteral("для сравнительного анализа"));
    QCOMPARE(sec->item(3)->text(), QString());
    for (QListWidget* lb : {prim, sec}) {
      QCOMPARE(lb->selectionMode(), QAbstractItemView::ExtendedSelection);
      // Protocol tables keep their columns: every character as wide as any other.
      const QFontMetrics fm(lb->font());
      QCOMPARE(fm.horizontalAdvance(QStringLiteral("iiii")), fm.horizontalAdvance(QStringLiteral("WWWW")));
      QCOMPARE(fm.horizontalAdvance(QStringLiteral("ш")), fm.horizontalAdvance(QStringLiteral(".")));
      // Character cells and rows 16 pixels high.
      QVERIFY(QFontMetrics(lb->font()).height() <= 16);
      QVERIFY(QFontMetrics(lb->font()).height() >= 12);
      QCOMPARE(lb->sizeHintForRow(0), 16);
      QCOMPARE(lb->textElideMode(), Qt::ElideNone);
      QCOMPARE(lb->palette().color(QPalette::Base), QColor(0, 0, 128));
    }
    QCOMPARE(prim->palette().color(QPalette::Text), QColor(Qt::white));
    QCOMPARE(sec->palette().color(QPalette::Text), QColor(0, 255, 255));
    QCOMPARE(prim->toolTip(), QStringLiteral("Данные из файла RES"));
    QCOMPARE(sec->toolTip(), QStringLiteral("Данные из файла RES для вторичного выпуска"));
  }

  void startMenu_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");  // the submenu (or "bar") that holds it
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<int>("tag");       // -1: none
    QTest::addColumn<QString>("state");  // e = enabled, d = disabled, h = hidden, c = checked
    auto row = [](const char* n, const char* p, const char* c, const char* s, int t, const char* st) {
      QTest::newRow(n) << QString(n) << QString(p) << QString(c) << QString(s) << t << QString(st);
    };
    row("idAscnt", "bar", "&Выпуск", "", -1, "e");
    row("idPrimary", "idAscnt", "&Открыть", "Alt+P", -1, "e");
    row("idPrimaryPrev", "idAscnt", "Открыть &предыдущий", "Alt+B", -1, "dh");
    row("idPrimaryNext", "idAscnt", "Открыть &следующий", "Alt+N", -1, "dh");
    row("idSecondary", "idAscnt", "&Вторичный", "Alt+S", -1, "d");
    row("idSecondaryPrev", "idAscnt", "&Вторичный предыдущий", "Shift+Alt+B", -1, "dh");
    row("idSecondaryNext", "idAscnt", "&Вторичный следующий", "Shift+Alt+N", -1, "dh");
    row("idCopyDisk", "idAscnt", "Копировать на дискету", "", -1, "e");
    row("idCopyRaw", "idCopyDisk", "\"Сырые\" данные..", "", 1, "d");
    row("idCopyRes", "idCopyDisk", "Результаты обработки..", "", 2, "d");
    row("idCopyAll", "idCopyDisk", "Все файлы..", "", 3, "d");
    row("idCopyTable", "idCopyDisk", "Протокол..", "", 4, "d");
    row("idMAPI", "idAscnt", "Отправить по e-mail", "", -1, "e");
    row("idSendRaw", "idMAPI", "\"Сырые\" данные..", "", 5, "d");
    row("idSendRes", "idMAPI", "Результаты обработки..", "", 6, "d");
    row("idSendAll", "idMAPI", "Все файлы..", "", 7, "d");
    row("idSendTable", "idMAPI", "Протокол..", "", 8, "d");
    row("idExit", "idAscnt", "Вы&ход", "Alt+X", -1, "e");
    row("idEdit", "bar", "&Правка", "", -1, "e");
    row("idReload", "idEdit", "Обновить", "Shift+Alt+P", -1, "d");
    row("idReloadRaw", "idEdit", "Обновить \"сырые\"", "Shift+P", -1, "d");
    row("idUndoZoom", "idEdit", "Отменить увеличение", "Alt+Z", -1, "d");
    row("idClearSecondary", "idEdit", "Очистить вторичный", "Ctrl+S", -1, "d");
    row("idCopy", "idEdit", "Копировать", "Ctrl+Ins", -1, "e");
    row("idCopyAsIs", "idEdit", "Копировать \"как есть\"", "Shift+Ctrl+Ins", -1, "e");
    row("idCopySelected", "idEdit", "Копировать выделение", "Ctrl+Alt+Ins", -1, "d");
    row("idComments", "idEdit", "Заметки", "", -1, "e");
    row("idAddComment", "idComments", "Редактировать", "Alt+C", -1, "d");
    row("idDelComment", "idComments", "Удалить", "", -1, "d");
    row("idService", "bar", "&Сервис", "", -1, "e");
    row("idPrint", "idService", "Печать", "Ctrl+P", -1, "e");
    row("idPrintSelected", "idService", "Печатать выделение", "Shift+Ctrl+P", -1, "d");
    row("idExportChart", "idService", "Экспорт диаграммы", "", -1, "e");
    row("idSaveBMP", "idExportChart", "BMP", "", -1, "d");
    row("idSaveWMF", "idExportChart", "WMF", "", -1, "d");
    row("idSavePNG", "idExportChart", "PNG", "", -1, "d");
    row("idSaveSVG", "idExportChart", "SVG", "", -1, "d");
    row("idSavePDF", "idExportChart", "PDF", "", -1, "d");
    row("idFiles", "idService", "Файлы", "", -1, "d");
    row("idXYMarks", "idService", "Метки на траектории", "Ctrl+M", -1, "ec");
    row("idOptions", "bar", "&Установки", "", -1, "e");
    row("idAutoRes", "idOptions", "Автопоиск выпусков", "", -1, "ec");
    row("idAutoRaw", "idOptions", "Автопоиск \"сырых\" данных", "", -1, "ec");
    row("idSoundingInterval", "idOptions", "&Интервал зондирования\t12", "", -1, "e");
    row("idPrinterSetup", "idOptions", "Настройки принтера..", "", -1, "e");
    row("idZIPCopySend", "idOptions", "Архивировать для отправки", "", -1, "ec");
    row("idAbout", "bar", "О программе", "", -1, "e");
  }
  void startMenu() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    QFETCH(int, tag);
    QFETCH(QString, state);
    TfmMainFrm& w = Make();
    QAction* a = ActionOf(w, name);
    QVERIFY2(a, qPrintable(name));
    QCOMPARE(a->text(), caption);
    QCOMPARE(a->shortcut(), QKeySequence::fromString(shortcut));
    QCOMPARE(a->data().isValid() ? a->data().toInt() : -1, tag);
    QCOMPARE(a->isEnabled(), state.contains('e'));
    QCOMPARE(a->isVisible(), !state.contains('h'));
    QCOMPARE(a->isCheckable() && a->isChecked(), state.contains('c'));
    QWidget* holder = parent == "bar" ? static_cast<QWidget*>(w.menuBar()) : w.findChild<QWidget*>(parent);
    QVERIFY2(holder, qPrintable(parent));
    QVERIFY(holder->actions().contains(a));
  }

  void menuOrderAndDefault() {
    TfmMainFrm& w = Make();
    QStringList bar;
    for (QAction* a : w.menuBar()->actions()) bar << a->objectName();
    QCOMPARE(bar, QStringList({"idAscnt", "idEdit", "idService", "idOptions", "idAnalysis", "", "idAbout"}));
    QCOMPARE(w.ui().idAscnt->defaultAction(), w.ui().idPrimary);
    QVERIFY(w.ui().idPrimary->font().bold());
    QCOMPARE(w.ui().idAscnt->menuAction()->statusTip(), QStringLiteral("Загрузка данных"));
    QCOMPARE(w.ui().idExit->statusTip(), QStringLiteral("Выход из программы"));
  }

  void aboutAtRightEnd() {
    // "О программе" is a real entry of the menu bar (reached by the keyboard and
    // seen by screen readers), drawn at the bar's right end.
    TfmMainFrm& w = MakeShown();
    QVERIFY(w.menuBar()->actions().contains(w.ui().idAbout));
    QTRY_VERIFY(w.menuBar()->isVisible());
    const QRect last = w.menuBar()->actionGeometry(w.ui().idOptions->menuAction());
    const QRect about = w.menuBar()->actionGeometry(w.ui().idAbout);
    QVERIFY(about.left() > last.right() + 20);
    QVERIFY(w.menuBar()->width() - about.right() < 8);
    // The keyboard walks from the last menu to it: Alt, then Left from the first entry.
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(w.menuBar());
    QVERIFY(bar);
    QStringList names;
    for (int i = 0; i < bar->childCount(); ++i) names << bar->child(i)->text(QAccessible::Name);
    QVERIFY2(names.contains(QStringLiteral("О программе")), qPrintable(names.join(u'|')));
    w.grab().save(TestOutputDir() + "/main-window-start.png");
  }

  void mapiSetting_data() {
    QTest::addColumn<QString>("archive");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("no setting") << QString() << true;
    QTest::newRow("MAPI=1") << "[Установки]\nMAPI=1\n" << true;
    QTest::newRow("MAPI=0") << "[Установки]\nMAPI=0\n" << false;
  }
  void mapiSetting() {
    QFETCH(QString, archive);
    QFETCH(bool, enabled);
    if (!archive.isNull()) Env->WriteConfig("ARCHIVE.INI", Cp1251(archive));
    TfmMainFrm& w = Make();
    QCOMPARE(w.ui().idMAPI->menuAction()->isEnabled(), enabled);
    QCOMPARE(w.Settings.UseMapi, enabled);
    // The items inside stay disabled until an ascent opens.
    QVERIFY(!w.ui().idSendRes->isEnabled());
  }

  void intervalFromFile() {
    Env->WriteConfig("ARCHIVE.INI", Cp1251("[Установки]\nИнтервал=8\n"));
    TfmMainFrm& w = Make();
    QCOMPARE(w.ui().idSoundingInterval->text(), QStringLiteral("&Интервал зондирования\t8"));
  }

  void intervalInput_data() {
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<int>("interval");
    QTest::newRow("3 gives 6") << std::optional<QString>("3") << 6;
    QTest::newRow("30 gives 24") << std::optional<QString>("30") << 24;
    QTest::newRow("-4 gives 6") << std::optional<QString>("-4") << 6;
    QTest::newRow("8 taken") << std::optional<QString>("8") << 8;
    QTest::newRow("spaces around") << std::optional<QString>(" 18 ") << 18;
    QTest::newRow("letters change nothing") << std::optional<QString>("шесть") << 12;
    QTest::newRow("empty changes nothing") << std::optional<QString>("") << 12;
    QTest::newRow("cancel changes nothing") << std::optional<QString>() << 12;
  }
  void intervalInput() {
    QFETCH(std::optional<QString>, answer);
    QFETCH(int, interval);
    TfmMainFrm& w = Make();
    Seam.InputAnswers.push_back(answer);
    w.ui().idSoundingInterval->trigger();
    const auto calls = Seam.CallsOf("input");
    QCOMPARE(calls.size(), size_t(1));
    QCOMPARE(calls[0].Caption, QStringLiteral("Введите интервал зондирования"));
    QCOMPARE(calls[0].Text, QStringLiteral("Интервал (6-24ч):"));
    QCOMPARE(calls[0].Args, QStringList{"12"});
    QCOMPARE(int(W->State.SoundingInterval), interval);
    QCOMPARE(w.ui().idSoundingInterval->text(), QStringLiteral("&Интервал зондирования\t%1").arg(interval));
    // The next input starts from the value in force.
    Seam.InputAnswers.push_back(std::nullopt);
    w.ui().idSoundingInterval->trigger();
    QCOMPARE(Seam.CallsOf("input").back().Args, QStringList{QString::number(interval)});
  }

  void switches_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("idAutoRes") << "idAutoRes";
    QTest::newRow("idAutoRaw") << "idAutoRaw";
    QTest::newRow("idZIPCopySend") << "idZIPCopySend";
    QTest::newRow("idXYMarks") << "idXYMarks";
  }
  void switches() {
    QFETCH(QString, name);
    TfmMainFrm& w = Make();
    auto flag = [&]() -> bool {
      if (name == "idAutoRes") return W->State.AutoSearchAscents;
      if (name == "idAutoRaw") return W->State.AutoSearchRaw;
      if (name == "idZIPCopySend") return w.Settings.ZipForSending;
      return w.xyMarksVisible;
    };
    QAction* a = ActionOf(w, name);
    QVERIFY(flag() && a->isChecked());
    a->trigger();
    QVERIFY(!flag());
    QVERIFY(!a->isChecked());
    a->trigger();
    QVERIFY(flag());
    QVERIFY(a->isChecked());
  }

  void zipSwitchedOffForTheRun() {
    TfmMainFrm& w = Make();
    w.switchOffZipForSending();
    QVERIFY(!w.Settings.ZipForSending);
    QVERIFY(!w.ui().idZIPCopySend->isEnabled());
    QVERIFY(w.ui().idZIPCopySend->isChecked());  // the check mark is left as it was
  }

  // The rules of the state table, step by step as the commands apply them.
  void stateRules() {
    TfmMainFrm& w = Make();
    const QStringList items = {"idSecondary", "idReload", "idAddComment", "idCopyRes", "idSendRes", "idFiles",
                               "idCopyTable", "idSendTable", "idPrimaryPrev", "idPrimaryNext", "idSecondaryPrev",
                               "idSecondaryNext", "idReloadRaw", "idCopyAll", "idSendAll", "idCopyRaw",
                               "idSendRaw", "idDelComment", "idClearSecondary"};
    auto shown = [&] {
      QStringList out;
      for (int i = 0; i < w.ui().PageControlTU->count(); ++i)
        if (w.ui().PageControlTU->isTabVisible(i)) out << w.ui().PageControlTU->widget(i)->objectName();
      return out;
    };
    QCOMPARE(Enabled(w, items), QStringList());

    w.setPrimaryLoaded();
    QCOMPARE(Enabled(w, items), QStringList({"idSecondary", "idReload", "idAddComment", "idCopyRes", "idSendRes", "idFiles"}));
    QCOMPARE(shown(), QStringList({"tsPrimary", "tsTemp", "tsWind", "tsXY", "tsZ"}));
    QCOMPARE(w.ui().PageControlTU->tabText(0), QStringLiteral("Первичный"));

    w.showPage(w.ui().tsPrimary, false);
    w.setProtocolLoaded(true);
    w.setInArchive(true);
    w.setRawLoaded(true);
    w.setNotesExist(true);
    w.setSecondaryLoaded(true);
    QCOMPARE(Enabled(w, items), items);
    QVERIFY(w.ui().idPrimaryPrev->isVisible() && w.ui().idSecondaryNext->isVisible());
    QVERIFY(w.rawLoaded());
    QCOMPARE(shown(), QStringList({"tsPrimary", "tsTemp", "tsWind", "tsXY", "tsZ", "tsTLM", "tsCRD"}));

    // The next open: what depends on the particular ascent goes; raw copy/send stay.
    w.setProtocolLoaded(false);
    w.setInArchive(false);
    w.setRawLoaded(false);
    w.setNotesExist(false);
    w.setSecondaryLoaded(false);
    QCOMPARE(Enabled(w, items), QStringList({"idSecondary", "idReload", "idAddComment", "idCopyRes", "idSendRes",
                                             "idFiles", "idCopyRaw", "idSendRaw"}));
    QVERIFY(!w.ui().idPrimaryPrev->isVisible() && !w.ui().idSecondaryNext->isVisible());
    QVERIFY(!w.rawLoaded());
    QVERIFY(w.pageShown(w.ui().tsTLM));  // the pages are hidden by the command's own end
  }

  // Only a tab chosen by the user decides the chart-output items.
  void pageChange_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("chartItems");
    QTest::newRow("Первичный") << 0 << false;
    for (int i = 1; i <= 6; ++i) QTest::newRow(qPrintable(QString("chart page %1").arg(i))) << i << true;
    QTest::newRow("Вторичный") << 7 << false;
  }
  void pageChange() {
    QFETCH(int, page);
    QFETCH(bool, chartItems);
    TfmMainFrm& w = MakeShown();
    w.setPrimaryLoaded();
    w.setRawLoaded(true);
    w.showPage(w.ui().tsSec, true);
    QTabBar* bar = w.ui().PageControlTU->tabBar();
    // Start from the opposite state by a user's click elsewhere.
    const int other = chartItems ? (page == 0 ? 7 : 0) : 1;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(other).center());
    QCOMPARE(w.ui().PageControlTU->currentIndex(), other);
    QCOMPARE(w.ui().idSaveBMP->isEnabled(), !chartItems);

    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
    QCOMPARE(w.ui().PageControlTU->currentIndex(), page);
    for (QAction* a : {w.ui().idSaveBMP, w.ui().idSaveWMF, w.ui().idSavePNG, w.ui().idSaveSVG, w.ui().idSavePDF, w.ui().idUndoZoom})
      QCOMPARE(a->isEnabled(), chartItems);

    // The program's own switch back leaves them as they are.
    w.setActivePage(w.ui().PageControlTU->widget(other));
    QCOMPARE(w.ui().PageControlTU->currentIndex(), other);
    for (QAction* a : {w.ui().idSaveBMP, w.ui().idSaveWMF, w.ui().idSavePNG, w.ui().idSaveSVG, w.ui().idSavePDF, w.ui().idUndoZoom})
      QCOMPARE(a->isEnabled(), chartItems);
    w.showPage(w.ui().tsTemp, false);
    w.showPage(w.ui().tsTemp, true);
    QCOMPARE(w.ui().idSaveBMP->isEnabled(), chartItems);
  }

  // Ctrl+Tab steps through the shown pages as a user's choice, wherever the focus is.
  void ctrlTabChangesPage_data() {
    QTest::addColumn<QString>("focus");
    QTest::newRow("text page") << "lbPrim";
    QTest::newRow("tabs") << "PageControlTU";
  }
  void ctrlTabChangesPage() {
    QFETCH(QString, focus);
    TfmMainFrm& w = MakeShown();
    w.setPrimaryLoaded();
    QWidget* target = focus == "lbPrim" ? static_cast<QWidget*>(w.ui().lbPrim) : w.ui().PageControlTU->tabBar();
    target->setFocus();
    QTRY_VERIFY(target->hasFocus());
    QTest::keyClick(target, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(w.ui().PageControlTU->currentIndex(), int(TfmMainFrm::pgTemp));
    QVERIFY(w.ui().idSaveBMP->isEnabled());
    // The hidden pages are passed over.
    for (int i = 0; i < 3; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(w.ui().PageControlTU->currentIndex(), int(TfmMainFrm::pgZ));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(w.ui().PageControlTU->currentIndex(), int(TfmMainFrm::pgPrimary));
    QVERIFY(!w.ui().idSaveBMP->isEnabled());
  }

  void focusRule() {
    TfmMainFrm& w = MakeShown();
    w.setPrimaryLoaded();
    w.showPage(w.ui().tsSec, true);
    QTabBar* bar = w.ui().PageControlTU->tabBar();
    auto selectionItems = [&] {
      return QList<bool>{w.ui().idCopySelected->isEnabled(), w.ui().idPrintSelected->isEnabled()};
    };
    const QList<bool> on{true, true}, off{false, false};
    QCOMPARE(selectionItems(), off);

    w.ui().lbPrim->setFocus();
    QTRY_COMPARE(selectionItems(), on);
    bar->setFocus();
    QTRY_COMPARE(selectionItems(), off);

    // The secondary text page turns them on but has no exit of its own.
    w.setActivePage(w.ui().tsSec);
    w.ui().lbSec->setFocus();
    QTRY_COMPARE(selectionItems(), on);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(TfmMainFrm::pgTemp).center());
    QCOMPARE(w.ui().PageControlTU->currentIndex(), int(TfmMainFrm::pgTemp));
    QTest::qWait(20);
    QCOMPARE(selectionItems(), on);

    // Entering and leaving the primary text page again turns them off.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(TfmMainFrm::pgPrimary).center());
    w.ui().lbPrim->setFocus();
    QTRY_VERIFY(w.ui().lbPrim->hasFocus());
    QCOMPARE(selectionItems(), on);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(TfmMainFrm::pgWind).center());
    QTRY_COMPARE(selectionItems(), off);
  }

  void commentMark_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("mark");
    QTest::addColumn<QString>("expected");
    QTest::newRow("title and name") << "Архив Сомбрейн-05031512" << true << "Архив Сомбрейн-05031512*";
    QTest::newRow("before the raw part")
        << "Архив Сомбрейн-05031512(05031514?)/05031500" << true << "Архив Сомбрейн-05031512*(05031514?)/05031500";
    QTest::newRow("before the secondary") << "Архив Сомбрейн-05031512?/05031500" << true
                                          << "Архив Сомбрейн-05031512?*/05031500";
    QTest::newRow("no second mark") << "Архив Сомбрейн-05031512*(05031514)" << true
                                    << "Архив Сомбрейн-05031512*(05031514)";
    QTest::newRow("removed") << "Архив Сомбрейн-05031512*(05031514)/05031500" << false
                             << "Архив Сомбрейн-05031512(05031514)/05031500";
    QTest::newRow("remove without mark") << "Архив Сомбрейн-05031512" << false << "Архив Сомбрейн-05031512";
  }
  void commentMark() {
    QFETCH(QString, caption);
    QFETCH(bool, mark);
    QFETCH(QString, expected);
    TfmMainFrm& w = Make();
    w.setWindowTitle(caption);
    w.SetCommentMark(mark);
    QCOMPARE(w.windowTitle(), expected);
  }

  void about_data() {
    QTest::addColumn<QString>("action");  // "key:<key>", "click:<child>" or "rclick:<child>"
    QTest::addColumn<QString>("url");     // expected OpenUrl, empty: none
    QTest::addColumn<bool>("closed");
    const QString mail = QStringLiteral("mailto:") + QStringLiteral(QUORX_MAIL_ADDRESS);
    QTest::newRow("character key") << "key:a" << "" << true;
    QTest::newRow("Escape") << "key:esc" << "" << true;
    QTest::newRow("Shift alone") << "key:shift" << "" << false;
    QTest::newRow("mail link") << "click:lbMail" << mail << true;
    QTest::newRow("web link") << "click:lbInternet" << QUrl(QStringLiteral(QUORX_WEB_URL)).toString() << true;
    QTest::newRow("product label") << "click:ProductName" << "" << true;
    QTest::newRow("maker") << "click:lbMaker" << "" << true;
    QTest::newRow("version") << "click:lbVersion" << "" << true;
    QTest::newRow("Возврат") << "click:lbReturn" << "" << true;
    QTest::newRow("picture") << "click:ProgramIcon" << "" << true;
    QTest::newRow("right panel") << "click:RightPanel" << "" << true;
    QTest::newRow("right button") << "rclick:lbMaker" << "" << false;
  }
  void about() {
    QFETCH(QString, action);
    QFETCH(QString, url);
    QFETCH(bool, closed);
    TfmMainFrm& w = Make();
    bool hidden = false;
    QSize size;
    Seam.DialogScripts.push_back([&](QDialog& d) {
      d.show();
      if (!QTest::qWaitForWindowExposed(&d)) return -1;
      size = d.size();
      if (action == "key:a") d.grab().save(TestOutputDir() + "/about-box.png");
      const QString what = action.section(':', 1);
      if (action.startsWith("key:")) {
        const Qt::Key key = what == "esc" ? Qt::Key_Escape : what == "shift" ? Qt::Key_Shift : Qt::Key_A;
        QTest::keyClick(&d, key);
      } else {
        QWidget* target = d.findChild<QWidget*>(what);
        if (!target) return -2;
        QTest::mouseClick(target, action.startsWith("rclick:") ? Qt::RightButton : Qt::LeftButton);
      }
      hidden = !d.isVisible();
      d.reject();
      return 0;
    });
    w.ui().idAbout->trigger();
    const auto dialogs = Seam.CallsOf("dialog");
    QCOMPARE(dialogs.size(), size_t(1));
    QCOMPARE(dialogs[0].Caption, QStringLiteral("Архив Сомбрейн"));
    QCOMPARE(dialogs[0].Text, QStringLiteral("TAboutBox"));
    QCOMPARE(size, QSize(300, 130));
    QCOMPARE(hidden, closed);
    QStringList urls;
    for (const auto& c : Seam.CallsOf("url")) urls << c.Text;
    QCOMPARE(urls, url.isEmpty() ? QStringList() : QStringList{url});
  }

  void aboutLinkTags_data() {
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("url");
    QTest::newRow("0 web") << 0 << QUrl(QStringLiteral(QUORX_WEB_URL)).toString();
    QTest::newRow("1 mail") << 1 << QStringLiteral("mailto:") + QStringLiteral(QUORX_MAIL_ADDRESS);
    QTest::newRow("2 nothing") << 2 << QString();
  }
  void aboutLinkTags() {
    QFETCH(int, tag);
    QFETCH(QString, url);
    TAboutBox box(Seam);
    LinkLabel other(QStringLiteral("x"), tag, &box);
    box.show();
    box.lbInternetClick(&other);
    QStringList urls;
    for (const auto& c : Seam.CallsOf("url")) urls << c.Text;
    QCOMPARE(urls, url.isEmpty() ? QStringList() : QStringList{url});
    QCOMPARE(box.isVisible(), url.isEmpty());
  }

  // The window comes back where and as large as the user left it, from a settings
  // file of the program's own; the station's INI files are not written.
  void windowPlaceKeptBetweenRuns() {
    const QString file = Env->ConfigDir() + QStringLiteral("quorx-archive.conf");
    {
      TfmMainFrm& w = MakeShown();
      QCOMPARE(w.size(), QSize(644, 600));  // the first run: the design size
      w.resize(820, 640);
      w.move(130, 70);
      QTRY_COMPARE(w.size(), QSize(820, 640));
      QTRY_COMPARE(w.pos(), QPoint(130, 70));
      w.close();
      W.reset();
    }
    QVERIFY(QFileInfo::exists(file));
    QVERIFY(QDir(Env->ConfigDir()).entryList({QStringLiteral("*.INI"), QStringLiteral("*.ini")}, QDir::Files).isEmpty());
    TfmMainFrm& again = Make();
    QCOMPARE(again.size(), QSize(820, 640));
    // The place, give or take the frame that the platform puts around it.
    QVERIFY2((again.pos() - QPoint(130, 70)).manhattanLength() <= 8,
             qPrintable(QStringLiteral("%1,%2").arg(again.pos().x()).arg(again.pos().y())));
    // A window that is only destroyed (no close by the user) keeps nothing new.
    again.resize(700, 500);
    W.reset();
    QCOMPARE(Make().size(), QSize(820, 640));
  }

  // Without an archive the first open offers to choose its folder; the choice is
  // taken at once, kept in the user's own settings and found again at the next start.
  void archiveFolderChosenAndRemembered() {
    const QString home = Env->Path(QStringLiteral("home"));
    const QString archive = Env->Path(QStringLiteral("station archive/"));
    const QString empty = Env->Path(QStringLiteral("not an archive"));
    for (const QString& d : {home, archive + QStringLiteral("RESULT/0503"), archive + QStringLiteral("DATA/0503"), empty})
      QVERIFY(QDir().mkpath(d));
    const QString before = QDir::currentPath();
    const auto back = qScopeGuard([&] { QDir::setCurrent(before); });
    QDir::setCurrent(home);

    TfmMainFrm& w = Make();
    QVERIFY(!w.archiveProblem().isEmpty());
    // A folder without an archive is said, and the user picks the file instead.
    Seam.AskAnswers.push_back(SeamAnswer::Yes);
    Seam.FolderAnswers.push_back(empty);
    Seam.OpenAnswers.push_back(std::nullopt);
    w.ui().idPrimary->trigger();
    QCOMPARE(Seam.CallsOf(QStringLiteral("ask")).size(), size_t(1));
    QVERIFY(Seam.CallsOf(QStringLiteral("ask")).front().Text.endsWith(QStringLiteral("\n\nВыбрать папку архива?")));
    QCOMPARE(Seam.CallsOf(QStringLiteral("folder")).front().Caption, QStringLiteral("Выбор папки архива"));
    QCOMPARE(Seam.Messages(), QStringList{empty + QStringLiteral(": в папке нет архива (папки RESULT)")});
    QCOMPARE(Seam.CallsOf(QStringLiteral("open")).size(), size_t(1));
    QVERIFY(!w.archiveProblem().isEmpty());

    // The archive's folder: the date-and-term dialog of the archive follows (cancelled here).
    Seam.Reset();
    Seam.AskAnswers.push_back(SeamAnswer::Yes);
    Seam.FolderAnswers.push_back(archive);
    Seam.DialogScripts.push_back([](QDialog&) { return int(QDialog::Rejected); });
    w.ui().idPrimary->trigger();
    QCOMPARE(Seam.Messages(), QStringList());
    QCOMPARE(Seam.CallsOf(QStringLiteral("dialog")).size(), size_t(1));
    QVERIFY(Seam.CallsOf(QStringLiteral("open")).empty());
    QCOMPARE(w.archiveProblem(), QString());
    QCOMPARE(w.State.ArcRoot, archive);
    QCOMPARE(w.State.ResultDir, archive + QStringLiteral("RESULT/0503/"));
    // Kept in the program's own file, never in the station's INI files.
    QVERIFY(QDir(Env->ConfigDir()).entryList({QStringLiteral("*.INI"), QStringLiteral("*.ini")}, QDir::Files).isEmpty());
    QFile conf(Env->ConfigDir() + QStringLiteral("quorx-archive.conf"));
    QVERIFY(conf.open(QIODevice::ReadOnly));
    W.reset();

    // The next start finds it; the command line still comes first.
    TfmMainFrm& next = Make();
    QCOMPARE(next.archiveProblem(), QString());
    QCOMPARE(next.State.ArcRoot, archive);
    W.reset();
    W = std::make_unique<TfmMainFrm>(Seam, nullptr, WindowStart{empty, {}});
    QVERIFY(!W->archiveProblem().isEmpty());

    // A folder of the command line whose name is no UTF-8 is named and never
    // used, the kept archive neither: its text would name another folder.
    W.reset();
    const QString unusable = Env->Path(QStringLiteral("\uFFFD\uFFFD\uFFFD"));
    W = std::make_unique<TfmMainFrm>(Seam, nullptr, WindowStart{QString(), unusable});
    QCOMPARE(W->archiveProblem(), unusable + QStringLiteral(": имя папки не в кодировке UTF-8; программа не работает в папке с другим именем."));
    QVERIFY(W->State.ArcRoot != archive);
  }

  // An ascent opened at the design size: the protocol's heading lines and every cell
  // of the analysis page are read whole, and the terminal stays quiet meanwhile.
  void startSizeShowsWholeTexts() {
    const QString root = Env->Path(QStringLiteral("archive/"));
    QVERIFY(QDir().mkpath(root + QStringLiteral("RESULT/9804")));
    QVERIFY(QDir().mkpath(root + QStringLiteral("DATA/9804")));
    const QDateTime term(QDate(1998, 4, 15), QTime(12, 0));
    const demo::DemoAscent a = demo::MakeAscent(term, 11);
    const QString edt = root + QStringLiteral("RESULT/9804/98041512.EDT");
    QVERIFY(demo::WriteEdt(edt, a.Levels));
    QFile res(root + QStringLiteral("RESULT/9804/98041512.RES"));
    QVERIFY(res.open(QIODevice::WriteOnly));
    res.write(demo::ProtocolText(QStringLiteral("98041512"), term, a.Levels));
    res.close();

    static QStringList noise;
    noise.clear();
    const QtMessageHandler before = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
      if (m.contains(QLatin1String("QTableView::setSpan")) || m.contains(QLatin1String("QPainter::begin"))) noise << m;
    });
    const auto restore = qScopeGuard([before] { qInstallMessageHandler(before); });
    W = std::make_unique<TfmMainFrm>(Seam, nullptr, WindowStart{root, {}});
    TfmMainFrm& w = *W;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.size(), QSize(644, 600));
    for (int i = 0; i < 3; ++i) Seam.OpenAnswers.push_back(std::nullopt);  // no raw data
    w.openPrimaryFile(edt);
    QVERIFY(w.ui().lbPrim->count() > 10);
    w.setActivePage(w.ui().tsPrimary);
    QCoreApplication::processEvents();

    // The heading: the lines above the table's first rule.
    QListWidget* list = w.ui().lbPrim;
    const QFontMetrics fm(list->font());
    for (int i = 0; i < list->count() && !list->item(i)->text().startsWith(QLatin1String("---")); ++i) {
      const QString line = list->item(i)->text();
      QVERIFY2(fm.horizontalAdvance(line) + 4 <= list->viewport()->width(),
               qPrintable(QStringLiteral("%1 (%2 of %3 px)").arg(line).arg(fm.horizontalAdvance(line)).arg(list->viewport()->width())));
    }

    // The analysis: each cell's text fits the cell, wrapped where it is long; the
    // column titles fit their columns.
    w.setActivePage(w.ui().tsAnalysis);
    QCoreApplication::processEvents();
    QTableWidget* table = w.ui().tbAnalysis;
    QVERIFY(table->rowCount() > 5);
    const QFontMetrics cellFont(table->font());
    for (int r = 0; r < table->rowCount(); ++r)
      for (int c = 0; c < table->columnCount(); ++c) {
        const QTableWidgetItem* item = table->item(r, c);
        if (!item || item->text().isEmpty()) continue;
        const QRect cell = table->visualRect(table->model()->index(r, c));
        // the item's text area: the cell less the style's text margins
        const int room = cell.width() - 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
        const QRect need = cellFont.boundingRect(QRect(0, 0, room, 10000), Qt::TextWordWrap, item->text());
        QVERIFY2(need.width() <= room && need.height() <= cell.height(),
                 qPrintable(QStringLiteral("%1: %2x%3 in %4x%5").arg(item->text()).arg(need.width()).arg(need.height())
                                .arg(cell.width()).arg(cell.height())));
      }
    QHeaderView* header = table->horizontalHeader();
    for (int c = 0; c < table->columnCount(); ++c)
      QVERIFY(header->fontMetrics().horizontalAdvance(table->horizontalHeaderItem(c)->text()) < header->sectionSize(c));
    QVERIFY2(noise.isEmpty(), qPrintable(noise.join(QLatin1Char('\n'))));
  }

  // In English (the user's language or --lang en), everything the window says is
  // English: the caption, the start page's instructions, every menu with its hints,
  // the pages, the accessible names and descriptions, the dialogs' titles and the
  // analysis page of an opened ascent. Only the language's own menu item names
  // each language in its own words.
  void englishInterface() {
    language::install(*QCoreApplication::instance(), language::Language::English);
    const auto russianAgain =
        qScopeGuard([] { language::install(*QCoreApplication::instance(), language::Language::Russian); });
    const QString root = Env->Path(QStringLiteral("archive/"));
    QVERIFY(QDir().mkpath(root + QStringLiteral("RESULT/9804")));
    QVERIFY(QDir().mkpath(root + QStringLiteral("DATA/9804")));
    const QDateTime term(QDate(1998, 4, 15), QTime(12, 0));
    const demo::DemoAscent a = demo::MakeAscent(term, 11);
    const QString edt = root + QStringLiteral("RESULT/9804/98041512.EDT");
    QVERIFY(demo::WriteEdt(edt, a.Levels));
    W = std::make_unique<TfmMainFrm>(Seam, nullptr, WindowStart{root, {}});
    TfmMainFrm& w = *W;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    QStringList faults;
    const auto check = [&faults](const QString& where, const QString& text) {
      if (cyrillic.match(text).hasMatch()) faults << where + QStringLiteral(": ") + text;
    };
    check(QStringLiteral("caption"), w.windowTitle());
    for (int i = 0; i < w.ui().lbPrim->count(); ++i) check(QStringLiteral("instructions"), w.ui().lbPrim->item(i)->text());
    QStringList menus;
    std::function<void(QMenu*)> walk = [&](QMenu* menu) {
      if (menu->objectName() == QLatin1String("idLanguage")) return;  // "Язык / Language"
      menus << menu->title();
      check(QStringLiteral("menu"), menu->title());
      for (QAction* action : menu->actions()) {
        if (action->menu()) {
          walk(action->menu());
          continue;
        }
        for (const QString& text : {action->text(), action->toolTip(), action->statusTip()})
          check(QStringLiteral("menu item ") + action->objectName(), text);
      }
    };
    for (QAction* top : w.menuBar()->actions())
      if (top->menu())
        walk(top->menu());
      else
        check(QStringLiteral("menu bar"), top->text());
    QVERIFY2(menus.contains(QStringLiteral("&Ascent")) && menus.contains(QStringLiteral("&Options")),
             qPrintable(menus.join(QLatin1Char(' '))));
    auto* pc = w.findChild<QTabWidget*>("PageControlTU");
    QVERIFY(pc);
    QStringList tabs;
    for (int i = 0; i < pc->count(); ++i) {
      tabs << pc->tabText(i);
      check(QStringLiteral("page"), pc->tabText(i));
      check(QStringLiteral("page hint"), pc->tabToolTip(i));
    }
    check(QStringLiteral("page hint"), pc->tabBar()->toolTip());
    for (const char* tab : {"Temperature and humidity", "Wind", "Trajectory", "Telemetry", "Coordinates", "Analysis"})
      QVERIFY2(tabs.contains(tab), qPrintable(tabs.join(QLatin1Char('|'))));

    for (int i = 0; i < 3; ++i) Seam.OpenAnswers.push_back(std::nullopt);  // no protocol, no raw data
    w.openPrimaryFile(edt);
    w.setActivePage(w.ui().tsAnalysis);
    QCoreApplication::processEvents();
    QTableWidget* table = w.ui().tbAnalysis;
    QVERIFY(table->rowCount() > 5);
    QStringList rows;
    for (int r = 0; r < table->rowCount(); ++r)
      for (int c = 0; c < table->columnCount(); ++c)
        if (const QTableWidgetItem* item = table->item(r, c)) {
          check(QStringLiteral("analysis"), item->text());
          if (c == 0) rows << item->text();
        }
    for (int c = 0; c < table->columnCount(); ++c)
      if (table->horizontalHeaderItem(c)) check(QStringLiteral("analysis column"), table->horizontalHeaderItem(c)->text());
    QVERIFY2(rows.contains(QStringLiteral("Mean ascent rate")) && rows.contains(QStringLiteral("Maximum wind")),
             qPrintable(rows.join(QLatin1Char('|'))));
    for (QWidget* widget : w.findChildren<QWidget*>()) {
      check(QStringLiteral("accessible name of ") + widget->objectName(), widget->accessibleName());
      check(QStringLiteral("accessible description of ") + widget->objectName(), widget->accessibleDescription());
      check(QStringLiteral("hint of ") + widget->objectName(), widget->toolTip());
    }
    for (const SeamCall& call : Seam.Calls) {
      check(QStringLiteral("dialog title"), call.Caption);
      check(QStringLiteral("dialog title"), call.Dialog.Title);
      check(QStringLiteral("dialog filter"), call.Dialog.Filter);
    }
    QVERIFY(!Seam.CallsOf(QStringLiteral("open")).empty());

    // The windows of the menu: the archive calendar, the archive's climate and the section.
    for (const char* item : {"idCalendar", "idClimate", "idSection"}) {
      auto* action = w.findChild<QAction*>(QString::fromLatin1(item));
      QVERIFY2(action, item);
      action->trigger();
    }
    QCoreApplication::processEvents();
    int windows = 0;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top == &w || !top->isVisible()) continue;
      ++windows;
      const QString where = top->metaObject()->className();
      check(where + QStringLiteral(" title"), top->windowTitle());
      for (QWidget* widget : top->findChildren<QWidget*>()) {
        check(where + QStringLiteral(" accessible name"), widget->accessibleName());
        check(where + QStringLiteral(" accessible description"), widget->accessibleDescription());
        check(where + QStringLiteral(" hint"), widget->toolTip());
        if (auto* label = qobject_cast<QLabel*>(widget)) check(where + QStringLiteral(" label"), label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) check(where + QStringLiteral(" button"), button->text());
        if (auto* box = qobject_cast<QGroupBox*>(widget)) check(where + QStringLiteral(" group"), box->title());
        if (auto* tabs = qobject_cast<QTabWidget*>(widget))
          for (int i = 0; i < tabs->count(); ++i) check(where + QStringLiteral(" tab"), tabs->tabText(i));
        if (auto* combo = qobject_cast<QComboBox*>(widget))
          for (int i = 0; i < combo->count(); ++i) check(where + QStringLiteral(" choice"), combo->itemText(i));
        if (auto* table = qobject_cast<QTableWidget*>(widget))
          for (int c = 0; c < table->columnCount(); ++c)
            if (table->horizontalHeaderItem(c)) check(where + QStringLiteral(" column"), table->horizontalHeaderItem(c)->text());
      }
    }
    QVERIFY(windows >= 3);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
  }

  // The menu's choice of language is kept in the user's own settings file (the
  // station's INI files are not written) and takes effect at the next start.
  void languageChoiceKept() {
    TfmMainFrm& w = Make();
    auto* english = w.findChild<QAction*>(QStringLiteral("idLanguageEnglish"));
    auto* system = w.findChild<QAction*>(QStringLiteral("idLanguageSystem"));
    QVERIFY(english && system);
    QCOMPARE(w.findChild<QMenu*>(QStringLiteral("idLanguage"))->title(), QStringLiteral("Язык / Language"));
    QVERIFY(system->isChecked());
    english->trigger();
    QCOMPARE(language::keptLanguage(), std::optional(language::Language::English));
    QVERIFY(language::settingsPath().startsWith(Env->Path()));
    QCOMPARE(Seam.Messages().size(), 1);
    QVERIFY(Seam.Messages().front().contains(QLatin1String("next start")));
    QCOMPARE(language::installedLanguage(), language::Language::Russian);  // this run stays as it started
    W.reset();
    TfmMainFrm& again = Make();
    QVERIFY(again.findChild<QAction*>(QStringLiteral("idLanguageEnglish"))->isChecked());
    again.findChild<QAction*>(QStringLiteral("idLanguageSystem"))->trigger();
    QCOMPARE(language::keptLanguage(), std::nullopt);
  }

  // The box names the version the program was built as, in full and in view.
  void aboutShowsVersion() {
    TAboutBox box(Seam);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QVERIFY(box.lbVersion);
    QCOMPARE(box.lbVersion->text(), QStringLiteral("Версия ") + QStringLiteral(QUORX_VERSION));
    QVERIFY(box.lbVersion->isVisible());
    const QSize need = box.lbVersion->fontMetrics().size(0, box.lbVersion->text());
    QVERIFY2(box.lbVersion->width() >= need.width() && box.lbVersion->height() >= need.height(),
             qPrintable(QStringLiteral("%1x%2").arg(box.lbVersion->width()).arg(box.lbVersion->height())));
    // and the texts beside it keep the room they need (the maker's name, on the
    // right, wraps into a panel of its own height whatever the left shows)
    for (QLabel* l : {box.ProductName, box.lbReturn, static_cast<QLabel*>(box.lbInternet),
                      static_cast<QLabel*>(box.lbMail)}) {
      const int need = l->wordWrap() ? l->heightForWidth(l->width()) : l->sizeHint().height();
      QVERIFY2(l->height() >= need, qPrintable(QStringLiteral("%1: %2 of %3").arg(l->objectName()).arg(l->height()).arg(need)));
    }
  }

  void printerSetupRunsTheDialog() {
    TfmMainFrm& w = Make();
    QPrinter* seen = nullptr;
    Seam.DialogScripts.push_back([&](QDialog& d) {
      if (auto* p = qobject_cast<QPrintDialog*>(&d)) seen = p->printer();
      return int(QDialog::Rejected);
    });
    w.ui().idPrinterSetup->trigger();
    QCOMPARE(Seam.CallsOf("dialog").size(), size_t(1));
    QCOMPARE(seen, &w.printer());
  }

  void commandErrorShownAsMessage() {
    TfmMainFrm& w = Make();
    w.runCommand([] { throw CommandError(QStringLiteral("05031512:Ошибка чтения файла(ов)")); });
    QCOMPARE(Seam.Messages(), QStringList{QStringLiteral("05031512:Ошибка чтения файла(ов)")});
  }

  void exitCloses() {
    TfmMainFrm& w = MakeShown();
    QVERIFY(w.isVisible());
    w.ui().idExit->trigger();
    QVERIFY(!w.isVisible());
  }

  void startsWithUnwritableLog() {
    Env->WriteConfig("ARCHIVE.INI", Cp1251("[Установки]\nИнтервал=8\n"));
    SetLogPath(Env->Path("no/such/folder/quorx-archive.LOG"));
    TfmMainFrm& w = Make();
    QCOMPARE(w.ui().idSoundingInterval->text(), QStringLiteral("&Интервал зондирования\t8"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Архив Сомбрейн"));
    QVERIFY(!QFile::exists(Env->Path("no/such/folder/quorx-archive.LOG")));
  }
};

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
