// SPDX-License-Identifier: GPL-3.0-or-later
// The protocol text as the window shows it: Windows-1251 decoded, then split at
// CR LF, LF or CR. The window has no reader function of its own yet, so the
// split is the window's rule written out here; nothing may be lost or added.

#include "tests/fuzz/FuzzSupport.h"
#include "core/data/arcdata.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// The window's lines of a protocol: a line end after the last line adds no line.
QStringList protocolLines(const QByteArray& bytes) {
  static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
  QStringList lines = FromWindows1251(bytes).split(lineEnd);
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = fuzz::Bytes(data, size);
  const QString text = FromWindows1251(bytes);
  fuzz::Expect(text.size() == bytes.size(), "every byte is one character");
  const QByteArray back = ToWindows1251(text);
  fuzz::Expect(back.size() == bytes.size(), "the text encodes back to as many bytes");
  for (qsizetype i = 0; i < bytes.size(); ++i)
    if (bytes[i] != '\x98') fuzz::Expect(back[i] == bytes[i], "every defined byte comes back unchanged");

  const QStringList lines = protocolLines(bytes);
  qsizetype chars = 0;
  for (const QString& line : lines) {
    fuzz::Expect(!line.contains(QLatin1Char('\r')) && !line.contains(QLatin1Char('\n')), "no line holds a line end");
    chars += line.size();
  }
  qsizetype ends = 0;
  for (char c : bytes) ends += c == '\r' || c == '\n';
  fuzz::Expect(chars + ends == text.size(), "only line ends are dropped");
  return 0;
}
