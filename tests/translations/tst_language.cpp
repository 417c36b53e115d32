// SPDX-License-Identifier: GPL-3.0-or-later
// Which language the interface and the command line speak, the user's kept choice,
// and the English texts once installed (the Russian stays as the code holds it).
#include "resources/Language.h"
#include "resources/rs_charts.h"
#include "resources/rs_main.h"

#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

using language::Language;

Q_DECLARE_METATYPE(Language)

namespace {

const char* const variables[] = {"QUORX_LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

void setEnvironment(const QStringList& values) {
  for (int i = 0; i < 5; ++i) {
    const QString value = values.value(i);
    if (value.isEmpty())
      qunsetenv(variables[i]);
    else
      qputenv(variables[i], value.toUtf8());
  }
}

}  // namespace

class TestLanguage : public QObject {
  Q_OBJECT
  QTemporaryDir config;

 private slots:
  void initTestCase() {
    QVERIFY(config.isValid());
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  }
  void cleanup() {
    setEnvironment({});
    language::keepLanguage(std::nullopt);
    language::install(*QCoreApplication::instance(), Language::Russian);
  }

  void choice_data() {
    QTest::addColumn<QStringList>("environment");  // QUORX_LANG, LANGUAGE, LC_ALL, LC_MESSAGES, LANG
    QTest::addColumn<Language>("interface");
    QTest::addColumn<Language>("messages");
    const auto E = Language::English;
    const auto R = Language::Russian;
    QTest::newRow("nothing set") << QStringList{} << R << E;
    QTest::newRow("C.UTF-8") << QStringList{{}, {}, {}, {}, "C.UTF-8"} << R << E;
    QTest::newRow("POSIX") << QStringList{{}, {}, "POSIX"} << R << E;
    QTest::newRow("en_US.UTF-8") << QStringList{{}, {}, {}, {}, "en_US.UTF-8"} << E << E;
    QTest::newRow("en_GB") << QStringList{{}, {}, {}, {}, "en_GB"} << E << E;
    QTest::newRow("ru_RU.UTF-8") << QStringList{{}, {}, {}, {}, "ru_RU.UTF-8"} << R << R;
    QTest::newRow("de_DE.UTF-8") << QStringList{{}, {}, {}, {}, "de_DE.UTF-8"} << R << R;
    QTest::newRow("eo is not English") << QStringList{{}, {}, {}, {}, "eo.UTF-8"} << R << R;
    QTest::newRow("LC_ALL before LANG") << QStringList{{}, {}, "en_US.UTF-8", {}, "ru_RU.UTF-8"} << E << E;
    QTest::newRow("LC_MESSAGES before LANG") << QStringList{{}, {}, {}, "ru_RU.UTF-8", "en_US.UTF-8"} << R << R;
    QTest::newRow("LC_ALL C before LANG") << QStringList{{}, {}, "C", {}, "en_US.UTF-8"} << R << E;
    QTest::newRow("LANGUAGE first") << QStringList{{}, "en_GB:ru", {}, {}, "ru_RU.UTF-8"} << E << E;
    QTest::newRow("LANGUAGE ru") << QStringList{{}, "ru", {}, {}, "en_US.UTF-8"} << R << R;
    QTest::newRow("LANGUAGE's first known") << QStringList{{}, "de:en", {}, {}, "C.UTF-8"} << E << E;
    QTest::newRow("LANGUAGE of neither") << QStringList{{}, "de:fr", {}, {}, "en_US.UTF-8"} << E << E;
    QTest::newRow("--lang en") << QStringList{"en", "ru", "ru_RU.UTF-8"} << E << E;
    QTest::newRow("--lang ru") << QStringList{"ru", "en", "en_US.UTF-8"} << R << R;
  }
  void choice() {
    QFETCH(QStringList, environment);
    QFETCH(Language, interface);
    QFETCH(Language, messages);
    setEnvironment(environment);
    QCOMPARE(language::interfaceLanguage(), interface);
    QCOMPARE(language::messageLanguage(), messages);
  }

  // The menu's choice is kept in the user's own settings file and overrides the
  // environment; --lang overrides both; "as the system" removes it.
  void keptChoice() {
    setEnvironment({{}, {}, {}, {}, "ru_RU.UTF-8"});
    QVERIFY(language::keepLanguage(Language::English));
    QVERIFY(language::settingsPath().startsWith(config.path() + QStringLiteral("/quorx-archive/")));
    QCOMPARE(language::keptLanguage(), std::optional(Language::English));
    QCOMPARE(language::interfaceLanguage(), Language::English);
    QCOMPARE(language::messageLanguage(), Language::Russian);  // the command line follows the locale
    setEnvironment({"ru", {}, {}, {}, "en_US.UTF-8"});
    QCOMPARE(language::interfaceLanguage(), Language::Russian);
    setEnvironment({{}, {}, {}, {}, "en_US.UTF-8"});
    QVERIFY(language::keepLanguage(Language::Russian));
    QCOMPARE(language::interfaceLanguage(), Language::Russian);
    QVERIFY(language::keepLanguage(std::nullopt));
    QCOMPARE(language::keptLanguage(), std::nullopt);
    QCOMPARE(language::interfaceLanguage(), Language::English);
  }

