// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/charts/ChartOutput.h"

#include "gui/charts/EmfPaintEngine.h"
#include "core/data/SafeWrite.h"
#include "core/seam/Seam.h"
#include "resources/Language.h"
#include "resources/rs_output.h"
#include "gui/charts/Chart.h"
#include "core/data/arcdata.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QMimeData>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QLibrary>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrintEngine>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <qcustomplot.h>

#include <algorithm>
#include <cerrno>
#include <cups/cups.h>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// libcups comes with printing (Qt's print plugin brings it in) and only its answer to
// the last job is read here: it is looked up when first asked, not linked, so that
// the program starts without it and what it pulls in. Null functions: no libcups.
struct CupsAnswer {
  decltype(&::cupsLastError) lastError = nullptr;
  decltype(&::cupsLastErrorString) lastErrorString = nullptr;
  decltype(&::cupsGetDests) getDests = nullptr;  // optional: why there is no printer
  decltype(&::cupsFreeDests) freeDests = nullptr;
};

const CupsAnswer& Cups() {
  static const CupsAnswer cups = [] {
    CupsAnswer c;
    QLibrary library(QStringLiteral(QUORX_CUPS_LIBRARY));  // stays loaded for the run
    if (!library.load()) return c;
    c.lastError = reinterpret_cast<decltype(c.lastError)>(library.resolve("cupsLastError"));
    c.lastErrorString = reinterpret_cast<decltype(c.lastErrorString)>(library.resolve("cupsLastErrorString"));
    c.getDests = reinterpret_cast<decltype(c.getDests)>(library.resolve("cupsGetDests"));
    c.freeDests = reinterpret_cast<decltype(c.freeDests)>(library.resolve("cupsFreeDests"));
    if (!c.getDests || !c.freeDests) {
      c.getDests = nullptr;
      c.freeDests = nullptr;
    }
    if (!c.lastError || !c.lastErrorString) c = CupsAnswer{};
    return c;
  }();
  return cups;
}

// The state that the output commands change on a chart, put back when the command
// ends in whatever way.
class OutputGuard {
 public:
  OutputGuard(Chart* chart, bool restoreLook) : Chart_(chart), RestoreLook_(restoreLook) {}
  ~OutputGuard() {
    if (RestoreLook_) {
      Chart_->SetGradientVisible(true);
      Chart_->SetClipping(false);
    }
    Chart_->ShowTitle(false);
    Chart_->SetOutputTitle(QString());
    Chart_->replot();
  }
  OutputGuard(const OutputGuard&) = delete;
  OutputGuard& operator=(const OutputGuard&) = delete;

 private:
  Chart* Chart_;
  bool RestoreLook_;
};

// The look of a chart that goes out whole (printed or copied): its title shown,
// no gradient, the curves clipped to the plot area; an OutputGuard puts it back.
void ShowOutputLook(Chart* chart, const QString& title) {
  chart->SetClipping(true);
  chart->SetOutputTitle(title);
  chart->ShowTitle(true);
  chart->SetGradientVisible(false);
}

QSize ChartSize(QCustomPlot* chart) { return chart->size().expandedTo(QSize(1, 1)); }

int ChartDpi(QCustomPlot* chart) {
  const int dpi = chart->logicalDpiX();
  return dpi > 0 ? dpi : 96;
}

// Draws the chart at `size` with a painter set up for exports (no cached label pixmaps).
void Render(QCustomPlot* chart, QCPPainter& painter, QSize size, bool vector) {
  if (vector) painter.setMode(QCPPainter::pmVectorized);
  painter.setMode(QCPPainter::pmNoCaching);
  chart->toPainter(&painter, size.width(), size.height());
}

}  // namespace

