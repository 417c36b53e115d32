// SPDX-License-Identifier: GPL-3.0-or-later
// The climate of a twenty-year archive (two terms a day, 720 levels an ascent)
// beside the plain reading of every levels file once (open, read, close), with
// the cache empty, without it and with it filled; a month's section; the memory.
// QUORX_CLIMATE_ARCHIVE=DIR (environment) names another archive to use.

#include "core/climate/Climatology.h"
#include "tools/demo/DemoModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

QString Root;
std::vector<QByteArray> Paths;  // every levels file, for the yardstick
QTemporaryDir* CacheRoot = nullptr;

double seconds(const std::function<void()>& work) {
  QElapsedTimer clock;
  clock.start();
  work();
  return clock.nsecsElapsed() / 1e9;
}

// The yardstick: every levels file opened, read whole into one buffer used again
// for each, and closed. (bare::ReadBytes keeps every file's bytes, which costs
// the page faults of half a gigabyte: a slower yardstick than the plain loop.)
double bareSeconds() {
  static std::vector<char> buf(1 << 20);
  return seconds([] {
    size_t total = 0;
    for (const QByteArray& path : Paths) {
      const int fd = ::open(path.constData(), O_RDONLY);
      if (fd < 0) continue;
      for (ssize_t got; (got = ::read(fd, buf.data(), buf.size())) > 0;) total += size_t(got);
      ::close(fd);
    }
    benchmark::DoNotOptimize(total);
  });
}

climate::ScanOptions optionsWith(const QString& cache, bool noCache) {
  climate::ScanOptions o;
  o.cacheFolder = cache;
  o.noCache = noCache;
  return o;
}

double climateSeconds(const climate::ScanOptions& options, benchmark::State& state, int* ascents = nullptr) {
  climate::ClimateRun run;
  const double s = seconds([&] { run = climate::computeClimate(Root, climate::Selection{}, options); });
  if (!run.ok()) state.SkipWithError("the climate failed");
  if (ascents) *ascents = run.climate.ascents;
  return s;
}

double maxRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024.0;
}

// mode 0: no cache; 1: cache empty (written on the way); 2: cache filled.
void BM_ClimateVsBare(benchmark::State& state) {
  const int mode = int(state.range(0));
  state.SetLabel(mode == 0 ? "no cache" : mode == 1 ? "cache empty" : "cache filled");
  const QString cache = CacheRoot->path() + QStringLiteral("/mode%1").arg(mode);
  const climate::ScanOptions options = optionsWith(cache, mode == 0);
  if (mode == 2) climateSeconds(options, state);  // fills it
  double ours = 0, bare = 0;
  int ascents = 0;
  for (auto _ : state) {
    if (mode == 1) QDir(cache).removeRecursively();
    bare += bareSeconds();
    const double o = climateSeconds(options, state, &ascents);
    ours += o;
    state.SetIterationTime(o);
  }
  state.counters["vs_bare"] = ours > 0 ? bare / ours : 0;
  // The same the other way up, as the targets are put: "within 2.5x (0.5x) the bare time".
  state.counters["times_bare"] = bare > 0 ? ours / bare : 0;
  state.counters["yardstick_ms"] = bare * 1000 / std::max<double>(1, double(state.iterations()));
  state.counters["ascents"] = ascents;
  state.counters["max_rss_mb"] = maxRssMb();
}
BENCHMARK(BM_ClimateVsBare)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// A section of one month, from the cache and without it.
void BM_SectionMonth(benchmark::State& state) {
  const bool cached = state.range(0) == 1;
  const int quantity = int(state.range(1));
  const auto q = quantity == 0 ? climate::SectionQuantity::Temperature : climate::SectionQuantity::TemperatureAnomaly;
  state.SetLabel(std::string(cached ? "cache filled, " : "no cache, ") + climate::sectionQuantityName(q).toStdString());
  const climate::ScanOptions options = optionsWith(CacheRoot->path() + QStringLiteral("/section"), !cached);
  climate::Selection month;
  month.from = QDateTime(QDate(2025, 12, 1), QTime(0, 0), Qt::UTC);
  month.to = QDateTime(QDate(2025, 12, 31), QTime(23, 0), Qt::UTC);
  if (cached) climate::computeSection(Root, month, q, options);
  size_t columns = 0;
  for (auto _ : state) {
    const double s = seconds([&] {
      const climate::SectionRun run = climate::computeSection(Root, month, q, options);
      if (!run.ok()) state.SkipWithError("the section failed");
      columns = run.section.columns.size();
    });
    state.SetIterationTime(s);
  }
  state.counters["columns"] = double(columns);
}
BENCHMARK(BM_SectionMonth)->ArgsProduct({{0, 1}, {0, 1}})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

bool archiveReady(const QString& root) {
  if (demo::ExamineFolder(root) == demo::FolderState::EarlierDemo && QDir(root + QStringLiteral("RESULT")).exists())
    return true;
  fprintf(stderr, "writing the twenty-year archive into %s (about a minute)...\n", qPrintable(root));
  demo::ArchiveOptions o;
  o.Now = QDateTime(QDate(2026, 2, 1), QTime(1, 0));
  o.Days = 7305;
  o.LevelsOnly = true;
  return demo::WriteDemoArchive(root, o).isValid();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QByteArray given = qgetenv("QUORX_CLIMATE_ARCHIVE");
  Root = QDir(given.isEmpty() ? QStringLiteral(QUORX_CLIMATE_ARCHIVE) : QString::fromLocal8Bit(given)).absolutePath() +
         QLatin1Char('/');
  if (given.isEmpty() && !archiveReady(Root)) return 1;
  QDirIterator it(Root + QStringLiteral("RESULT"), {QStringLiteral("*.EDT")}, QDir::Files, QDirIterator::Subdirectories);
  QStringList files;
  while (it.hasNext()) files << it.next();
  files.sort();
  for (const QString& f : files) Paths.push_back(QFile::encodeName(f));
  QTemporaryDir cache;
  CacheRoot = &cache;
  bareSeconds();  // every file's pages in memory before anything is timed
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
