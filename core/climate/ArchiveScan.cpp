// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/climate/ArchiveScan.h"

#include "core/climate/GridCache.h"
#include "core/data/arcdata.h"
#include "core/data/tBaseArray.h"
#include "resources/rs_data.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <cstring>
#include <strings.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace climate {

namespace {

bool isDigits(const QString& s) {
  for (QChar c : s)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return !s.isEmpty();
}

// "yymm" as the first day of its month; invalid when it is none.
QDate monthOfName(const QString& name) {
  if (name.size() != 4 || !isDigits(name)) return {};
  const int yy = name.left(2).toInt();
  return QDate(yy + (yy < 98 ? 2000 : 1900), name.right(2).toInt(), 1);
}

QStringList subfolders(const QString& folder) {
  QStringList found;
  const QDir dir(folder);
  for (const QString& entry : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
    if (entry.size() == 4 && isDigits(entry)) found << dir.filePath(entry) + QLatin1Char('/');
  return found;
}

// A levels file of a month folder, as the folder listing found it.
struct Candidate {
  QString name;  // the ascent's name, "yymmddhh"
  QString path;
  QDateTime term;
  FileKey key;
  bool wanted = false;  // the selection takes it
};

// Every levels file of the folder named by an ascent's name, in term order. The
// listing is read directly: on twenty years of months the stat of every entry is
// the only cost that matters.
std::optional<std::vector<Candidate>> levelsFilesOf(const QString& folder, const Selection& selection) {
  std::vector<Candidate> found;
  DIR* dir = ::opendir(QFile::encodeName(folder).constData());
  if (!dir) return std::nullopt;
  const int fd = ::dirfd(dir);
  const QByteArray ext = rsExtEdt.toLatin1();  // ".EDT"
  while (const dirent* e = ::readdir(dir)) {
    const size_t len = std::strlen(e->d_name);
    if (len != 8 + size_t(ext.size()) || ::strcasecmp(e->d_name + 8, ext.constData()) != 0) continue;
    Candidate c;
    c.name = QString::fromLatin1(e->d_name, 8);
    c.term = termOfName(c.name);
    if (!c.term.isValid()) continue;
    struct stat st;
    if (::fstatat(fd, e->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
    c.key = FileKey{qint64(st.st_size), int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    c.path = folder + QString::fromLocal8Bit(e->d_name);
    c.wanted = selection.takes(c.term, c.name.right(2).toInt());
    found.push_back(std::move(c));
  }
  ::closedir(dir);
  std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
    return a.term != b.term ? a.term < b.term : a.path < b.path;
  });
  return found;
}

// One month: its ascents from the cache where their files are unchanged, else
// read; the cache file rewritten when anything changed.
void walkMonth(MonthAscents& month, const Selection& selection, const ScanOptions& options, const QString& cacheFolder,
               tBaseArray& levels, std::vector<char>& room, const std::atomic<bool>& stop) {
  const std::optional<std::vector<Candidate>> listed = levelsFilesOf(month.folder, selection);
  if (!listed) {
    // Its ascents would be missing without a word: the folder is named as skipped.
    month.skipped.append(Skipped{QDir(month.folder).dirName(), month.folder, QStringLiteral("cannot list the folder")});
    return;
  }
  const std::vector<Candidate>& files = *listed;
  MonthCache cache(cacheFolder, month.folder, options.grid);
  if (!options.noCache) cache.read(room);
  bool changed = false;
  std::vector<FileKey> keys;  // of month.ascents
  // Cached ascents the selection does not take: kept in the cache when it is written.
  std::vector<const Candidate*> unwanted;
  month.ascents.reserve(files.size());
  for (const Candidate& c : files) {
    if (stop.load(std::memory_order_relaxed)) return;
    if (!c.wanted) {
      if (!options.noCache && cache.has(c.name, c.key)) unwanted.push_back(&c);
      continue;
    }
    std::optional<AscentOnGrid> a;
    FileKey key = c.key;
    if (!options.noCache) a = cache.find(c.name, c.key);
    if (!a) {
      int lastWind = -1;
      const ReadResult read = LoadLevels(c.path, levels, lastWind);
      if (!read) {
        month.skipped.append(Skipped{c.name, c.path, read.reason()});
        continue;
      }
      a = placeOnGrid(levels.Count() ? reinterpret_cast<const tEdtLevel*>(levels.Item(0)) : nullptr, levels.Count(),
                      options.grid);
      a->name = c.name;
      a->term = c.term;
      // The file as it was read, which may differ from the listing's.
      key = FileKey{read.taken.size, read.taken.mtimeNs};
      changed = true;
    }
    month.ascents.push_back(std::move(*a));
    keys.push_back(key);
  }
  if (options.noCache) return;
  if (!changed && keys.size() + unwanted.size() == size_t(cache.entries())) return;  // every entry still holds
  std::vector<AscentOnGrid> kept;
  kept.reserve(unwanted.size());
  for (const Candidate* c : unwanted) kept.push_back(*cache.find(c->name, c->key));
  std::vector<MonthCache::Entry> entries;
  for (size_t j = 0; j < month.ascents.size(); ++j) entries.push_back({keys[j], &month.ascents[j]});
  for (size_t j = 0; j < kept.size(); ++j) entries.push_back({unwanted[j]->key, &kept[j]});
  cache.write(entries);
}

}  // namespace

std::vector<MonthAscents> monthFolders(const QString& root, bool byYears, const Selection& selection) {
  const QString results = ResolvePath(WithSlash(root) + rsResultFolder);
  QStringList folders;
  if (byYears) {
    for (const QString& year : subfolders(results)) folders << subfolders(year);
  } else {
    folders = subfolders(results);
  }
  std::vector<MonthAscents> months;
  for (const QString& folder : folders) {
    const QDate month = monthOfName(QDir(folder).dirName());
    if (!month.isValid() || !selection.mayTakeMonth(month)) continue;
    MonthAscents m;
    m.month = month;
    m.folder = folder;
    months.push_back(std::move(m));
  }
  std::stable_sort(months.begin(), months.end(),
                   [](const MonthAscents& a, const MonthAscents& b) { return a.month < b.month; });
  return months;
}

int jobsFor(const ScanOptions& options) {
  return options.jobs > 0 ? options.jobs : std::clamp(QThread::idealThreadCount(), 1, MaxDefaultJobs);
}

ScanOutcome scanArchive(const QString& root, const Selection& selection, const ScanOptions& options,
                        const ProgressFunction& progress, const std::function<void(MonthAscents&)>& digest,
                        const std::function<void(MonthAscents&)>& merge) {
  ScanOutcome outcome;
  if (const QString e = gridError(options.grid); !e.isEmpty()) {
    outcome.error = e;
    return outcome;
  }
  const QString results = ResolvePath(WithSlash(root) + rsResultFolder);
  if (!FolderExists(results)) {
    outcome.error = results + QStringLiteral(": folder not found");
    return outcome;
  }
  std::vector<MonthAscents> months = monthFolders(root, options.byYears, selection);
  const int total = int(months.size());
  outcome.months = total;
  const QString cacheFolder = options.cacheFolder.isEmpty() ? defaultCacheFolder() : options.cacheFolder;
  const int jobs = std::clamp(jobsFor(options), 1, std::max(1, total));
  // Workers run at most this far ahead of the merge, which bounds the memory.
  const int ahead = 4 * jobs;

  std::mutex lock;
  std::condition_variable changed;
  std::vector<char> ready(size_t(total), 0);
  int merged = 0;
  std::atomic<int> next{0};
  std::atomic<bool> stop{false};
  QString failure;

  const auto work = [&] {
    tBaseArray levels(1024, sizeof(tEdtLevel));
    std::vector<char> room;  // the cache files' bytes, month after month
    for (;;) {
      const int i = next.fetch_add(1);
      if (i >= total) return;
      {
        std::unique_lock<std::mutex> hold(lock);
        changed.wait(hold, [&] { return stop.load() || i < merged + ahead; });
      }
      if (stop.load()) return;
      try {
        walkMonth(months[size_t(i)], selection, options, cacheFolder, levels, room, stop);
        if (digest) digest(months[size_t(i)]);
      } catch (const std::bad_alloc&) {
        std::lock_guard<std::mutex> hold(lock);
        failure = QStringLiteral("out of memory");
        stop = true;
      }
      std::lock_guard<std::mutex> hold(lock);
      ready[size_t(i)] = 1;
      changed.notify_all();
    }
  };
  std::vector<std::thread> workers;
  workers.reserve(size_t(jobs));
  for (int j = 0; j < jobs; ++j) workers.emplace_back(work);

  Progress p;
  p.monthsTotal = total;
  for (int i = 0; i < total; ++i) {
    {
      std::unique_lock<std::mutex> hold(lock);
      changed.wait(hold, [&] { return ready[size_t(i)] || stop.load(); });
      if (stop.load()) break;
    }
    MonthAscents& month = months[size_t(i)];
    p.ascents += int(month.ascents.size());
    p.skipped += int(month.skipped.size());
    p.monthsDone = i + 1;
    p.month = QDir(month.folder).dirName();
    if (merge) merge(month);
    month = MonthAscents{};  // its memory back
    {
      std::lock_guard<std::mutex> hold(lock);
      merged = i + 1;
      changed.notify_all();
    }
    if (progress && !progress(p)) {
      std::lock_guard<std::mutex> hold(lock);
      stop = true;
      outcome.cancelled = true;
      changed.notify_all();
      break;
    }
  }
  for (std::thread& w : workers) w.join();
  if (!failure.isEmpty()) outcome.error = failure;
  return outcome;
}

}  // namespace climate
