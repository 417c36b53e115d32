// SPDX-License-Identifier: GPL-3.0-or-later
// The ZIP update of an archive already on the medium, whatever that file
// holds: either the protocol ends up in a readable archive, or the file on
// disk is left exactly as it was.

#include "tests/fuzz/FuzzSupport.h"
#include "tests/common/RecordingSeam.h"
#include "core/delivery/ZipPack.h"

#include <QFile>
#include <QFileInfo>
#include <zip.h>

namespace {

QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The protocol entry of the archive at path, or a null array.
QByteArray entryOf(const QString& path, const char* name) {
  int err = 0;
  zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
  if (!z) return {};
  QByteArray out;
  zip_stat_t st;
  zip_file_t* f = zip_stat(z, name, ZIP_FL_NOCASE, &st) == 0 ? zip_fopen(z, name, ZIP_FL_NOCASE) : nullptr;
  if (f) {
    out.resize(static_cast<qsizetype>(st.size));
    if (zip_fread(f, out.data(), st.size) != static_cast<zip_int64_t>(st.size)) out = QByteArray();
    zip_fclose(f);
  }
  zip_discard(z);
  return out;
}

const QByteArray kProtocol = QByteArrayLiteral("Protocol of the ascent 26122200\r\nlevel 1\r\n");

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const uint8_t* text = reinterpret_cast<const uint8_t*>(kProtocol.constData());
  fuzz::WriteScratch(QStringLiteral("26122200.RES"), text, static_cast<size_t>(kProtocol.size()));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString archive = fuzz::WriteScratch(QStringLiteral("26122200.ZIP"), data, size);
  const QByteArray before = fuzz::Bytes(data, size);
  RecordingSeam seam;
  const ArchiveState state;
  TZip zip(DeliveryContext{seam, state, nullptr, QStringLiteral("fuzz")});
  int packed = 0;
  if (zip.SetArchiveFile(archive)) {
    zip.SetComment(QStringLiteral("22113:26122200"));
    zip.SetFiles({fuzz::ScratchDir() + QStringLiteral("26122200.RES")});
    packed = zip.Add();
  }
  if (packed > 0) {
    fuzz::Expect(entryOf(archive, "26122200.RES") == kProtocol, "the packed archive holds the protocol");
  } else if (!before.isEmpty()) {
    fuzz::Expect(readFile(archive) == before, "an update that did nothing leaves the archive as it was");
  }
  return 0;
}
