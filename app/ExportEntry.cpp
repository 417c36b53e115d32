// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ExportEntry.h"

#include "app/ClimateCommand.h"

#include "core/data/arcdata.h"
#include "core/export/Messages.h"
#include "core/settings/settings.h"
#include "core/thermo/SurfacePressureStore.h"

#include <QDir>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QStringList Arguments(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

// Qt's own notes (a missing runtime folder, font look-ups of the offscreen
// platform) would mix into the progress lines that scripts read; only its
// errors are passed on.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

bool ExportNeedsCharts(int argc, char** argv) { return exporter::needsCharts(Arguments(argc, argv)); }

int RunExportCommand(int& argc, char** argv, const ChartSupport* charts) {
  // Paths as the system gives them: bytes that are no UTF-8 are kept (see NativePaths.h).
  exporter::PathAliases paths;
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << paths.fromArgument(argv[i]);
  paths.adopt(arguments);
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
  ArchiveSettings windowSettings;
  ReadStationSettings(state.StationIndex, windowSettings.StationPosition);
  ReadArchiveSettings(state, windowSettings);
  exporter::ExportSettings settings;
  settings.byYears = state.ByYears;
  settings.hourShift = state.HourShift;
  settings.stationIndex = state.StationIndex;
  settings.station = windowSettings.StationPosition;
  settings.bufrCentre = windowSettings.BufrCentre;
  settings.bufrSubCentre = windowSettings.BufrSubCentre;
  settings.archiveRoot = windowSettings.ArchiveFolder;
  settings.thermo = windowSettings.Thermo;
  settings.surfacePressureStore = thermo::SurfacePressureStore::defaultPath();
  {
    char folder[PATH_MAX];
    settings.currentDir = getcwd(folder, sizeof folder) ? paths.fromBytes(folder) : QDir::currentPath();
  }
  settings.paths = &paths;
  const std::unique_ptr<exporter::ChartWriter> writer = drawing ? charts->makeWriter(windowSettings) : nullptr;
  return exporter::runExport(arguments, settings, writer.get());
}

// The subcommands. A new one adds its row.
const Subcommand subcommandTable[] = {
    {"export", "Export ascents to csv, json, nc and chart formats.", ExportNeedsCharts, RunExportCommand},
    {"climate", "Climate of the archive (csv, json, nc) and an ascent against it.", nullptr, climateSubcommand},
    {"section", "Time-height section of a range of ascents (png, svg, pdf, csv).", sectionNeedsWindowModule,
     sectionSubcommand},
};

const Subcommand* FindSubcommand(const char* word) {
  for (const Subcommand& c : subcommandTable)
    if (word && std::strcmp(word, c.name) == 0) return &c;
  return nullptr;
}

bool IsTopLevelOption(const char* word) {
  for (const char* option : {"--help", "-h", "--version", "-v", "-?", "--help-all"})
    if (std::strcmp(word, option) == 0) return true;
  return false;
}

QString CommandLines() {
  QString lines;
  for (const Subcommand& c : subcommandTable)
    lines += QStringLiteral("  %1 %2\n").arg(QString::fromLatin1(c.name), -15).arg(exporter::commandText(c.summary));
  return lines;
}

std::string CommandNames() {
  std::string names;
  for (const Subcommand& c : subcommandTable) names += (names.empty() ? "" : ", ") + std::string(c.name);
  return names;
}

// The options the window's toolkit takes on the command line, with whether
// each takes a value.
struct ToolkitOption {
  const char* name;
  bool takesValue;
};
constexpr ToolkitOption toolkitOptions[] = {
    {"platform", true}, {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"display", true},  {"geometry", true},           {"qwindowgeometry", true}, {"qwindowtitle", true},
    {"qwindowicon", true}, {"title", true},           {"name", true},          {"session", true},
    {"style", true},    {"stylesheet", true},         {"reverse", false},      {"widgetcount", false},
    {"nograb", false},  {"dograb", false},            {"sync", false},         {"visual", true},
    {"ncols", true},    {"cmap", false},              {"qmljsdebugger", true},
};

// The toolkit option a word names ("-style", "--style", "-style=fusion"); null when none.
const ToolkitOption* FindToolkitOption(const std::string& word, bool& valueInline) {
  std::string name = word.substr(word.compare(0, 2, "--") == 0 ? 2 : 1);
  const size_t equals = name.find('=');
  valueInline = equals != std::string::npos;
  if (valueInline) name.resize(equals);
  for (const ToolkitOption& o : toolkitOptions)
    if (name == o.name) return &o;
  return nullptr;
}

bool HasEdtSuffix(const std::string& path) {
  return path.size() > 4 && strcasecmp(path.c_str() + path.size() - 4, ".edt") == 0;
}

// The platform the toolkit is asked for (-platform, else QT_QPA_PLATFORM), as
// its first name without its options ("wayland;xcb", "offscreen:fontengine=...");
// empty when none is asked for.
std::string AskedPlatform(int argc, char** argv) {
  std::string platform;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if ((word == "-platform" || word == "--platform") && i + 1 < argc) platform = argv[i + 1];
    else if (word.rfind("-platform=", 0) == 0 || word.rfind("--platform=", 0) == 0)
      platform = word.substr(word.find('=') + 1);
  }
  if (platform.empty()) {
    const char* env = std::getenv("QT_QPA_PLATFORM");
    platform = env ? env : "";
  }
  return platform.substr(0, platform.find_first_of(";:"));
}