PaperGrids::PaperGrids(QCustomPlot* chart) {
  if (!chart) return;
  for (QCPAxisRect* rect : chart->axisRects())
    for (QCPAxis* axis : rect->axes()) {
      QCPGrid* grid = axis->grid();
      if (!grid || !grid->visible()) continue;
      const QPen pen = grid->pen();
      Kept_.append({grid, pen});
      const QColor c = pen.color();
      constexpr double tint = 0.75;  // of the way to white
      const QColor light(qRound(c.red() + (255 - c.red()) * tint), qRound(c.green() + (255 - c.green()) * tint),
                         qRound(c.blue() + (255 - c.blue()) * tint));
      grid->setPen(QPen(light, 0, Qt::SolidLine));
    }
}

PaperGrids::~PaperGrids() {
  for (const auto& [grid, pen] : Kept_) grid->setPen(pen);
}

QString OutputTitle(const QString& caption, uint32_t stationIndex) {
  if (stationIndex == 0) return caption;
  return caption + rsOutputTitleSeparator + QString::number(stationIndex);
}

QImage ChartImage(QCustomPlot* chart) {
  const QSize size = ChartSize(chart);
  // One picture serves export after export (2.5 MB at a typical size): it is drawn
  // anew only when no earlier result still holds it, else a fresh one is made.
  thread_local QImage reused;
  if (reused.size() != size || !reused.isDetached()) reused = QImage(size, QImage::Format_RGB32);
  QImage& image = reused;
  image.fill(Qt::white);
  QCPPainter painter(&image);
  Render(chart, painter, size, false);
  painter.end();
  return image;
}

QByteArray ChartEmf(QCustomPlot* chart, const QString& title) {
  const QSize size = ChartSize(chart);
  EmfDevice emf(size, ChartDpi(chart));
  emf.SetDescription(QCoreApplication::applicationName(), title);
  QCPPainter painter(&emf);
  Render(chart, painter, size, true);
  painter.end();
  return emf.Bytes();
}

QByteArray ChartSvg(QCustomPlot* chart, const QString& title) {
  const QSize size = ChartSize(chart);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(size);
  svg.setViewBox(QRect(QPoint(0, 0), size));
  svg.setResolution(ChartDpi(chart));
  svg.setTitle(title);
  QCPPainter painter(&svg);
  Render(chart, painter, size, true);
  painter.end();
  return buffer.data();
}

QByteArray ChartPdf(QCustomPlot* chart, const QString& title) {
  const QSize size = ChartSize(chart);
  const int dpi = ChartDpi(chart);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&buffer);
    pdf.setTitle(title);
    pdf.setCreator(QCoreApplication::applicationName());
    pdf.setResolution(dpi);
    const QSizeF points(size.width() * 72.0 / dpi, size.height() * 72.0 / dpi);
    pdf.setPageSize(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QCPPainter painter(&pdf);
    Render(chart, painter, size, true);
    painter.end();
  }
  return buffer.data();
}

