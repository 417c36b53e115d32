// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/export/ExportRun.h"

#include "core/export/AscentSelection.h"
#include "core/export/AtomicFile.h"
#include "core/export/ForkedJobs.h"
#include "core/export/Messages.h"
#include "core/export/GeoExport.h"
#include "core/export/NetcdfWriter.h"
#include "core/export/Progress.h"
#include "core/export/TableWriters.h"
#include "core/export/ThermoExport.h"
#include "core/data/arcdata.h"
#include "resources/rs_data.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>
#include <malloc.h>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace exporter {

namespace {

const char* const usageText =
    "Usage: quorx-archive export [--archive DIR] [--from TERM] [--to TERM] [--format LIST] [--out DIR] "
    "[--jobs N] [--size WxH] [--quiet] [--surface-pressure HPA] [FILE.EDT ...]";

struct Request {
  QStringList files;  // the ascents, in the order they are exported
  QStringList formats;
  QString outDir;
  int jobs = 1;
  QSize size{900, 700};
  bool quiet = false;
  bool worker = false;  // a child of a parallel run: paths on stdin, outcomes on stdout
  QStringList unreadable;  // parts of the archive that exist but could not be read
  qint64 parentPid = 0;  // a worker's parent, whose end ends the worker
  int ascentSeconds = 300;  // how long a worker may take for one ascent before it is stopped
  ArchiveContext context;
  PathAliases* paths = nullptr;
};

struct Outcome {
  bool ok = false;
  QString name;
  QString reason;
  QString note;  // what was not written for want of data, though the ascent was exported
};

struct Parsed {
  std::optional<Request> request;
  QString error;     // a usage error
  bool done = false;  // --help or --version was answered
};

void addOptions(QCommandLineParser& parser) {
  // Written in English; the help gives them in the messages language.
  const auto text = [](const char* english) { return commandText(english); };
  parser.setApplicationDescription(
      text("Exports ascents of the archive: the named .EDT files, or every ascent of the results branch whose term "
           "lies in [--from, --to]."));
  parser.addOptions({
      {QStringLiteral("archive"), text("The archive root (holds RESULT/ and DATA/)."), text("DIR")},
      {QStringLiteral("from"),
       text("First term taken, inclusive: YYMMDDHH, or UTC in ISO 8601 (2026-12-01, 2026-12-01T12)."), text("TERM")},
      {QStringLiteral("to"), text("Last term taken, inclusive (a day alone: up to its last term)."), text("TERM")},
      {QStringLiteral("format"),
       text("Comma list of %1 (default csv,json). kml, gpx and bufr need the station position (AE_STN.INI [STATION] "
            "LATITUDE, LONGITUDE, ELEVATION), bufr its INDEX too; ARCHIVE.INI [BUFR] Центр and Подцентр name the "
            "originating centre (default 255, 0).")
           .arg(allFormats.join(QLatin1Char(','))),
       text("LIST"), QStringLiteral("csv,json")},
      {QStringLiteral("out"), text("Folder the files are written into (default the current folder)."), text("DIR"),
       QStringLiteral(".")},
      {QStringLiteral("jobs"), text("Ascents exported in parallel (default the number of cores)."), QStringLiteral("N")},
      {QStringLiteral("size"), text("Size of the chart pictures (default 900x700)."), text("WxH"),
       QStringLiteral("900x700")},
      {QStringLiteral("quiet"), text("No progress on stderr.")},
      {QStringLiteral("surface-pressure"),
       text("The surface pressure (hPa) of the one ascent file exported, before the value kept for it, the levels', the "
            "protocol's and the standard atmosphere's."),
       text("HPA")},
  });
  QCommandLineOption worker(QStringLiteral("worker"), QStringLiteral("Internal: one job of a parallel run."));
  worker.setFlags(QCommandLineOption::HiddenFromHelp);
  parser.addOption(worker);
  QCommandLineOption parent(QStringLiteral("parent"), QStringLiteral("Internal: the process of a job's run."),
                            QStringLiteral("PID"));
  parent.setFlags(QCommandLineOption::HiddenFromHelp);
  parser.addOption(parent);
  QCommandLineOption limit(QStringLiteral("ascent-seconds"),
                           QStringLiteral("Internal: the time a job may take for one ascent (default 300)."),
                           QStringLiteral("S"));
  limit.setFlags(QCommandLineOption::HiddenFromHelp);
  parser.addOption(limit);
  parser.addPositionalArgument(commandText("FILE.EDT"), commandText("Ascents to export."), commandText("[FILE.EDT ...]"));
}

const char* const exitStatusText =
    "\nExit status:\n"
    "  0  every ascent was exported.\n"
    "  1  some ascent failed (each is named on stderr), a part of the archive could not be read, or no\n"
    "     ascent lies in the range (\"no ascent to export\").\n"
    "  2  a usage error, among them a range whose --to lies before its --from and an empty --out.\n";

Parsed parse(const QStringList& arguments, const ExportSettings& settings, bool chartsAvailable, FILE* out) {
  Parsed p;
  const ParserTexts parserTexts;
  QCommandLineParser parser;
  addOptions(parser);
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  QStringList args = arguments;
  if (args.size() > 1) args.removeAt(1);  // "export"
  if (!parser.parse(args)) {
    p.error = commandReason(parser.errorText());
    return p;
  }
  if (parser.isSet(help)) {
    std::fputs(commandHelp(parser, usageText, exitStatusText).toLocal8Bit().constData(), out);
    p.done = true;
    return p;
  }
  if (parser.isSet(version)) {
    std::fprintf(out, "quorx-archive %s\n", QUORX_VERSION);
    p.done = true;
    return p;
  }

  Request r;
  for (const QString& f : parser.value(QStringLiteral("format")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const QString format = f.trimmed();
    if (!allFormats.contains(format)) {
      p.error = commandText("unknown format: %1").arg(format);
      return p;
    }
    if (chartFormats.contains(format) && !chartsAvailable) {
      p.error = commandText("format not available in this build: %1").arg(format);
      return p;
    }
    if (!r.formats.contains(format)) r.formats << format;
  }
  if (r.formats.isEmpty()) {
    p.error = commandText("no format given");
    return p;
  }

  r.jobs = QThread::idealThreadCount();
  if (parser.isSet(QStringLiteral("jobs"))) {
    bool ok = false;
    r.jobs = parser.value(QStringLiteral("jobs")).toInt(&ok);
    if (!ok || r.jobs < 1) {
      p.error = commandText("bad number of jobs: %1").arg(parser.value(QStringLiteral("jobs")));
      return p;
    }
  }
  r.jobs = std::max(1, r.jobs);

  static const QRegularExpression sizeForm(QStringLiteral("^([0-9]{1,5})x([0-9]{1,5})$"));
  const QRegularExpressionMatch size = sizeForm.match(parser.value(QStringLiteral("size")));
  if (!size.hasMatch() || size.captured(1).toInt() < 16 || size.captured(2).toInt() < 16 ||
      size.captured(1).toInt() > 20000 || size.captured(2).toInt() > 20000) {
    p.error = commandText("bad size: %1").arg(parser.value(QStringLiteral("size")));
    return p;
  }
  r.size = QSize(size.captured(1).toInt(), size.captured(2).toInt());
  r.quiet = parser.isSet(QStringLiteral("quiet"));

  std::optional<QDateTime> from, to;
  for (const char* bound : {"from", "to"}) {
    const QString name = QString::fromLatin1(bound);
    if (!parser.isSet(name)) continue;
    const std::optional<QDateTime> t =
        parseTermBound(parser.value(name), std::strcmp(bound, "to") == 0 ? RangeEnd::To : RangeEnd::From);
    if (!t) {
      p.error = commandText("bad date for --%1: %2").arg(name, parser.value(name));
      return p;
    }
    (std::strcmp(bound, "from") == 0 ? from : to) = t;
  }
  if (from && to && *to < *from) {
    p.error = commandText("the range ends before it starts: --to %1 lies before --from %2")
                  .arg(parser.value(QStringLiteral("to")), parser.value(QStringLiteral("from")));
    return p;
  }
  // An empty folder name would be taken for the current folder by some calls
  // and for no folder by others.
  if (parser.isSet(QStringLiteral("out")) && parser.value(QStringLiteral("out")).isEmpty()) {
    p.error = commandText("the output folder is empty: --out needs a folder");
    return p;
  }

  // The archive: the option, else the settings file, else the parent of the
  // folder the program was started in.
  QString root = parser.value(QStringLiteral("archive"));
  if (root.isEmpty()) root = settings.archiveRoot;
  if (root.isEmpty()) {
    QString cur = QDir::cleanPath(QFileInfo(settings.currentDir).absoluteFilePath());
    root = cur == QLatin1String("/") ? cur : QFileInfo(cur).path();
  }
  r.context.root = WithSlash(QDir::cleanPath(QFileInfo(root).absoluteFilePath()));
  r.context.byYears = settings.byYears;
  r.context.hourShift = settings.hourShift;
  r.context.stationIndex = settings.stationIndex;
  r.paths = settings.paths;
  r.context.station = settings.station;
  r.context.bufrCentre = settings.bufrCentre;
  r.context.bufrSubCentre = settings.bufrSubCentre;
  r.context.thermo = settings.thermo;
  r.context.surfacePressureStore = settings.surfacePressureStore;
  if (parser.isSet(QStringLiteral("surface-pressure"))) {
    const bool worker = parser.isSet(QStringLiteral("worker"));  // given one ascent at a time
    const SurfacePressureOption option =
        surfacePressureOption(parser.value(QStringLiteral("surface-pressure")),
                              worker ? 1 : parser.positionalArguments().size(), !worker && (from || to));
    if (!option.error.isEmpty()) {
      p.error = option.error;
      return p;
    }
    r.context.surfacePressureHpa = option.hpa;
  }
  if (const QString refusal = geoFormatsRefusal(r.formats, r.context); !refusal.isEmpty()) {
    p.error = refusal;
    return p;
  }

  if (parser.isSet(QStringLiteral("ascent-seconds"))) {
    bool ok = false;
    r.ascentSeconds = parser.value(QStringLiteral("ascent-seconds")).toInt(&ok);
    if (!ok || r.ascentSeconds < 1) {
      p.error = commandText("bad time limit: %1").arg(parser.value(QStringLiteral("ascent-seconds")));
      return p;
    }
  }
  r.worker = parser.isSet(QStringLiteral("worker"));
  r.parentPid = parser.value(QStringLiteral("parent")).toLongLong();
  if (r.worker) {  // the parent has chosen the ascents and checked the output folder
    r.outDir = QFileInfo(parser.value(QStringLiteral("out"))).absoluteFilePath();
    p.request = std::move(r);
    return p;
  }
  r.files = parser.positionalArguments();
  const bool archiveKnown = FolderExists(r.context.root + rsResultFolder);
  if (r.files.isEmpty()) {
    if (!archiveKnown) {
      p.error = commandText("no archive: %1 does not exist").arg(r.context.root + rsResultFolder);
      return p;
    }
    r.files = selectAscents(r.context.root, r.context.byYears, from, to, &r.unreadable);
  } else if (from || to) {
    p.error = commandText("--from and --to choose from the archive; they cannot be used with named files");
    return p;
  }

  // Never inside the archive: neither the one in use nor the tree a named file lies in.
  r.outDir = QFileInfo(parser.value(QStringLiteral("out"))).absoluteFilePath();
  QStringList trees;
  if (archiveKnown) trees << r.context.root;
  for (const QString& file : std::as_const(r.files)) {
    const QString folder = FolderOf(QFileInfo(file).absoluteFilePath());
    const int k = LastPos(rsResultFolder, folder, Qt::CaseInsensitive);
    trees << (k <= folder.size() ? folder.left(k - 1) : folder);
  }
  trees.removeDuplicates();  // a month of ascents lies in one tree
  for (const QString& tree : std::as_const(trees)) {
    if (isInside(r.outDir, tree)) {
      p.error = commandText("the output folder %1 lies inside the archive %2").arg(r.outDir, tree);
      return p;
    }
  }
  p.request = std::move(r);
  return p;
}

Outcome exportOne(const QString& file, const Request& r, ChartWriter* charts, FolderListings& listings) {
  Outcome outcome;
  outcome.name = BaseName(file).left(8);
  AscentRead read = readAscent(file, r.context, listings);
  if (!read.ascent) {
    outcome.reason = read.reason;
    return outcome;
  }
  addThermodynamics(*read.ascent, r.context);
  const Ascent& ascent = *read.ascent;
  outcome.name = ascent.name;
  const analysis::Summary summary = analysis::analyse(ascent.levels);
  const QString base = WithSlash(r.outDir) + ascent.name;
  QString why;
  const auto write = [&](const QString& suffix, const QByteArray& bytes) {
    return writeAtomically(base + suffix, bytes, &why);
  };
  bool ok = true;
  if (r.formats.contains(QStringLiteral("csv"))) {
    const auto table = [&](const QString& suffix, const StreamProducer& produce) {
      return writeAtomically(base + suffix, produce, &why);
    };
    ok = ok && table(QStringLiteral(".levels.csv"), [&](const ChunkWriter& w) { return writeLevelsCsv(ascent, summary, w, r.context.station); });
    if (ok && !ascent.telemetryPath.isEmpty())
      ok = table(QStringLiteral(".telemetry.csv"), [&](const ChunkWriter& w) { return writeTelemetryCsv(ascent, w); });
    if (ok && !ascent.coordinatesPath.isEmpty())
      ok = table(QStringLiteral(".coordinates.csv"), [&](const ChunkWriter& w) { return writeCoordinatesCsv(ascent, w); });
  }
  if (ok && r.formats.contains(QStringLiteral("json"))) {
    if (r.paths && !r.paths->isEmpty()) {
      // The file names the ascent's files as the user knows them, not by the
      // folder this process opened.
      Ascent named = ascent;
      for (QString* path : {&named.edtPath, &named.protocolPath, &named.notesPath, &named.telemetryPath,
                            &named.coordinatesPath})
        *path = r.paths->plainText(*path);
      ok = write(QStringLiteral(".json"), summaryJson(named, summary, r.context));
    } else {
      ok = write(QStringLiteral(".json"), summaryJson(ascent, summary, r.context));
    }
  }
  if (ok && r.formats.contains(QStringLiteral("nc"))) {
    ok = writeAtomically(
        base + QStringLiteral(".nc"),
        [&](const QString& path, QString* reason) { return writeNetcdf(path, ascent, summary, r.context, reason); },
        &why);
  }
  if (ok) ok = writeGeoFormats(ascent, summary, r.context, r.formats, base, &why);
  QStringList chartList;
  for (const QString& f : r.formats)
    if (chartFormats.contains(f)) chartList << f;
  if (ok && !chartList.isEmpty()) ok = charts && charts->write(ascent, summary, r.context, chartList, r.size, r.outDir, &why);
  outcome.ok = ok;
  if (!ok) outcome.reason = why;
  // Printed under the ascent's line, one after another.
  QStringList notes;
  if (const QString missing = ok ? missingRawDataText(ascent, r.formats) : QString(); !missing.isEmpty()) notes << missing;
  notes << pressureNotes(ascent);
  outcome.note = notes.join(QLatin1Char('\n'));
  return outcome;
}

// An ascent that needs more memory than the process may have (a memory limit:
// ulimit -v, a cgroup) fails with a reason instead of ending the whole run.
Outcome exportGuarded(const QString& file, const Request& r, ChartWriter* charts, FolderListings& listings) {
  try {
    return exportOne(file, r, charts, listings);
  } catch (const std::bad_alloc&) {
    Outcome o;
    o.name = BaseName(file).left(8);
    o.reason = commandText("%1: not enough memory to export this ascent").arg(file);
    return o;
  }
}

QStringList workerArguments(const Request& r) {
  return QStringList{QStringLiteral("export"), QStringLiteral("--worker"), QStringLiteral("--parent"),
          QString::number(QCoreApplication::applicationPid()), QStringLiteral("--quiet"), QStringLiteral("--archive"),
          r.context.root, QStringLiteral("--format"), r.formats.join(QLatin1Char(',')), QStringLiteral("--out"), r.outDir,
          QStringLiteral("--size"), QStringLiteral("%1x%2").arg(r.size.width()).arg(r.size.height())} +
         surfacePressureArguments(r.context);
}

QString tookTooLongText(const QString& file, int seconds) {
  return commandText("%1: the export of ascent %2 took longer than %3 s and was stopped")
      .arg(file, BaseName(file).left(8))
      .arg(seconds);
}

// The status of a chart job that cannot draw in its process (no thread to be had).
constexpr int cannotDrawStatus = 75;

// The parent's end of one job: the ascents go in one at a time, so the child
// holds one ascent at most. A child that dies fails its ascent and is replaced;
// so is one that takes longer than the time limit for an ascent (a child that
// waits for threads it cannot get would otherwise hold up the run for ever).
class WorkerProcess {
 public:
  WorkerProcess(QStringList arguments, int ascentSeconds)
      : arguments_(std::move(arguments)), ascentSeconds_(ascentSeconds) {}
  ~WorkerProcess() {
    if (!process_) return;
    process_->closeWriteChannel();
    if (!process_->waitForFinished(ascentSeconds_ * 1000)) stop();
  }
  Outcome exportOne(const QString& file) {
    Outcome o;
    o.name = BaseName(file).left(8);
    startFailed_ = false;
    if (!process_ && !start()) {
      startFailed_ = true;
      o.reason = commandText("%1: the export process could not be started").arg(file);
      return o;
    }
    process_->write(encodeLine({QFileInfo(file).absoluteFilePath()}));
    const QDeadlineTimer deadline{qint64(ascentSeconds_) * 1000};
    while (!process_->canReadLine() && !deadline.hasExpired() &&
           process_->waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())))) {
    }
    if (!process_->canReadLine()) {
      const bool running = process_->state() == QProcess::Running;
      // A job that cannot draw here says so by its status before it takes an ascent.
      startFailed_ = !running && process_->exitStatus() == QProcess::NormalExit && process_->exitCode() == cannotDrawStatus;
      stop();
      o.reason = running ? tookTooLongText(file, ascentSeconds_)
                         : commandText("%1: the export process ended unexpectedly").arg(file);
      return o;
    }
    const QStringList fields = decodeLine(process_->readLine());
    o.ok = fields.value(0) == QLatin1String("ok");
    o.name = fields.value(1);
    o.reason = fields.value(2);
    o.note = fields.value(3);
    return o;
  }

 private:
  bool start() {
    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_->start(QCoreApplication::applicationFilePath(), arguments_);
    if (process_->waitForStarted(-1)) return true;
    process_.reset();
    return false;
  }
  // A child that is stopped ends at once: it gets SIGTERM, which removes its
  // temporary files, then SIGKILL.
  void stop() {
    if (process_->state() != QProcess::NotRunning) {
      process_->terminate();
      ::kill(static_cast<pid_t>(process_->processId()), SIGCONT);  // a stopped child takes its SIGTERM now
      if (!process_->waitForFinished(2000)) {
        process_->kill();
        process_->waitForFinished(-1);
      }
    }
    process_.reset();
  }
  QStringList arguments_;
  int ascentSeconds_;
  std::unique_ptr<QProcess> process_;

 public:
  // The last exportOne could not start a process (a process limit).
  bool startFailed() const { return startFailed_; }

 private:
  bool startFailed_ = false;
};

