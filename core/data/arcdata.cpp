// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/data/arcdata.h"

#include "resources/rs_data.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>
#include <climits>
#include <dirent.h>
#include <sys/stat.h>
#include <cmath>
#include <optional>

const QString NoFile = QStringLiteral(":::");

void ArchiveState::clear() {
  PrimaryName.clear();
  SecondaryName.clear();
  RawName.clear();
  AscentTime = 0;
  InArchive = false;
  PrimaryEdtPath.clear();
  PrimaryResPath = SecondaryEdtPath = SecondaryResPath = TlmPath = CrdPath = NoFile;
  for (tBaseArray* a : {&PrimaryLevels, &SecondaryLevels, &TlmRecords, &CrdRecords}) a->Clear();
  PrimaryLastWind = SecondaryLastWind = -1;
  PrimaryTaken = TlmTaken = CrdTaken = FileTaken{};
}

// ---- day counts ----

namespace {

const QDate kDayZero(1899, 12, 30);
constexpr double kSecondsPerDay = 86400.0;
constexpr double kMaxDays = 3.0e6;  // beyond year 10000 either way: no date

// Splits a day count into the date and the clock, rounded to the nearest second,
// so that days + 12/24 is 12:00:00 and not 11:59:59.999.
bool SplitDays(double days, QDate& date, QTime& time) {
  if (!std::isfinite(days) || std::fabs(days) > kMaxDays) return false;
  const long long secs = std::llround(days * kSecondsPerDay);
  long long day = secs / 86400;
  long long rest = secs % 86400;
  if (rest < 0) {
    rest += 86400;
    --day;
  }
  date = kDayZero.addDays(day);
  time = QTime(0, 0).addSecs(static_cast<int>(rest));
  return date.isValid();
}

QString Two(int v) { return QString::number(v % 100).rightJustified(2, QLatin1Char('0')); }

// Formats a day count by a date pattern of the archive's names: "yyyy", "yy", "mm"
// (month), "dd", "hh" (hour); every other character stands for itself.
QString FormatDays(double days, const QString& pattern) {
  QDate d;
  QTime t;
  if (!SplitDays(days, d, t)) return {};
  QString out;
  for (int i = 0; i < pattern.size();) {
    const QStringView rest = QStringView(pattern).mid(i);
    if (rest.startsWith(u"yyyy", Qt::CaseInsensitive)) {
      out += QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
      i += 4;
    } else if (rest.startsWith(u"yy", Qt::CaseInsensitive)) {
      out += Two(d.year());
      i += 2;
    } else if (rest.startsWith(u"mm", Qt::CaseInsensitive)) {
      out += Two(d.month());
      i += 2;
    } else if (rest.startsWith(u"dd", Qt::CaseInsensitive)) {
      out += Two(d.day());
      i += 2;
    } else if (rest.startsWith(u"hh", Qt::CaseInsensitive)) {
      out += Two(t.hour());
      i += 2;
    } else {
      out += pattern[i];
      ++i;
    }
  }
  return out;
}

}  // namespace

QString MonthFolders(double when, bool byYears) {
  QString s;
  if (byYears) s += FormatDays(when, rsYearFolderPattern);
  return s + FormatDays(when, rsMonthFolderPattern);
}