namespace {

// Gives a printer fresh engines that keep its settings. Qt's PDF print engine
// marks itself active before its PDF writer has an output: when that step fails
// (no printer and no file chosen) the printer stays "active", ignores every later
// setting (the printer or file chosen in the set-up dialog) and fails every
// later print.
void RenewEngines(QPrinter& printer) {
  if (printer.outputFormat() == QPrinter::PdfFormat) {
    const QPrinter::PdfVersion version = printer.pdfVersion();
    printer.setPdfVersion(version == QPrinter::PdfVersion_1_4 ? QPrinter::PdfVersion_1_6 : QPrinter::PdfVersion_1_4);
    printer.setPdfVersion(version);
  } else {
    const QString name = printer.printerName();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPrinterName(name);
  }
}

// Why a print that had no file to go to found no printer either: the print
// system does not answer, or it knows no printer. Empty when neither is so.
QString NoPrinterProblem(const QPrinter& printer) {
  if (printer.outputFormat() != QPrinter::PdfFormat || !printer.outputFileName().isEmpty()) return {};
  const CupsAnswer& cups = Cups();
  if (!cups.getDests) return rsOutputNoPrinter;
  cups_dest_t* dests = nullptr;
  const int count = cups.getDests(&dests);
  const ipp_status_t status = cups.lastError();
  cups.freeDests(count, dests);
  if (count == 0 && status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) return rsOutputNoScheduler;
  return count == 0 ? rsOutputNoPrinter : QString();
}

// What happened to a job that the printer finished without complaint, read
// right after QPainter::end: Qt hands the document to CUPS and drops CUPS's
// answer, so a queue that rejects jobs would pass for a success. Empty when the
// job is queued and the queue prints.
QString SubmittedJobProblem(const QPrinter& printer, bool realEngine) {
  if (!realEngine || printer.outputFormat() != QPrinter::NativeFormat || !printer.outputFileName().isEmpty())
    return {};
  const CupsAnswer& cups = Cups();
  if (cups.lastError && cups.lastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
    const QString reason = QString::fromUtf8(cups.lastErrorString());
    return reason.isEmpty() ? rsOutputPrintFailed : reason;
  }
  // A stopped queue keeps the job until it is started again.
  if (QPrinterInfo::printerInfo(printer.printerName()).state() == QPrinter::Error)
    return rsOutputPrinterStopped.arg(printer.printerName());
  return {};
}

// A print into a file goes into a new temporary file beside it, which replaces
// the file only once the whole document is written: Qt's PDF engine truncates
// the file when it starts and does not look at the results of its writes, so a
// print that failed part-way (a full disk) would leave the user's file cut
// short and pass for a success. An existing file that this process may not
// write is not replaced. A device or a pipe standing at the name is written
// directly, as before.
class FileJob {
 public:
  // Points the printer's engine at the temporary; false with the reason in *problem.
  bool start(QPrinter& printer, const QString& target, QString* problem) {
    struct stat st {};
    const QByteArray native = QFile::encodeName(target);
    if (::lstat(native.constData(), &st) == 0 && !S_ISDIR(st.st_mode) && !S_ISLNK(st.st_mode)) {
      if (!S_ISREG(st.st_mode)) return true;
      const int fd = ::open(native.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);  // no O_TRUNC: a probe
      if (fd < 0) return fail(target, SystemReason(errno), problem);
      ::close(fd);
    }
    Out_ = std::make_unique<SafeFile>(target);
    if (!Out_->open()) return fail(target, Out_->errorString(), problem);
    Printer_ = &printer;
    printer.printEngine()->setProperty(QPrintEngine::PPK_OutputFileName, Out_->temporaryPath());
    return true;
  }
  // After the engine ended the job: the document replaces the file when it is whole.
  bool commit(QString* problem) {
    if (!Out_) return true;
    restoreName();
    if (!WholePdf(Out_->temporaryPath())) {
      const QString target = Out_->target();
      Out_->failWith(EIO);
      return fail(target, Out_->errorString(), problem);
    }
    if (Out_->commit()) return true;
    return fail(Out_->target(), Out_->errorString(), problem);
  }
  // The printer keeps the name the user chose; the temporary goes.
  void cancel() {
    restoreName();
    if (Out_) Out_->cancel();
  }
  ~FileJob() { cancel(); }

 private:
  void restoreName() {
    if (Printer_ && Out_) Printer_->printEngine()->setProperty(QPrintEngine::PPK_OutputFileName, Out_->target());
    Printer_ = nullptr;
  }
  static bool fail(const QString& target, const QString& reason, QString* problem) {
    if (problem) *problem = rsOutputCannotCreate.arg(target, reason);
    return false;
  }
  // Whether a PDF file holds a whole document: it ends with its cross-reference
  // offset and "%%EOF", and that offset leads to the table. A write that was
  // lost on the way shifts or cuts off what follows it.
  static bool WholePdf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 32) return false;
    const qint64 size = file.size();
    file.seek(std::max<qint64>(0, size - 64));
    static const QRegularExpression tail(QStringLiteral("startxref\\s+(\\d+)\\s+%%EOF\\s*$"));
    const QRegularExpressionMatch found = tail.match(QString::fromLatin1(file.readAll()));
    if (!found.hasMatch()) return false;
    const qint64 table = found.captured(1).toLongLong();
    return table > 0 && table < size && file.seek(table) && file.read(4) == "xref";
  }

  std::unique_ptr<SafeFile> Out_;
  QPrinter* Printer_ = nullptr;
};

