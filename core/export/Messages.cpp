// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/export/Messages.h"

#include "core/export/ExportRun.h"
#include "core/geo/StationPosition.h"
#include "resources/Language.h"
#include "resources/rs_main.h"
#include "resources/rs_selection.h"
#include "core/thermo/Pressure.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>
#include <QTranslator>
#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <locale.h>
#include <optional>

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
    {"%1: no station position, so the latitude and longitude are left out. %2",
     "%1: нет координат станции, поэтому широта и долгота не записаны. %2"},
    {"%1, %2 and %3 are not set", "не заданы %1, %2 и %3"},
    {"%1 is not set", "не задан %1"},
    {"%1 \"%2\" is not a decimal number", "%1 «%2» — не десятичное число"},
    {"%1 \"%2\" is not between -%3 and %3", "%1 «%2» — не от −%3 до %3"},
    // The thermodynamics' lines: a source of the surface pressure that was ignored.
    {"the surface pressure in the protocol (%1 hPa) lies outside %2–%3 hPa and is ignored",
     "давление у земли в протоколе (%1 гПа) вне %2–%3 гПа и не использовано"},
    {"%1 of the levels' own pressures lie outside %2–%3 hPa or do not fall with height and are ignored (the first "
     "at level %4: %5 hPa)",
     "давление в уровнях: %1 знач. вне %2–%3 гПа или не убывают с высотой и не использованы (первое на уровне %4: "
     "%5 гПа)"},
    {"the surface pressure kept for the ascent (%1 hPa) lies outside %2–%3 hPa and is ignored",
     "давление у земли, сохранённое для выпуска (%1 гПа), вне %2–%3 гПа и не использовано"},
    {"the protocol line \"%1\" holds no surface pressure", "в строке протокола «%1» нет давления у земли"},
    {"ARCHIVE.INI [Анализ] Давление \"%1\" is no regular expression; the default one is used",
     "ARCHIVE.INI [Анализ] Давление «%1» — неверное регулярное выражение; взято выражение по умолчанию"},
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
    // The commands climate and section.
    {"bad value for --%1: %2", "неверное значение в --%1: %2"},
    {"bad grid: %1", "неверная сетка: %1"},
    {"--%1 is required", "нужен параметр --%1"},
    {"unknown quantity: %1 (the quantities are %2)", "неизвестная величина: %1 (величины: %2)"},
    {"%1: no such ascent file (.EDT)", "%1: нет такого файла выпуска (.EDT)"},
    {"no ascent in the selection", "в выборке нет выпусков"},
    {"no ascent in the range", "в диапазоне нет выпусков"},
    {"cannot read the archive: %1", "архив не читается: %1"},

    // The subcommands' help. The option parser's own words:
    {"Options:", "Параметры:"},
    {"Arguments:", "Аргументы:"},
    {"Displays help on commandline options.", "Показать эту справку."},
    {"Displays help including Qt specific options.", "Показать справку вместе с параметрами Qt."},
    {"Displays version information.", "Показать версию программы."},
    // the names of the options' values (option names, format names and quantities stay as they are),
    {"DIR", "ПАПКА"},
    {"TERM", "СРОК"},
    {"LIST", "СПИСОК"},
    {"M", "ГПМ"},
    {"WxH", "ШxВ"},
    {"HPA", "ГПА"},
    {"Q", "ВЕЛИЧИНА"},
    {"FILE.EDT", "ФАЙЛ.EDT"},
    {"[FILE.EDT ...]", "[ФАЙЛ.EDT ...]"},
    // the texts both or all three commands share,
    {"First term taken, inclusive: YYMMDDHH, or UTC in ISO 8601 (2026-12-01, 2026-12-01T12).",
     "Первый срок выборки, включительно: ГГММДДЧЧ или время UTC по ISO 8601 (2026-12-01, 2026-12-01T12)."},
    {"Last term taken, inclusive (a day alone: up to its last term).",
     "Последний срок выборки, включительно (дата без срока — до последнего срока этих суток)."},
    {"Folder the files are written into (default the current folder).",
     "Папка, в которую записываются файлы (по умолчанию текущая)."},
    {"No progress on stderr.", "Не выводить ход работы в stderr."},
    // export,
    {"Usage: quorx-archive export [--archive DIR] [--from TERM] [--to TERM] [--format LIST] [--out DIR] "
     "[--jobs N] [--size WxH] [--quiet] [--surface-pressure HPA] [FILE.EDT ...]",
     "Использование: quorx-archive export [--archive ПАПКА] [--from СРОК] [--to СРОК] [--format СПИСОК] "
     "[--out ПАПКА] [--jobs N] [--size ШxВ] [--quiet] [--surface-pressure ГПА] [ФАЙЛ.EDT ...]"},
    {"Exports ascents of the archive: the named .EDT files, or every ascent of the results branch whose term "
     "lies in [--from, --to].",
     "Экспорт выпусков архива: указанных файлов .EDT или всех выпусков ветви результатов, срок которых "
     "лежит в [--from, --to]."},
    {"The archive root (holds RESULT/ and DATA/).", "Корень архива (с папками RESULT/ и DATA/)."},
    {"Comma list of %1 (default csv,json). kml, gpx and bufr need the station position (AE_STN.INI [STATION] "
     "LATITUDE, LONGITUDE, ELEVATION), bufr its INDEX too; ARCHIVE.INI [BUFR] Центр and Подцентр name the "
     "originating centre (default 255, 0).",
     "Форматы через запятую из %1 (по умолчанию csv,json). Для kml, gpx и bufr нужны координаты станции "
     "(AE_STN.INI [STATION] LATITUDE, LONGITUDE, ELEVATION), для bufr ещё и её индекс INDEX; ARCHIVE.INI [BUFR] "
     "Центр и Подцентр задают центр-составитель сводки (по умолчанию 255, 0)."},
    {"Ascents exported in parallel (default the number of cores).",
     "Сколько выпусков экспортировать одновременно (по умолчанию по числу ядер)."},
    {"Size of the chart pictures (default 900x700).", "Размер рисунков графиков (по умолчанию 900x700)."},
    {"The surface pressure (hPa) of the one ascent file exported, before the value kept for it, the levels', the "
     "protocol's and the standard atmosphere's.",
     "Давление у земли (гПа) для единственного экспортируемого файла выпуска; берётся прежде сохранённого для "
     "выпуска значения, давления по уровням, по протоколу и по стандартной атмосфере."},
    {"Ascents to export.", "Выпуски для экспорта."},
    {"\nExit status:\n"
     "  0  every ascent was exported.\n"
     "  1  some ascent failed (each is named on stderr), a part of the archive could not be read, or no\n"
     "     ascent lies in the range (\"no ascent to export\").\n"
     "  2  a usage error, among them a range whose --to lies before its --from and an empty --out.\n",
     "\nКоды завершения:\n"
     "  0  все выпуски экспортированы.\n"
     "  1  экспорт какого-то выпуска не удался (каждый назван в stderr), часть архива не читается или\n"
     "     в диапазоне нет выпусков («нет выпусков для экспорта»).\n"
     "  2  ошибка в командной строке, в том числе диапазон, где --to раньше --from, и пустой --out.\n"},
    // climate and section.
    {"Usage: quorx-archive climate [--archive DIR] [--from TERM] [--to TERM] [--months LIST] [--terms LIST] "
     "[--step M] [--top M] [--format csv,json,nc] [--out DIR] [--ascent FILE.EDT] [--jobs N] [--no-cache] [--quiet]",
     "Использование: quorx-archive climate [--archive ПАПКА] [--from СРОК] [--to СРОК] [--months СПИСОК] "
     "[--terms СПИСОК] [--step ГПМ] [--top ГПМ] [--format csv,json,nc] [--out ПАПКА] [--ascent ФАЙЛ.EDT] [--jobs N] "
     "[--no-cache] [--quiet]"},
    {"Usage: quorx-archive section [--archive DIR] --from TERM --to TERM [--quantity "
     "temperature|dew_point_depression|humidity|wind_speed|temperature_anomaly] [--format png,svg,pdf,csv] [--top M] "
     "[--size WxH] [--out DIR]",
     "Использование: quorx-archive section [--archive ПАПКА] --from СРОК --to СРОК [--quantity "
     "temperature|dew_point_depression|humidity|wind_speed|temperature_anomaly] [--format png,svg,pdf,csv] "
     "[--top ГПМ] [--size ШxВ] [--out ПАПКА]"},
    {"Climate of the archive: statistics of the selected ascents on a height grid.",
     "Климат архива: статистика выбранных выпусков на сетке высот."},
    {"Time-height section of the ascents of a range of terms.", "Разрез время — высота по выпускам диапазона сроков."},
    {"The archive root (holds RESULT/).", "Корень архива (с папкой RESULT/)."},
    {"The grid's top in gpm (default 30000).", "Верхняя граница сетки, гпм (по умолчанию 30000)."},
    {"Only these calendar months, a comma list (12,1,2).",
     "Только эти календарные месяцы, через запятую (12,1,2)."},
    {"Only these terms, the hours of the ascents' names (0,12).",
     "Только эти сроки — часы в именах выпусков (0,12)."},
    {"The grid's step in gpm (default 100).", "Шаг сетки, гпм (по умолчанию 100)."},
    {"Comma list of csv,json,nc (default csv,json).", "Форматы через запятую из csv,json,nc (по умолчанию csv,json)."},
    {"Also writes NAME.anomaly.csv: this ascent against the climate.",
     "Записать и ИМЯ.anomaly.csv: этот выпуск на фоне климата (аномалии)."},
    {"Month folders read in parallel (default: one per processor, at most 8).",
     "Сколько папок месяцев читать одновременно (по умолчанию по одной на процессор, не более 8)."},
    {"Neither read nor write the cache of the ascents' grids.",
     "Не читать и не записывать кэш выпусков, приведённых к сетке высот."},
    {"temperature (default), dew_point_depression, humidity, wind_speed or temperature_anomaly (against the mean "
     "of the same calendar month over all years).",
     "temperature — температура (по умолчанию), dew_point_depression — дефицит точки росы, humidity — "
     "относительная влажность, wind_speed — скорость ветра или temperature_anomaly — аномалия температуры "
     "(от средней за тот же календарный месяц по всем годам)."},
    {"Comma list of png,svg,pdf,csv (default png).", "Форматы через запятую из png,svg,pdf,csv (по умолчанию png)."},
    {"Size of the pictures (default 1200x700).", "Размер рисунков (по умолчанию 1200x700)."},
    {"\nExit status:\n"
     "  0  the files were written from every ascent of the selection.\n"
     "  1  an ascent could not be read and was skipped (each is named on stderr), the selection holds no\n"
     "     ascent, or a file could not be written.\n"
     "  2  a usage error.\n",
     "\nКоды завершения:\n"
     "  0  файлы записаны по всем выпускам выборки.\n"
     "  1  выпуск не прочитан и пропущен (каждый назван в stderr), в выборке нет выпусков или файл\n"
     "     не записан.\n"
     "  2  ошибка в командной строке.\n"},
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
  for (const auto& start : starts) {
    const QString english = QString::fromUtf8(start[0]);
    if (reason.startsWith(english)) return QString::fromUtf8(start[1]) + reason.mid(english.size());
  }
  return reason;
}