QString WithSlash(QString path) {
  if (!path.isEmpty() && !path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
  return path;
}

double DateTimeToDays(const QDateTime& dt) {
  if (!dt.isValid()) return 0;
  return static_cast<double>(kDayZero.daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

QDateTime DaysToDateTime(double days) {
  QDate d;
  QTime t;
  if (!SplitDays(days, d, t)) return {};
  return QDateTime(d, t);
}

double HoursToDays(double hours) { return hours / 24.0; }

// ---- naming ----

QString AscentName(double when) { return FormatDays(when, rsAscentNamePattern); }

QString AscentRelPath(bool inResults, double when, bool byYears) {
  return (inResults ? rsResultFolder : rsDataFolder) + MonthFolders(when, byYears) + AscentName(when);
}

double AscentNameToTime(const QString& name) {
  if (name.isEmpty()) return -1;
  for (QChar c : name)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
  bool ok = false;
  const int n = name.toInt(&ok);
  if (!ok) return -1;
  int year = n / 1000000;
  year += year < 98 ? 2000 : 1900;
  const int month = (n / 10000) % 100;
  const int day = (n / 100) % 100;
  const int hour = n % 100;
  if (!QDate::isValid(year, month, day)) return -1;
  return static_cast<double>(kDayZero.daysTo(QDate(year, month, day))) + hour / 24.0;
}

QString BaseName(const QString& path) {
  const QString name = FileNameOf(path);
  return name.left(LastPos(QStringLiteral("."), name) - 1);
}

int LastPos(const QString& sub, const QString& s) { return LastPos(sub, s, Qt::CaseSensitive); }

int LastPos(const QString& sub, const QString& s, Qt::CaseSensitivity cs) {
  if (sub.isEmpty()) return s.size() + 1;
  const qsizetype k = s.lastIndexOf(sub, -1, cs);
  return k < 0 ? s.size() + 1 : static_cast<int>(k) + 1;
}

int LastCharPos(QChar c, const QString& s) {
  const qsizetype k = s.lastIndexOf(c);
  return k < 0 ? s.size() + 1 : static_cast<int>(k) + 1;
}

bool InitArchiveDirs(ArchiveState& state, const QString& currentDir, const QDate& today) {
  // The archive root is the parent of the folder the program started in.
  QString cur = QDir::fromNativeSeparators(currentDir);
  if (QDir::isRelativePath(cur)) cur = QFileInfo(cur).absoluteFilePath();
  while (cur.size() > 1 && cur.endsWith(QLatin1Char('/'))) cur.chop(1);
  const qsizetype k = cur.lastIndexOf(QLatin1Char('/'));
  return InitArchiveDirsAt(state, k >= 0 ? cur.left(k + 1) : QStringLiteral("/"), today);
}

bool InitArchiveDirsAt(ArchiveState& state, const QString& root, const QDate& today) {
  QString& ArcRoot = state.ArcRoot;
  QString folder = QDir::fromNativeSeparators(root);
  if (QDir::isRelativePath(folder)) folder = QFileInfo(folder).absoluteFilePath();
  ArcRoot = WithSlash(folder);

  const double day = static_cast<double>(kDayZero.daysTo(today));
  const QString month = MonthFolders(day, state.ByYears);

  bool resultFound = false;
  const auto pick = [&](const QString& branch, bool* found) {
    const QString dir = ArcRoot + branch;
    if (!FolderExists(dir)) return ArcRoot;
    if (found) *found = true;
    if (FolderExists(dir + month)) return WithSlash(ResolvePath(dir + month));
    return WithSlash(ResolvePath(dir));
  };
  state.ResultDir = pick(rsResultFolder, &resultFound);
  state.DataDir = pick(rsDataFolder, nullptr);
  return resultFound && FolderExists(ArcRoot + rsDataFolder);
}

// ---- the archive on disk ----

namespace {
// A name with a NUL in it names nothing on disk: the system would stop the name
// there and look at another file or folder.
bool HasNul(const QString& path) { return path.contains(QChar(0)); }
}  // namespace

QString ResolvePath(const QString& path) {
  if (path.isEmpty() || HasNul(path) || QFileInfo::exists(path)) return path;
  const bool absolute = path.startsWith(QLatin1Char('/'));
  const bool trailing = path.endsWith(QLatin1Char('/'));
  const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QString cur = absolute ? QStringLiteral("/") : QString();
  qsizetype i = 0;
  for (; i < parts.size(); ++i) {
    const QString& part = parts[i];
    const QString exact = cur + part;
    if (part == QLatin1String(".") || part == QLatin1String("..") || QFileInfo::exists(exact)) {
      cur = exact + QLatin1Char('/');
      continue;
    }
    const QDir dir(cur.isEmpty() ? QStringLiteral(".") : cur);
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    QString found;
    for (const QString& e : entries) {
      if (e.compare(part, Qt::CaseInsensitive) == 0) {
        found = e;
        break;
      }
    }
    if (found.isEmpty()) break;
    cur += found + QLatin1Char('/');
  }
  // The components that exist in their disk spelling, the rest as given.
  QString out = cur;
  for (qsizetype j = i; j < parts.size(); ++j) out += parts[j] + QLatin1Char('/');
  if (!trailing && out.size() > 1) out.chop(1);
  return out;
}

namespace {
// The path as spelt names something: one stat answers (the usual case); a name
// the system does not know as spelt takes the case-insensitive search.
bool StatAsSpelt(const QString& path, struct stat& st) {
  return !path.endsWith(QLatin1Char('/')) && ::stat(QFile::encodeName(path).constData(), &st) == 0;
}
}  // namespace

bool FileExists(const QString& path) {
  if (path.isEmpty() || HasNul(path)) return false;
  if (struct stat st {}; StatAsSpelt(path, st)) return !S_ISDIR(st.st_mode);
  const QFileInfo fi(ResolvePath(path));
  return fi.exists() && !fi.isDir();
}

bool FolderExists(const QString& path) {
  if (path.isEmpty() || HasNul(path)) return false;
  if (struct stat st {}; StatAsSpelt(path, st)) return S_ISDIR(st.st_mode);
  return QFileInfo(ResolvePath(path)).isDir();
}

namespace {
// Whether `name` matches `pattern` as a whole, case-insensitively. Only "?" (one
// character) and "*" (any run) are wildcards; every other character, "[" and "]"
// included, stands for itself, as in the directory search of the archive.
bool WildcardMatch(QStringView pattern, QStringView name) {
  qsizetype p = 0, n = 0, star = -1, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
      star = p++;
      resume = n;
    } else if (p < pattern.size() &&
               (pattern[p] == QLatin1Char('?') || pattern[p] == name[n] ||
                pattern[p].toCaseFolded() == name[n].toCaseFolded())) {
      ++p;
      ++n;
    } else if (star >= 0) {  // let the last "*" take one character more
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == QLatin1Char('*')) ++p;
  return p == pattern.size();
}

// A folder's entry: its name and whether it is a folder (a link counts as what it points to).
struct Entry {
  QString name;
  bool dir = false;
};
using Entries = QList<Entry>;

// The folder's entries in the order the system gives them: the searches below pick
// the first in name order themselves, which saves sorting the whole folder. The
// entry's type comes with the listing; only a link or an unknown type costs a stat.
Entries ListFolder(const QString& dirPath) {
  Entries entries;
  DIR* d = ::opendir(QFile::encodeName(dirPath).constData());
  if (!d) return entries;
  while (const dirent* e = ::readdir(d)) {
    const char* n = e->d_name;
    if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
    bool dir = e->d_type == DT_DIR;
    if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
      struct stat st {};
      dir = ::fstatat(::dirfd(d), n, &st, 0) == 0 && S_ISDIR(st.st_mode);
    }
    entries.append(Entry{QFile::decodeName(n), dir});
  }
  ::closedir(d);
  return entries;
}

QString ListedPath(const QString& folder) { return folder.isEmpty() ? QStringLiteral(".") : ResolvePath(folder); }

// The entry matching `name` that comes first in name order, case ignored (of names
// equal but for case, the one listed first); null when none.
const Entry* FirstIn(const Entries& entries, const QString& name) {
  const Entry* first = nullptr;
  QString firstKey;
  for (const Entry& e : entries) {
    if (!WildcardMatch(name, e.name)) continue;
    QString key = e.name.toLower();
    if (!first || key.compare(firstKey) < 0) {
      first = &e;
      firstKey = std::move(key);
    }
  }
  return first;
}

// The first directory entry (sorted by name) matching the name pattern of `pattern`
// in its folder; an invalid QFileInfo when there is none.
QFileInfo FirstEntry(const QString& pattern) {
  const QString folder = FolderOf(pattern);
  const QString name = pattern.mid(folder.size());
  if (name.isEmpty() || HasNul(pattern)) return {};
  const QString path = ListedPath(folder);
  const Entries entries = ListFolder(path);
  const Entry* e = FirstIn(entries, name);
  return e ? QFileInfo(WithSlash(path) + e->name) : QFileInfo();
}

bool HasWildcard(const QString& s) {
  return s.contains(QLatin1Char('?')) || s.contains(QLatin1Char('*'));
}
}  // namespace

QString FirstMatch(const QString& pattern) {
  const QFileInfo fi = FirstEntry(pattern);
  if (fi.fileName().isEmpty() || fi.isDir()) return {};
  const QString folder = FolderOf(pattern);
  return (folder.isEmpty() ? QString() : WithSlash(ResolvePath(folder))) + fi.fileName();
}

namespace {
// The last write in seconds since the epoch, rounded down to even (file times of
// the archive have two-second steps); nothing when the file is not there.
std::optional<qint64> FileSeconds(const QString& path) {
  if (path.isEmpty() || HasNul(path)) return std::nullopt;
  struct stat st {};
  if (!StatAsSpelt(path, st) && ::stat(QFile::encodeName(ResolvePath(path)).constData(), &st) != 0)
    return std::nullopt;
  qint64 secs = st.st_mtim.tv_sec;
  secs -= ((secs % 2) + 2) % 2;
  return secs;
}
}  // namespace

QDateTime FileTime(const QString& path) {
  const std::optional<qint64> secs = FileSeconds(path);
  return secs ? QDateTime::fromSecsSinceEpoch(*secs) : QDateTime();
}

int FileSizeOf(const QString& path) {
  if (path.isEmpty() || HasNul(path)) return -1;
  const QFileInfo fi = HasWildcard(path.mid(FolderOf(path).size())) ? FirstEntry(path) : QFileInfo(ResolvePath(path));
  if (!fi.exists()) return -1;
  if (fi.isDir()) return 0;  // a folder entry carries no size of its own
  return static_cast<int>(std::min<qint64>(fi.size(), INT_MAX));
}

QString FolderOf(const QString& path) {
  const qsizetype k = path.lastIndexOf(QLatin1Char('/'));
  return k >= 0 ? path.left(k + 1) : QString();
}

QString FileNameOf(const QString& path) { return path.mid(FolderOf(path).size()); }

QString ChangeExt(const QString& path, const QString& ext) {
  const qsizetype nameStart = path.lastIndexOf(QLatin1Char('/')) + 1;
  const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
  return (dot >= nameStart ? path.left(dot) : path) + ext;
}

// ---- Windows-1251 text ----

bool IsUtf8Path(const QByteArray& nativePath) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  (void)QString(utf8.decode(nativePath));
  return !utf8.hasError();
}

