// SPDX-License-Identifier: GPL-3.0-or-later
// Following an ascent in progress: one step of the writer (six levels, sixty
// telemetry and sixty coordinate records appended) taken by the readers and
// added to the series, with the analysis of the levels made again and its marks
// continued, and the thermodynamics (the indices and the diagram's curves) made
// again of every level, before any drawing; and the poll when nothing changed.

#include "core/analysis/SoundingAnalysis.h"
#include "core/follow/AppendReader.h"
#include "core/thermo/AscentThermo.h"
#include "tools/demo/DemoModel.h"
#include "gui/charts/arcchart.h"
#include "gui/charts/Chart.h"
#include "gui/follow/FollowCharts.h"
#include "gui/thermo/SkewTChart.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

demo::DemoAscent Ascent;
ChartSet Plots;
Chart* Charts[6] = {};
thermoui::SkewTChart* Diagram = nullptr;  // not shown: its curves are made, not drawn
const thermo::ThermoSettings ThermoDefaults;

// The files as the station's software writes them: levels, telemetry, and
// coordinates with a status byte.
struct Files {
  QTemporaryDir dir;
  QString edt = dir.filePath(QStringLiteral("05031512.EDT"));
  QString tlm = dir.filePath(QStringLiteral("05031514.TLM"));
  QString crd = dir.filePath(QStringLiteral("05031514.CRM"));
  int levels = 0, tlmRecs = 0, crdRecs = 0;

  static void append(const QString& path, const char* data, qint64 size) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append) || f.write(data, size) != size) std::abort();
  }
  static QByteArray header(uint16_t recSize) {
    QByteArray b("SONDE-WRITER-01", 15);
    b.append(char(recSize & 0xFF)).append(char(recSize >> 8));
    return b;
  }
  void start(int levelsFirst, int rawFirst) {
    for (const QString& p : {edt, tlm, crd}) QFile::remove(p);
    append(edt, QByteArray(EdtHeaderSize, '\0').constData(), EdtHeaderSize);
    append(tlm, header(sizeof(tTlmRecord)).constData(), 17);
    append(crd, header(sizeof(tCrdRecordEx)).constData(), 17);
    levels = tlmRecs = crdRecs = 0;
    grow(levelsFirst, rawFirst);
  }
  // n levels and m raw records of each kind more, cycling through the model ascent.
  void grow(int n, int m) {
    QByteArray l, t, c;
    for (int i = 0; i < n; ++i, ++levels)
      l.append(reinterpret_cast<const char*>(&Ascent.Levels[size_t(levels) % Ascent.Levels.size()]), sizeof(tEdtLevel));
    for (int i = 0; i < m; ++i, ++tlmRecs)
      t.append(reinterpret_cast<const char*>(&Ascent.Tlm[size_t(tlmRecs) % Ascent.Tlm.size()]), sizeof(tTlmRecord));
    for (int i = 0; i < m; ++i, ++crdRecs) {
      tCrdRecordEx r{};
      r.Crd = Ascent.Crd[size_t(crdRecs) % Ascent.Crd.size()];
      r.Status = uint8_t(crdRecs % 7 == 6 ? 2 : 0);
      c.append(reinterpret_cast<const char*>(&r), sizeof r);
    }
    append(edt, l.constData(), l.size());
    append(tlm, t.constData(), t.size());
    append(crd, c.constData(), c.size());
  }
};

struct Followed {
  AppendReader levels{AppendReader::Kind::Levels};
  AppendReader tlm{AppendReader::Kind::Telemetry};
  AppendReader crd{AppendReader::Kind::Coordinates};
  std::vector<tEdtLevel> analysed;  // the levels the analysis holds, as the window keeps them
  analysis::Summary summary;
  // The window's analysis continued with the levels from `from` on.
  void analyse(int from) {
    const tBaseArray& r = levels.records();
    analysed.resize(size_t(r.Count()));
    for (int i = from; i < r.Count(); ++i) std::memcpy(&analysed[size_t(i)], r.Item(i), sizeof(tEdtLevel));
    summary = analysis::analyse(analysed);
    Plots.continueAnalysis(summary, analysed.data(), int(analysed.size()), from);
    const thermo::AscentThermodynamics t = thermo::ascentThermodynamics(analysed, QString(), ThermoDefaults, std::nullopt);
    Diagram->setPrimary(t);
  }
  void reset(const Files& f) {
    levels.reset(f.edt);
    tlm.reset(f.tlm);
    crd.reset(f.crd);
    levels.read();
    tlm.read();
    crd.read();
    clearPrimaryLevelsKeepingZoom(Plots);
    clearTelemetryKeepingZoom(Plots);
    clearCoordinatesKeepingZoom(Plots);
    appendLevels(Plots, levels.records(), 0, levels.lastWind());
    appendRawData(Plots, tlm.records(), 0, crd.records(), 0);
    analyse(0);
  }
};

// One step of an ascent with the given number of levels held (and five raw
// records of each kind per level): halfway through (360) and at the top (720);
// the ascent starts again there every ten steps.
void BM_FollowStep(benchmark::State& state) {
  const int held = int(state.range(0));
  Files files;
  Followed followed;
  files.start(held, held * 5);
  followed.reset(files);
  for (auto _ : state) {
    state.PauseTiming();
    if (files.levels >= held + 60) {
      files.start(held, held * 5);
      followed.reset(files);
    }
    files.grow(6, 60);
    state.ResumeTiming();
    const AppendReader::Result l = followed.levels.read();
    const AppendReader::Result t = followed.tlm.read();
    const AppendReader::Result c = followed.crd.read();
    appendLevels(Plots, followed.levels.records(), l.firstNew, followed.levels.lastWind());
    appendRawData(Plots, followed.tlm.records(), t.firstNew, followed.crd.records(), c.firstNew);
    followed.analyse(l.firstNew);
  }
  state.counters["levels"] = double(Plots.srTemp->Count());
}
BENCHMARK(BM_FollowStep)->Arg(360)->Arg(720)->Unit(benchmark::kMicrosecond);

// The two-second poll of three files that did not change.
void BM_PollUnchanged(benchmark::State& state) {
  Files files;
  Followed followed;
  files.start(360, 1800);
  followed.reset(files);
  for (auto _ : state) {
    bool changed = followed.levels.looksChanged() || followed.tlm.looksChanged() || followed.crd.looksChanged();
    benchmark::DoNotOptimize(changed);
  }
}
BENCHMARK(BM_PollUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  Ascent = demo::MakeAscent(QDateTime(QDate(2024, 5, 15), QTime(12, 0)), 7, 720);
  for (int id = 0; id < 6; ++id) Charts[id] = CreateChart(ChartId(id), nullptr);
  Plots.CreateSeries(Charts[0], Charts[1], Charts[2], Charts[3], Charts[4], Charts[5]);
  Diagram = new thermoui::SkewTChart;

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  Plots.FreeSeries();
  for (Chart* c : Charts) delete c;
  delete Diagram;
  return 0;
}
