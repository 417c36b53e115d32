// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/export/NativePaths.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <climits>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace exporter {

namespace {

bool survivesQt(const QByteArray& bytes) { return QFile::encodeName(QFile::decodeName(bytes)) == bytes; }

QString standInFor(int fd) { return QStringLiteral("/proc/self/fd/") + QString::number(fd); }

// The folder a stand-in names; empty when it names none.
QByteArray linkTarget(const QString& standIn) {
  char target[PATH_MAX];
  const ssize_t n = ::readlink(QFile::encodeName(standIn).constData(), target, sizeof target);
  return n > 0 ? QByteArray(target, n) : QByteArray();
}

}  // namespace

QByteArray systemPath(const QString& path) {
  static const QRegularExpression form(QStringLiteral("^/proc/self/fd/[0-9]+(?=/|$)"));
  const QRegularExpressionMatch m = form.match(path);
  if (!m.hasMatch()) return QFile::encodeName(path);
  const QByteArray folder = linkTarget(m.captured());
  if (!folder.startsWith('/')) return QFile::encodeName(path);
  return folder + QFile::encodeName(path.mid(m.capturedLength()));
}

QString PathAliases::fromBytes(const QByteArray& path) {
  if (survivesQt(path)) return QFile::decodeName(path);
  // The folder up to the last part that Qt cannot carry is opened; the rest is text.
  const QList<QByteArray> parts = path.split('/');
  qsizetype last = parts.size() - 1;
  while (last > 0 && survivesQt(parts[last])) --last;
  const QByteArray folder = parts.mid(0, last + 1).join('/');
  const QByteArray rest = parts.mid(last + 1).join('/');
  for (const Alias& a : aliases_)
    if (a.bytes == folder) return rest.isEmpty() ? a.standIn : a.standIn + QLatin1Char('/') + QFile::decodeName(rest);
  // Not closed on exec: the jobs of the run reach the folder by the same name.
  const int fd = ::open(folder.constData(), O_PATH | O_DIRECTORY);
  const QString standIn = fd >= 0 ? standInFor(fd) : QFile::decodeName(folder);
  aliases_.push_back({standIn, folder});
  return rest.isEmpty() ? standIn : standIn + QLatin1Char('/') + QFile::decodeName(rest);
}

QString PathAliases::fromArgument(const QByteArray& argument) {
  if (survivesQt(argument)) return QFile::decodeName(argument);
  const qsizetype equals = argument.indexOf('=');
  if (argument.startsWith("--") && equals > 0)
    return QString::fromLatin1(argument.left(equals + 1)) + fromBytes(argument.mid(equals + 1));
  return fromBytes(argument);
}

QString PathAliases::makeFolder(const QString& path) {
  const QByteArray bytes = terminalText(path);
  for (qsizetype end = 1; end <= bytes.size(); ++end) {
    if (end < bytes.size() && bytes[end] != '/') continue;
    if (::mkdir(bytes.left(end).constData(), 0777) != 0 && errno != EEXIST) return {};
  }
  struct stat st {};
  if (::stat(bytes.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  // A folder that could not be opened before, because it was not there, is opened now.
  std::erase_if(aliases_, [&](const Alias& a) {
    return !a.standIn.startsWith(QLatin1String("/proc/self/fd/")) && bytes.startsWith(a.bytes);
  });
  return fromBytes(bytes);
}

void PathAliases::adopt(const QStringList& arguments) {
  static const QRegularExpression form(QStringLiteral("^/proc/self/fd/([0-9]+)(/|$)"));
  for (const QString& argument : arguments) {
    const QRegularExpressionMatch m = form.match(argument);
    if (!m.hasMatch()) continue;
    const QString standIn = standInFor(m.captured(1).toInt());
    if (std::any_of(aliases_.begin(), aliases_.end(), [&](const Alias& a) { return a.standIn == standIn; })) continue;
    if (const QByteArray folder = linkTarget(standIn); !folder.isEmpty()) aliases_.push_back({standIn, folder});
  }
}

std::vector<PathAliases::Alias> PathAliases::longestFirst() const {
  // "/proc/self/fd/5" is replaced only after "/proc/self/fd/51".
  std::vector<Alias> sorted = aliases_;
  std::sort(sorted.begin(), sorted.end(), [](const Alias& a, const Alias& b) { return a.standIn.size() > b.standIn.size(); });
  return sorted;
}

QByteArray PathAliases::terminalText(const QString& text) const {
  QByteArray bytes = text.toLocal8Bit();
  for (const Alias& a : longestFirst()) bytes.replace(a.standIn.toLocal8Bit(), a.bytes);
  return bytes;
}

QString PathAliases::plainText(const QString& text) const {
  QString plain = text;
  for (const Alias& a : longestFirst()) plain.replace(a.standIn, QFile::decodeName(a.bytes));
  return plain;
}

}  // namespace exporter