QByteArray ToWindows1251(const QString& text) {
  QStringEncoder enc("windows-1251");
  return enc.isValid() ? QByteArray(enc.encode(text)) : text.toLatin1();
}

QString FromWindows1251(const QByteArray& bytes) {
  // One decoder per thread: opening the codec costs more than decoding a protocol.
  // Stateless: each text is decoded on its own.
  thread_local QStringDecoder dec("windows-1251", QStringConverter::Flag::Stateless);
  return dec.isValid() ? QString(dec.decode(bytes)) : QString::fromLatin1(bytes);
}

// ---- navigation and raw-data search ----

bool LocateAscent(ArchiveState& state) {
  const QString& ResultDir = state.ResultDir;
  QString& ArcRoot = state.ArcRoot;
  bool& InArchive = state.InArchive;
  double& AscentTime = state.AscentTime;
  const int k = LastPos(rsResultFolder, ResultDir, Qt::CaseInsensitive);
  ArcRoot = k > ResultDir.size() ? ResultDir : ResultDir.left(k - 1);
  InArchive = false;
  AscentTime = AscentNameToTime(state.PrimaryName);
  if (AscentTime < 0) return false;
  const QString rel = rsResultFolder + MonthFolders(AscentTime, state.ByYears);
  InArchive = ResultDir.endsWith(rel, Qt::CaseInsensitive);
  if (InArchive) ArcRoot = ResultDir.left(ResultDir.size() - rel.size());
  return InArchive;
}

