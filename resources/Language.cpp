// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/Language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QSettings>
#include <QTranslator>
#include <cstdlib>

namespace language {

namespace {

const char* const languageProperty = "quorxLanguage";
const QString programTranslation = QStringLiteral("quorx-translation");
const QString toolkitTranslation = QStringLiteral("quorx-qt-translation");
const QString languageKey = QStringLiteral("interface/language");

QString variable(const char* name) { return QString::fromLocal8Bit(qgetenv(name)); }

QString configHome() {
  const QString home = QFile::decodeName(qgetenv("XDG_CONFIG_HOME"));
  if (!home.isEmpty() && QDir::isAbsolutePath(home)) return home;
  return QDir::homePath() + QStringLiteral("/.config");
}

std::optional<Language> overrideLanguage() { return fromCode(variable(overrideVariable)); }

// The first of LC_ALL, LC_MESSAGES and LANG that is set, as the C library takes it.
QString messagesLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const QString value = variable(name); !value.isEmpty()) return value;
  return {};
}

void removeTranslator(QCoreApplication& app, const QString& name) {
  for (QTranslator* t : app.findChildren<QTranslator*>(name, Qt::FindDirectChildrenOnly)) {
    QCoreApplication::removeTranslator(t);
    delete t;
  }
}

void addTranslator(QCoreApplication& app, const QString& name, const QString& file, const QString& folder) {
  auto* translator = new QTranslator(&app);
  translator->setObjectName(name);
  if (translator->load(file, folder))
    QCoreApplication::installTranslator(translator);
  else
    delete translator;
}

}  // namespace

QString code(Language language) { return language == Language::English ? QStringLiteral("en") : QStringLiteral("ru"); }

std::optional<Language> fromCode(const QString& text) {
  if (text == QLatin1String("en")) return Language::English;
  if (text == QLatin1String("ru")) return Language::Russian;
  return std::nullopt;
}

std::optional<Language> fromLocaleName(const QString& name) {
  // "en", "en_GB.UTF-8", "en@boldquot"; never "eng…" or "enx".
  const auto names = [&name](QLatin1String language) {
    if (!name.startsWith(language)) return false;
    return name.size() == 2 || QStringLiteral("_.@-").contains(name.at(2));
  };
  if (names(QLatin1String("en"))) return Language::English;
  if (names(QLatin1String("ru"))) return Language::Russian;
  return std::nullopt;
}

std::optional<Language> environmentLanguage() {
  for (const QString& entry : variable("LANGUAGE").split(QLatin1Char(':'), Qt::SkipEmptyParts))
    if (const auto named = fromLocaleName(entry)) return named;
  return fromLocaleName(messagesLocale());
}

QString settingsPath() { return QDir::cleanPath(configHome()) + QStringLiteral("/quorx-archive/quorx-archive.conf"); }

std::optional<Language> keptLanguage() {
  if (!QFileInfo::exists(settingsPath())) return std::nullopt;
  return fromCode(QSettings(settingsPath(), QSettings::IniFormat).value(languageKey).toString());
}

bool keepLanguage(std::optional<Language> language) {
  QDir().mkpath(QFileInfo(settingsPath()).absolutePath());
  QSettings settings(settingsPath(), QSettings::IniFormat);
  if (language)
    settings.setValue(languageKey, code(*language));
  else
    settings.remove(languageKey);
  settings.sync();
  return settings.status() == QSettings::NoError;
}

Language interfaceLanguage() {
  if (const auto chosen = overrideLanguage()) return *chosen;
  if (const auto kept = keptLanguage()) return *kept;
  return environmentLanguage().value_or(Language::Russian);
}

Language messageLanguage() {
  if (const auto chosen = overrideLanguage()) return *chosen;
  if (const auto named = environmentLanguage()) return *named;
  // A terminal in the C or POSIX locale (or none) is a script's or a server's, which read
  // English; any other language the program does not speak gets the window's Russian.
  const QString locale = messagesLocale();
  const bool plain = locale.isEmpty() || locale == QLatin1String("C") || locale.startsWith(QLatin1String("C.")) ||
                     locale == QLatin1String("POSIX") || locale.startsWith(QLatin1String("POSIX."));
  return plain ? Language::English : Language::Russian;
}

