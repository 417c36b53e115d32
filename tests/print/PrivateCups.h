// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A print server of the test's own: a cupsd started in a temporary folder with
// its own configuration, spool and unix socket, and queues whose jobs land as
// files in that folder. The machine's print system (/etc/cups, its socket) is
// never used: libcups, lpadmin and the program under test all find this server
// through CUPS_SERVER, and read no client configuration of the machine.
//
// Every queue keeps each job's document as <folder>/<queue>/<job id>.pdf, next
// to <job id>.options (the job's options as the queue received them) and
// <job id>.title. The queue's PPD offers A4 (default), A5 and Letter and hands
// PDF to the device unchanged, so what the program sent is what is read back.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

struct PrintedJob {
  QString Pdf;      // the job's document
  QString Options;  // the options the queue received (e.g. "media=A5 landscape ...")
  QString Title;    // the job's title
};

class PrivateCups {
 public:
  PrivateCups();
  ~PrivateCups();  // stops the server and puts the environment back
  PrivateCups(const PrivateCups&) = delete;
  PrivateCups& operator=(const PrivateCups&) = delete;

  // Starts cupsd and points CUPS_SERVER (and CUPS_SERVERROOT) of this process at
  // it. False, with the reason in Error(), when cupsd cannot be found or started.
  bool start();
  void stop();
  QString error() const { return Error_; }
  QString socketPath() const;

  // Queue administration through the ordinary CUPS commands; false with Error() set when one fails.
  bool addQueue(const QString& name);
  bool setDefault(const QString& name);
  bool setEnabled(const QString& name, bool enabled);    // cupsenable / cupsdisable
  bool setAccepting(const QString& name, bool accepting);  // cupsaccept / cupsreject

  // The jobs a queue has written so far, in job order.
  QList<PrintedJob> jobs(const QString& queue) const;
  // Waits until the queue has written `count` jobs; the last one, or nullopt after the timeout.
  std::optional<PrintedJob> waitForJobs(const QString& queue, int count, int timeoutMs = 20000) const;
  // Jobs the server holds that are not finished (for a stopped queue).
  int pendingJobs(const QString& queue);
  bool cancelAll(const QString& queue);

 private:
  bool writeSetup();
  bool run(const QString& program, const QStringList& args, QString* out = nullptr);
  QString path(const QString& rel) const { return Dir_.filePath(rel); }

  QTemporaryDir Dir_;
  QProcess Daemon_;
  QString Error_;
  bool Started_ = false;
  QByteArray SavedServer_, SavedServerRoot_, SavedPrinter_, SavedLpdest_;
  bool HadServer_ = false, HadServerRoot_ = false, HadPrinter_ = false, HadLpdest_ = false;
};

// True when a PDF reader for the read-back (pdftotext) is installed.
bool HavePdfTools();
// pdftotext of a PDF with its layout kept (pages separated by form feeds).
QString PdfText(const QString& pdf);
// "Pages" and "Page size" of pdfinfo: the number of pages and the first page's size in points.
struct PdfInfo {
  int Pages = 0;
  double Width = 0, Height = 0;
};
PdfInfo ReadPdfInfo(const QString& pdf);
// The font names pdffonts lists.
QStringList PdfFonts(const QString& pdf);

// The words of a PDF with their place (points from the page's top left), page by page, in reading order.
struct PdfWord {
  QString Text;
  double X0 = 0, X1 = 0, Y0 = 0, Y1 = 0;
};
QList<QList<PdfWord>> PdfPages(const QString& pdf);
