// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/climate/GridCache.h"

#include "core/export/NativePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <cstddef>
#include <cmath>
#include <cstring>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace climate {

namespace {

// Changes whenever the layout or the computation of the values changes, so that
// an older file is not taken for the new one's.
constexpr char Magic[8] = {'Q', 'X', 'C', 'L', 'I', 'M', 'G', '1'};
constexpr uint32_t Version = 2;  // 2: each quantity from the first pair that has it
constexpr int MarkFloats = 5;  // tropopause 1 and 2 (height, temperature), final height

struct Header {
  char magic[8];
  uint32_t version;
  uint32_t pad;
  uint64_t fingerprint;  // of the program that computed the values
  int32_t stepGpm;
  int32_t topGpm;
  int32_t heights;
  uint32_t entries;
  uint32_t folderBytes;
  uint32_t reserved;
};
static_assert(sizeof(Header) == 48);

struct EntryHead {
  char name[8];
  int64_t size;
  int64_t mtimeNs;
  float marks[MarkFloats];
  float pad;
};
static_assert(sizeof(EntryHead) == 48);

qsizetype padded(qsizetype n) { return (n + 7) & ~qsizetype(7); }

// A 64-bit hash of the bytes (a multiple of 8 long), four words at a time in
// separate lanes: a month's file is hashed at the speed it is copied.
uint64_t hashOf(const char* data, qsizetype n) {
  constexpr uint64_t M = 0xFF51AFD7ED558CCDull;
  uint64_t lane[4] = {0x9E3779B97F4A7C15ull ^ uint64_t(n), 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull,
                      0x27D4EB2F165667C5ull};
  qsizetype i = 0;
  for (; i + 32 <= n; i += 32)
    for (int j = 0; j < 4; ++j) {
      uint64_t w;
      std::memcpy(&w, data + i + 8 * j, 8);
      lane[j] = (lane[j] ^ w) * M;
      lane[j] ^= lane[j] >> 29;
    }
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, data + i, 8);
    lane[0] = (lane[0] ^ w) * M;
    lane[0] ^= lane[0] >> 29;
  }
  uint64_t h = lane[0];
  for (int j = 1; j < 4; ++j) h = (h ^ lane[j]) * M;
  return h ^ (h >> 32);
}

// What this program makes of a fixed ascent (with a tropopause, a dry layer, a
// gap and a calm layer), with the program's version: a program whose grid or
// sounding analysis gives other values does not take an older program's cache.
uint64_t computationFingerprint() {
  static const uint64_t fingerprint = [] {
    std::vector<tEdtLevel> levels;
    for (int i = 0; i <= 700; ++i) {
      const double h = 40.0 * i + 3.0 * std::sin(i * 0.7);
      if (h > 6000 && h < 6400) continue;
      tEdtLevel l{};
      l.Time = float(i * 10);
      l.H = float(h);
      l.T = float(h < 11000 ? 15 - 0.0065 * h + 0.3 * std::sin(i * 1.3) : -56.5 + 0.001 * (h - 11000));
      l.U = h > 2000 && h < 2600 ? 0.0f : float(80 - h / 500);
      l.WindDir = h > 20000 ? 0.0f : float(200 + h / 200);
      l.WindSpeed = float(5 + 30 * std::exp(-std::pow((h - 10500) / 3000, 2)));
      l.Z = float(h);
      levels.push_back(l);
    }
    const AscentOnGrid a = placeOnGrid(levels, Grid{});
    QByteArray bytes = QByteArrayLiteral(QUORX_VERSION);
    bytes.append(reinterpret_cast<const char*>(a.values.data()), qsizetype(a.values.size() * sizeof(float)));
    const float marks[] = {a.tropopause1.heightGpm, a.tropopause1.temperatureC, a.tropopause2.heightGpm,
                           a.tropopause2.temperatureC, a.finalHeightGpm};
    bytes.append(reinterpret_cast<const char*>(marks), sizeof marks);
    bytes.append(QByteArray(padded(bytes.size()) - bytes.size(), '\0'));
    return hashOf(bytes.constData(), bytes.size());
  }();
  return fingerprint;
}

qsizetype entryBytes(int heights) { return qsizetype(sizeof(EntryHead)) + qsizetype(QuantityCount) * heights * 4; }

}  // namespace

QString defaultCacheFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/quorx-archive/");
}

MonthCache::MonthCache(const QString& cacheFolder, const QString& monthFolder, const Grid& grid)
    : folder_(QDir::cleanPath(monthFolder)), grid_(grid) {
  // By the folder's own bytes, not by the name this process reached it under.
  QByteArray key = exporter::systemPath(folder_);
  key.append(QByteArray(padded(key.size()) - key.size(), '\0'));
  file_ = QDir(cacheFolder).filePath(QStringLiteral("climate/%1-%2-%3.grid")
                                          .arg(hashOf(key.constData(), key.size()), 16, 16, QLatin1Char('0'))
                                          .arg(grid.stepGpm)
                                          .arg(grid.topGpm));
}

