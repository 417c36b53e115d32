// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/settings.h"

#include "core/data/arcdata.h"
#include "core/data/errlog.h"
#include "resources/rs_delivery.h"
#include "resources/rs_geo.h"
#include "resources/rs_main.h"
#include "resources/rs_thermo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

#include <QScopeGuard>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include <ini.h>

// ---- decoding and parsing ----

QString DecodeSettingsText(const QByteArray& bytes) {
  bool nonAscii = false;
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) {
      nonAscii = true;
      break;
    }
  if (nonAscii) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    return FromWindows1251(bytes);
  }
  return QString::fromLatin1(bytes);
}

namespace {

constexpr qint64 MaxSettingsFileSize = 1024 * 1024;
constexpr int MaxSettingsLine = 1 << 20;  // the parser's line buffer

QString Fold(const QString& s) { return s.toCaseFolded(); }

struct ParseTarget {
  std::map<std::pair<QString, QString>, QString>* Values;
};

int IniHandler(void* user, const char* section, const char* name, const char* value) {
  auto* t = static_cast<ParseTarget*>(user);
  QString v = QString::fromUtf8(value ? value : "").trimmed();
  if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'))) v = v.mid(1, v.size() - 2);
  // The first occurrence of a key wins, as with the profile service.
  t->Values->emplace(std::make_pair(Fold(QString::fromUtf8(section).trimmed()), Fold(QString::fromUtf8(name).trimmed())),
                     v);
  return 1;
}

void ConfigureIni() {
  // Settings values are taken whole: a ";" inside a value is text, not a comment,
  // indented lines are no continuation, and long lines are read in full.
  ini_allow_inline_comments = false;
  ini_allow_multiline = false;
  ini_use_stack = false;
  ini_allow_realloc = true;
  ini_max_line = MaxSettingsLine;
}

}  // namespace

std::optional<QByteArray> ReadSettingsFile(const QString& path, QString* why) {
  const QByteArray native = QFile::encodeName(path);
  // Not blocking on the open: a FIFO put there would stop the start for ever.
  const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (why) *why = QString::fromLocal8Bit(std::strerror(errno));
    return std::nullopt;
  }
  const auto closeFd = qScopeGuard([fd] { ::close(fd); });
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (why) *why = QStringLiteral("not a regular file");
    return std::nullopt;
  }
  if (st.st_size > MaxSettingsFileSize) {
    if (why) *why = QStringLiteral("larger than 1 MiB");
    return std::nullopt;
  }
  QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
  qsizetype have = 0;
  while (have < bytes.size()) {
    const ssize_t got = ::read(fd, bytes.data() + have, size_t(bytes.size() - have));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    have += got;
  }
  bytes.truncate(have);
  return bytes;
}

bool ProfileFile::Load(const QString& path) {
  Values_.clear();
  if (path.isEmpty()) return false;
  QString why;
  const std::optional<QByteArray> bytes = ReadSettingsFile(path, &why);
  if (!bytes) {
    // The defaults stand; the log says which file was passed over and why.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) AppendToLog(path + QLatin1Char('\t') + why);
    return false;
  }
  LoadText(DecodeSettingsText(*bytes));
  return true;
}

void ProfileFile::LoadText(const QString& text) {
  Values_.clear();
  ConfigureIni();
  // Lines the parser cannot take whole are dropped whole and logged: a line
  // beyond its buffer would be cut and its rest read as another setting, and a
  // NUL byte would end the parsing there.
  QByteArray utf8;
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QByteArray line = lines[i].toUtf8();
    if (line.size() >= MaxSettingsLine - 1 || line.contains('\0')) {
      AppendToLog(QStringLiteral("line %1\t").arg(i + 1) +
                  (line.contains('\0') ? QStringLiteral("NUL byte") : QStringLiteral("line too long")));
      continue;
    }
    utf8 += line;
    utf8 += '\n';
  }
  ParseTarget t{&Values_};
  ini_parse_string(utf8.constData(), &IniHandler, &t);
}

