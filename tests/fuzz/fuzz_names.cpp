// SPDX-License-Identifier: GPL-3.0-or-later
// The archive's names and paths from any text: the ascent name and its date,
// the name helpers, and the case-insensitive and wildcard look-ups on a small
// archive in the scratch folder. Input: name, path and pattern, one per line.

#include "tests/fuzz/FuzzSupport.h"
#include "core/data/arcdata.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool allDigits(const QString& s) {
  for (QChar c : s)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return !s.isEmpty();
}

void checkName(const QString& name) {
  const double t = AscentNameToTime(name);
  fuzz::Expect(t == -1 || t >= 0, "a name is a date or -1");
  if (t < 0 || name.size() != 8 || !allDigits(name) || name.mid(6, 2).toInt() >= 24) return;
  fuzz::Expect(AscentName(t) == name, "a valid eight-digit name comes back from its date");
}

void checkPath(const QString& path) {
  const int dot = LastPos(QStringLiteral("."), path);
  fuzz::Expect(dot >= 1 && dot <= path.size() + 1, "a position lies inside the text or just after it");
  const QString file = FileNameOf(path);
  fuzz::Expect(!file.contains(QLatin1Char('/')), "a file name has no folder");
  fuzz::Expect(BaseName(path).size() <= file.size(), "the base name is part of the file name");
  const QString folder = FolderOf(path);
  fuzz::Expect(folder.isEmpty() || folder.endsWith(QLatin1Char('/')), "a folder ends in a slash");
  const QString withSlash = WithSlash(path);
  fuzz::Expect(path.isEmpty() ? withSlash.isEmpty() : withSlash.endsWith(QLatin1Char('/')), "a slash is added");
  const QString res = ChangeExt(path, QStringLiteral(".RES"));
  fuzz::Expect(res.endsWith(QStringLiteral(".RES")), "the new extension is there");
}

// Only the scratch archive is looked at: no "..", always below the scratch folder.
// A name with a NUL finds nothing (the system would stop the name at it).
void checkLookups(const QString& path, const QString& pattern) {
  if (path.contains(QStringLiteral("..")) || pattern.contains(QStringLiteral(".."))) return;
  if (pattern.contains(QChar(0))) fuzz::Expect(FirstMatch(fuzz::ScratchDir() + pattern).isEmpty(), "a NUL finds nothing");
  const QString root = fuzz::ScratchDir();
  const QString resolved = ResolvePath(root + path);
  fuzz::Expect(QDir::cleanPath(resolved).compare(QDir::cleanPath(root + path), Qt::CaseInsensitive) == 0,
               "resolving changes only the letter case");
  FileExists(root + path);
  FolderExists(root + path);
  FileSizeOf(root + path);
  const QString match = FirstMatch(root + pattern);
  if (!match.isEmpty()) fuzz::Expect(QFileInfo::exists(match), "a match exists");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const QString root = fuzz::ScratchDir();
  QDir().mkpath(root + QStringLiteral("RESULT/2612"));
  QDir().mkpath(root + QStringLiteral("DATA/2612"));
  const uint8_t byte = 0;
  for (const char* f : {"RESULT/2612/26122200.EDT", "RESULT/2612/26122200.RES", "DATA/2612/26122200.STG",
                        "DATA/2612/26122202.TL1", "DATA/2612/26122202.CR1"})
    fuzz::WriteScratch(QString::fromLatin1(f), &byte, 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QStringList parts = QString::fromUtf8(fuzz::Bytes(data, size)).split(QLatin1Char('\n'));
  const QString name = parts.value(0);
  const QString path = parts.value(1, name);
  const QString pattern = parts.value(2, path);
  checkName(name);
  checkPath(path);
  checkLookups(path, pattern);
  return 0;
}
