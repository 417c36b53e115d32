// SPDX-License-Identifier: GPL-3.0-or-later
// The menu "Язык / Language": a choice is kept for the next start, and the user is
// told so in the language chosen, only when the next start will speak another one.
#include "gui/mainwindow/LanguageMenu.h"
#include "resources/Language.h"
#include "tests/common/ScriptedSeam.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using language::Language;

Q_DECLARE_METATYPE(Language)

class TestLanguageMenu : public QObject {
  Q_OBJECT
  QTemporaryDir config;

 private slots:
  void initTestCase() {
    QVERIFY(config.isValid());
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  }
  void cleanup() {
    language::keepLanguage(std::nullopt);
    language::install(*QCoreApplication::instance(), Language::Russian);
    qputenv("LANG", "C.UTF-8");
  }

  void notice_data() {
    QTest::addColumn<Language>("running");
    QTest::addColumn<QString>("kept");      // before the choice: "", "ru", "en"
    QTest::addColumn<QByteArray>("lang");   // the system's language
    QTest::addColumn<QString>("choice");    // the menu item
    QTest::addColumn<QString>("told");      // "": nothing, else the language of the notice
    QTest::newRow("Russian run, English chosen") << Language::Russian << "" << QByteArray("C.UTF-8") << "idLanguageEnglish" << "en";
    QTest::newRow("English run, Russian chosen") << Language::English << "" << QByteArray("en_US.UTF-8") << "idLanguageRussian" << "ru";
    QTest::newRow("English run, English chosen") << Language::English << "" << QByteArray("en_US.UTF-8") << "idLanguageEnglish" << "";
    QTest::newRow("Russian run, Russian chosen") << Language::Russian << "" << QByteArray("ru_RU.UTF-8") << "idLanguageRussian" << "";
    QTest::newRow("kept Russian, system English") << Language::Russian << "ru" << QByteArray("en_US.UTF-8") << "idLanguageSystem" << "en";
    QTest::newRow("kept English, system C") << Language::English << "en" << QByteArray("C.UTF-8") << "idLanguageSystem" << "ru";
    QTest::newRow("kept English, system English") << Language::English << "en" << QByteArray("en_GB.UTF-8") << "idLanguageSystem" << "";
  }
  void notice() {
    QFETCH(Language, running);
    QFETCH(QString, kept);
    QFETCH(QByteArray, lang);
    QFETCH(QString, choice);
    QFETCH(QString, told);
    qputenv("LANG", lang);
    QVERIFY(language::keepLanguage(language::fromCode(kept)));
    language::install(*QCoreApplication::instance(), running);
    ScriptedSeam seam;
    QMenu menu;
    addLanguageMenu(menu, seam, nullptr);
    auto* item = menu.findChild<QAction*>(choice);
    QVERIFY(item);
    item->trigger();
    // the choice is kept whatever is said
    const std::optional<Language> chosen = choice == QLatin1String("idLanguageEnglish")   ? std::optional(Language::English)
                                           : choice == QLatin1String("idLanguageRussian") ? std::optional(Language::Russian)
                                                                                          : std::nullopt;
    QCOMPARE(language::keptLanguage(), chosen);
    QCOMPARE(language::installedLanguage(), running);  // applied at the next start
    const QStringList messages = seam.Messages();
    if (told.isEmpty()) {
      QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
      return;
    }
    QCOMPARE(messages.size(), 1);
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    const QString& text = messages.front();
    if (told == QLatin1String("en")) {
      QVERIFY2(text.contains(QLatin1String("next start")) && !cyrillic.match(text).hasMatch(), qPrintable(text));
    } else {
      QVERIFY2(text.contains(QStringLiteral("при следующем запуске")) && !latin.match(text).hasMatch(), qPrintable(text));
    }
  }
};

QTEST_MAIN(TestLanguageMenu)
#include "tst_languagemenu.moc"