void FindDataDir(ArchiveState& state, bool autoSearchRaw, bool inArchive) {
  const QString& ArcRoot = state.ArcRoot;
  const QString& ResultDir = state.ResultDir;
  QString& DataDir = state.DataDir;
  const double AscentTime = state.AscentTime;
  if (!autoSearchRaw && !inArchive && ArcRoot == ResultDir) {
    DataDir = ResultDir;
    return;
  }
  QString p = ArcRoot + rsDataFolder;
  if (!FolderExists(p)) {
    DataDir = ArcRoot == ResultDir ? ResultDir : ArcRoot;
    return;
  }
  DataDir = WithSlash(ResolvePath(p));
  if (!inArchive && ArcRoot != ResultDir) {
    // Mirror the results sub-folder in the raw-data branch.
    const int k = LastPos(rsResultFolder, ResultDir, Qt::CaseInsensitive);
    if (k <= ResultDir.size()) p += ResultDir.mid(k - 1 + rsResultFolder.size());
    if (FolderExists(p)) {
      DataDir = WithSlash(ResolvePath(p));
      return;
    }
  }
  if (AscentTime <= 0) return;
  if (state.ByYears) {
    p += FormatDays(AscentTime, rsYearFolderPattern);
    if (FolderExists(p)) DataDir = WithSlash(ResolvePath(p));
  }
  p += FormatDays(AscentTime, rsMonthFolderPattern);
  if (FolderExists(p)) {
    DataDir = WithSlash(ResolvePath(p));
  } else if (state.infoBeep) {
    state.infoBeep();
  }
}

