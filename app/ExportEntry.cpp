#include "ExportEntry.h"

#include "ChartExport.h"
#include "ExportRun.h"
#include "arcdata.h"
#include "settings.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <memory>

bool IsCommandLineRun(int argc, char** argv) { return exporter::isCommandLine(argc, argv); }

namespace {

// Qt's own notes (a missing runtime folder, font look-ups of the offscreen
// platform) would mix into the progress lines that scripts read; only its
// errors are passed on.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

int runExport(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  if (arguments.value(1) != QLatin1String("export")) return exporter::runTopLevel(arguments);

  // The charts are drawn by widgets; with no display they are drawn offscreen,
  // and nothing is ever shown.
  qInstallMessageHandler(quietQtMessages);
  std::unique_ptr<QCoreApplication> app;
  std::unique_ptr<exporter::ChartWriter> charts;
  if (exporter::needsCharts(arguments)) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QApplication>(argc, argv);
  } else {
    app = std::make_unique<QCoreApplication>(argc, argv);
  }
  QCoreApplication::setApplicationName(QStringLiteral("quorx-archive"));
  QCoreApplication::setApplicationVersion(QStringLiteral(QUORX_VERSION));

  // The settings are read as the window reads them; the error log is not
  // touched (no log path is set on this side).
  ArchiveState state;
  ReadStationSettings(state.StationIndex);
  tArchiveSettings windowSettings;
  ReadArchiveSettings(state, windowSettings);
  exporter::ExportSettings settings;
  settings.byYears = state.ByYears;
  settings.hourShift = state.HourShift;
  settings.stationIndex = state.StationIndex;
  settings.archiveRoot = windowSettings.ArchiveFolder;
  settings.currentDir = QDir::currentPath();
  if (app->inherits("QApplication"))
    charts = std::make_unique<exporter::ChartExport>(
        exporter::PrintSettings{windowSettings.PrinterFontName, windowSettings.PrinterFontSize, windowSettings.PrintMargin});
  return exporter::runExport(arguments, settings, charts.get());
}
