#pragma once
// Shared state of the open ascents, the archive's naming rules, the search for
// an ascent's place in the archive and for its raw data, and the file readers.
// Every folder path kept here uses "/" and ends in "/".

#include "records.h"
#include "tBaseArray.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>

// ---- settings kept by the data unit (read at start by the main window) ----
extern uint32_t StationIndex;     // 0: no index set
extern int8_t HourShift;          // term + HourShift = hour in the raw files' names
extern uint8_t SoundingInterval;  // hours between standard terms, 6..24
extern bool ByYears;              // the archive has a year folder level
extern bool AutoSearchAscents;    // look for neighbouring terms without asking
extern bool AutoSearchRaw;        // look for the raw files without asking
extern bool InArchive;            // the primary lies at its place in the archive

// ---- folders ----
extern QString ArcRoot;
extern QString ResultDir;
extern QString DataDir;

// ---- names and paths of the open ascents (":::" = no file of this kind) ----
extern const QString NoFile;  // ":::"
extern QString PrimaryName;
extern QString SecondaryName;
extern QString RawName;
extern double AscentTime;  // days since 1899-12-30 with the time of day as fraction; 0 or -1: no date
extern QString PrimaryEdtPath;  // empty until the first primary has been opened
extern QString PrimaryResPath;
extern QString SecondaryEdtPath;
extern QString SecondaryResPath;
extern QString TlmPath;
extern QString CrdPath;

// ---- the four record arrays (created by the main window, owned for the run) ----
extern tBaseArray* PrimaryLevels;    // 720 x 44
extern tBaseArray* SecondaryLevels;  // 720 x 44
extern tBaseArray* TlmRecords;       // 1800 x 22
extern tBaseArray* CrdRecords;       // 7200 x 18
extern int PrimaryLastWind;
extern int SecondaryLastWind;
void CreateArrays();  // creates the four arrays with their capacities
void FreeArrays();

// ---- date-times as day counts (0 = 1899-12-30 00:00) ----
double DateTimeToDays(const QDateTime& dt);
QDateTime DaysToDateTime(double days);
double HoursToDays(double hours);  // hours / 24

// ---- naming ----
QString AscentName(double when);                 // "yymmddhh"
QString AscentRelPath(bool inResults, double when);  // "RESULT/[yyyy/]yymm/yymmddhh"
double AscentNameToTime(const QString& name);    // -1 when not a date
QString BaseName(const QString& path);           // file name without folder and extension
int LastPos(const QString& sub, const QString& s);  // 1-based; Length(S)+1 when absent
int LastPos(const QString& sub, const QString& s, Qt::CaseSensitivity cs);
int LastCharPos(QChar c, const QString& s);
bool InitArchiveDirs(const QString& currentDir, const QDate& today);  // sets ArcRoot, ResultDir, DataDir

// ---- the archive on disk; every component of a path is matched case-insensitively ----
// The disk spelling of every leading component that exists (exact match first),
// the rest as given; the path itself when nothing needs resolving.
QString ResolvePath(const QString& path);
bool FileExists(const QString& path);
bool FolderExists(const QString& path);
QString FirstMatch(const QString& pattern);  // first file matching a name with "?" / "*", or empty
QDateTime FileTime(const QString& path);     // last write, local, seconds rounded down to even
int FileSizeOf(const QString& path);         // -1 when there is no such entry
QString FolderOf(const QString& path);       // with trailing "/"
QString WithSlash(QString path);             // a trailing "/" added when missing; empty stays empty
QString FileNameOf(const QString& path);     // the name without its folder
QString ChangeExt(const QString& path, const QString& ext);  // ext with its dot

// ---- the station's text files are Windows-1251 (Latin-1 where that codec is missing) ----
QByteArray ToWindows1251(const QString& text);
QString FromWindows1251(const QByteArray& bytes);

// ---- navigation and raw-data search ----
// The information beep for lesser conditions (a missing month folder of the raw
// data); the main window sets it to the seam's beep. Does nothing by default.
extern std::function<void()> InfoBeep;
bool LocateAscent();
void FindDataDir();  // with the switches AutoSearchRaw and InArchive
void FindDataDir(bool autoSearchRaw, bool inArchive);
bool FindRawData(bool autoSearchRaw, bool inArchive, QString& tlmFile);
bool ResolveRawExt(QString& path);

// ---- readers ----
bool LoadLevels(const QString& fileName, bool primary);
bool LoadTelemetry(const QString& fileName);
bool LoadCoordinates(const QString& fileName);
