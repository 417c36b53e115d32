// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrivateCups.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <unistd.h>

namespace {

// A device backend: with no arguments it names itself (as cupsd asks of every
// backend); for a job it keeps the document, the options and the title under
// the folder that the device URI "capture:<folder>" names.
const char kBackend[] = R"sh(#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct capture "Unknown" "Test job capture"'; exit 0; fi
folder=${DEVICE_URI#capture:}
printf '%s\n' "$5" > "$folder/$1.options"
printf '%s\n' "$3" > "$folder/$1.title"
if [ -n "$6" ]; then cat "$6"; else cat; fi > "$folder/$1.part" || exit 1
mv "$folder/$1.part" "$folder/$1.pdf"
)sh";

// A page-description file for a printer that takes PDF as it is.
const char kPpd[] = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "TESTPDF.PPD"
*Manufacturer: "Test"
*Product: "(Test PDF)"
*ModelName: "Test PDF Printer"
*ShortNickName: "Test PDF Printer"
*NickName: "Test PDF Printer"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter2: "application/pdf application/vnd.cups-pdf 0 -"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize A5/A5: "<</PageSize[420 595]>>setpagedevice"
*PageSize Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageRegion A5/A5: "<</PageSize[420 595]>>setpagedevice"
*PageRegion Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "18 18 577 824"
*ImageableArea A5/A5: "18 18 402 577"
*ImageableArea Letter/US Letter: "18 18 594 774"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension A5/A5: "420 595"
*PaperDimension Letter/US Letter: "612 792"
)ppd";

QString Which(const QString& program) {
  QString found = QStandardPaths::findExecutable(program);
  if (found.isEmpty()) found = QStandardPaths::findExecutable(program, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
  return found;
}

bool WriteText(const QString& path, const QByteArray& text, QFile::Permissions perms = {}) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size()) return false;
  f.close();
  return perms ? f.setPermissions(perms) : true;
}

// The folder for the server: short, since a unix socket path has a small limit.
QString TempTemplate() {
  QString base = QDir::tempPath();
  if (base.size() > 60) base = QStringLiteral("/tmp");
  return base + QStringLiteral("/qcups-XXXXXX");
}

void SaveEnv(const char* name, QByteArray& value, bool& had) {
  had = qEnvironmentVariableIsSet(name);
  value = qgetenv(name);
}
void RestoreEnv(const char* name, const QByteArray& value, bool had) {
  if (had)
    qputenv(name, value);
  else
    qunsetenv(name);
}

QByteArray Tool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
  return p.readAllStandardOutput();
}

}  // namespace

PrivateCups::PrivateCups() : Dir_(TempTemplate()) {}

PrivateCups::~PrivateCups() { stop(); }

QString PrivateCups::socketPath() const { return path(QStringLiteral("cups.sock")); }