bool MonthCache::read(std::vector<char>& room) {
  index_.clear();
  bytes_ = nullptr;
  size_ = 0;
  // Into the caller's room, which serves month after month: a fresh buffer of this
  // size would be mapped and unmapped each time, and that stops every thread of
  // the process for a moment.
  const int fd = ::open(QFile::encodeName(file_).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  qsizetype got = 0;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size < (qsizetype(1) << 31)) {
    if (room.size() < size_t(st.st_size) + 1) room.resize(size_t(st.st_size) + 1);
    // One byte more than the file: a file that grew meanwhile shows as damaged.
    for (ssize_t r; got < qsizetype(room.size()) && (r = ::read(fd, room.data() + got, room.size() - size_t(got))) != 0;) {
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) break;
      got += r;
    }
  }
  ::close(fd);
  const char* bytes = room.data();
  const auto damaged = [&] {
    index_.clear();
    return false;
  };
  if (got != qsizetype(st.st_size)) return damaged();
  if (got < qsizetype(sizeof(Header) + 8)) return damaged();
  Header h;
  std::memcpy(&h, bytes, sizeof h);
  const QByteArray folder = exporter::systemPath(folder_);
  const int heights = grid_.size();
  if (std::memcmp(h.magic, Magic, sizeof Magic) != 0 || h.version != Version ||
      h.fingerprint != computationFingerprint() || h.stepGpm != grid_.stepGpm ||
      h.topGpm != grid_.topGpm || h.heights != heights || h.folderBytes != uint32_t(folder.size()))
    return damaged();
  const qsizetype start = qsizetype(sizeof h) + padded(folder.size());
  const qsizetype expected = start + qsizetype(h.entries) * entryBytes(heights) + 8;
  if (got != expected) return damaged();
  if (std::memcmp(bytes + sizeof h, folder.constData(), size_t(folder.size())) != 0) return damaged();
  uint64_t stored;
  std::memcpy(&stored, bytes + expected - 8, 8);
  if (hashOf(bytes, expected - 8) != stored) return damaged();
  bytes_ = bytes;
  size_ = got;
  index_.reserve(qsizetype(h.entries));
  for (uint32_t i = 0; i < h.entries; ++i) {
    const qsizetype at = start + qsizetype(i) * entryBytes(heights);
    EntryHead e;
    std::memcpy(&e, bytes_ + at, sizeof e);
    index_.insert(QString::fromLatin1(e.name, 8), Slot{FileKey{e.size, e.mtimeNs}, at});
  }
  return true;
}

bool MonthCache::has(const QString& name, const FileKey& key) const {
  const auto it = index_.constFind(name);
  return it != index_.constEnd() && it->key == key;
}

std::optional<AscentOnGrid> MonthCache::find(const QString& name, const FileKey& key) const {
  const auto it = index_.constFind(name);
  if (it == index_.constEnd() || !(it->key == key)) return std::nullopt;
  EntryHead e;
  std::memcpy(&e, bytes_ + it->offset, sizeof e);
  AscentOnGrid a;
  a.name = name;
  a.term = termOfName(name);
  a.heights = grid_.size();
  a.values.resize(size_t(QuantityCount) * size_t(a.heights));
  std::memcpy(a.values.data(), bytes_ + it->offset + qsizetype(sizeof e), a.values.size() * sizeof(float));
  a.tropopause1 = Mark{e.marks[0], e.marks[1]};
  a.tropopause2 = Mark{e.marks[2], e.marks[3]};
  a.finalHeightGpm = e.marks[4];
  return a;
}

bool MonthCache::write(const std::vector<Entry>& entries) const {
  const QByteArray folder = exporter::systemPath(folder_);
  const int heights = grid_.size();
  Header h;
  std::memcpy(h.magic, Magic, sizeof Magic);
  h.version = Version;
  h.pad = 0;
  h.reserved = 0;
  h.fingerprint = computationFingerprint();
  h.stepGpm = grid_.stepGpm;
  h.topGpm = grid_.topGpm;
  h.heights = heights;
  h.entries = 0;
  h.folderBytes = uint32_t(folder.size());
  QByteArray bytes;
  bytes.reserve(qsizetype(sizeof h) + padded(folder.size()) + qsizetype(entries.size()) * entryBytes(heights) + 8);
  bytes.append(reinterpret_cast<const char*>(&h), sizeof h);
  bytes.append(folder);
  bytes.append(QByteArray(padded(folder.size()) - folder.size(), '\0'));
  for (const Entry& entry : entries) {
    const AscentOnGrid& a = *entry.ascent;
    const QByteArray name = a.name.toLatin1();
    if (name.size() != 8 || a.heights != heights || a.values.size() != size_t(QuantityCount) * size_t(heights)) continue;
    EntryHead e{};
    std::memcpy(e.name, name.constData(), 8);
    e.size = entry.key.size;
    e.mtimeNs = entry.key.mtimeNs;
    const float marks[MarkFloats] = {a.tropopause1.heightGpm, a.tropopause1.temperatureC, a.tropopause2.heightGpm,
                                     a.tropopause2.temperatureC, a.finalHeightGpm};
    std::memcpy(e.marks, marks, sizeof marks);
    bytes.append(reinterpret_cast<const char*>(&e), sizeof e);
    bytes.append(reinterpret_cast<const char*>(a.values.data()), qsizetype(a.values.size() * sizeof(float)));
    ++h.entries;
  }
  std::memcpy(bytes.data() + offsetof(Header, entries), &h.entries, sizeof h.entries);
  const uint64_t hash = hashOf(bytes.constData(), bytes.size());
  bytes.append(reinterpret_cast<const char*>(&hash), sizeof hash);

  const QString dir = QFileInfo(file_).absolutePath();
  if (!QDir().mkpath(dir)) return false;
  QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QSaveFile out(file_);
  if (!out.open(QIODevice::WriteOnly)) return false;
  if (out.write(bytes) != bytes.size()) {
    out.cancelWriting();
    return false;
  }
  return out.commit();
}

}  // namespace climate
