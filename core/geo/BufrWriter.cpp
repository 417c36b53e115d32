// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/geo/BufrWriter.h"

#include "core/data/LazyLibrary.h"

#include <QMutex>
#include <QMutexLocker>
#include <eccodes.h>
#include <functional>

namespace geo {

namespace {

// ecCodes brings its definition tables, OpenMP, Fortran and image codecs with it;
// only an export to BUFR needs them, so it is loaded then, not linked.
#define QUORX_ECCODES_FUNCTIONS(X)                                                                            \
  X(codes_bufr_handle_new_from_samples) X(codes_handle_delete) X(codes_set_long) X(codes_set_long_array)      \
      X(codes_set_double_array) X(codes_set_string) X(codes_get_message) X(codes_get_error_message)          \
          X(codes_context_get_default) X(codes_context_set_logging_proc)

struct EccodesLibrary {
#define QUORX_DECLARE(f) decltype(&::f) f = nullptr;
  QUORX_ECCODES_FUNCTIONS(QUORX_DECLARE)
#undef QUORX_DECLARE
  QString error;  // why it cannot be used; empty when every function was found
};

const EccodesLibrary& eccodes() {
  static const EccodesLibrary library = [] {
    EccodesLibrary l;
    LazyLibrary file(QStringLiteral(QUORX_ECCODES_LIBRARY));
#define QUORX_TAKE(f) file.Take(l.f, #f);
    QUORX_ECCODES_FUNCTIONS(QUORX_TAKE)
#undef QUORX_TAKE
    l.error = file.Error();
    return l;
  }();
  return library;
}

// This build of ecCodes is not safe across threads.
QMutex& eccodesLock() {
  static QMutex lock;
  return lock;
}

// ecCodes says which value it refused only in its log, which would otherwise go
// to stderr among the export's progress: its first error of a message becomes the
// message's reason. Guarded by eccodesLock().
QString& firstLoggedError() {
  static QString error;
  return error;
}

void keepLoggedError(const codes_context*, int level, const char* text) {
  if (level == CODES_LOG_ERROR && firstLoggedError().isEmpty()) firstLoggedError() = QString::fromUtf8(text).trimmed();
}

// The oldest table version ecCodes holds with 309057 in the form used here
// (pressure to 1 Pa, geopotential height per level): decoders with any later
// tables read it too.
constexpr long masterTablesVersion = 31;
constexpr long highResolutionTemp = 309057;
constexpr long radiosondeLaunchTime = 18;  // code table 0 08 021
constexpr double kelvinOffset = 273.15;
constexpr size_t maximumLevels = 65534;  // the 16-bit replication count, less its missing value

// Flag table 0 08 042 numbers its 18 bits from the most significant one.
constexpr long significanceBit(int flag) { return 1L << (18 - flag); }

long significance(LevelMarks marks) {
  long flags = 0;
  if (marks & LevelMark::Surface) flags |= significanceBit(1);
  if (marks & LevelMark::Tropopause) flags |= significanceBit(3);
  if (marks & LevelMark::MaximumWind) flags |= significanceBit(4);
  return flags;
}

double orMissing(double value) { return std::isfinite(value) ? value : CODES_MISSING_DOUBLE; }

class Message {
 public:
  Message() : handle_(eccodes().codes_bufr_handle_new_from_samples(nullptr, "BUFR4")) {
    if (!handle_) error_ = QStringLiteral("ecCodes has no BUFR4 sample (is libeccodes-data installed?)");
  }
  ~Message() {
    if (handle_) eccodes().codes_handle_delete(handle_);
  }
  Message(const Message&) = delete;
  Message& operator=(const Message&) = delete;