QString stationKeysText(const geo::StationPosition& station) {
  const QString section = QStringLiteral("AE_STN.INI [STATION]: ");
  if (!station.written)
    return section + commandText("%1, %2 and %3 are not set").arg(QStringLiteral("LATITUDE"), QStringLiteral("LONGITUDE"),
                                                                  QStringLiteral("ELEVATION")) +
           QLatin1Char('.');
  QStringList problems;
  for (const geo::KeyProblem& p : station.problems) {
    switch (p.kind) {
      case geo::KeyProblem::Kind::NotSet:
        problems << commandText("%1 is not set").arg(p.key);
        break;
      case geo::KeyProblem::Kind::NotANumber:
        problems << commandText("%1 \"%2\" is not a decimal number").arg(p.key, p.text);
        break;
      case geo::KeyProblem::Kind::OutOfRange:
        problems << commandText("%1 \"%2\" is not between -%3 and %3").arg(p.key, p.text, QString::number(p.limit));
        break;
    }
  }
  return section + problems.join(QStringLiteral("; ")) + QLatin1Char('.');
}

QString thermoNoteText(const thermo::PressureNote& note) {
  using Kind = thermo::PressureNote::Kind;
  const char* form = "";
  switch (note.kind) {
    case Kind::ProtocolOutOfRange:
      form = "the surface pressure in the protocol (%1 hPa) lies outside %2–%3 hPa and is ignored";
      break;
    case Kind::LevelsIgnored:
      form = "%1 of the levels' own pressures lie outside %2–%3 hPa or do not fall with height and are ignored "
             "(the first at level %4: %5 hPa)";
      break;
    case Kind::UserOutOfRange:
      form = "the surface pressure kept for the ascent (%1 hPa) lies outside %2–%3 hPa and is ignored";
      break;
    case Kind::ProtocolNoNumber: form = "the protocol line \"%1\" holds no surface pressure"; break;
    case Kind::BadPattern:
      form = "ARCHIVE.INI [Анализ] Давление \"%1\" is no regular expression; the default one is used";
      break;
  }
  return withValues(commandText(form), note.values);
}

namespace {

// The option parser's words, from the table; its errors stay in English.
class ParserTranslator : public QTranslator {
 public:
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* sourceText, const char*, int) const override {
    if (qstrcmp(context, "QCommandLineParser") != 0) return {};
    return commandText(sourceText);
  }
};

}  // namespace

ParserTexts::ParserTexts() : translator_(std::make_unique<ParserTranslator>()) {
  // The last one installed is asked first, before the toolkit's own Russian.
  QCoreApplication::installTranslator(translator_.get());
}

ParserTexts::~ParserTexts() { QCoreApplication::removeTranslator(translator_.get()); }

QString usageLine(const char* usage) { return commandText(usage); }

QString commandHelp(const QCommandLineParser& parser, const char* usage, const char* exitStatus) {
  QString help = parser.helpText();
  help = help.mid(help.indexOf(QLatin1Char('\n')) + 1);  // our usage line replaces Qt's
  return usageLine(usage) + QLatin1Char('\n') + help + commandText(exitStatus);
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