namespace {
// The raw file's last letter set to each raw-data letter in turn until `exists` holds.
template <typename Exists>
bool TryRawLetters(QString& path, Exists exists) {
  if (path.isEmpty()) return false;
  for (QChar letter : rsRawLetters) {
    path[path.size() - 1] = letter;
    if (exists(path)) return true;
  }
  return false;
}

}  // namespace

bool ResolveRawExt(QString& path) { return TryRawLetters(path, FileExists); }

struct FolderListings::Listing {
  QString path;  // the folder's disk spelling
  Entries entries;
};

FolderListings::FolderListings() = default;
FolderListings::~FolderListings() = default;

void FolderListings::Forget() { Folders_.clear(); }

const FolderListings::Listing& FolderListings::ListingOf(const QString& folder) {
  auto it = Folders_.constFind(folder);
  if (it == Folders_.constEnd()) {
    const QString path = ListedPath(folder);
    it = Folders_.insert(folder, std::make_shared<const Listing>(Listing{path, ListFolder(path)}));
  }
  return **it;
}

QString FolderListings::FirstMatch(const QString& pattern) {
  const QString folder = FolderOf(pattern);
  const QString name = pattern.mid(folder.size());
  if (name.isEmpty() || HasNul(pattern)) return {};
  const Listing& l = ListingOf(folder);
  const Entry* e = FirstIn(l.entries, name);
  if (!e || e->dir) return {};
  return (folder.isEmpty() ? QString() : WithSlash(l.path)) + e->name;
}

bool FolderListings::FileExists(const QString& path) {
  const QString folder = FolderOf(path);
  const QString name = path.mid(folder.size());
  if (name.isEmpty() || HasNul(path)) return false;
  const Entry* found = nullptr;
  for (const Entry& e : ListingOf(folder).entries) {
    if (e.name == name) {
      found = &e;
      break;
    }
    if (e.name.compare(name, Qt::CaseInsensitive) == 0 && (!found || e.name < found->name)) found = &e;
  }
  return found && !found->dir;
}

bool FolderListings::ResolveRawExt(QString& path) {
  return TryRawLetters(path, [this](const QString& p) { return FileExists(p); });
}

bool FindRawData(ArchiveState& state, bool autoSearchRaw, bool inArchive, QString& tlmFile, FolderListings* listings) {
  FindDataDir(state, autoSearchRaw, inArchive);
  const QString& ArcRoot = state.ArcRoot;
  const double AscentTime = state.AscentTime;
  const int HourShift = state.HourShift;
  QString& RawName = state.RawName;
  // The name the raw files carry by the rule: the term plus the hour shift.
  RawName = AscentTime > 0 ? AscentName(AscentTime + HoursToDays(HourShift)) : state.PrimaryName;

  if (autoSearchRaw && AscentTime > 0 && inArchive) {
    QString s = ArcRoot + AscentRelPath(false, AscentTime, state.ByYears) + rsExtStg;
    FolderListings own;  // the month's folder is listed once for the whole search
    FolderListings& folders = listings ? *listings : own;
    if (!folders.FileExists(s)) return false;
    const QString stb = ChangeExt(s, rsExtStb);
    if (folders.FileExists(stb)) s = stb;
    const std::optional<qint64> age = FileSeconds(s);
    for (int d = HourShift - 1; d <= HourShift + 1; ++d) {
      QString t = ArcRoot + AscentRelPath(false, AscentTime + HoursToDays(d), state.ByYears) + rsExtTlMask;
      if (folders.FirstMatch(t).isEmpty() || !folders.ResolveRawExt(t)) continue;
      if (FileSeconds(t) < age) continue;  // left from an earlier ascent
      tlmFile = ResolvePath(t);
      state.DataDir = FolderOf(tlmFile);
      RawName = BaseName(tlmFile);
      return true;
    }
    return false;
  }

  if (autoSearchRaw) {
    QString t = state.DataDir + RawName + rsExtTlMask;
    FolderListings own;
    FolderListings& folders = listings ? *listings : own;
    if (!folders.FirstMatch(t).isEmpty() && folders.ResolveRawExt(t)) {
      tlmFile = ResolvePath(t);
      return true;
    }
  }
  return false;
}