// A print job on a printer: started with QPainter::begin, and left usable for
// the next print whatever happens, with the reason of a failure when one is known.
class PrintJob {
 public:
  bool begin(QPainter& painter, QPrinter& printer, QString* problem) {
    // What is known to fail is not tried: Qt writes "QPainter::begin(): Returned
    // false" to the terminal for every printer that does not start. The print
    // preview paints on an engine of its own, which always starts and writes nothing.
    RealEngine_ = printer.paintEngine() && printer.paintEngine()->type() == QPaintEngine::Pdf;
    const QString file = RealEngine_ ? printer.outputFileName() : QString();
    if (RealEngine_) {
      const QString known = NoPrinterProblem(printer);
      if (!known.isEmpty()) {
        if (problem) *problem = known;
        return false;
      }
      if (!file.isEmpty() && !File_.start(printer, file, problem)) return false;
    }
    if (painter.begin(&printer)) return true;
    File_.cancel();
    if (printer.printerState() == QPrinter::Active) RenewEngines(printer);
    if (problem) *problem = file.isEmpty() ? NoPrinterProblem(printer) : rsOutputCannotCreate.arg(file, SystemReason(EIO));
    return false;
  }
  // Ends the job; false, with the reason in *problem when one is known, when the
  // job did not reach the printer or its file. A job whose drawing failed
  // (`drawn` false) replaces no file.
  bool end(QPainter& painter, QPrinter& printer, QString* problem, bool drawn = true) {
    const bool ended = painter.end();
    QString reason;
    if (!ended || !drawn || printer.printerState() == QPrinter::Error) {
      File_.cancel();
    } else if (File_.commit(&reason)) {
      reason = SubmittedJobProblem(printer, RealEngine_);
      if (reason.isEmpty()) return true;
    }
    // Qt's PDF engine keeps the failure of a write for the rest of its life and
    // writes nothing of every later job, which would pass for a success: the
    // next print gets fresh engines.
    if (RealEngine_) RenewEngines(printer);
    if (problem && !reason.isEmpty()) *problem = reason;
    return false;
  }

 private:
  FileJob File_;
  bool RealEngine_ = false;
};

// The chart's fonts are sized for the screen: the page is drawn at the screen's
// resolution and scaled up, so text keeps its place in the layout. The printer
// keeps that resolution afterwards: the print preview lays out its pages at the
// printer's resolution once the drawing is done, so a resolution put back here
// would shrink the page's content to a stamp in its corner.
bool DrawChartPage(QCustomPlot* chart, QPrinter& printer, QString* problem = nullptr) {
  const QSize screen = ChartSize(chart);
  printer.setResolution(ChartDpi(chart));
  QCPPainter painter;
  PrintJob job;
  if (!job.begin(painter, printer, problem)) return false;
  const PaperGrids grids(chart);
  const QPaintDevice* device = painter.device();
  const double pageW = device->width(), pageH = device->height();
  // As wide as on the screen (the fonts keep their size against the axes) and as
  // tall as the page's proportions make it: the chart fills the page.
  const QSize size(screen.width(), std::max(1, qRound(screen.width() * pageH / std::max(pageW, 1.0))));
  const double scale = pageW / size.width();
  painter.scale(scale, scale);
  painter.setMode(QCPPainter::pmNonCosmetic);
  Render(chart, painter, size, true);
  return job.end(painter, printer, problem);
}

// Runs the print preview of `printer` (owned by `owner`, through the seam); the
// pages are drawn by `draw`, for the preview and for the print from it. False
// when that print failed.
bool RunPreview(QPrinter& printer, QWidget* owner, ISeam& seam,
                const std::function<bool(QPrinter&, QString*)>& draw, QString* problem) {
  QPrintPreviewDialog dialog(&printer, owner);
  bool printed = true;
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
    if (!draw(*target, problem)) printed = false;
  });
  seam.RunDialog(dialog);
  return printed;
}

