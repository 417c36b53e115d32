// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/common/TestEnv.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

TestEnv::TestEnv() {
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(Path(QStringLiteral("config"))));
  qputenv("XDG_STATE_HOME", QFile::encodeName(Path(QStringLiteral("state"))));
  qputenv("XDG_CACHE_HOME", QFile::encodeName(Path(QStringLiteral("cache"))));
  qputenv("XDG_DATA_HOME", QFile::encodeName(Path(QStringLiteral("data"))));
  qputenv("XDG_CONFIG_DIRS", QFile::encodeName(Path(QStringLiteral("etc-xdg"))));
  QDir().mkpath(ConfigDir());
}

QString TestEnv::Path(const QString& rel) const {
  QString p = Dir.path();
  if (!rel.isEmpty()) p += QLatin1Char('/') + rel;
  return p;
}

QString TestEnv::ConfigDir() const { return Path(QStringLiteral("config/quorx-archive/")); }

QString TestEnv::Write(const QString& rel, const QByteArray& bytes) const {
  const QString p = Path(rel);
  QDir().mkpath(QFileInfo(p).absolutePath());
  QFile f(p);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
  return p;
}

void TestEnv::WriteConfig(const QString& name, const QByteArray& bytes) const {
  QFile f(ConfigDir() + name);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

QByteArray TreeChecksum(const QString& folder) {
  QStringList files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) files << it.next();
  std::sort(files.begin(), files.end());
  QCryptographicHash h(QCryptographicHash::Sha256);
  for (const QString& f : files) {
    h.addData(f.toUtf8());
    h.addData(ReadAll(f));
    h.addData(QByteArray::number(QFileInfo(f).lastModified().toMSecsSinceEpoch()));
  }
  return h.result().toHex();
}

QString TestOutputDir() {
  QString d = qEnvironmentVariable("QUORX_TEST_OUTPUT");
  if (d.isEmpty()) d = QDir::tempPath() + QStringLiteral("/quorx-test-output");
  QDir().mkpath(d);
  return d;
}

NoLeakCheckInChildren::NoLeakCheckInChildren()
    : saved_(qgetenv("ASAN_OPTIONS")), wasSet_(qEnvironmentVariableIsSet("ASAN_OPTIONS")) {
  qputenv("ASAN_OPTIONS", saved_.isEmpty() ? QByteArray("detect_leaks=0") : saved_ + ":detect_leaks=0");
}

NoLeakCheckInChildren::~NoLeakCheckInChildren() {
  if (wasSet_)
    qputenv("ASAN_OPTIONS", saved_);
  else
    qunsetenv("ASAN_OPTIONS");
}
