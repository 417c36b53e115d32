#include "app/ExportEntry.h"

#include "core/data/arcdata.h"
#include "core/settings/settings.h"

#include <QDir>
#include <cstdio>

namespace {

QStringList Arguments(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

}  // namespace

bool IsCommandLineRun(int argc, char** argv) { return exporter::isCommandLine(argc, argv); }

bool CommandLineNeedsCharts(int argc, char** argv) {
  const QStringList arguments = Arguments(argc, argv);
  return arguments.value(1) == QLatin1String("export") && exporter::needsCharts(arguments);
}

namespace {

// Qt's own notes (a missing runtime folder, font look-ups of the offscreen
// platform) would mix into the progress lines that scripts read; only its
// errors are passed on.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

int runExport(int& argc, char** argv, const ChartSupport* charts) {
  const QStringList arguments = Arguments(argc, argv);
  if (arguments.value(1) != QLatin1String("export")) return exporter::runTopLevel(arguments);

  // The charts are drawn by widgets; with no display they are drawn offscreen,
  // and nothing is ever shown.
  qInstallMessageHandler(quietQtMessages);
  std::unique_ptr<QCoreApplication> app;
  const bool drawing = charts && exporter::needsCharts(arguments);
  if (drawing) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = charts->makeApplication(argc, argv);
  } else {
    app = std::make_unique<QCoreApplication>(argc, argv);
  }
  QCoreApplication::setApplicationName(QStringLiteral("quorx-archive"));
  QCoreApplication::setApplicationVersion(QStringLiteral(QUORX_VERSION));

  // The settings are read as the window reads them; the error log is not
  // touched (no log path is set on this side).
  ArchiveState state;
  ReadStationSettings(state.StationIndex);
  ArchiveSettings windowSettings;
  ReadArchiveSettings(state, windowSettings);
  exporter::ExportSettings settings;
  settings.byYears = state.ByYears;
  settings.hourShift = state.HourShift;
  settings.stationIndex = state.StationIndex;
  settings.archiveRoot = windowSettings.ArchiveFolder;
  settings.currentDir = QDir::currentPath();
  const std::unique_ptr<exporter::ChartWriter> writer = drawing ? charts->makeWriter(windowSettings) : nullptr;
  return exporter::runExport(arguments, settings, writer.get());
}