// The child's side: one path per line in, one outcome per line out. It ends
// with its parent: a parent killed takes its jobs along.
int runWorker(const Request& r, ChartWriter* charts, FILE* out) {
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (r.parentPid > 0 && getppid() != static_cast<pid_t>(r.parentPid)) return 1;  // the parent is gone already
  QStringList chartList;
  for (const QString& f : r.formats)
    if (chartFormats.contains(f)) chartList << f;
  if (charts && !chartList.isEmpty() && !charts->canDraw(chartList)) return cannotDrawStatus;
  QFile in;
  if (!in.open(stdin, QIODevice::ReadOnly)) return 1;
  FolderListings listings;  // the archive as the run finds it, as in the parent's run
  for (QByteArray line = in.readLine(); !line.isEmpty(); line = in.readLine()) {
    const Outcome o = exportGuarded(decodeLine(line).value(0), r, charts, listings);
    const QByteArray reply =
        encodeLine({o.ok ? QStringLiteral("ok") : QStringLiteral("failed"), o.name, o.reason, o.note});
    std::fwrite(reply.constData(), 1, static_cast<size_t>(reply.size()), out);
    std::fflush(out);
  }
  return 0;
}

QByteArray terminalText(const QString& text, const PathAliases* paths) {
  return paths ? paths->terminalText(text) : text.toLocal8Bit();
}

