// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared state of the open ascents, the archive's naming rules, the search for
// an ascent's place in the archive and for its raw data, and the file readers.
// Every folder path kept here uses "/" and ends in "/".

#include "core/data/records.h"
#include "core/data/tBaseArray.h"

#include <QDateTime>
#include <memory>
#include <QHash>
#include <QString>
#include <cstdint>
#include <functional>

// Files of a kind the open ascents do not hold are named ":::".
extern const QString NoFile;

// The file as a whole-file reader found it when it began (its identity, size
// and modification time) and what it took of it: the header and the whole
// records. Following a file that grows starts from there instead of reading it again.
struct FileTaken {
  bool known = false;
  uint64_t inode = 0;
  qint64 size = 0;
  int64_t mtimeNs = 0;
  qint64 bytes = 0;
  int recSize = 0;
};

// The open ascents: the archive's folders, the names and paths of the primary and
// secondary ascents and of the primary's raw files, the switches that steer the
// searches, and the record arrays the readers fill. One object, owned by the main
// window (or by a tool that works without a window) and passed by reference.
// The cryptic names are the station software's own:
//   ArcRoot      the archive's root folder (holds RESULT/ and DATA/)
//   ResultDir    the folder of the primary's processed-levels file
//   DataDir      the folder of the primary's raw files
//   RawName      the raw files' name: the term plus the hour shift
//   AscentTime   the primary's term as days since 1899-12-30; 0 or -1: no date
//   InArchive    the primary lies at its place in the archive
//   Tlm / Crd    the raw telemetry (.TL?) and radar coordinate (.CR?) files
//   LastWind     index of the last level with wind, -1 when none
struct ArchiveState {
  // ---- settings (read at start) and switches ----
  uint32_t StationIndex = 0;     // 0: no index set
  int8_t HourShift = 2;          // term + HourShift = hour in the raw files' names
  uint8_t SoundingInterval = 12; // hours between standard terms, 6..24
  bool ByYears = false;          // the archive has a year folder level
  bool AutoSearchAscents = true; // look for neighbouring terms without asking
  bool AutoSearchRaw = true;     // look for the raw files without asking
  bool InArchive = false;

  // ---- folders ----
  QString ArcRoot;
  QString ResultDir;
  QString DataDir;

  // ---- names and paths of the open ascents (NoFile = no file of this kind) ----
  QString PrimaryName;
  QString SecondaryName;
  QString RawName;
  double AscentTime = 0;
  QString PrimaryEdtPath;  // empty until the first primary has been opened
  QString PrimaryResPath = NoFile;
  QString SecondaryEdtPath = NoFile;
  QString SecondaryResPath = NoFile;
  QString TlmPath = NoFile;
  QString CrdPath = NoFile;

  // ---- the four record arrays, with their capacities ----
  tBaseArray PrimaryLevels{720, sizeof(tEdtLevel)};
  tBaseArray SecondaryLevels{720, sizeof(tEdtLevel)};
  tBaseArray TlmRecords{1800, sizeof(tTlmRecord)};
  tBaseArray CrdRecords{7200, sizeof(tCrdRecord)};
  // What the readers took of the primary's files, for following them.
  FileTaken PrimaryTaken, TlmTaken, CrdTaken;
  int PrimaryLastWind = -1;
  int SecondaryLastWind = -1;
  // The information beep for lesser conditions of the searches (a missing month
  // folder of the raw data); the main window sets it to the seam's beep. Does
  // nothing when unset.
  std::function<void()> infoBeep;

  // Forgets the open ascents (names, paths, term, records); the settings,
  // switches and folders stay.
  void clear();
};

// ---- date-times as day counts (0 = 1899-12-30 00:00) ----
double DateTimeToDays(const QDateTime& dt);
QDateTime DaysToDateTime(double days);
double HoursToDays(double hours);  // hours / 24

// ---- naming ----
QString AscentName(double when);                 // "yymmddhh"
QString AscentRelPath(bool inResults, double when, bool byYears);  // "RESULT/[yyyy/]yymm/yymmddhh"
QString MonthFolders(double when, bool byYears);  // "[yyyy/]yymm/"
double AscentNameToTime(const QString& name);    // -1 when not a date
QString BaseName(const QString& path);           // file name without folder and extension
int LastPos(const QString& sub, const QString& s);  // 1-based; Length(S)+1 when absent
int LastPos(const QString& sub, const QString& s, Qt::CaseSensitivity cs);
int LastCharPos(QChar c, const QString& s);
// Sets ArcRoot, ResultDir and DataDir from the folder the program started in.
// True when the root holds both RESULT/ and DATA/.
bool InitArchiveDirs(ArchiveState& state, const QString& currentDir, const QDate& today);
// The same for a root named directly (the command line, the settings).
bool InitArchiveDirsAt(ArchiveState& state, const QString& root, const QDate& today);

