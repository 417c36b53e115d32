// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/export/Messages.h"

#include "core/export/ExportRun.h"
#include "resources/Language.h"
#include "resources/rs_main.h"
#include "resources/rs_selection.h"

#include <QHash>
#include <QRegularExpression>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <locale.h>

namespace exporter {

namespace {

// Every message of the command line, English first. A message added in
// English is added here with its Russian.
const char* const messageTable[][2] = {
    {"Usage:", "Использование:"},
    {"unknown format: %1", "неизвестный формат: %1"},
    {"format not available in this build: %1", "формат недоступен в этой сборке: %1"},
    {"no format given", "не задан ни один формат"},
    {"bad number of jobs: %1", "неверное число заданий: %1"},
    {"bad size: %1", "неверный размер: %1"},
    {"bad date for --%1: %2", "неверная дата в --%1: %2"},
    {"the range ends before it starts: --to %1 lies before --from %2",
     "диапазон кончается раньше, чем начинается: --to %1 раньше --from %2"},
    {"the output folder is empty: --out needs a folder", "пустое имя папки: --out требует папку"},
    {"bad time limit: %1", "неверный предел времени: %1"},
    {"no archive: %1 does not exist", "нет архива: папки %1 не существует"},
    {"the output folder %1 lies inside the archive %2", "папка вывода %1 лежит внутри архива %2"},
    {"--from and --to choose from the archive; they cannot be used with named files",
     "--from и --to выбирают выпуски из архива; с указанными файлами их использовать нельзя"},
    {"%1: the export process could not be started", "%1: процесс экспорта не запускается"},
    {"%1: the export of ascent %2 took longer than %3 s and was stopped",
     "%1: экспорт выпуска %2 длился дольше %3 с и был остановлен"},
    {"%1: the export process ended unexpectedly", "%1: процесс экспорта неожиданно завершился"},
    {"%1: not enough memory to export this ascent", "%1: не хватает памяти для экспорта этого выпуска"},
    {"%1: another ascent of this name is exported already", "%1: выпуск с этим именем уже экспортируется"},
    {"no ascent to export", "нет выпусков для экспорта"},
    {"left %1", "осталось %1"},  // the time the progress bar expects the run still to take
    {"cannot create the output folder %1", "не удаётся создать папку вывода %1"},
    {"%1: no raw data (telemetry and coordinates); not written: %2",
     "%1: нет сырых данных (телеметрии и координат); не записаны: %2"},
    {"%1: no telemetry data; not written: %2", "%1: нет данных телеметрии; не записаны: %2"},
    {"%1: no coordinate data; not written: %2", "%1: нет данных координат; не записаны: %2"},
    // The chart writer's reasons.
    {"the png and bmp pictures cannot be drawn: no thread can be made (a limit on the processes or threads of the "
     "user)",
     "рисунки png и bmp не рисуются: не удаётся создать поток (предел числа процессов или потоков пользователя)"},
    {"cannot write the PDF", "не удаётся записать PDF"},
    {"cannot write the PNG", "не удаётся записать PNG"},
    {"cannot write the picture", "не удаётся записать рисунок"},
    // The window's command line.
    {"unknown option: %1", "неизвестный параметр: %1"},
    {"the option %1 needs a value", "параметру %1 нужно значение"},
    {"only one folder or one ascent file can be given", "можно указать только одну папку или один файл"},
    {"unknown command: %1 (the commands are %2)", "неизвестная команда: %1 (команды: %2)"},
    {"%1: no such folder or ascent file (.EDT)", "%1: нет такой папки или файла выпуска (.EDT)"},
    {"the window needs a display, and there is none (DISPLAY and WAYLAND_DISPLAY are not set).\n"
     "Without a display the program runs its command-line commands (quorx-archive COMMAND --help):",
     "окну нужен дисплей, а его нет (DISPLAY и WAYLAND_DISPLAY не заданы).\n"
     "Без дисплея программа выполняет команды командной строки (quorx-archive КОМАНДА --help):"},
    {"the window cannot connect to the display %1.\n"
     "Without a display the program runs its command-line commands (quorx-archive COMMAND --help):",
     "окно не может подключиться к дисплею %1.\n"
     "Без дисплея программа выполняет команды командной строки (quorx-archive КОМАНДА --help):"},
    {"Export ascents to csv, json, nc and chart formats.", "Экспорт выпусков в csv, json, nc и форматы графиков."},
    {"Climate of the archive (csv, json, nc) and an ascent against it.",
     "Климат архива (csv, json, nc) и выпуск на его фоне."},
    {"Time-height section of a range of ascents (png, svg, pdf, csv).",
     "Разрез по времени для диапазона выпусков (png, svg, pdf, csv)."},
    {"bad language for --lang: %1 (the languages are ru and en)", "неверный язык в --lang: %1 (языки: ru и en)"},
    {"Viewer of a radiosonde station's ascent archive.", "Просмотр архива радиозондирования станции."},
    {"The archive folder (holding RESULT and DATA) or an ascent file (.EDT) to open.",
     "Папка архива (с папками RESULT и DATA) или файл выпуска (.EDT), который открыть."},
    // The geographic formats' settings.
    {"%1 needs the station position in AE_STN.INI [STATION]: LATITUDE and LONGITUDE in decimal degrees "
     "(north and east positive), ELEVATION in metres above sea level. %2",
     "для %1 нужны координаты станции в AE_STN.INI [STATION]: LATITUDE и LONGITUDE в десятичных градусах "
     "(север и восток положительны), ELEVATION в метрах над уровнем моря. %2"},
    {"%1 needs the station's WMO number: AE_STN.INI [STATION] INDEX is not set (20000..39999).",
     "для %1 нужен номер станции ВМО: не задан AE_STN.INI [STATION] INDEX (20000..39999)."},
    {"%1: the levels' latitude and longitude are left out. %2", "%1: широта и долгота уровней не записаны. %2"},
    // The reasons of the data readers.
    {"cannot open", "не открывается"},
    {"header short", "заголовок короче положенного"},
    {"records shorter than expected", "записи короче положенного"},
    {"partial record at the end", "неполная запись в конце"},
    {"file shrank while read", "файл уменьшился во время чтения"},
    {"file too large", "файл слишком велик"},
    {"out of memory", "не хватает памяти"},
    {"bad surface pressure: %1 (hPa from 500 to 1100)", "неверное давление у земли: %1 (гПа от 500 до 1100)"},
    {"--surface-pressure is for the export of one ascent file, not a range or several files",
     "--surface-pressure задаётся для выгрузки одного файла выпуска, не для диапазона и не для нескольких файлов"},
};

const QHash<QString, QString>& russianTexts() {
  static const QHash<QString, QString> texts = [] {
    QHash<QString, QString> t;
    for (const auto& row : messageTable) t.insert(QString::fromUtf8(row[0]), QString::fromUtf8(row[1]));
    return t;
  }();
  return texts;
}

bool russian() { return messageLanguage() == MessageLanguage::Russian; }

}  // namespace

MessageLanguage messageLanguage() {
  return language::messageLanguage() == language::Language::Russian ? MessageLanguage::Russian
                                                                     : MessageLanguage::English;
}

QString commandText(const char* english) {
  const QString text = QString::fromUtf8(english);
  if (!russian()) return text;
  return russianTexts().value(text, text);
}

QString commandReason(const QString& reason) {
  if (!russian()) return reason;
  if (const auto found = russianTexts().constFind(reason); found != russianTexts().cend()) return *found;
  // The option parser's own errors.
  static const struct {
    QRegularExpression english;
    const char* russian;
  } parserErrors[] = {
      {QRegularExpression(QStringLiteral("^Unknown options?:? '?(.*?)'?\\.$")), "неизвестный параметр: %1"},
      {QRegularExpression(QStringLiteral("^Missing value after '(.*)'\\.$")), "нет значения после %1"},
      {QRegularExpression(QStringLiteral("^Unexpected value after '(.*)'\\.$")), "лишнее значение после %1"},
  };
  for (const auto& e : parserErrors)
    if (const QRegularExpressionMatch m = e.english.match(reason); m.hasMatch())
      return QString::fromUtf8(e.russian).arg(m.captured(1));
  return reason;
}

QString systemErrorText(int error) {
  // The C library's own Russian of the reasons a file can fail for.
  static const struct {
    int error;
    const char* russian;
  } russianErrors[] = {
      {ENOSPC, "На устройстве не осталось свободного места"},
      {EACCES, "Отказано в доступе"},
      {EPERM, "Операция не позволена"},
      {ENOENT, "Нет такого файла или каталога"},
      {ENOTDIR, "Это не каталог"},
      {EISDIR, "Это каталог"},
      {EEXIST, "Файл существует"},
      {EFBIG, "Файл слишком велик"},
      {EROFS, "Файловая система доступна только для чтения"},
      {EIO, "Ошибка ввода/вывода"},
      {EDQUOT, "Превышена дисковая квота"},
      {ENOMEM, "Невозможно выделить память"},
      {ENAMETOOLONG, "Слишком длинное имя файла"},
      {ELOOP, "Слишком много уровней символьных ссылок"},
      {EMFILE, "Слишком много открытых файлов"},
      {ENFILE, "Слишком много открытых файлов в системе"},
      {EBUSY, "Устройство или ресурс занято"},
      {EXDEV, "Неверная ссылка между устройствами"},
      {EAGAIN, "Ресурс временно недоступен"},
      {EINVAL, "Недопустимый аргумент"},
      {ESTALE, "Устаревший дескриптор файла"},
      {ENXIO, "Нет такого устройства или адреса"},
      {ENODEV, "Нет такого устройства"},
  };
  if (russian()) {
    for (const auto& e : russianErrors)
      if (e.error == error) return QString::fromUtf8(e.russian);
    return QString::fromLocal8Bit(std::strerror(error));
  }
  // The C locale's texts are the English ones, whatever the user's locale is.
  static const locale_t english = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
  return QString::fromLocal8Bit(english ? strerror_l(error, english) : std::strerror(error));
}

QString fileNotFoundText() { return russian() ? rsSelFileNotFound : QStringLiteral(": file not found"); }

QString fileReadErrorText() { return russian() ? rsMainReadError : QStringLiteral(": cannot read the file"); }

QString missingRawDataText(const Ascent& ascent, const QStringList& formats) {
  const bool noTelemetry = ascent.telemetryPath.isEmpty() || ascent.telemetry.empty();
  const bool noCoordinates = ascent.coordinatesPath.isEmpty() || ascent.coordinates.empty();
  QStringList missing;
  if (formats.contains(QStringLiteral("csv"))) {
    // A table is written whenever its file was found, even with no record.
    if (ascent.telemetryPath.isEmpty()) missing << ascent.name + QStringLiteral(".telemetry.csv");
    if (ascent.coordinatesPath.isEmpty()) missing << ascent.name + QStringLiteral(".coordinates.csv");
  }
  // A chart with nothing to show is not drawn.
  for (const QString& format : formats) {
    if (!chartFormats.contains(format) || format == QLatin1String("report")) continue;
    if (noTelemetry) missing << ascent.name + QStringLiteral(".tlm.") + format;
    if (noCoordinates) missing << ascent.name + QStringLiteral(".crd.") + format;
  }
  if (missing.isEmpty()) return {};
  const char* what = noTelemetry && noCoordinates ? "%1: no raw data (telemetry and coordinates); not written: %2"
                     : noTelemetry                ? "%1: no telemetry data; not written: %2"
                                                  : "%1: no coordinate data; not written: %2";
  return commandText(what).arg(ascent.name, missing.join(QStringLiteral(", ")));
}

// The settings reader says what is wrong with the station's position in English
// ("AE_STN.INI [STATION]: LATITUDE is not set; ..."); a Russian message says it in Russian.
QString stationPositionText(QString reason) {
  if (!russian()) return reason;
  static const struct {
    QRegularExpression english;
    QString russian;
  } pieces[] = {
      {QRegularExpression(QStringLiteral("\\b([A-Z]+) is not set")), QStringLiteral("не задан \\1")},
      {QRegularExpression(QStringLiteral("\\b([A-Z]+) (\"[^\"]*\") is not a decimal number")),
       QStringLiteral("\\1 \\2 — не десятичное число")},
      {QRegularExpression(QStringLiteral("\\b([A-Z]+) (\"[^\"]*\") is not between (\\S+) and (\\S+?)(?=;|\\.$|$)")),
       QStringLiteral("\\1 \\2 — не от \\3 до \\4")},
  };
  for (const auto& piece : pieces) reason.replace(piece.english, piece.russian);
  return reason;
}

// Why a KML, GPX or BUFR file could not be made, as the track and BUFR writers say it in
// English, in the messages language; a library's own words after a known start stay as they are.
QString geoWriterText(const QString& reason) {
  if (!russian()) return reason;
  static const char* const starts[][2] = {
      {"No level has a position (X, Y and Z)", "ни у одного уровня нет положения (X, Y и Z)"},
      {"No WMO station number: AE_STN.INI [STATION] INDEX is not set",
       "нет номера станции ВМО: не задан AE_STN.INI [STATION] INDEX"},
      {"The ascent has no date and term", "у выпуска нет даты и срока"},
      {"The ascent has no levels", "у выпуска нет уровней"},
      {"The ascent has more levels than BUFR can carry", "у выпуска больше уровней, чем вмещает BUFR"},
      {"ARCHIVE.INI [BUFR] Центр and Подцентр must be 0 to 65535",
       "ARCHIVE.INI [BUFR] Центр и Подцентр должны быть от 0 до 65535"},
      {"ecCodes has no BUFR4 sample (is libeccodes-data installed?)",
       "в ecCodes нет образца BUFR4 (установлен ли libeccodes-data?)"},
      {"BUFR needs the ecCodes library: ", "для BUFR нужна библиотека ecCodes: "},
  };
  static const QString unusable = QStringLiteral("The station position is not usable: ");
  if (reason.startsWith(unusable))
    return QStringLiteral("положение станции непригодно: ") + stationPositionText(reason.mid(unusable.size()));
  for (const auto& start : starts) {
    const QString english = QString::fromUtf8(start[0]);
    if (reason.startsWith(english)) return QString::fromUtf8(start[1]) + reason.mid(english.size());
  }
  return reason;
}

QString topLevelUsage(const QString& commands) {
  if (russian())
    return QStringLiteral(
               "Использование: quorx-archive [ПАПКА | ФАЙЛ.EDT]\n"
               "       quorx-archive КОМАНДА [параметры] (quorx-archive КОМАНДА --help)\n\n"
               "Просмотр архива радиозондирования станции.\n\n"
               "Аргументы:\n"
               "  ПАПКА | ФАЙЛ.EDT  Папка архива (с папками RESULT и DATA) или файл выпуска (.EDT), который открыть.\n\n"
               "Команды:\n%1\n"
               "Параметры:\n"
               "  -h, --help        Показать эту справку.\n"
               "  -v, --version     Показать версию программы.\n"
               "  --lang ru|en      Язык окна, графиков, отчёта и сообщений (иначе язык пользователя).\n")
        .arg(commands);
  return QStringLiteral(
             "Usage: quorx-archive [DIR | FILE.EDT]\n"
             "       quorx-archive COMMAND [options] (quorx-archive COMMAND --help)\n\n"
             "Viewer of a radiosonde station's ascent archive.\n\n"
             "Arguments:\n"
             "  DIR | FILE.EDT  The archive folder (holding RESULT and DATA) or an ascent file (.EDT) to open.\n\n"
             "Commands:\n%1\n"
             "Options:\n"
             "  -h, --help      Displays this help.\n"
             "  -v, --version   Displays version information.\n"
             "  --lang ru|en    The language of the window, charts, report and messages (else the user's).\n")
      .arg(commands);
}

}  // namespace exporter
