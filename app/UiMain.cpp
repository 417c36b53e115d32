// SPDX-License-Identifier: GPL-3.0-or-later
// The window side of the program, loaded by the program's start (main.cpp):
// the command line, one copy per user, then the main window under the
// hourglass; and the command-line export when it draws charts.
#include "gui/climate/SectionPainter.h"
#include "gui/export/ChartExport.h"
#include "gui/mainwindow/MainFrm.h"
#include "gui/mainwindow/QtSeam.h"
#include "gui/mainwindow/SingleInstance.h"
#include "gui/mainwindow/StartupStyle.h"
#include "gui/mainwindow/about.h"
#include "core/data/arcdata.h"
#include "app/ExportEntry.h"
#include "core/export/Messages.h"
#include "core/data/errlog.h"
#include "core/settings/settings.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <fontconfig/fontconfig.h>
#include <thread>

namespace {

// What the command line names: an archive's root folder or an ascent's levels
// file. The path's own bytes are checked: a name that is not UTF-8 would be
// read as another name, so it is shown to the user and never used.
struct CommandLine {
  WindowStart Start;
  QString OpenFile;
  QString Error;  // for the terminal; the program ends with status 2
};

CommandLine ReadCommandLine(const QCommandLineParser& parser, int argc, char** argv) {
  CommandLine out;
  const QStringList positional = parser.positionalArguments();
  if (positional.isEmpty()) return out;
  if (positional.size() > 1) {
    out.Error = exporter::commandText("only one folder or one ascent file can be given");
    return out;
  }
  QByteArray raw;
  for (int i = argc - 1; i > 0; --i)
    if (std::strncmp(argv[i], "-", 1) != 0) {
      raw = argv[i];
      break;
    }
  if (!IsUtf8Path(raw)) {
    out.Start.UnreadablePath = QString::fromUtf8(raw);
    return out;
  }
  const QFileInfo fi(positional.front());
  if (fi.isDir())
    out.Start.ArchiveRoot = fi.absoluteFilePath();
  else if (fi.isFile() && fi.suffix().compare(QStringLiteral("EDT"), Qt::CaseInsensitive) == 0)
    out.OpenFile = fi.absoluteFilePath();
  else
    out.Error = exporter::commandText("%1: no such folder or ascent file (.EDT)").arg(positional.front());
  return out;
}

std::unique_ptr<QCoreApplication> MakeChartApplication(int& argc, char** argv) {
  return std::make_unique<QApplication>(argc, argv);
}

std::unique_ptr<exporter::ChartWriter> MakeChartWriter(const ArchiveSettings& s) {
  return std::make_unique<exporter::ChartExport>(exporter::PrintSettings{s.PrinterFontName, s.PrinterFontSize, s.PrintMargin});
}

std::unique_ptr<climate::SectionPictureWriter> MakeSectionWriter() {
  return std::make_unique<climateui::SectionPictures>();
}

}  // namespace

extern "C" Q_DECL_EXPORT int quorx_ui_main(int argc, char** argv) {
  // The command line (export, --help, --version) runs without a window or a display.
  if (IsCommandLineRun(argc, argv)) {
    static const ChartSupport charts{MakeChartApplication, MakeChartWriter, MakeSectionWriter};
    return runExport(argc, argv, &charts);
  }
  // The font configuration (some seventy files) is read while the display is
  // connected; the window's first text then finds it loaded.
  std::thread fonts([] { FcInit(); });
  QApplication app(argc, argv);
  fonts.join();
  QCoreApplication::setApplicationName(QStringLiteral("quorx-archive"));
  QCoreApplication::setApplicationVersion(QStringLiteral(QUORX_VERSION));
  QGuiApplication::setDesktopFileName(QStringLiteral("org.example.QuorxArchive"));

  QCommandLineParser parser;
  parser.setApplicationDescription(exporter::commandText("Viewer of a radiosonde station's ascent archive."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(QStringLiteral("path"),
                               exporter::commandText(
                                   "The archive folder (holding RESULT and DATA) or an ascent file (.EDT) to open."),
                               QStringLiteral("[DIR | FILE.EDT]"));
  parser.process(app);
  const CommandLine line = ReadCommandLine(parser, argc, argv);
  if (!line.Error.isEmpty()) {
    std::fprintf(stderr, "quorx-archive: %s\n%s", qPrintable(line.Error), qPrintable(parser.helpText()));
    return 2;
  }

  // A copy already running is asked to come forward (and to open the file);
  // this one ends without reading or logging anything.
  SingleInstance instance(SingleInstanceKey());
  if (instance.NotifyRunning(2000, line.OpenFile)) return 0;
  instance.Listen();

  // Before any widget: the style the widgets are made with.
  const QString styleName = QApplication::style()->name();
  if (!styleName.isEmpty()) QApplication::setStyle(new StartupStyle(styleName));
  // The window icon's pictures are drawn beside the window's construction.
  QList<QImage> iconImages;
  std::jthread icon([&iconImages] { iconImages = ProgramIconImages(); });
  SetLogPath(ChooseLogPath(QCoreApplication::applicationFilePath()));

  QtSeam seam;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TfmMainFrm window(seam, nullptr, line.Start);
  QApplication::restoreOverrideCursor();
  icon.join();
  QGuiApplication::setWindowIcon(ProgramIcon(iconImages));
  QObject::connect(&instance, &SingleInstance::ActivateRequested, &window, &TfmMainFrm::bringToFront);
  QObject::connect(&instance, &SingleInstance::OpenRequested, &window,
                   [&window](const QString& file) { window.openPrimaryFile(file); });
  window.show();
  if (!line.OpenFile.isEmpty())
    QTimer::singleShot(0, &window, [&window, file = line.OpenFile] { window.openPrimaryFile(file); });
  return app.exec();
}
