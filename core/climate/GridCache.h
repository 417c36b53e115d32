// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ascents of one month folder on one grid, kept in the user's cache folder so
// that the archive is not read again: one file per month folder and grid, keyed
// by the folder's path, each ascent by its file's name, size and modification
// time. A file that is damaged in any way (cut short, altered, of another
// version, grid or folder) reads as empty, and the month is then computed anew.

#include "core/climate/AscentGrid.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace climate {

// $XDG_CACHE_HOME/quorx-archive/ (by default ~/.cache/quorx-archive/).
QString defaultCacheFolder();

// What identifies the levels file an entry was made from.
struct FileKey {
  qint64 size = 0;
  int64_t mtimeNs = 0;
  bool operator==(const FileKey&) const = default;
};

class MonthCache {
 public:
  MonthCache(const QString& cacheFolder, const QString& monthFolder, const Grid& grid);

  // The cache file of this month folder and grid.
  QString fileName() const { return file_; }
  // Reads the file in one go into `room` (kept by the caller for the next month,
  // and needed as long as this cache is); false (and empty) when the file is
  // missing or damaged.
  bool read(std::vector<char>& room);
  // The ascent of this name when its file is still the one it was made from.
  std::optional<AscentOnGrid> find(const QString& name, const FileKey& key) const;
  bool has(const QString& name, const FileKey& key) const;
  int entries() const { return int(index_.size()); }

  // A new content: ascents in any order with the keys of their files.
  struct Entry {
    FileKey key;
    const AscentOnGrid* ascent = nullptr;  // its name names the file
  };
  // Replaces the file at once (a reader sees the old file or the new one); false
  // when it cannot be written, which costs only the time next run.
  bool write(const std::vector<Entry>& entries) const;

 private:
  struct Slot {
    FileKey key;
    qsizetype offset = 0;
  };
  QString file_;
  QString folder_;
  Grid grid_;
  const char* bytes_ = nullptr;  // in the caller's room
  qsizetype size_ = 0;
  QHash<QString, Slot> index_;
};

}  // namespace climate
