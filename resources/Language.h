// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The interface's language: Russian, as the program was written, or English. The
// window, its charts, exported pictures and the report speak it; files written for
// programs (CSV columns, JSON keys, netCDF names) never change with it.

#include <QLocale>
#include <QString>
#include <optional>

class QCoreApplication;

namespace language {

enum class Language { Russian, English };

// "ru" or "en".
QString code(Language language);
std::optional<Language> fromCode(const QString& code);

// The language a locale setting names: English for "en…", Russian for "ru…", none
// for any other (C and POSIX included).
std::optional<Language> fromLocaleName(const QString& name);

// The environment variable that --lang sets for the process and the programs it starts.
inline constexpr const char* overrideVariable = "QUORX_LANG";

// The user's own language from the environment: the first of LANGUAGE's list that
// names English or Russian, else the first set of LC_ALL, LC_MESSAGES and LANG.
// Empty when none names either (C, POSIX, another language, nothing set).
std::optional<Language> environmentLanguage();

// The choice kept from the menu, in the user's own settings file; empty: as the system.
std::optional<Language> keptLanguage();
// Keeps the choice (empty: as the system); false when the file cannot be written.
bool keepLanguage(std::optional<Language> language);
QString settingsPath();

// The interface's language: --lang, then the menu's kept choice, then the
// environment; Russian when none says English.
Language interfaceLanguage();

// The command line's messages: --lang, then the environment, as the interface's,
// except that the C and POSIX locales (or none set) give English here.
Language messageLanguage();

// Installs the English texts into `app` (a Russian interface needs none) and sets
// the default locale for numbers and dates to follow the language. Done once as each
// application object is made, with interfaceLanguage(); tests may call it again.
void install(QCoreApplication& app, Language language);
// The language install() was last called with; Russian before any call.
Language installedLanguage();

// The locale for dates and numbers shown to the user in the installed language.
QLocale textLocale();

// How a date is written for the user in the installed language: Russian
// "dd.MM.yyyy" (ShortYear "dd.MM.yy", NoYear "dd.MM"); English in the order of the
// user's English locale, day and month in two digits (en_US "MM/dd/yyyy", en_GB
// "dd/MM/yyyy"). A format for QDate::toString and QDateEdit::setDisplayFormat.
enum class DateForm { Full, ShortYear, NoYear };
QString dateFormat(DateForm form = DateForm::Full);
// The same order read from a locale's short date format ("M/d/yy", "y-MM-dd"); the
// British order when that names no day, month and year once each.
QString dateFormatOf(const QString& localeFormat, DateForm form);

}  // namespace language