void printUsageError(const QString& message, FILE* err, const PathAliases* paths) {
  // The same usage line as the help's, in the messages language.
  std::fprintf(err, "quorx-archive export: %s\n%s\n", terminalText(message, paths).constData(),
               usageLine(usageText).toLocal8Bit().constData());
}

}  // namespace

bool formatsAskFor(const QStringList& arguments, const std::function<void(QCommandLineParser&)>& addOptions,
                   const QStringList& wanted) {
  QCommandLineParser parser;
  addOptions(parser);
  parser.addHelpOption();
  parser.addVersionOption();
  QStringList args = arguments;
  if (args.size() > 1) args.removeAt(1);
  if (!parser.parse(args)) return false;
  for (const QString& f : parser.value(QStringLiteral("format")).split(QLatin1Char(','), Qt::SkipEmptyParts))
    if (wanted.contains(f.trimmed())) return true;
  return false;
}

bool needsCharts(const QStringList& arguments) {
  return formatsAskFor(arguments, [](QCommandLineParser& parser) { addOptions(parser); }, chartFormats);
}

int runTopLevel(const QStringList& arguments, const QString& commands, FILE* out) {
  if (arguments.value(1) == QLatin1String("--version") || arguments.value(1) == QLatin1String("-v")) {
    std::fprintf(out, "quorx-archive %s\n", QUORX_VERSION);
    return 0;
  }
  std::fputs(qPrintable(topLevelUsage(commands)), out);
  return 0;
}

