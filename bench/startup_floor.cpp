// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of the viewer's start: a plain Qt program that builds and shows only
// what the viewer's first frame shows (the menu bar's titles, the nine left-hand
// tabs in their bold font, the instructions in the text pages' monospaced font on
// their blue, the status bar), with none of the viewer's own code or libraries.
// bench/startup.sh times it beside the viewer and the empty window: what the
// viewer costs beyond it is its own; what it costs beyond the empty window is
// the price of that frame's widgets and text.
#include "resources/rs_analysis.h"
#include "resources/rs_main.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(rsMainCaption);
  window.resize(644, 600);  // the viewer's start size
  for (const QString* title : {&rsMainMenuAscent, &rsMainMenuEdit, &rsMainMenuService, &rsMainMenuOptions, &rsAnalysisMenu})
    window.menuBar()->addMenu(*title)->addAction(*title);

  auto* tabs = new QTabWidget;
  tabs->setTabPosition(QTabWidget::West);
  QFont tabFont = tabs->tabBar()->font();
  tabFont.setBold(true);
  tabFont.setPixelSize(13);
  tabs->tabBar()->setFont(tabFont);

  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* list = new QListWidget(page);
  QFont lineFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  lineFont.setPixelSize(11);
  list->setFont(lineFont);
  QPalette palette = list->palette();
  palette.setColor(QPalette::Base, QColor(0, 0, 128));
  palette.setColor(QPalette::Text, Qt::white);
  list->setPalette(palette);
  list->addItems(rsMainInstructions);
  layout->addWidget(list);
  tabs->addTab(page, rsMainTabInstructions);
  for (const QString* caption : {&rsMainTabTemp, &rsMainTabWind, &rsMainTabXY, &rsMainTabZ, &rsMainTabTLM,
                                 &rsMainTabCRD, &rsMainTabSecondary, &rsAnalysisTab})
    tabs->addTab(new QWidget, *caption);
  window.setCentralWidget(tabs);
  window.statusBar()->addWidget(new QLabel(QStringLiteral(" ")), 1);
  window.show();
  return app.exec();
}