bool PrivateCups::writeSetup() {
  const bool root = ::geteuid() == 0;
  for (const char* sub : {"conf", "spool", "spool/tmp", "cache", "state", "log", "bin/backend", "bin/filter", "bin/daemon", "out"})
    if (!QDir().mkpath(path(QString::fromLatin1(sub)))) return false;
  // cupsd starts its filters and backends through its own helper.
  const QString exec = QStringLiteral("/usr/lib/cups/daemon/cups-exec");
  if (!QFile::exists(exec) || !QFile::link(exec, path(QStringLiteral("bin/daemon/cups-exec")))) {
    Error_ = exec + QStringLiteral(" is missing (package cups-daemon)");
    return false;
  }
  // Run as root, cupsd starts a backend that others cannot read as root; run
  // as a user, everything runs as that user.
  const QFile::Permissions backendPerms = root ? (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
                                               : (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                  QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
  const QString sock = socketPath();
  const QByteArray cupsd = QStringLiteral(
      "Listen %1\n"
      "LogLevel info\n"
      "Browsing No\n"
      "WebInterface No\n"
      "DefaultAuthType None\n"
      "PreserveJobFiles No\n"
      "MaxJobs 0\n"
      "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
      "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n").arg(sock).toUtf8();
  const QByteArray files = QStringLiteral(
      "ServerRoot %1\nRequestRoot %2\nTempDir %3\nCacheDir %4\nStateDir %5\nServerBin %6\n"
      "DataDir /usr/share/cups\nDocumentRoot /usr/share/cups/doc-root\n"
      "AccessLog %7/access_log\nErrorLog %7/error_log\nPageLog %7/page_log\nSandboxing Relaxed\n")
                               .arg(path(QStringLiteral("conf")), path(QStringLiteral("spool")),
                                    path(QStringLiteral("spool/tmp")), path(QStringLiteral("cache")),
                                    path(QStringLiteral("state")), path(QStringLiteral("bin")), path(QStringLiteral("log")))
                               .toUtf8();
  // An empty client configuration: the machine's /etc/cups/client.conf and lpoptions stay unread.
  if (!WriteText(path(QStringLiteral("conf/cupsd.conf")), cupsd) ||
      !WriteText(path(QStringLiteral("conf/cups-files.conf")), files) ||
      !WriteText(path(QStringLiteral("conf/client.conf")), "ServerName " + sock.toUtf8() + "\n") ||
      !WriteText(path(QStringLiteral("test.ppd")), kPpd) ||
      !WriteText(path(QStringLiteral("bin/backend/capture")), kBackend, backendPerms)) {
    Error_ = QStringLiteral("cannot write the server's files in ") + Dir_.path();
    return false;
  }
  return true;
}

bool PrivateCups::start() {
  if (Started_) return true;
  if (!Dir_.isValid()) {
    Error_ = QStringLiteral("no temporary folder");
    return false;
  }
  const QString cupsd = Which(QStringLiteral("cupsd"));
  if (cupsd.isEmpty() || Which(QStringLiteral("lpadmin")).isEmpty()) {
    Error_ = QStringLiteral("cupsd or lpadmin is not installed (packages cups-daemon, cups-client)");
    return false;
  }
  if (!writeSetup()) return false;

  SaveEnv("CUPS_SERVER", SavedServer_, HadServer_);
  SaveEnv("CUPS_SERVERROOT", SavedServerRoot_, HadServerRoot_);
  SaveEnv("PRINTER", SavedPrinter_, HadPrinter_);
  SaveEnv("LPDEST", SavedLpdest_, HadLpdest_);
  qputenv("CUPS_SERVER", socketPath().toLocal8Bit());
  qputenv("CUPS_SERVERROOT", path(QStringLiteral("conf")).toLocal8Bit());
  qunsetenv("PRINTER");  // a default destination of the user's shell would win over the server's
  qunsetenv("LPDEST");
  Started_ = true;

  Daemon_.setProcessChannelMode(QProcess::MergedChannels);
  Daemon_.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), path(QStringLiteral("conf/cupsd.conf")),
                        QStringLiteral("-s"), path(QStringLiteral("conf/cups-files.conf"))});
  if (!Daemon_.waitForStarted(10000)) {
    Error_ = QStringLiteral("cupsd did not start: ") + Daemon_.errorString();
    stop();
    return false;
  }
  QDeadlineTimer deadline(20000);
  while (!deadline.hasExpired()) {
    if (Daemon_.state() != QProcess::Running) break;
    QString out;
    if (QFileInfo::exists(socketPath()) && run(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &out) &&
        out.contains(QLatin1String("is running")))
      return true;
    QThread::msleep(100);
  }
  Error_ = QStringLiteral("cupsd did not answer: ") + QString::fromLocal8Bit(Daemon_.readAll()) +
           QString::fromLocal8Bit(Tool(QStringLiteral("tail"), {QStringLiteral("-n20"), path(QStringLiteral("log/error_log"))}));
  stop();
  return false;
}

void PrivateCups::stop() {
  if (!Started_) return;
  Started_ = false;
  if (Daemon_.state() != QProcess::NotRunning) {
    Daemon_.terminate();
    if (!Daemon_.waitForFinished(10000)) {
      Daemon_.kill();
      Daemon_.waitForFinished(5000);
    }
  }
  RestoreEnv("CUPS_SERVER", SavedServer_, HadServer_);
  RestoreEnv("CUPS_SERVERROOT", SavedServerRoot_, HadServerRoot_);
  RestoreEnv("PRINTER", SavedPrinter_, HadPrinter_);
  RestoreEnv("LPDEST", SavedLpdest_, HadLpdest_);
}

bool PrivateCups::run(const QString& program, const QStringList& args, QString* out) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(Which(program).isEmpty() ? program : Which(program), args);
  const bool ok = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  const QString text = QString::fromLocal8Bit(p.readAll());
  if (out) *out = text;
  if (!ok) Error_ = program + QLatin1Char(' ') + args.join(QLatin1Char(' ')) + QStringLiteral(": ") + text;
  return ok;
}

bool PrivateCups::addQueue(const QString& name) {
  const QString folder = path(QStringLiteral("out/") + name);
  if (!QDir().mkpath(folder)) return false;
  return run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                                          QStringLiteral("capture:") + folder, QStringLiteral("-P"),
                                          path(QStringLiteral("test.ppd"))});
}

