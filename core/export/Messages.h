// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line's messages in one language: Russian where --lang, LANGUAGE or
// the user's messages locale names Russian, English everywhere else (C, POSIX, en_*).
// The window's texts follow the interface's language (resources/Language.h).

#include "core/export/AscentSource.h"

#include <QString>
#include <QStringList>
#include <memory>

class QCommandLineParser;
class QTranslator;

namespace thermo {
struct PressureNote;
}
namespace geo {
struct StationPosition;
}

namespace exporter {

enum class MessageLanguage { English, Russian };

// From --lang, else LANGUAGE, else LC_ALL, LC_MESSAGES or LANG (the first that is
// set, as the C library takes it).
MessageLanguage messageLanguage();

// A message written in English in the code, in the messages language: as it
// is, or its Russian from the table (with the same %1, %2 ... places).
QString commandText(const char* english);

// A reason from below the command line (the data readers, the option parser)
// in the messages language; one that is not known is passed on as it is.
QString commandReason(const QString& reason);

// The system's reason for an error number (errno) in the messages language,
// whatever language the C library's own texts are in.
QString systemErrorText(int error);

// After a file's path: the file is missing, or it could not be read.
QString fileNotFoundText();
QString fileReadErrorText();

// The line that says which files an ascent without its raw data did not get
// (the telemetry and coordinate tables and charts) for the formats asked for;
// empty when none is missing.
QString missingRawDataText(const Ascent& ascent, const QStringList& formats);

// Why the KML, GPX or BUFR writer could not make its file, in the messages language (the
// writers say it in English; a library's own words after a known start stay as they are).
QString geoWriterText(const QString& reason);

// What is wrong with each of the station position's keys, in the messages language, from the
// faults the position records: "AE_STN.INI [STATION]: LATITUDE "95" is not between -90 and 90;
// ELEVATION is not set." (a station that set none of them is told which to set).
QString stationKeysText(const geo::StationPosition& station);

// Why the thermodynamics did not use a surface pressure or levels' own pressures, or a pattern
// that is no regular expression, in the messages language (the error log has it in the
// interface's).
QString thermoNoteText(const thermo::PressureNote& note);

// While it lives, the option parser's own words (the help's headings, the texts of
// --help, --help-all and --version, its errors) come in the messages language, its
// errors in English for commandReason, whatever translation of the toolkit the
// process installed for its windows. Made before the parser's help option is added.
class ParserTexts {
 public:
  ParserTexts();
  ~ParserTexts();
  ParserTexts(const ParserTexts&) = delete;
  ParserTexts& operator=(const ParserTexts&) = delete;

 private:
  std::unique_ptr<QTranslator> translator_;
};

// A subcommand's --help: its usage line, the parser's description, options and
// arguments, then its exit statuses; usage and exitStatus are written in English
// and come in the messages language.
QString commandHelp(const QCommandLineParser& parser, const char* usage, const char* exitStatus);

// A subcommand's usage line after a usage error: the same line as its help's.
QString usageLine(const char* usage);

// The program's own usage text, the same for --help and for a command line it
// cannot take; commands: one line per subcommand.
QString topLevelUsage(const QString& commands);

}  // namespace exporter