bool ProfileFile::HasKey(const QString& section, const QString& key) const {
  return Values_.count(std::make_pair(Fold(section), Fold(key))) != 0;
}

QString ProfileFile::ReadString(const QString& section, const QString& key, const QString& def) const {
  auto it = Values_.find(std::make_pair(Fold(section), Fold(key)));
  return it == Values_.end() ? def : it->second;
}

int32_t ProfileFile::ReadInteger(const QString& section, const QString& key, int32_t def) const {
  auto it = Values_.find(std::make_pair(Fold(section), Fold(key)));
  if (it == Values_.end()) return def;
  bool ok = false;
  const int v = it->second.toInt(&ok, 10);
  return ok ? v : def;
}

bool ProfileFile::ReadBool(const QString& section, const QString& key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

// ---- where the files are ----

QStringList SettingsFolders() {
  QStringList out;
  QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (home.isEmpty() || !QDir::isAbsolutePath(home)) home = QDir::homePath() + QStringLiteral("/.config");
  out << QDir::cleanPath(home) + QStringLiteral("/quorx-archive/");
  QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
  if (dirs.isEmpty()) dirs = QStringLiteral("/etc/xdg");
  for (const QString& d : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
    if (QDir::isAbsolutePath(d)) out << QDir::cleanPath(d) + QStringLiteral("/quorx-archive/");
  return out;
}

QString FindSettingsFile(const QString& bareName) {
  for (const QString& folder : SettingsFolders()) {
    const QDir dir(folder);
    if (!dir.exists()) continue;
    // An exact spelling first, then any spelling of the name. Whatever stands
    // there is the file (a device, a FIFO or a folder too): reading it then
    // passes it over with a log line, rather than silently taking another.
    const QFileInfo exact(dir.filePath(bareName));
    if (exact.exists() || exact.isSymLink()) return dir.filePath(bareName);
    QStringList names = dir.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& n : names)
      if (n.compare(bareName, Qt::CaseInsensitive) == 0) return dir.filePath(n);
  }
  return {};
}

// ---- reading at start ----

namespace {

void ReadStationIndex(const ProfileFile& ini, uint32_t& StationIndex) {
  const uint32_t index = static_cast<uint32_t>(ini.ReadInteger(rsMainSectionStation, rsMainKeyIndex, 0));
  if (index > 39999 || index < 20000) {
    AppendToLog(rsMainKeyIndex + QLatin1Char('\t') + QString::number(index));
    StationIndex = 0;
  } else {
    StationIndex = index;
  }
}

}  // namespace

void ReadStationSettings(uint32_t& StationIndex) {
  ProfileFile ini;
  ini.Load(FindSettingsFile(rsMainStationIni));
  ReadStationIndex(ini, StationIndex);
}

void ReadStationSettings(uint32_t& StationIndex, geo::StationPosition& position) {
  ProfileFile ini;
  ini.Load(FindSettingsFile(rsMainStationIni));
  ReadStationIndex(ini, StationIndex);
  const QString& station = rsMainSectionStation;
  const QString latitude = ini.ReadString(station, rsGeoKeyLatitude, QString());
  const QString longitude = ini.ReadString(station, rsGeoKeyLongitude, QString());
  const QString elevation = ini.ReadString(station, rsGeoKeyElevation, QString());
  position = geo::parseStationPosition(latitude, longitude, elevation);
  // A station without the keys has no position, which is no error; values
  // written but unusable are.
  if (!position.valid && position.written) AppendToLog(position.reason);
}

void ReadArchiveSettings(ArchiveState& state, ArchiveSettings& s) {
  ProfileFile ini;
  ini.Load(FindSettingsFile(rsMainArchiveIni));
  const QString& setup = rsMainSectionSetup;

  const int shift = ini.ReadInteger(setup, rsMainKeyShift, 2);
  state.HourShift = (shift >= -14 && shift <= 14) ? static_cast<int8_t>(shift) : 0;

  const int interval = ini.ReadInteger(setup, rsMainKeyInterval, 12);
  state.SoundingInterval = (interval >= 6 && interval <= 24) ? static_cast<uint8_t>(interval) : 12;

  state.ByYears = ini.ReadBool(setup, rsMainKeyByYears, false);

  s.MailTo = ini.ReadString(setup, rsMainKeyMailTo, QStringLiteral(QUORX_DEFAULT_MAIL_TO));
  s.MailBody = ini.ReadString(setup, rsMainKeyMailBody, QString());
  s.UseMapi = ini.ReadBool(setup, rsMainKeyMapi, true);

  s.EditorName = ini.ReadString(setup, rsMainKeyEditor, rsMainDefaultEditor);
  if (s.EditorName.isEmpty() || QStandardPaths::findExecutable(s.EditorName).isEmpty()) {
    AppendToLog(s.EditorName);
    s.EditorName.clear();
  }

  // The default folder is taken without looking, as the floppy drive was;
  // a path the user wrote keeps its spelling.
  QString floppy = ini.ReadString(setup, rsMainKeyFloppy, rsDlvFloppyDefault);
  if (!floppy.endsWith(QLatin1Char('/'))) floppy += QLatin1Char('/');
  if (floppy != rsDlvFloppyDefault && !FolderExists(floppy)) floppy = rsDlvFloppyDefault;
  s.FloppyPath = floppy;

  s.CopyAsMetafile = ini.ReadBool(setup, rsMainKeyWmf, false);

  const QString& print = rsMainSectionPrint;
  uint8_t margin = static_cast<uint8_t>(ini.ReadInteger(print, rsMainKeyMargin, 8) & 0xFF);
  if (margin > 80) {
    AppendToLog(rsMainKeyMargin + QLatin1Char('\t') + QString::number(margin));
    margin = 8;
  }
  s.PrintMargin = margin;
  s.PrinterFontName = ini.ReadString(print, rsMainKeyFont, rsMainDefaultPrinterFont);
  uint8_t size = static_cast<uint8_t>(ini.ReadInteger(print, rsMainKeySize, 8) & 0xFF);
  if (size > 24) {
    AppendToLog(rsMainKeySize + QLatin1Char('\t') + QString::number(size));
    size = 8;
  }
  s.PrinterFontSize = size;

  // The ZIP packer is linked in, so the library folder names nothing to load.
  s.ZipDllFolder = ini.ReadString(setup, rsMainKeyZipDll, QString());
  s.ZipForSending = true;

  s.ArchiveFolder = ini.ReadString(setup, rsMainKeyArchive, QString());

  // Common code table C-1/C-11 numbers; anything else keeps the default and is logged.
  const auto centre = [&ini](const QString& key, int def) {
    const QString text = ini.ReadString(rsGeoSectionBufr, key, QString()).trimmed();
    if (text.isEmpty()) return def;
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (ok && value >= 0 && value <= 65535) return value;
    AppendToLog(rsGeoSectionBufr + QLatin1Char(' ') + key + QLatin1Char('\t') + text);
    return def;
  };
  s.BufrCentre = centre(rsGeoKeyCentre, 255);
  s.BufrSubCentre = centre(rsGeoKeySubCentre, 0);

  s.Thermo.levelPressures = ini.ReadBool(rsThermoSectionAnalysis, rsThermoKeyLevelPressures, false);
  // An empty pattern is kept: it switches the protocol off as a source. An invalid one is
  // reported with each ascent it fails on, and the default is used there.
  s.Thermo.protocolPattern =
      ini.ReadString(rsThermoSectionAnalysis, rsThermoKeyPressurePattern, thermo::DefaultProtocolPressurePattern);
}

// ---- the error log's place ----

QString ChooseLogPath(const QString& programPath) { return LogPathForProgram(programPath); }
