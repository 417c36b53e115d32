// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a typical ascent through the window's own command: the date dialog's OK,
// the levels (720), the protocol, the term file search, the telemetry (1,800
// records) and coordinates (7,200), the plotting, and one redraw of the chart
// the user looks at.

#include "tools/demo/DemoModel.h"
#include "gui/mainwindow/MainFrm.h"
#include "gui/selection/SelTermFrm.h"
#include "gui/charts/arcchart.h"
#include "core/data/errlog.h"
#include "gui/charts/Chart.h"
#include "bench/common/BareDraw.h"
#include "bench/common/BareRead.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

const QDateTime kNow(QDate(2005, 3, 15), QTime(14, 40));

// A seam that says OK to the date-and-term dialog and nothing else.
class OkSeam : public ISeam {
 public:
  bool ExecuteOpenDialog(QWidget*) override { return false; }
  void Message(QWidget*, const QString& text, const QString&) override {
    std::fprintf(stderr, "message: %s\n", qPrintable(text));
  }
  SeamAnswer::Button Ask(QWidget*, const QString&, const QString&, SeamAnswer::Icon,
                                  SeamAnswer::Buttons) override {
    return SeamAnswer::Cancel;
  }
  std::optional<QString> InputBox(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
  std::optional<QString> SelectFolder(QWidget*, const QString&, const QString&) override { return {}; }
  int RunDialog(QDialog& dialog) override {
    auto* f = qobject_cast<TfrmSelAscent*>(&dialog);
    if (!f) return QDialog::Rejected;
    f->btnOKClick();
    return f->result();
  }
  std::unique_ptr<IProgress> Progress(QWidget*, const QString&, const QString&, const QString&, int) override {
    return nullptr;
  }
  void Beep() override {}
  QDateTime Now() override { return kNow; }
  bool StartProgram(const QString&, const QStringList&) override { return false; }
  int RunProgram(const QString&, const QStringList&) override { return -1; }
  bool OpenUrl(const QUrl&) override { return false; }
};

TfmMainFrm* Window = nullptr;

// Beside it, in the same run: the bytes of the ascent's four files read with read()
// and the chart on view drawn by a bare QPainter.
void BM_OpenAscent(benchmark::State& state) {
  const ArchiveState& files = Window->State;
  const QStringList paths{files.PrimaryEdtPath, files.PrimaryResPath, files.TlmPath, files.CrdPath};
  const bare::Plot plot = bare::Capture(Window->Charts.ChrtTemp);
  std::vector<char> buf;
  QImage image;
  if (bare::ReadBytes(paths, buf) == 0) state.SkipWithError("the ascent's files are not there");
  double opens = 0, yardstick = 0;
  for (auto _ : state) {
    const double open = bare::Seconds([] {
      Window->idPrimaryClick(Window->ui().idPrimary);
      Window->Charts.ChrtTemp->replot(QCustomPlot::rpImmediateRefresh);
    });
    yardstick += bare::Seconds([&] {
      benchmark::DoNotOptimize(bare::ReadBytes(paths, buf));
      bare::Draw(plot, image);
    });
    opens += open;
    state.SetIterationTime(open);
  }
  state.counters["bare_ms"] = benchmark::Counter(yardstick * 1e3 / double(std::max<int64_t>(1, state.iterations())));
  state.counters["vs_bare"] = yardstick > 0 ? opens / yardstick : 0;
  const ChartSet& charts = Window->Charts;
  if (charts.srTemp->Count() != 720 || charts.srTlm1->Count() == 0 || charts.srCrdDist->Count() == 0 ||
      Window->pageShown(Window->ui().tsTLM) == false)
    state.SkipWithError("the ascent did not open completely");
  state.counters["levels"] = charts.srTemp->Count();
  state.counters["tlm"] = charts.srTlm1->Count();
  state.counters["crd"] = charts.srCrdDist->Count();
}
BENCHMARK(BM_OpenAscent)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir folder;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.filePath(QStringLiteral("config"))));
  qputenv("XDG_STATE_HOME", QFile::encodeName(folder.filePath(QStringLiteral("state"))));
  qputenv("XDG_CONFIG_DIRS", QFile::encodeName(folder.filePath(QStringLiteral("etc"))));
  SetLogPath(folder.filePath(QStringLiteral("bench.LOG")));
  demo::ArchiveOptions options;
  options.Now = kNow;
  if (!demo::WriteDemoArchive(folder.filePath(QStringLiteral("demo")), options).isValid()) {
    std::fprintf(stderr, "the demo archive could not be written\n");
    return 1;
  }
  QDir::setCurrent(folder.filePath(QStringLiteral("demo/PROG")));
  OkSeam seam;
  auto window = std::make_unique<TfmMainFrm>(seam);
  Window = window.get();
  window->resize(900, 700);
  window->show();
  // The chart page is the one on view.
  window->idPrimaryClick(window->ui().idPrimary);
  window->setActivePage(window->ui().tsTemp);
  QApplication::processEvents();

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  window.reset();
  return 0;
}
