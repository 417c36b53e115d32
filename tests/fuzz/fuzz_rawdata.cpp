// SPDX-License-Identifier: GPL-3.0-or-later
// The telemetry and coordinate readers on any record file (one harness per
// reader: FUZZ_COORDINATES picks the coordinates). A file is either read whole
// or refused, and no more records are kept than the file holds.

#include "tests/fuzz/FuzzSupport.h"
#include "core/data/arcdata.h"

namespace {

ArchiveState& state() {
  static ArchiveState s;  // the harness's own open ascents, made once
  return s;
}

struct RawRead {
  bool ok = false;
  int count = 0;
};

// The one call of each reader; only these functions follow their signatures.
#ifdef FUZZ_COORDINATES
RawRead readRaw(const QString& path) {
  return {bool(LoadCoordinates(path, state().CrdRecords)), state().CrdRecords.Count()};
}
constexpr int kItem = sizeof(tCrdRecord);
#else
RawRead readRaw(const QString& path) {
  return {bool(LoadTelemetry(path, state().TlmRecords)), state().TlmRecords.Count()};
}
constexpr int kItem = sizeof(tTlmRecord);
#endif

}  // namespace


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = fuzz::WriteScratch(QStringLiteral("26122214.RAW"), data, size);
  const RawRead r = readRaw(path);
  const size_t header = 17;
  const int recSize = size >= header ? data[15] | (data[16] << 8) : 0;
  const int64_t held = recSize > 0 ? static_cast<int64_t>((size - header) / recSize) : 0;
  if (recSize < kItem) fuzz::Expect(!r.ok, "records shorter than the reader's are refused");
  if (r.ok) {
    fuzz::Expect(r.count <= held, "no more records are kept than the file holds");
#ifndef FUZZ_COORDINATES
    fuzz::Expect(r.count == held, "every telemetry record is kept");
#endif
  }
  return 0;
}
