// Program start: one copy per user, then the main window under the hourglass.
#include "MainFrm.h"
#include "QtSeam.h"
#include "SingleInstance.h"
#include "about.h"
#include "ExportEntry.h"
#include "errlog.h"
#include "settings.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv) {
  // The command line (export, --help, --version) runs without a window or a display.
  if (IsCommandLineRun(argc, argv)) return runExport(argc, argv);
  QApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("quorx-archive"));
  QGuiApplication::setDesktopFileName(QStringLiteral("quorx-archive"));

  // A copy already running is asked to come forward; this one ends without
  // reading or logging anything.
  tSingleInstance instance(SingleInstanceKey());
  if (instance.NotifyRunning()) return 0;
  instance.Listen();

  QGuiApplication::setWindowIcon(QIcon(ProgramPicture(QSize(256, 256))));
  SetLogPath(ChooseLogPath(QCoreApplication::applicationFilePath()));

  QtSeam seam;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TfmMainFrm window(seam);
  QApplication::restoreOverrideCursor();
  QObject::connect(&instance, &tSingleInstance::ActivateRequested, &window, &TfmMainFrm::BringToFront);
  window.show();
  return app.exec();
}