// Whether the window can be shown: a display server to connect to, or a
// platform that needs none.
bool HasDisplay(int argc, char** argv) {
  const std::string platform = AskedPlatform(argc, argv);
  for (const char* own : {"offscreen", "minimal", "minimalegl", "linuxfb", "eglfs", "vnc", "vkkhrdisplay"})
    if (platform == own) return true;
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

// The X display the window goes to: -display NAME, else DISPLAY.
std::string XDisplayName(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "-display") == 0 || std::strcmp(argv[i], "--display") == 0) return argv[i + 1];
  const char* display = std::getenv("DISPLAY");
  return display ? display : "";
}

// Whether the X display the window would go to answers (a DISPLAY left from
// a closed session names one that does not, and the toolkit then ends the
// program with an abort). True when the window goes elsewhere or when it
// cannot be told (no X library: the toolkit has none either and says so).
bool XDisplayAnswers(int argc, char** argv, const std::string& display) {
  const std::string platform = AskedPlatform(argc, argv);
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!(platform == "xcb" || (platform.empty() && !(wayland && *wayland)))) return true;
  void* xcb = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
  if (!xcb) return true;
  using Connect = void* (*)(const char*, int*);
  using HasError = int (*)(void*);
  using Disconnect = void (*)(void*);
  const auto connect = reinterpret_cast<Connect>(dlsym(xcb, "xcb_connect"));
  const auto hasError = reinterpret_cast<HasError>(dlsym(xcb, "xcb_connection_has_error"));
  const auto disconnect = reinterpret_cast<Disconnect>(dlsym(xcb, "xcb_disconnect"));
  bool answers = true;
  if (connect && hasError && disconnect) {
    void* connection = connect(display.c_str(), nullptr);
    answers = hasError(connection) == 0;
    disconnect(connection);
  }
  dlclose(xcb);
  return answers;
}

}  // namespace

std::span<const Subcommand> Subcommands() { return subcommandTable; }

bool IsCommandLineRun(int argc, char** argv) {
  return argc >= 2 && (FindSubcommand(argv[1]) || IsTopLevelOption(argv[1]));
}

bool CommandLineNeedsCharts(int argc, char** argv) {
  const Subcommand* command = argc >= 2 ? FindSubcommand(argv[1]) : nullptr;
  return command && command->needsWindowModule && command->needsWindowModule(argc, argv);
}

int runExport(int& argc, char** argv, const ChartSupport* charts) {
  if (const Subcommand* command = argc >= 2 ? FindSubcommand(argv[1]) : nullptr) return command->run(argc, argv, charts);
  return exporter::runTopLevel(Arguments(argc, argv), CommandLines());
}

int CheckWindowCommandLine(int argc, char** argv, FILE* err) {
  // The message, then the usage text that --help prints.
  const auto usageError = [&](const QString& message) {
    std::fprintf(err, "quorx-archive: %s\n%s", message.toLocal8Bit().constData(),
                 qPrintable(exporter::topLevelUsage(CommandLines())));
    return 2;
  };
  const auto local = [](const std::string& bytes) { return QString::fromLocal8Bit(bytes.c_str()); };
  // Checked by the path's own bytes: it is opened as it was given.
  std::string path;
  int paths = 0;
  bool optionsEnd = false;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (!optionsEnd && word == "--") {
      optionsEnd = true;
      continue;
    }
    if (!optionsEnd && word.size() > 1 && word[0] == '-') {
      if (IsTopLevelOption(word.c_str())) continue;
      bool valueInline = false;
      const ToolkitOption* option = FindToolkitOption(word, valueInline);
      if (!option) return usageError(exporter::commandText("unknown option: %1").arg(local(word)));
      if (option->takesValue && !valueInline) {
        if (i + 1 >= argc) return usageError(exporter::commandText("the option %1 needs a value").arg(local(word)));
        ++i;
      }
      continue;
    }
    ++paths;
    path = word;
  }
  if (paths > 1) return usageError(exporter::commandText("only one folder or one ascent file can be given"));
  if (paths == 1) {
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    const bool usable = exists && (S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && HasEdtSuffix(path)));
    if (!usable) {
      // A bare word that names nothing is a subcommand mistyped ("climat").
      if (!exists && path.find('/') == std::string::npos && path.find('.') == std::string::npos)
        return usageError(exporter::commandText("unknown command: %1 (the commands are %2)")
                              .arg(local(path), QString::fromLatin1(CommandNames().c_str())));
      return usageError(exporter::commandText("%1: no such folder or ascent file (.EDT)").arg(local(path)));
    }
  }
  if (!HasDisplay(argc, argv)) {
    std::fprintf(err, "quorx-archive: %s\n%s",
                 qPrintable(exporter::commandText(
                     "the window needs a display, and there is none (DISPLAY and WAYLAND_DISPLAY are not set).\n"
                     "Without a display the program runs its command-line commands (quorx-archive COMMAND --help):")),
                 qPrintable(CommandLines()));
    return 1;
  }
  if (const std::string display = XDisplayName(argc, argv); !XDisplayAnswers(argc, argv, display)) {
    std::fprintf(err, "quorx-archive: %s\n%s",
                 exporter::commandText(
                     "the window cannot connect to the display %1.\n"
                     "Without a display the program runs its command-line commands (quorx-archive COMMAND --help):")
                     .arg(QString::fromLocal8Bit(display.c_str()))
                     .toLocal8Bit()
                     .constData(),
                 qPrintable(CommandLines()));
    return 1;
  }
  return -1;
}