bool isInside(const QString& path, const QString& folder) {
  const auto canonical = [](const QString& p) {
    // The deepest part that exists is resolved (links and all); the rest is kept as written.
    QString existing = QDir::cleanPath(QFileInfo(p).absoluteFilePath());
    QStringList rest;
    while (!QFileInfo::exists(existing)) {
      const QString parent = QFileInfo(existing).path();
      if (parent == existing) break;  // the top ("/", or "." for a path that is no path)
      rest.prepend(QFileInfo(existing).fileName());
      existing = parent;
    }
    QString c = QFileInfo(existing).canonicalFilePath();
    if (c.isEmpty()) c = existing;
    for (const QString& part : rest) c = QDir::cleanPath(c + QLatin1Char('/') + part);
    return c;
  };
  const QString p = canonical(path);
  const QString f = canonical(folder);
  return p == f || p.startsWith(f == QLatin1String("/") ? f : f + QLatin1Char('/'));
}

int runExport(const QStringList& arguments, const ExportSettings& settings, ChartWriter* charts, FILE* out, FILE* err) {
  Parsed parsed = parse(arguments, settings, charts != nullptr, out);
  if (parsed.done) return 0;
  if (!parsed.request) {
    printUsageError(parsed.error, err, settings.paths);
    return 2;
  }
  Request& r = *parsed.request;
  // An ascent's buffers (a few hundred kilobytes each) stay in the heap for the
  // next one: by default each would be a fresh mapping, its pages faulted in,
  // zeroed and unmapped again for every ascent of every job.
  mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
  // A run that is interrupted leaves no temporary file of its own.
  removeTemporariesOnSignals();
  if (r.worker) return runWorker(r, charts, out);
  // Left out of the range, and said so: the run cannot end as if all were done.
  for (const QString& part : r.unreadable) std::fprintf(err, "%s\n", terminalText(part, r.paths).constData());
  if (const QString note = geoColumnsNote(r.formats, r.context); !note.isEmpty() && !r.quiet)
    std::fprintf(err, "quorx-archive export: %s\n", terminalText(note, r.paths).constData());
  const int count = static_cast<int>(r.files.size());
  if (count == 0) {
    // Told apart from "all done": a script sees that nothing matched.
    std::fprintf(err, "quorx-archive export: %s\n", qPrintable(commandText("no ascent to export")));
    return 1;
  }
  // By its own bytes: a folder named in Windows-1251 is made as it was given.
  const QString madeOutDir = r.paths ? r.paths->makeFolder(r.outDir) : QDir().mkpath(r.outDir) ? r.outDir : QString();
  if (madeOutDir.isEmpty()) {
    printUsageError(commandText("cannot create the output folder %1").arg(r.outDir), err, r.paths);
    return 2;
  }
  r.outDir = madeOutDir;
  // What a run that was killed (SIGKILL, a power cut) left behind.
  removeStaleTemporaries(r.outDir);
  Progress progress(count, Progress::modeFor(r.quiet, err), err);
  if (r.paths) progress.setTerminalText([paths = r.paths](const QString& text) { return paths->terminalText(text); });
  std::vector<Outcome> outcomes(static_cast<size_t>(count));

  // Two ascents of one name would write the same files: the later ones fail.
  QSet<QString> names;
  std::vector<bool> duplicate(static_cast<size_t>(count), false);
  for (int i = 0; i < count; ++i) {
    const QString name = BaseName(r.files[i]).left(8).toUpper();
    if (names.contains(name)) duplicate[static_cast<size_t>(i)] = true;
    names.insert(name);
  }

  // The archive as the run finds it: each month folder is listed once per
  // process (a forked job takes its own copy), not once per ascent.
  FolderListings listings;
  const auto exportChecked = [&](int i, ChartWriter* writer) {
    if (!duplicate[static_cast<size_t>(i)]) return exportGuarded(r.files[i], r, writer, listings);
    Outcome o;
    o.name = BaseName(r.files[i]).left(8);
    o.reason = commandText("%1: another ascent of this name is exported already").arg(r.files[i]);
    return o;
  };
  const auto record = [&](int i, Outcome o) {
    progress.finished(o.name, o.ok, o.reason, o.note);
    outcomes[static_cast<size_t>(i)] = std::move(o);
  };
  const auto serially = [&] {
    for (int i = 0; i < count; ++i) record(i, exportChecked(i, charts));
  };
  const int jobs = std::min(r.jobs, count);
  if (jobs <= 1) {
    serially();
  } else if (std::none_of(r.formats.begin(), r.formats.end(), [](const QString& f) { return chartFormats.contains(f); })) {
    // The jobs are copies of this process, made after the netCDF library is
    // loaded (its state is process-wide), so a job starts at once.
    if (r.formats.contains(QStringLiteral("nc"))) loadNetcdf();
    const bool ran = runForked(
        jobs, count,
        [&](int i) {
          const Outcome o = exportChecked(i, nullptr);
          return QStringList{o.ok ? QStringLiteral("ok") : QStringLiteral("failed"), o.name, o.reason, o.note};
        },
        [&](int i, const QStringList& fields) {
          record(i, Outcome{fields.value(0) == QLatin1String("ok"), fields.value(1), fields.value(2), fields.value(3)});
        },
        [&](int i) {
          record(i, Outcome{false, BaseName(r.files[i]).left(8),
                            commandText("%1: the export process ended unexpectedly").arg(r.files[i]), QString()});
        },
        r.ascentSeconds,
        [&](int i) { record(i, Outcome{false, BaseName(r.files[i]).left(8), tookTooLongText(r.files[i], r.ascentSeconds), QString()}); });
    if (!ran) serially();
  } else {
    // The charts are widgets of one GUI thread on a display connection: each
    // job is a process of its own, started afresh.
    // Under a process or thread limit the jobs are as many as can be made; an
    // ascent no job process could take is drawn here afterwards.
    const QStringList childArgs = workerArguments(r);
    std::atomic<int> next{0};
    std::vector<char> drawnHere(static_cast<size_t>(count), 0);
    const auto work = [&] {
      WorkerProcess child(childArgs, r.ascentSeconds);
      for (int i = next++; i < count; i = next++) {
        if (duplicate[static_cast<size_t>(i)]) {
          record(i, exportChecked(i, nullptr));
          continue;
        }
        Outcome o = child.exportOne(r.files[i]);
        if (child.startFailed())
          drawnHere[static_cast<size_t>(i)] = 1;
        else
          record(i, std::move(o));
      }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < jobs; ++t) {
      try {
        pool.emplace_back(work);
      } catch (const std::system_error&) {
        break;  // no more threads to be had
      }
    }
    if (pool.empty()) work();
    for (std::thread& t : pool) t.join();
    for (int i = 0; i < count; ++i)
      if (drawnHere[static_cast<size_t>(i)]) record(i, exportChecked(i, charts));
  }

  // The renames into the folder are made durable once for the run.
  syncFolder(r.outDir);
  bool allOk = r.unreadable.isEmpty();
  for (const Outcome& o : outcomes) allOk = allOk && o.ok;
  return allOk ? 0 : 1;
}

}  // namespace exporter