void install(QCoreApplication& app, Language language) {
  removeTranslator(app, programTranslation);
  removeTranslator(app, toolkitTranslation);
  const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  // The toolkit's own dialogs (print preview, printer and file dialogs) speak the
  // interface's language; its English is built in. A process without a window keeps
  // the toolkit's English: the command line gives its messages in their own language.
  if (language == Language::English)
    addTranslator(app, programTranslation, QStringLiteral("quorx-archive_en"), QStringLiteral(":/i18n"));
  else if (app.inherits("QGuiApplication"))
    addTranslator(app, toolkitTranslation, QStringLiteral("qtbase_ru"), qtFolder);
  // Numbers and dates: the user's own conventions when the locale is of the chosen
  // language (or, for Russian, when it names no English), else the language's own.
  const QLocale system = QLocale::system();
  if (language == Language::English)
    QLocale::setDefault(system.language() == QLocale::English ? system : QLocale(QLocale::English, QLocale::UnitedStates));
  else
    QLocale::setDefault(system.language() == QLocale::English ? QLocale(QLocale::Russian, QLocale::Russia) : system);
  app.setProperty(languageProperty, code(language));
}

Language installedLanguage() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app && fromCode(app->property(languageProperty).toString()) == Language::English ? Language::English
                                                                                          : Language::Russian;
}

QLocale textLocale() {
  return installedLanguage() == Language::English ? QLocale() : QLocale(QLocale::Russian, QLocale::Russia);
}

QString dateFormatOf(const QString& localeFormat, DateForm form) {
  // The fields in their order with the text between them.
  // Quoted text and the weekday's name ("ddd", "dddd") are left out.
  QString order;
  QStringList between{QString()};
  bool quoted = false;
  for (qsizetype i = 0; i < localeFormat.size();) {
    const QChar c = localeFormat.at(i);
    if (c == u'\'') {
      quoted = !quoted;
      ++i;
      continue;
    }
    if (!quoted && (c == u'd' || c == u'M' || c == u'y')) {
      qsizetype run = 0;
      for (; i < localeFormat.size() && localeFormat.at(i) == c; ++i) ++run;
      if (c == u'd' && run >= 3) continue;
      order += c;
      between << QString();
      continue;
    }
    if (!quoted && !c.isLetter()) between.last() += c;
    ++i;
  }
  if (order.size() != 3 || !order.contains(u'd') || !order.contains(u'M') || !order.contains(u'y'))
    return dateFormatOf(QStringLiteral("dd/MM/yyyy"), form);
  const auto field = [form](QChar c) {
    if (c == u'd') return QStringLiteral("dd");
    if (c == u'M') return QStringLiteral("MM");
    return form == DateForm::ShortYear ? QStringLiteral("yy") : QStringLiteral("yyyy");
  };
  QString out;
  for (int i = 0; i < 3; ++i) {
    if (form == DateForm::NoYear && order.at(i) == u'y') continue;
    // a separator goes between two fields that are written, never at either end
    if (!out.isEmpty()) out += between.at(i).isEmpty() ? QStringLiteral("/") : between.at(i);
    out += field(order.at(i));
  }
  return out;
}

QString dateFormat(DateForm form) {
  if (installedLanguage() == Language::English)
    return dateFormatOf(textLocale().dateFormat(QLocale::ShortFormat), form);
  switch (form) {
    case DateForm::ShortYear: return QStringLiteral("dd.MM.yy");
    case DateForm::NoYear: return QStringLiteral("dd.MM");
    case DateForm::Full: break;
  }
  return QStringLiteral("dd.MM.yyyy");
}

}  // namespace language

namespace {
// Every application object is given its language as it is made: the window, the
// command line's charts and report, and the tests.
void installLanguageAtStart() {
  if (QCoreApplication* app = QCoreApplication::instance()) language::install(*app, language::interfaceLanguage());
}
}  // namespace
Q_COREAPP_STARTUP_FUNCTION(installLanguageAtStart)