  void set(const char* key, long value) { check(handle_ ? eccodes().codes_set_long(handle_, key, value) : 0, key); }
  void set(const char* key, const std::vector<long>& values) {
    check(handle_ ? eccodes().codes_set_long_array(handle_, key, values.data(), values.size()) : 0, key);
  }
  void set(const char* key, const std::vector<double>& values) {
    check(handle_ ? eccodes().codes_set_double_array(handle_, key, values.data(), values.size()) : 0, key);
  }
  void set(const char* key, const QByteArray& text) {
    size_t length = size_t(text.size());
    check(handle_ ? eccodes().codes_set_string(handle_, key, text.constData(), &length) : 0, key);
  }
  // One value per level, missing where the level does not know it.
  void perLevel(const char* key, const std::vector<SoundingLevel>& levels,
                const std::function<double(const SoundingLevel&)>& value) {
    std::vector<double> values;
    values.reserve(levels.size());
    for (const SoundingLevel& level : levels) values.push_back(orMissing(value(level)));
    set(key, values);
  }

  QByteArray bytes() {
    set("pack", 1L);
    if (!error_.isEmpty()) return {};
    const void* data = nullptr;
    size_t size = 0;
    check(eccodes().codes_get_message(handle_, &data, &size), "message");
    return error_.isEmpty() ? QByteArray(static_cast<const char*>(data), qsizetype(size)) : QByteArray();
  }
  QString error() const { return error_; }

 private:
  void check(int status, const char* key) {
    if (status == 0 || !error_.isEmpty()) return;
    error_ = QStringLiteral("BUFR: ") + QString::fromLatin1(key) + QStringLiteral(": ") +
             QString::fromUtf8(eccodes().codes_get_error_message(status));
    if (!firstLoggedError().isEmpty()) error_ += QStringLiteral(" (") + firstLoggedError() + QLatin1Char(')');
  }