// Puts a printer's resolution back when it goes out of scope.
class ResolutionGuard {
 public:
  explicit ResolutionGuard(QPrinter& printer) : Printer_(printer), Resolution_(printer.resolution()) {}
  ~ResolutionGuard() { Printer_.setResolution(Resolution_); }
  ResolutionGuard(const ResolutionGuard&) = delete;
  ResolutionGuard& operator=(const ResolutionGuard&) = delete;

 private:
  QPrinter& Printer_;
  int Resolution_;
};

}  // namespace

bool PrintChart(QCustomPlot* chart, QPrinter& printer) {
  ResolutionGuard keep(printer);
  return DrawChartPage(chart, printer);
}

bool PrintChart(Chart* chart, const QString& title, QPrinter& printer, QString* problem) {
  if (!chart) return true;
  OutputGuard guard(chart, true);
  ShowOutputLook(chart, title);
  ResolutionGuard keep(printer);
  return DrawChartPage(chart, printer, problem);
}

QString PrintTitle(const QString& primaryName, const QString& secondaryName, uint32_t stationIndex) {
  QString title = rsOutputPrintAscent.arg(primaryName);
  const double days = AscentNameToTime(primaryName);
  if (days >= 0)
    title += rsOutputPrintTerm.arg(
        DaysToDateTime(days).toString(language::dateFormat() + QLatin1Char(' ') + rsOutputPrintTermHour));
  if (!secondaryName.isEmpty() && secondaryName != NoFile) title += rsOutputPrintSecondary.arg(secondaryName);
  if (stationIndex != 0) title += rsOutputPrintStation.arg(stationIndex);
  return title;
}

bool OutputChart(Chart* chart, bool print, bool copyAsMetafile, const QString& title, ISeam& seam,
                 QPrinter& printer, QWidget* owner, QString* problem) {
  if (!chart) return true;
  OutputGuard guard(chart, true);
  ShowOutputLook(chart, title);
  if (print) {
    // The preview and the print from it work at the screen's resolution (set
    // before the preview lays out its first page); the printer gets its own back
    // when the preview closes.
    ResolutionGuard keep(printer);
    printer.setResolution(ChartDpi(chart));
    return RunPreview(printer, owner, seam,
                      [chart](QPrinter& target, QString* why) { return DrawChartPage(chart, target, why); }, problem);
  } else if (copyAsMetafile) {
    auto* data = new QMimeData;
    const QByteArray emf = ChartEmf(chart, title);
    data->setData(rsOutputMimeEmf, emf);
    data->setData(rsOutputMimeXEmf, emf);
    data->setData(rsOutputMimeSvg, ChartSvg(chart, title));
    QApplication::clipboard()->setMimeData(data);
  } else {
    QApplication::clipboard()->setImage(ChartImage(chart));
  }
  return true;
}

QString ExportFileName(const QString& folder, const QString& primaryName, const QString& pageCaption,
                       DiagramFormat format) {
  QString name = folder;
  if (!name.endsWith(QLatin1Char('/'))) name += QLatin1Char('/');
  const QString extension = [format] {
    switch (format) {
      case DiagramFormat::Bitmap: return rsOutputExtBitmap;
      case DiagramFormat::Metafile: return rsOutputExtMetafile;
      case DiagramFormat::Png: return rsOutputExtPng;
      case DiagramFormat::Svg: return rsOutputExtSvg;
      case DiagramFormat::Pdf: return rsOutputExtPdf;
    }
    return rsOutputExtMetafile;
  }();
  return name + primaryName + rsOutputNameOpen + pageCaption + rsOutputNameClose + extension;
}

