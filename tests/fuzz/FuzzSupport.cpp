// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/fuzz/FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fuzz {

QString ScratchDir() {
  static const std::unique_ptr<QTemporaryDir> dir = [] {
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    const QString base = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
    return std::make_unique<QTemporaryDir>(base + QStringLiteral("/quorx-fuzz-XXXXXX"));
  }();
  Expect(dir->isValid(), "the scratch folder can be made");
  return dir->path() + QLatin1Char('/');
}

QString WriteScratch(const QString& name, const uint8_t* data, size_t size) {
  const QString path = ScratchDir() + name;
  QFile f(path);
  Expect(f.open(QIODevice::WriteOnly | QIODevice::Truncate), "the scratch file can be written");
  Expect(f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) == static_cast<qint64>(size),
         "the scratch file takes every byte");
  return path;
}

QByteArray Bytes(const uint8_t* data, size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

void Expect(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

}  // namespace fuzz