bool PrivateCups::setDefault(const QString& name) { return run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name}); }

bool PrivateCups::setEnabled(const QString& name, bool enabled) {
  return run(enabled ? QStringLiteral("cupsenable") : QStringLiteral("cupsdisable"), {name});
}

bool PrivateCups::setAccepting(const QString& name, bool accepting) {
  return run(accepting ? QStringLiteral("cupsaccept") : QStringLiteral("cupsreject"), {name});
}

QList<PrintedJob> PrivateCups::jobs(const QString& queue) const {
  const QDir dir(path(QStringLiteral("out/") + queue));
  QList<QPair<int, PrintedJob>> found;
  for (const QFileInfo& fi : dir.entryInfoList({QStringLiteral("*.pdf")}, QDir::Files)) {
    PrintedJob job;
    job.Pdf = fi.absoluteFilePath();
    const QString base = dir.filePath(fi.completeBaseName());
    QFile o(base + QStringLiteral(".options")), t(base + QStringLiteral(".title"));
    if (o.open(QIODevice::ReadOnly)) job.Options = QString::fromUtf8(o.readAll()).trimmed();
    if (t.open(QIODevice::ReadOnly)) job.Title = QString::fromUtf8(t.readAll()).trimmed();
    found.append({fi.completeBaseName().toInt(), job});
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  QList<PrintedJob> out;
  for (const auto& f : found) out << f.second;
  return out;
}

std::optional<PrintedJob> PrivateCups::waitForJobs(const QString& queue, int count, int timeoutMs) const {
  QDeadlineTimer deadline(timeoutMs);
  for (;;) {
    const QList<PrintedJob> all = jobs(queue);
    if (all.size() >= count) return all.at(count - 1);
    if (deadline.hasExpired()) return std::nullopt;
    QThread::msleep(50);
  }
}

int PrivateCups::pendingJobs(const QString& queue) {
  QString out;
  if (!run(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue}, &out)) return -1;
  return int(out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
}

bool PrivateCups::cancelAll(const QString& queue) { return run(QStringLiteral("cancel"), {QStringLiteral("-a"), queue}); }

bool HavePdfTools() {
  return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
         !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}

QString PdfText(const QString& pdf) {
  return QString::fromUtf8(Tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
}

PdfInfo ReadPdfInfo(const QString& pdf) {
  PdfInfo info;
  const QString text = QString::fromUtf8(Tool(QStringLiteral("pdfinfo"), {pdf}));
  static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
  static const QRegularExpression size(QStringLiteral("^Page size:\\s+([0-9.]+) x ([0-9.]+) pts"),
                                       QRegularExpression::MultilineOption);
  if (const auto m = pages.match(text); m.hasMatch()) info.Pages = m.captured(1).toInt();
  if (const auto m = size.match(text); m.hasMatch()) {
    info.Width = m.captured(1).toDouble();
    info.Height = m.captured(2).toDouble();
  }
  return info;
}

QStringList PdfFonts(const QString& pdf) {
  QStringList names;
  const QStringList lines = QString::fromUtf8(Tool(QStringLiteral("pdffonts"), {pdf})).split(QLatin1Char('\n'));
  for (qsizetype i = 2; i < lines.size(); ++i) {  // after the heading and its rule
    const QString name = lines[i].section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    if (!name.isEmpty()) names << name;
  }
  return names;
}

QList<QList<PdfWord>> PdfPages(const QString& pdf) {
  QTemporaryDir dir;
  const QString html = dir.filePath(QStringLiteral("words.html"));
  Tool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, html});
  QFile f(html);
  if (!f.open(QIODevice::ReadOnly)) return {};
  static const QRegularExpression re(QStringLiteral(
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
  QList<QList<PdfWord>> pages;
  const QStringList parts = QString::fromUtf8(f.readAll()).split(QStringLiteral("<page "));
  for (qsizetype p = 1; p < parts.size(); ++p) {
    QList<PdfWord> words;
    auto it = re.globalMatch(parts[p]);
    while (it.hasNext()) {
      const auto m = it.next();
      words.append({m.captured(5), m.captured(1).toDouble(), m.captured(3).toDouble(), m.captured(2).toDouble(),
                    m.captured(4).toDouble()});
    }
    std::stable_sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) {
      if (std::abs(a.Y0 - b.Y0) > 1) return a.Y0 < b.Y0;
      return a.X0 < b.X0;
    });
    pages << words;
  }
  return pages;
}