  codes_handle* handle_;
  QString error_;
};

// What the message cannot be built without, named by the keys that give it.
QString missingInput(const BufrSounding& sounding) {
  if (!wmoStation(sounding.stationIndex))
    return QStringLiteral("No WMO station number: AE_STN.INI [STATION] INDEX is not set");
  if (!sounding.station.valid)
    return QStringLiteral("The station position is not usable: ") + sounding.station.reason;
  if (!sounding.launch.isValid()) return QStringLiteral("The ascent has no date and term");
  if (sounding.levels.empty()) return QStringLiteral("The ascent has no levels");
  if (sounding.levels.size() > maximumLevels) return QStringLiteral("The ascent has more levels than BUFR can carry");
  if (sounding.originatingCentre < 0 || sounding.originatingCentre > 65535 || sounding.originatingSubCentre < 0 ||
      sounding.originatingSubCentre > 65535)
    return QStringLiteral("ARCHIVE.INI [BUFR] Центр and Подцентр must be 0 to 65535");
  return {};
}

void writeSectionOne(Message& message, const BufrSounding& sounding, const QDateTime& launch) {
  message.set("edition", 4L);
  message.set("masterTableNumber", 0L);
  message.set("bufrHeaderCentre", long(sounding.originatingCentre));
  message.set("bufrHeaderSubCentre", long(sounding.originatingSubCentre));
  message.set("updateSequenceNumber", 0L);
  message.set("dataCategory", 2L);                  // vertical soundings other than satellite
  message.set("internationalDataSubCategory", 4L);  // upper-wind, temperature and humidity from a fixed land station
  message.set("dataSubCategory", 0L);
  message.set("masterTablesVersionNumber", masterTablesVersion);
  message.set("localTablesVersionNumber", 0L);
  message.set("typicalYear", long(launch.date().year()));
  message.set("typicalMonth", long(launch.date().month()));
  message.set("typicalDay", long(launch.date().day()));
  message.set("typicalHour", long(launch.time().hour()));
  message.set("typicalMinute", long(launch.time().minute()));
  message.set("typicalSecond", long(launch.time().second()));
  message.set("numberOfSubsets", 1L);
  message.set("observedData", 1L);
  message.set("compressedData", 0L);
}

void writeStation(Message& message, const BufrSounding& sounding, const QDateTime& launch) {
  const WmoStation wmo = *wmoStation(sounding.stationIndex);
  // A station with a traditional WMO index has the WIGOS identifier 0-20000-0-IIiii.
  message.set("wigosIdentifierSeries", 0L);
  message.set("wigosIssuerOfIdentifier", 20000L);
  message.set("wigosIssueNumber", 0L);
  message.set("wigosLocalIdentifierCharacter", QByteArray::number(sounding.stationIndex).rightJustified(5, '0'));
  message.set("blockNumber", long(wmo.block));
  message.set("stationNumber", long(wmo.station));
  message.set("timeSignificance", radiosondeLaunchTime);
  message.set("year", long(launch.date().year()));
  message.set("month", long(launch.date().month()));
  message.set("day", long(launch.date().day()));
  message.set("hour", long(launch.time().hour()));
  message.set("minute", long(launch.time().minute()));
  message.set("second", long(launch.time().second()));
  message.set("latitude", std::vector<double>{sounding.station.latitudeDeg});
  message.set("longitude", std::vector<double>{sounding.station.longitudeDeg});
  message.set("heightOfStationGroundAboveMeanSeaLevel", std::vector<double>{sounding.station.elevationM});
  message.set("height", std::vector<double>{sounding.station.elevationM});  // of the release point
}

void writeLevels(Message& message, const BufrSounding& sounding) {
  const std::vector<SoundingLevel>& levels = sounding.levels;
  const std::vector<GeoPoint> points = geographicTrajectory(sounding.station, levels);
  std::vector<double> latitude;
  std::vector<double> longitude;
  std::vector<long> flags;
  for (size_t i = 0; i < levels.size(); ++i) {
    latitude.push_back(orMissing(points[i].latitudeDeg - sounding.station.latitudeDeg));
    longitude.push_back(orMissing(std::remainder(points[i].longitudeDeg - sounding.station.longitudeDeg, 360.0)));
    flags.push_back(significance(levels[i].marks));
  }
  message.perLevel("timePeriod", levels, [](const SoundingLevel& l) { return std::round(l.timeS); });
  message.set("extendedVerticalSoundingSignificance", flags);
  message.perLevel("pressure", levels, [](const SoundingLevel& l) { return std::round(l.pressurePa); });
  message.perLevel("nonCoordinateGeopotentialHeight", levels,
                   [](const SoundingLevel& l) { return std::round(l.heightGpm); });
  message.set("latitudeDisplacement", latitude);
  message.set("longitudeDisplacement", longitude);
  message.perLevel("airTemperature", levels, [](const SoundingLevel& l) { return l.temperatureC + kelvinOffset; });
  message.perLevel("dewpointTemperature", levels, [](const SoundingLevel& l) { return l.dewPointC + kelvinOffset; });
  message.perLevel("windDirection", levels, [](const SoundingLevel& l) { return std::round(l.windDirectionDeg); });
  message.perLevel("windSpeed", levels, [](const SoundingLevel& l) { return l.windSpeedMs; });
}

}  // namespace

std::optional<WmoStation> wmoStation(uint32_t index) {
  if (index == 0 || index > 99999) return std::nullopt;
  return WmoStation{int(index / 1000), int(index % 1000)};
}

bool loadEccodes(QString* reason) {
  if (reason) *reason = eccodes().error;
  return eccodes().error.isEmpty();
}

Encoded bufrMessage(const BufrSounding& sounding) {
  Encoded out;
  out.error = missingInput(sounding);
  if (!out.error.isEmpty()) return out;
  if (!loadEccodes(&out.error)) {
    out.error = QStringLiteral("BUFR needs the ecCodes library: ") + out.error;
    return out;
  }
  const QDateTime launch = sounding.launch.toUTC();

  QMutexLocker locker(&eccodesLock());
  eccodes().codes_context_set_logging_proc(eccodes().codes_context_get_default(), keepLoggedError);
  firstLoggedError().clear();
  Message message;
  writeSectionOne(message, sounding, launch);
  // The levels are one extended delayed replication; the wind shear data that
  // follows them in the template is not measured here and is replicated no times.
  message.set("inputExtendedDelayedDescriptorReplicationFactor", std::vector<long>{long(sounding.levels.size())});
  message.set("inputDelayedDescriptorReplicationFactor", std::vector<long>{0});
  message.set("unexpandedDescriptors", std::vector<long>{highResolutionTemp});
  writeStation(message, sounding, launch);
  writeLevels(message, sounding);
  out.bytes = message.bytes();
  out.error = message.error();
  return out;
}

}  // namespace geo
