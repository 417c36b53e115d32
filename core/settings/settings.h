// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two settings files, ARCHIVE.INI and AE_STN.INI: where they are looked up,
// how they are decoded, and what the program takes from them at start. Nothing
// is ever written back. StationIndex, HourShift, SoundingInterval and ByYears
// go into the open ascents' state (ArchiveState); the other settings are held
// by the main window in a ArchiveSettings.

#include "core/geo/StationPosition.h"
#include "core/thermo/ThermoSettings.h"

#include <QByteArray>
struct ArchiveState;
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

// The settings that belong to the main window: it keeps one, and its commands
// read the fields they need (MailTo, FloppyPath ...).
struct ArchiveSettings {
  QString MailTo;             // recipient of e-mail sending
  QString MailBody;           // first text of every e-mail body
  bool UseMapi = true;        // e-mail sending offered
  QString EditorName;         // program that edits the notes; empty when none was found
  QString FloppyPath;         // target folder of the floppy copy, ends in "/"
  bool CopyAsMetafile = false;  // charts go to the clipboard as a metafile
  QString ZipDllFolder;       // read for compatibility; the ZIP packer is built in
  uint16_t PrintMargin = 8;   // spaces before every printed text line, 0..80
  QString PrinterFontName;    // font of printed text
  uint8_t PrinterFontSize = 8;  // points, 0..24
  bool ZipForSending = true;  // pack the files into one ZIP before copying or sending
  QString ArchiveFolder;      // the archive's root folder; empty: found from the program's folder
  // AE_STN.INI [STATION] LATITUDE, LONGITUDE, ELEVATION (ReadStationSettings);
  // not valid, with the reason naming the keys, when they are missing or out of range.
  geo::StationPosition StationPosition;
  // ARCHIVE.INI [BUFR] Центр and Подцентр: the originating centre of BUFR messages.
  int BufrCentre = 255;  // 255: missing
  int BufrSubCentre = 0;
  // ARCHIVE.INI [Анализ] Давление в уровнях and Давление: where the surface pressure and the
  // levels' pressure come from.
  thermo::ThermoSettings Thermo;
};

// One sectioned settings file as the profile service sees it: section and key
// names compare case-insensitively, the first occurrence of a key wins, values
// are trimmed and a value enclosed in double quotes loses them.
class ProfileFile {
 public:
  ProfileFile() = default;
  // Reads the file (see DecodeSettingsText); false when it cannot be read, and
  // then every read gives its default.
  bool Load(const QString& path);
  void LoadText(const QString& text);

  bool HasKey(const QString& section, const QString& key) const;
  QString ReadString(const QString& section, const QString& key, const QString& def) const;
  // A missing key or a value that is not a decimal 32-bit integer gives def.
  int32_t ReadInteger(const QString& section, const QString& key, int32_t def) const;
  bool ReadBool(const QString& section, const QString& key, bool def) const;  // 0 = false

 private:
  std::map<std::pair<QString, QString>, QString> Values_;  // keys case-folded
};

// The bytes of a settings file, when it is a regular file of at most 1 MiB;
// otherwise nullopt with the reason (a device, a FIFO, a folder, too large).
std::optional<QByteArray> ReadSettingsFile(const QString& path, QString* why = nullptr);

// Windows-1251 text, unless the bytes are valid UTF-8 holding non-ASCII characters.
QString DecodeSettingsText(const QByteArray& bytes);

// The settings file of that bare name: matched case-insensitively in
// $XDG_CONFIG_HOME/quorx-archive/ (default ~/.config/quorx-archive/), then in
// each folder of $XDG_CONFIG_DIRS (default /etc/xdg) + /quorx-archive/.
// Empty when there is none.
QString FindSettingsFile(const QString& bareName);
QStringList SettingsFolders();

// AE_STN.INI: StationIndex, with its log line when out of range.
void ReadStationSettings(uint32_t& stationIndex);
// AE_STN.INI too: with the station's position, and its log line when the keys
// are there but their values cannot be used.
void ReadStationSettings(uint32_t& stationIndex, geo::StationPosition& position);
// ARCHIVE.INI: HourShift, SoundingInterval, ByYears and the window's settings,
// with the log lines of bad values, in the order they are read.
void ReadArchiveSettings(ArchiveState& state, ArchiveSettings& s);

// The error log's path for a program file: LogPathForProgram (errlog.h).
QString ChooseLogPath(const QString& programPath);
