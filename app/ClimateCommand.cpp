// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ClimateCommand.h"

#include "app/ExportEntry.h"
#include "core/settings/settings.h"

#include "core/climate/ClimateWriters.h"
#include "core/climate/Climatology.h"
#include "core/climate/SectionPicture.h"
#include "core/data/arcdata.h"
#include "core/export/AscentSelection.h"
#include "core/export/AtomicFile.h"
#include "core/export/ExportRun.h"
#include "core/export/Messages.h"
#include "core/export/NativePaths.h"
#include "core/export/Progress.h"
#include "resources/rs_data.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <climits>
#include <memory>
#include <unistd.h>
#include <optional>

namespace {

// Written in English; said in the messages language (see exporter::commandText).
QString text(const char* english) { return exporter::commandText(english); }

// One line on stderr; a path reached through a folder opened by its bytes is named by those bytes.
void say(FILE* err, const exporter::PathAliases& paths, const QString& line) {
  std::fprintf(err, "%s\n", paths.terminalText(line).constData());
}

const char* const climateUsage =
    "Usage: quorx-archive climate [--archive DIR] [--from TERM] [--to TERM] [--months LIST] [--terms LIST] "
    "[--step M] [--top M] [--format csv,json,nc] [--out DIR] [--ascent FILE.EDT] [--jobs N] [--no-cache] [--quiet]";
const char* const sectionUsage =
    "Usage: quorx-archive section [--archive DIR] --from TERM --to TERM [--quantity "
    "temperature|dew_point_depression|humidity|wind_speed|temperature_anomaly] [--format png,svg,pdf,csv] [--top M] "
    "[--size WxH] [--out DIR]";

const char* const climateExitStatus =
    "\nExit status:\n"
    "  0  the files were written from every ascent of the selection.\n"
    "  1  an ascent could not be read and was skipped (each is named on stderr), the selection holds no\n"
    "     ascent, or a file could not be written.\n"
    "  2  a usage error.\n";
const char* const sectionExitStatus = climateExitStatus;

const QStringList climateFormats = {QStringLiteral("csv"), QStringLiteral("json"), QStringLiteral("nc")};
const QStringList sectionFormats = {QStringLiteral("png"), QStringLiteral("svg"), QStringLiteral("pdf"),
                                    QStringLiteral("csv")};
const QStringList pictureFormats = {QStringLiteral("png"), QStringLiteral("svg"), QStringLiteral("pdf")};

QString quantityNames() {
  QStringList names;
  for (auto q : {climate::SectionQuantity::Temperature, climate::SectionQuantity::DewPointDepression,
                 climate::SectionQuantity::Humidity, climate::SectionQuantity::WindSpeed,
                 climate::SectionQuantity::TemperatureAnomaly})
    names << climate::sectionQuantityName(q);
  return names.join(QLatin1Char('|'));
}

QCommandLineOption option(const char* name, const char* description, const char* value = nullptr,
                          const char* defaultValue = nullptr) {
  QCommandLineOption o(QString::fromLatin1(name), text(description));
  if (value) o.setValueName(text(value));
  if (defaultValue) o.setDefaultValue(QString::fromLatin1(defaultValue));
  return o;
}

// The options both commands share.
void addCommonOptions(QCommandLineParser& parser) {
  parser.addOption(option("archive", "The archive root (holds RESULT/).", "DIR"));
  parser.addOption(option("from", "First term taken, inclusive: YYMMDDHH, or UTC in ISO 8601 (2026-12-01, 2026-12-01T12).",
                          "TERM"));
  parser.addOption(option("to", "Last term taken, inclusive (a day alone: up to its last term).", "TERM"));
  parser.addOption(option("top", "The grid's top in gpm (default 30000).", "M", "30000"));
  parser.addOption(option("out", "Folder the files are written into (default the current folder).", "DIR", "."));
}

void addClimateOptions(QCommandLineParser& parser) {
  parser.setApplicationDescription(
      text("Climate of the archive: statistics of the selected ascents on a height grid."));
  addCommonOptions(parser);
  parser.addOption(option("months", "Only these calendar months, a comma list (12,1,2).", "LIST"));
  parser.addOption(option("terms", "Only these terms, the hours of the ascents' names (0,12).", "LIST"));
  parser.addOption(option("step", "The grid's step in gpm (default 100).", "M", "100"));
  parser.addOption(option("format", "Comma list of csv,json,nc (default csv,json).", "LIST", "csv,json"));
  parser.addOption(option("ascent", "Also writes NAME.anomaly.csv: this ascent against the climate.", "FILE.EDT"));
  parser.addOption(option("jobs", "Month folders read in parallel (default: one per processor, at most 8).", "N"));
  parser.addOption(option("no-cache", "Neither read nor write the cache of the ascents' grids."));
  parser.addOption(option("quiet", "No progress on stderr."));
}

void addSectionOptions(QCommandLineParser& parser) {
  parser.setApplicationDescription(text("Time-height section of the ascents of a range of terms."));
  addCommonOptions(parser);
  parser.addOption(option("quantity",
                          "temperature (default), dew_point_depression, humidity, wind_speed or temperature_anomaly "
                          "(against the mean of the same calendar month over all years).",
                          "Q", "temperature"));
  parser.addOption(option("format", "Comma list of png,svg,pdf,csv (default png).", "LIST", "png"));
  parser.addOption(option("size", "Size of the pictures (default 1200x700).", "WxH", "1200x700"));
}

// What both commands take from their command line.
struct Common {
  QString root;  // with "/"
  climate::Selection selection;
  QString outDir;
  QStringList formats;
  climate::Grid grid;
};

struct Parsed {
  std::optional<Common> common;
  QString error;  // a usage error
  bool done = false;  // --help or --version was answered
};

// Parses the shared part; the command's own options are read by the caller.
Parsed parseCommon(QCommandLineParser& parser, const QStringList& arguments, const ClimateCommandSettings& settings,
                   const QStringList& knownFormats, bool withStep, const char* usage, const char* exitStatus,
                   FILE* out) {
  Parsed p;
  const exporter::ParserTexts parserTexts;
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  QStringList args = arguments;
  if (args.size() > 1) args.removeAt(1);  // the subcommand
  if (!parser.parse(args)) {
    p.error = exporter::commandReason(parser.errorText());
    return p;
  }
  if (parser.isSet(help)) {
    std::fputs(exporter::commandHelp(parser, usage, exitStatus).toLocal8Bit().constData(), out);
    p.done = true;
    return p;
  }
  if (parser.isSet(version)) {
    std::fprintf(out, "quorx-archive %s\n", QUORX_VERSION);
    p.done = true;
    return p;
  }
  if (!parser.positionalArguments().isEmpty()) {
    p.error = text("unknown option: %1").arg(parser.positionalArguments().front());
    return p;
  }
  Common c;
  for (const QString& f : parser.value(QStringLiteral("format")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const QString format = f.trimmed();
    if (!knownFormats.contains(format)) {
      p.error = text("unknown format: %1").arg(format);
      return p;
    }
    if (!c.formats.contains(format)) c.formats << format;
  }
  if (c.formats.isEmpty()) {
    p.error = text("no format given");
    return p;
  }
  for (const char* bound : {"from", "to"}) {
    const QString name = QString::fromLatin1(bound);
    if (!parser.isSet(name)) continue;
    const bool isTo = name == QLatin1String("to");
    const std::optional<QDateTime> t =
        exporter::parseTermBound(parser.value(name), isTo ? exporter::RangeEnd::To : exporter::RangeEnd::From);
    if (!t) {
      p.error = text("bad date for --%1: %2").arg(name, parser.value(name));
      return p;
    }
    (isTo ? c.selection.to : c.selection.from) = t->toUTC();
  }
  if (c.selection.from.isValid() && c.selection.to.isValid() && c.selection.to < c.selection.from) {
    p.error = text("the range ends before it starts: --to %1 lies before --from %2")
                  .arg(parser.value(QStringLiteral("to")), parser.value(QStringLiteral("from")));
    return p;
  }
  const auto gpm = [&](const char* name, int& into) {
    bool ok = false;
    const int value = parser.value(QString::fromLatin1(name)).toInt(&ok);
    if (!ok || value <= 0) {
      p.error = text("bad value for --%1: %2").arg(QString::fromLatin1(name), parser.value(QString::fromLatin1(name)));
      return false;
    }
    into = value;
    return true;
  };
  if (!gpm("top", c.grid.topGpm)) return p;
  if (withStep && !gpm("step", c.grid.stepGpm)) return p;
  if (const QString why = climate::gridError(c.grid); !why.isEmpty()) {
    p.error = text("bad grid: %1").arg(why);
    return p;
  }
  if (parser.value(QStringLiteral("out")).isEmpty()) {
    p.error = text("the output folder is empty: --out needs a folder");
    return p;
  }

  // The archive: the option, else the settings file, else the parent of the
  // folder the program was started in (as the export finds it).
  QString root = parser.value(QStringLiteral("archive"));
  if (root.isEmpty()) root = settings.archiveRoot;
  if (root.isEmpty()) {
    const QString cur = QDir::cleanPath(QFileInfo(settings.currentDir).absoluteFilePath());
    root = cur == QLatin1String("/") ? cur : QFileInfo(cur).path();
  }
  c.root = WithSlash(QDir::cleanPath(QFileInfo(root).absoluteFilePath()));
  if (!FolderExists(c.root + rsResultFolder)) {
    p.error = text("no archive: %1 does not exist").arg(c.root + rsResultFolder);
    return p;
  }
  c.outDir = QFileInfo(parser.value(QStringLiteral("out"))).absoluteFilePath();
  if (exporter::isInside(c.outDir, c.root)) {
    p.error = text("the output folder %1 lies inside the archive %2").arg(c.outDir, c.root);
    return p;
  }
  p.common = std::move(c);
  return p;
}

int usageError(const char* command, const char* usage, const QString& message, const exporter::PathAliases& paths,
               FILE* err) {
  say(err, paths, QStringLiteral("quorx-archive %1: %2").arg(QString::fromLatin1(command), message));
  std::fprintf(err, "%s\n", exporter::usageLine(usage).toLocal8Bit().constData());
  return 2;
}

// The progress of a walk on stderr: one line per month folder, a bar on a
// terminal; made at the first report, when the number of months is known.
class MonthProgress {
 public:
  MonthProgress(exporter::Progress::Mode mode, FILE* err) : mode_(mode), err_(err) {}
  climate::ProgressFunction function() {
    return [this](const climate::Progress& p) {
      if (!progress_) progress_ = std::make_unique<exporter::Progress>(p.monthsTotal, mode_, err_);
      progress_->finished(p.month, true, {});
      return true;
    };
  }
  void end() { progress_.reset(); }

 private:
  exporter::Progress::Mode mode_;
  FILE* err_;
  std::unique_ptr<exporter::Progress> progress_;
};

void reportSkipped(const QList<climate::Skipped>& skipped, const exporter::PathAliases& paths, FILE* err) {
  for (const climate::Skipped& s : skipped)
    say(err, paths, (s.path.isEmpty() ? s.name : s.path) + QStringLiteral(": ") + exporter::commandReason(s.reason));
}

bool writeFile(const QString& path, const QByteArray& bytes, const exporter::PathAliases& paths, FILE* err) {
  QString why;
  if (exporter::writeAtomically(path, bytes, &why)) return true;
  say(err, paths, path + QStringLiteral(": ") + why);
  return false;
}

climate::ScanOptions scanOptions(const Common& c, const ClimateCommandSettings& settings) {
  climate::ScanOptions options;
  options.grid = c.grid;
  options.byYears = settings.byYears;
  options.cacheFolder = settings.cacheFolder;
  return options;
}

}  // namespace

int runClimateCommand(const QStringList& arguments, const ClimateCommandSettings& settings, FILE* out, FILE* err) {
  exporter::PathAliases ownPaths;
  exporter::PathAliases& paths = settings.paths ? *settings.paths : ownPaths;
  QCommandLineParser parser;
  addClimateOptions(parser);
  const Parsed parsed = parseCommon(parser, arguments, settings, climateFormats, true, climateUsage, climateExitStatus, out);
  if (parsed.done) return 0;
  const auto refuse = [&](const QString& message) { return usageError("climate", climateUsage, message, paths, err); };
  if (!parsed.common) return refuse(parsed.error);
  Common c = *parsed.common;
  for (const char* name : {"months", "terms"}) {
    const QString key = QString::fromLatin1(name);
    if (!parser.isSet(key)) continue;
    const bool months = key == QLatin1String("months");
    const auto list = climate::parseNumberList(parser.value(key), months ? 1 : 0, months ? 12 : 23);
    if (!list || list->isEmpty()) return refuse(text("bad value for --%1: %2").arg(key, parser.value(key)));
    (months ? c.selection.months : c.selection.terms) = *list;
  }
  climate::ScanOptions options = scanOptions(c, settings);
  options.noCache = parser.isSet(QStringLiteral("no-cache"));
  if (parser.isSet(QStringLiteral("jobs"))) {
    bool ok = false;
    options.jobs = parser.value(QStringLiteral("jobs")).toInt(&ok);
    if (!ok || options.jobs < 1)
      return refuse(text("bad number of jobs: %1").arg(parser.value(QStringLiteral("jobs"))));
  }
  QString ascentPath;
  if (parser.isSet(QStringLiteral("ascent"))) {
    ascentPath = parser.value(QStringLiteral("ascent"));
    const QFileInfo fi(ascentPath);
    if (!fi.isFile() || fi.suffix().compare(QStringLiteral("EDT"), Qt::CaseInsensitive) != 0)
      return refuse(text("%1: no such ascent file (.EDT)").arg(ascentPath));
    // Nor into the archive the ascent itself lies in.
    const QString folder = FolderOf(fi.absoluteFilePath());
    const int k = LastPos(rsResultFolder, folder, Qt::CaseInsensitive);
    const QString tree = k <= folder.size() ? folder.left(k - 1) : folder;
    if (exporter::isInside(c.outDir, tree))
      return refuse(text("the output folder %1 lies inside the archive %2").arg(c.outDir, tree));
  }

  MonthProgress progress(exporter::Progress::modeFor(parser.isSet(QStringLiteral("quiet")), err), err);
  const climate::ClimateRun run = computeClimate(c.root, c.selection, options, progress.function());
  progress.end();
  if (!run.ok()) {
    say(err, paths, QStringLiteral("quorx-archive climate: ") + text("cannot read the archive: %1").arg(run.error));
    return 1;
  }
  const climate::Climate& result = run.climate;
  reportSkipped(result.skipped, paths, err);
  if (result.ascents == 0) {
    say(err, paths, QStringLiteral("quorx-archive climate: ") + text("no ascent in the selection"));
    return 1;
  }
  // By its own bytes: a folder named in Windows-1251 is made as it was given.
  const QString outDir = paths.makeFolder(c.outDir);
  if (outDir.isEmpty()) return refuse(text("cannot create the output folder %1").arg(c.outDir));

  bool ok = result.skipped.isEmpty();
  const QString base = WithSlash(outDir);
  if (c.formats.contains(QStringLiteral("csv")))
    ok = writeFile(base + climate::climateFileName(QStringLiteral("csv")), climate::climateCsv(result), paths, err) && ok;
  if (c.formats.contains(QStringLiteral("json")))
    ok = writeFile(base + climate::climateFileName(QStringLiteral("json")), climate::climateJson(result), paths, err) && ok;
  if (c.formats.contains(QStringLiteral("nc"))) {
    const QString path = base + climate::climateFileName(QStringLiteral("nc"));
    QString why;
    const bool written = exporter::writeAtomically(
        path, exporter::FileProducer([&](const QString& temporary, QString* reason) {
          return climate::writeClimateNetcdf(temporary, result, reason);
        }),
        &why);
    if (!written) say(err, paths, path + QStringLiteral(": ") + why);
    ok = written && ok;
  }
  if (!ascentPath.isEmpty()) {
    QString why;
    const std::optional<climate::AscentOnGrid> ascent = climate::loadAscent(ascentPath, c.grid, &why);
    if (!ascent) {
      say(err, paths, ascentPath + QStringLiteral(": ") + exporter::commandReason(why));
      ok = false;
    } else {
      ok = writeFile(base + climate::anomalyFileName(ascent->name), climate::anomalyCsv(anomalyOf(*ascent, result)),
                     paths, err) && ok;
    }
  }
  exporter::syncFolder(outDir);
  return ok ? 0 : 1;
}

bool sectionNeedsPictures(const QStringList& arguments) {
  return exporter::formatsAskFor(arguments, [](QCommandLineParser& parser) { addSectionOptions(parser); },
                                 pictureFormats);
}

int runSectionCommand(const QStringList& arguments, const ClimateCommandSettings& settings,
                      climate::SectionPictureWriter* pictures, FILE* out, FILE* err) {
  exporter::PathAliases ownPaths;
  exporter::PathAliases& paths = settings.paths ? *settings.paths : ownPaths;
  QCommandLineParser parser;
  addSectionOptions(parser);
  const Parsed parsed = parseCommon(parser, arguments, settings, sectionFormats, false, sectionUsage, sectionExitStatus, out);
  if (parsed.done) return 0;
  const auto refuse = [&](const QString& message) { return usageError("section", sectionUsage, message, paths, err); };
  if (!parsed.common) return refuse(parsed.error);
  const Common& c = *parsed.common;
  for (const char* name : {"from", "to"})
    if (!parser.isSet(QString::fromLatin1(name))) return refuse(text("--%1 is required").arg(QString::fromLatin1(name)));
  const std::optional<climate::SectionQuantity> quantity =
      climate::sectionQuantityFromName(parser.value(QStringLiteral("quantity")));
  if (!quantity)
    return refuse(text("unknown quantity: %1 (the quantities are %2)")
                      .arg(parser.value(QStringLiteral("quantity")), quantityNames()));
  for (const QString& format : c.formats)
    if (pictureFormats.contains(format) && !pictures)
      return refuse(text("format not available in this build: %1").arg(format));
  static const QRegularExpression sizeForm(QStringLiteral("^([0-9]{1,5})x([0-9]{1,5})$"));
  const QRegularExpressionMatch size = sizeForm.match(parser.value(QStringLiteral("size")));
  const int width = size.captured(1).toInt(), height = size.captured(2).toInt();
  if (!size.hasMatch() || width < 200 || height < 150 || width > 20000 || height > 20000)
    return refuse(text("bad size: %1").arg(parser.value(QStringLiteral("size"))));

  // A section is one month as a rule: the bar on a terminal only, no lines.
  const exporter::Progress::Mode mode = exporter::Progress::modeFor(false, err) == exporter::Progress::Mode::Bar
                                            ? exporter::Progress::Mode::Bar
                                            : exporter::Progress::Mode::Silent;
  MonthProgress progress(mode, err);
  const climate::SectionRun run =
      computeSection(c.root, c.selection, *quantity, scanOptions(c, settings), progress.function());
  progress.end();
  if (!run.ok()) {
    say(err, paths, QStringLiteral("quorx-archive section: ") + text("cannot read the archive: %1").arg(run.error));
    return 1;
  }
  reportSkipped(run.section.skipped, paths, err);
  if (run.section.columns.empty()) {
    say(err, paths, QStringLiteral("quorx-archive section: ") + text("no ascent in the range"));
    return 1;
  }
  const QString outDir = paths.makeFolder(c.outDir);
  if (outDir.isEmpty()) return refuse(text("cannot create the output folder %1").arg(c.outDir));
  bool ok = run.section.skipped.isEmpty();
  const QString base = WithSlash(outDir);
  for (const QString& format : c.formats) {
    const QString path = base + climate::sectionFileName(*quantity, format);
    if (format == QLatin1String("csv")) {
      ok = writeFile(path, climate::sectionCsv(run.section), paths, err) && ok;
      continue;
    }
    QString why;
    if (!pictures->write(run.section, format, QSize(width, height), path, &why)) {
      say(err, paths, path + QStringLiteral(": ") + why);
      ok = false;
    }
  }
  exporter::syncFolder(outDir);
  return ok ? 0 : 1;
}

// ---- the subcommands' rows ----

namespace {

// Paths as the system gives them: bytes that are no UTF-8 are kept (see NativePaths.h).
QStringList argumentList(int argc, char** argv, exporter::PathAliases& paths) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << paths.fromArgument(argv[i]);
  return arguments;
}

// Qt's own notes (fonts of the offscreen platform) would mix into the messages
// scripts read; only its errors are passed on.
void onlyQtErrors(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

// The settings are read as the window reads them; the error log is not touched.
ClimateCommandSettings commandSettings(exporter::PathAliases& paths) {
  ArchiveState state;
  ArchiveSettings windowSettings;
  ReadArchiveSettings(state, windowSettings);
  ClimateCommandSettings settings;
  settings.archiveRoot = windowSettings.ArchiveFolder;
  settings.byYears = state.ByYears;
  char folder[PATH_MAX];
  settings.currentDir = getcwd(folder, sizeof folder) ? paths.fromBytes(folder) : QDir::currentPath();
  settings.paths = &paths;
  return settings;
}

void nameApplication() {
  QCoreApplication::setApplicationName(QStringLiteral("quorx-archive"));
  QCoreApplication::setApplicationVersion(QStringLiteral(QUORX_VERSION));
}

}  // namespace

int climateSubcommand(int& argc, char** argv, const ChartSupport*) {
  QCoreApplication app(argc, argv);
  nameApplication();
  exporter::PathAliases paths;
  const QStringList arguments = argumentList(argc, argv, paths);
  return runClimateCommand(arguments, commandSettings(paths));
}

bool sectionNeedsWindowModule(int argc, char** argv) {
  exporter::PathAliases paths;
  return sectionNeedsPictures(argumentList(argc, argv, paths));
}

int sectionSubcommand(int& argc, char** argv, const ChartSupport* charts) {
  exporter::PathAliases paths;
  const QStringList arguments = argumentList(argc, argv, paths);
  const bool drawing = charts && charts->makeSectionWriter && sectionNeedsPictures(arguments);
  std::unique_ptr<QCoreApplication> app;
  if (drawing) {
    // Drawn offscreen: nothing is ever shown, and no display is needed.
    qInstallMessageHandler(onlyQtErrors);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = charts->makeApplication(argc, argv);
  } else {
    app = std::make_unique<QCoreApplication>(argc, argv);
  }
  nameApplication();
  const std::unique_ptr<climate::SectionPictureWriter> writer = drawing ? charts->makeSectionWriter() : nullptr;
  return runSectionCommand(arguments, commandSettings(paths), writer.get());
}
