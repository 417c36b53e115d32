// SPDX-License-Identifier: GPL-3.0-or-later
// Load times of an ascent's three data files.

#include "core/data/arcdata.h"
#include "bench/common/BareRead.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

template <typename T>
QByteArray Bytes(const T& v) {
  return QByteArray(reinterpret_cast<const char*>(&v), sizeof v);
}

QByteArray RecordHeader(uint16_t recSize) {
  QByteArray b("SONDE-WRITER-01", 15);
  b.append(static_cast<char>(recSize & 0xFF));
  b.append(static_cast<char>(recSize >> 8));
  return b;
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) std::abort();
}

// A typical ascent: 720 levels, 1,800 telemetry and 7,200 coordinate records,
// and a coordinate file of 65,535 records with status bytes.
struct Ascent {
  QTemporaryDir dir;
  QString edt, tlm, crd, bigCrd;
  ArchiveState archive;  // the record arrays the readers fill

  Ascent() {
    edt = dir.filePath(QStringLiteral("05031512.EDT"));
    tlm = dir.filePath(QStringLiteral("05031514.TLM"));
    crd = dir.filePath(QStringLiteral("05031514.CRM"));
    bigCrd = dir.filePath(QStringLiteral("05031515.CRM"));
    QByteArray b(EdtHeaderSize, '\0');
    for (int i = 0; i < 720; ++i) {
      tEdtLevel l{};
      l.Time = 10.0f * i;
      l.H = 50.0f * i;
      l.WindDir = i < 650 ? 270.0f : 0.0f;
      l.WindSpeed = 12.0f;
      b += Bytes(l);
    }
    WriteFile(edt, b);
    b = RecordHeader(sizeof(tTlmRecord));
    for (int i = 0; i < 1800; ++i) {
      tTlmRecord r{};
      r.Time = 4.0f * i;
      r.Period1 = 1000 + i;
      b += Bytes(r);
    }
    WriteFile(tlm, b);
    b = RecordHeader(sizeof(tCrdRecord));
    for (int i = 0; i < 7200; ++i) {
      tCrdRecord r{};
      r.Time = 1.0f * i;
      r.Distance = 0.5f * i;
      b += Bytes(r);
    }
    WriteFile(crd, b);
    b = RecordHeader(sizeof(tCrdRecordEx));
    for (int i = 0; i < 65535; ++i) {
      tCrdRecordEx r{};
      r.Crd.Time = 0.1f * i;
      r.Status = static_cast<uint8_t>(i % 50 == 0 ? 2 : 0);
      b += Bytes(r);
    }
    WriteFile(bigCrd, b);
  }
};

Ascent& Files() {
  static Ascent a;
  return a;
}

double Seconds(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// Runs `load` and the read() of `paths` in turn, reporting the load's time and its
// ratio to the read's as vs_bare.
template <typename Load>
void LoadBeside(benchmark::State& state, const QStringList& paths, Load load) {
  std::vector<char> buf;
  double loads = 0, reads = 0;
  for (auto _ : state) {
    auto t = std::chrono::steady_clock::now();
    const bool ok = load();
    const double l = Seconds(t);
    t = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(bare::ReadBytes(paths, buf));
    reads += Seconds(t);
    loads += l;
    state.SetIterationTime(l);
    if (!ok) {
      state.SkipWithError("load failed");
      break;
    }
  }
  state.counters["bare_us"] = benchmark::Counter(reads * 1e6 / double(std::max<int64_t>(1, state.iterations())));
  state.counters["vs_bare"] = reads > 0 ? loads / reads : 0;
}

void BM_LoadAscent(benchmark::State& state) {
  Ascent& a = Files();
  LoadBeside(state, {a.edt, a.tlm, a.crd}, [&] {
    return LoadLevels(a.edt, a.archive.PrimaryLevels, a.archive.PrimaryLastWind) &&
           LoadTelemetry(a.tlm, a.archive.TlmRecords) && LoadCoordinates(a.crd, a.archive.CrdRecords) &&
           a.archive.CrdRecords.Count() == 7200;
  });
}
BENCHMARK(BM_LoadAscent)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_LoadLevels(benchmark::State& state) {
  Ascent& a = Files();
  for (auto _ : state)
    if (!LoadLevels(a.edt, a.archive.PrimaryLevels, a.archive.PrimaryLastWind)) state.SkipWithError("load failed");
}
BENCHMARK(BM_LoadLevels)->Unit(benchmark::kMicrosecond);

void BM_LoadTelemetry(benchmark::State& state) {
  Ascent& a = Files();
  for (auto _ : state)
    if (!LoadTelemetry(a.tlm, a.archive.TlmRecords)) state.SkipWithError("load failed");
}
BENCHMARK(BM_LoadTelemetry)->Unit(benchmark::kMicrosecond);

void BM_LoadCoordinates(benchmark::State& state) {
  Ascent& a = Files();
  for (auto _ : state)
    if (!LoadCoordinates(a.crd, a.archive.CrdRecords)) state.SkipWithError("load failed");
}
BENCHMARK(BM_LoadCoordinates)->Unit(benchmark::kMicrosecond);

void BM_LoadCoordinates65535(benchmark::State& state) {
  Ascent& a = Files();
  for (auto _ : state)
    if (!LoadCoordinates(a.bigCrd, a.archive.CrdRecords) ||
        a.archive.CrdRecords.Count() != 65535 - 1311) state.SkipWithError("load failed");
}
BENCHMARK(BM_LoadCoordinates65535)->Unit(benchmark::kMicrosecond);

// The 21-byte coordinate file of 65,535 records (one in fifty dropped by its status).
void BM_LoadCoordinates21(benchmark::State& state) {
  Ascent& a = Files();
  LoadBeside(state, {a.bigCrd}, [&] {
    return LoadCoordinates(a.bigCrd, a.archive.CrdRecords) && a.archive.CrdRecords.Count() == 65535 - 1311;
  });
}
BENCHMARK(BM_LoadCoordinates21)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