// ---- the archive on disk; every component of a path is matched case-insensitively ----
// The disk spelling of every leading component that exists (exact match first),
// the rest as given; the path itself when nothing needs resolving.
QString ResolvePath(const QString& path);
bool FileExists(const QString& path);
bool FolderExists(const QString& path);
QString FirstMatch(const QString& pattern);  // first file matching a name with "?" / "*", or empty

// The folders one command searches, each listed once while it lives: an open or
// an export asks about the same month's folders several times within a moment.
// Its questions are those of FirstMatch, FileExists and ResolveRawExt, answered
// from the listings. Forget() drops them, for when the user may have changed the
// folders (a file dialog) meanwhile.
class FolderListings {
 public:
  FolderListings();
  ~FolderListings();
  FolderListings(const FolderListings&) = delete;
  FolderListings& operator=(const FolderListings&) = delete;

  QString FirstMatch(const QString& pattern);
  // A file (not a folder) of this name, the exact spelling first, else the first
  // spelling in name order that differs only in case, as ResolvePath finds it.
  bool FileExists(const QString& path);
  bool ResolveRawExt(QString& path);
  void Forget();

 private:
  struct Listing;
  const Listing& ListingOf(const QString& folder);
  QHash<QString, std::shared_ptr<const Listing>> Folders_;
};
QDateTime FileTime(const QString& path);     // last write, local, seconds rounded down to even
int FileSizeOf(const QString& path);         // -1 when there is no such entry
QString FolderOf(const QString& path);       // with trailing "/"
QString WithSlash(QString path);             // a trailing "/" added when missing; empty stays empty
QString FileNameOf(const QString& path);     // the name without its folder
QString ChangeExt(const QString& path, const QString& ext);  // ext with its dot

// False when the bytes of a path from the system (the command line, the current
// folder) are not UTF-8: their text would name another folder (one spelt with
// U+FFFD), so the program must not work with it.
bool IsUtf8Path(const QByteArray& nativePath);

// ---- the station's text files are Windows-1251 (Latin-1 where that codec is missing) ----
QByteArray ToWindows1251(const QString& text);
QString FromWindows1251(const QByteArray& bytes);

// ---- navigation and raw-data search ----
// Sets ArcRoot, InArchive and AscentTime from ResultDir and PrimaryName.
bool LocateAscent(ArchiveState& state);
// Sets DataDir for the primary.
void FindDataDir(ArchiveState& state, bool autoSearchRaw, bool inArchive);
// Sets DataDir and RawName; true with the telemetry file found by the rule.
// The folders it lists are kept in `listings` when one is given.
bool FindRawData(ArchiveState& state, bool autoSearchRaw, bool inArchive, QString& tlmFile,
                 FolderListings* listings = nullptr);
bool ResolveRawExt(QString& path);

// ---- readers ----
// Why a read failed. A reader that fails keeps the whole records it read.
enum class ReadError {
  None,
  CannotOpen,     // missing, a folder, or no permission
  HeaderShort,    // shorter than its header
  RecordTooShort, // the file's records are shorter than the reader's record
  PartialRecord,  // the file ends part-way through a record
  FileShrank,     // the file got shorter while it was read
  TooLarge,       // larger than any real ascent's file
  OutOfMemory
};

struct ReadResult {
  ReadError error = ReadError::None;
  qint64 records = 0;  // records stored
  FileTaken taken;     // known when the read succeeded
  bool ok() const { return error == ReadError::None; }
  explicit operator bool() const { return ok(); }
  QString reason() const;  // for the log and the status line; empty when ok
};

// Real ascents hold thousands of records; a file beyond these is refused before
// anything is read (a sparse file of a gigabyte would otherwise fill the memory).
inline constexpr qint64 MaxLevelsFileSize = 64 * 1024 * 1024;
inline constexpr qint64 MaxRawFileSize = 256 * 1024 * 1024;

// The processed levels (32-byte header, 44-byte levels) into `levels`, with the
// index of the last level that has wind.
ReadResult LoadLevels(const QString& fileName, tBaseArray& levels, int& lastWind);
// The raw telemetry records (record file) into `records`.
ReadResult LoadTelemetry(const QString& fileName, tBaseArray& records);
// The raw coordinate records into `records`; of a 21-byte file only those with
// status 0 or 1.
ReadResult LoadCoordinates(const QString& fileName, tBaseArray& records);