bool SaveDiagram(Chart* chart, const QString& path, DiagramFormat format, const QString& title, QString* error) {
  if (!chart) return false;
  OutputGuard guard(chart, false);
  chart->SetOutputTitle(title);
  chart->ShowTitle(true);
  QString reason;
  bool ok = false;
  const auto written = [&](const WriteResult& result) {
    ok = result.ok;
    reason = result.reason;
  };
  if (format == DiagramFormat::Bitmap || format == DiagramFormat::Png) {
    const QImage image = ChartImage(chart);
    const char* kind = format == DiagramFormat::Png ? "PNG" : "BMP";
    written(WriteFileSafely(path, [&image, kind](QIODevice& file) { return image.save(&file, kind); }));
  } else if (format == DiagramFormat::Svg) {
    written(WriteFileSafely(path, ChartSvg(chart, title)));
  } else if (format == DiagramFormat::Pdf) {
    written(WriteFileSafely(path, ChartPdf(chart, title)));
  } else {
    const QSize size = ChartSize(chart);
    EmfDevice emf(size, ChartDpi(chart));
    emf.SetDescription(QCoreApplication::applicationName(), title);
    {
      QCPPainter painter(&emf);
      Render(chart, painter, size, true);
    }
    ok = emf.Save(path, &reason);
  }
  if (!ok && error) *error = rsOutputCannotCreate.arg(path, reason);
  return ok;
}

QString PrintFailureText(const QString& problem) {
  if (problem.isEmpty() || problem == rsOutputPrintFailed) return rsOutputPrintFailed;
  return rsOutputPrintFailed + QLatin1Char('\n') + problem;
}

QString ProtocolText(const QStringList& lines, const QList<bool>& selected, bool selectionOnly, bool print,
                     int margin) {
  const QString pad = print ? QString(std::max(0, margin), QLatin1Char(' ')) : QString();
  QString text;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (selectionOnly && !(i < selected.size() && selected.at(i))) continue;
    text += pad + lines.at(i) + QStringLiteral("\r\n");
  }
  return text;
}

QStringList PrintLines(const QString& text) {
  QStringList lines = (text + QStringLiteral("\r\n")).split(QStringLiteral("\r\n"));
  lines.removeLast();  // what follows the last line end
  return lines;
}

bool PrintText(QPrinter& printer, const QString& fontName, int pointSize, const QString& text, QString* problem) {
  return PrintText(printer, fontName, pointSize, text, QString(), problem);
}

bool PreviewText(QPrinter& printer, const QString& fontName, int pointSize, const QString& text,
                 const QString& heading, ISeam& seam, QWidget* owner, QString* problem) {
  return RunPreview(printer, owner, seam, [&](QPrinter& target, QString* why) {
    return PrintText(target, fontName, pointSize, text, heading, why);
  }, problem);
}

bool PrintText(QPrinter& printer, const QString& fontName, int pointSize, const QString& text, const QString& heading,
               QString* problem) {
  QPainter painter;
  PrintJob job;
  if (!job.begin(painter, printer, problem)) return false;
  QFont font(fontName);
  font.setPointSize(pointSize > 0 ? pointSize : 8);
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  painter.setFont(font);
  const QFontMetricsF metrics(painter.font(), &printer);
  const double lineHeight = metrics.lineSpacing();
  const double pageHeight = printer.height();

  const QStringList lines = PrintLines(text);
  bool ok = true;
  double y = 0;
  int page = 1;
  // A page after the first starts with the heading and its number, then an empty line.
  const auto startPage = [&] {
    y = 0;
    ++page;
    if (heading.isEmpty()) return;
    painter.drawText(QPointF(0, metrics.ascent()), rsOutputPageHeading.arg(heading).arg(page));
    y = 2 * lineHeight;
  };
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (y > 0 && y + lineHeight > pageHeight) {
      // Empty lines at the very end start no page of their own.
      const bool restEmpty =
          std::all_of(lines.begin() + i, lines.end(), [](const QString& l) { return l.isEmpty(); });
      if (restEmpty) break;
      if (!printer.newPage()) {
        ok = false;
        break;
      }
      startPage();
    }
    if (!lines.at(i).isEmpty()) painter.drawText(QPointF(0, y + metrics.ascent()), lines.at(i));
    y += lineHeight;
  }
  return job.end(painter, printer, problem, ok);
}

void CopyWindowPicture(QWidget* clientArea) {
  if (!clientArea) return;
  QApplication::clipboard()->setImage(clientArea->grab().toImage());
}
