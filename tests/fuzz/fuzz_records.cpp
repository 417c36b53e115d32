// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed-record file class on any file: the header is taken or refused,
// the record count follows the size, and reads stay inside the records.

#include "core/data/DAT_FILE.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = fuzz::WriteScratch(QStringLiteral("26122214.TL1"), data, size);
  const auto file = t_Dat_File::Create(path);
  const size_t header = t_Dat_File::HeaderSize;
  const unsigned recSize = size >= header ? data[15] | (data[16] << 8) : 0;
  fuzz::Expect((file != nullptr) == (recSize != 0), "a file opens exactly when its header names a record size");
  if (!file) return 0;

  fuzz::Expect(file->GetRecSize() == static_cast<int>(recSize), "the record size comes from the header");
  const int64_t count = file->GetRecCount();
  fuzz::Expect(count == static_cast<int64_t>((size - header) / recSize), "the count is the whole records held");
  char name[32];
  const int n = file->GetFileName(name, sizeof name);
  fuzz::Expect(n >= 0 && n <= static_cast<int>(sizeof name), "the name fits the buffer");

  std::vector<unsigned char> rec(recSize);
  fuzz::Expect(file->ReadRec(-1, rec.data()) == -1, "no record before the first");
  fuzz::Expect(file->ReadRec(count, rec.data()) == -1, "no record after the last");
  if (count > 0) {
    fuzz::Expect(file->ReadRec(count - 1, rec.data()) == count - 1, "the last record is read");
    fuzz::Expect(std::memcmp(rec.data(), data + header + (count - 1) * recSize, recSize) == 0,
                 "the last record is the stored one");
  }
  std::vector<unsigned char> all(static_cast<size_t>(count) * recSize + 1);
  fuzz::Expect(file->ReadRecs(0, count + 5, all.data()) == count, "a long read stops at the last record");
  fuzz::Expect(file->ReadRecs(count + 1, 1, all.data()) == -1, "a read past the end is refused");
  return 0;
}