  void installedTexts() {
    const QByteArray russian = "Обработанные температура и влажность";
    QCOMPARE(QString(rsHintTemp).toUtf8(), russian);
    language::install(*QCoreApplication::instance(), Language::English);
    QCOMPARE(language::installedLanguage(), Language::English);
    QCOMPARE(QString(rsHintTemp), QStringLiteral("Processed temperature and humidity"));
    QCOMPARE(rsAxisHeight + QStringLiteral("!"), QStringLiteral("H/1000, gpm!"));
    QCOMPARE(rsHintTemp.sourceText().toUtf8(), russian);
    QCOMPARE(QLocale().decimalPoint(), QStringLiteral("."));
    QCOMPARE(language::textLocale().language(), QLocale::English);
    QCOMPARE(language::textLocale().standaloneMonthName(3), QStringLiteral("March"));
    language::install(*QCoreApplication::instance(), Language::Russian);
    QCOMPARE(language::installedLanguage(), Language::Russian);
    QCOMPARE(QString(rsHintTemp).toUtf8(), russian);
    QCOMPARE(language::textLocale().language(), QLocale::Russian);
    // the month as a heading names it in Russian, whatever the system's locale
    QCOMPARE(language::textLocale().standaloneMonthName(3), QStringLiteral("март"));
  }

  // The instructions are a fixed-width page laid out line by line: no English line is
  // wider than the widest Russian one, so the English fits where the Russian does.
  void instructionLinesFit() {
    const auto widest = [](const QStringList& lines) {
      qsizetype most = 0;
      for (const QString& line : lines) most = std::max(most, line.size());
      return most;
    };
    for (const TextLines& page : {rsMainInstructions, rsMainSecondaryPrompt}) {
      const qsizetype russian = widest(page.toStringList());
      language::install(*QCoreApplication::instance(), Language::English);
      const QStringList english = page.toStringList();
      language::install(*QCoreApplication::instance(), Language::Russian);
      for (const QString& line : english) QVERIFY2(line.size() <= russian, qPrintable(line));
    }
  }

  // Dates in the window, the report and the pictures: day, month and year in the
  // order of the user's English locale, always with two-digit days and months; the
  // Russian order whatever the locale.
  void dateOrder_data() {
    QTest::addColumn<QString>("localeFormat");
    QTest::addColumn<QString>("full");
    QTest::addColumn<QString>("shortYear");
    QTest::addColumn<QString>("noYear");
    QTest::newRow("en_US") << "M/d/yy" << "MM/dd/yyyy" << "MM/dd/yy" << "MM/dd";
    QTest::newRow("en_GB") << "dd/MM/y" << "dd/MM/yyyy" << "dd/MM/yy" << "dd/MM";
    QTest::newRow("year first") << "y-MM-dd" << "yyyy-MM-dd" << "yy-MM-dd" << "MM-dd";
    QTest::newRow("year between") << "d.y.M" << "dd.yyyy.MM" << "dd.yy.MM" << "dd.MM";
    QTest::newRow("no separator") << "yyyyMMdd" << "yyyy/MM/dd" << "yy/MM/dd" << "MM/dd";
    QTest::newRow("weekday and text") << "dddd, M/d/yy 'at day'" << "MM/dd/yyyy" << "MM/dd/yy" << "MM/dd";
    QTest::newRow("no year") << "d MMM" << "dd/MM/yyyy" << "dd/MM/yy" << "dd/MM";
    QTest::newRow("empty") << "" << "dd/MM/yyyy" << "dd/MM/yy" << "dd/MM";
  }
  void dateOrder() {
    QFETCH(QString, localeFormat);
    QFETCH(QString, full);
    QFETCH(QString, shortYear);
    QFETCH(QString, noYear);
    using language::DateForm;
    QCOMPARE(language::dateFormatOf(localeFormat, DateForm::Full), full);
    QCOMPARE(language::dateFormatOf(localeFormat, DateForm::ShortYear), shortYear);
    QCOMPARE(language::dateFormatOf(localeFormat, DateForm::NoYear), noYear);
  }
  void dateFormatFollowsLanguage() {
    const QDate date(2027, 3, 4);
    QCOMPARE(date.toString(language::dateFormat()), QStringLiteral("04.03.2027"));
    QCOMPARE(date.toString(language::dateFormat(language::DateForm::NoYear)), QStringLiteral("04.03"));
    language::install(*QCoreApplication::instance(), Language::English);
    // the English locale's own order (the test's system locale names no English: en_US)
    const QString english = language::dateFormatOf(QLocale().dateFormat(QLocale::ShortFormat), language::DateForm::Full);
    QCOMPARE(language::dateFormat(), english);
    QVERIFY2(!date.toString(english).contains(QLatin1Char('.')), qPrintable(english));
    if (QLocale::system().language() != QLocale::English)
      QCOMPARE(date.toString(language::dateFormat()), QStringLiteral("03/04/2027"));
    language::install(*QCoreApplication::instance(), Language::Russian);
    QCOMPARE(date.toString(language::dateFormat(language::DateForm::ShortYear)), QStringLiteral("04.03.27"));
  }
};

QTEST_GUILESS_MAIN(TestLanguage)
#include "tst_language.moc"
