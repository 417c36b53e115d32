// SPDX-License-Identifier: GPL-3.0-or-later
// What goes out in the user's language: the exported charts (their SVG text and
// PDF text), the report, and the archive calendar. English under an English locale
// or --lang en; the Russian as the program was written under a Russian locale and
// in the C locale. The files for programs (CSV columns, JSON keys) never change.
#include "gui/calendar/ArchiveCalendar.h"
#include "resources/Language.h"
#include "tools/demo/DemoModel.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QStringDecoder>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));

QString svgText(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QXmlStreamReader xml(&f);
  QString text;
  while (!xml.atEnd())
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("text"))
      text += xml.readElementText(QXmlStreamReader::IncludeChildElements) + QLatin1Char('\n');
  return text;
}

QString pdfText(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

class TestOutputs : public QObject {
  Q_OBJECT
  QTemporaryDir dir;
  QString root;
  QString edt;

 private slots:
  void initTestCase() {
    QVERIFY(dir.isValid());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_STATE_HOME", dir.filePath(QStringLiteral("state")).toUtf8());
    root = dir.filePath(QStringLiteral("arc/"));
    demo::ArchiveOptions o;
    o.Now = QDateTime(QDate(2026, 3, 3), QTime(12, 0));
    o.Days = 1;
    QVERIFY(demo::WriteDemoArchive(root, o).isValid());
    const QStringList ascents = QDir(root + QStringLiteral("RESULT/2603")).entryList({QStringLiteral("*.EDT")}, QDir::Files, QDir::Name);
    QVERIFY(!ascents.isEmpty());
    edt = root + QStringLiteral("RESULT/2603/") + ascents.last();
  }

  void exportedChartsAndReport_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("english");
    QTest::newRow("LANG=en_US.UTF-8") << "en_US.UTF-8" << QStringList{} << true;
    QTest::newRow("LANG=ru_RU.UTF-8") << "ru_RU.UTF-8" << QStringList{} << false;
    QTest::newRow("LANG=C.UTF-8") << "C.UTF-8" << QStringList{} << false;
    QTest::newRow("--lang en under ru_RU") << "ru_RU.UTF-8" << QStringList{"--lang", "en"} << true;
    QTest::newRow("--lang=ru under en_US") << "en_US.UTF-8" << QStringList{"--lang=ru"} << false;
  }
  void exportedChartsAndReport() {
    QFETCH(QString, lang);
    QFETCH(QStringList, options);
    QFETCH(bool, english);
    const QString out = dir.filePath(QStringLiteral("out-") +
                                     QString::fromLatin1(QTest::currentDataTag()).remove(QRegularExpression("[^A-Za-z0-9]")));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "QUORX_LANG", "DISPLAY", "WAYLAND_DISPLAY"})
      env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("LANG"), lang);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QUORX_PROGRAM), options + QStringList{QStringLiteral("export"), QStringLiteral("--quiet"),
                                                                 QStringLiteral("--out"), out, QStringLiteral("--format"),
                                                                 QStringLiteral("svg,pdf,report,csv"), edt});
    QVERIFY(p.waitForFinished(120000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    const QString stem = out + QLatin1Char('/') + QFileInfo(edt).completeBaseName() + QLatin1Char('.');
    QString charts;
    for (const char* chart : {"temp", "wind", "xy", "z", "tlm", "crd", "skewt"}) {
      const QString svg = svgText(stem + QLatin1String(chart) + QStringLiteral(".svg"));
      const QString pdf = pdfText(stem + QLatin1String(chart) + QStringLiteral(".pdf"));
      QVERIFY2(!svg.isEmpty() && !pdf.isEmpty(), chart);
      charts += svg + pdf;
    }
    const QString report = pdfText(stem + QStringLiteral("report.pdf"));
    QVERIFY(!report.isEmpty());
    // The protocol's own lines are the station's file, shown as it is; the rest of the
    // report (its heading, the charts, the diagram's page, the pages' headings) is the program's.
    const QString reportHead = report.section(QLatin1Char('\f'), 0, 0);
    QSet<QString> protocolWords;
    {
      QFile res(QFileInfo(edt).path() + QLatin1Char('/') + QFileInfo(edt).completeBaseName() + QStringLiteral(".RES"));
      QVERIFY(res.open(QIODevice::ReadOnly));
      QStringDecoder cp1251("windows-1251");
      const QString text = cp1251.decode(res.readAll());
      for (const QString& word : text.split(QRegularExpression(QStringLiteral("[\\s-]+")), Qt::SkipEmptyParts))
        protocolWords << word;
    }
    // pdftotext sets the protocol's columns apart, so its words are what is left out
    QString reportOwn;
    for (const QString& word : report.split(QRegularExpression(QStringLiteral("[\\s-]+")), Qt::SkipEmptyParts))
      if (!protocolWords.contains(word)) reportOwn += word + QLatin1Char(' ');
    const QString csvHeader = [&] {
      QFile f(stem + QStringLiteral("levels.csv"));
      return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readLine()) : QString();
    }();
    QVERIFY(!csvHeader.isEmpty());
    QVERIFY2(!cyrillic.match(csvHeader).hasMatch(), qPrintable(csvHeader));  // the columns for programs
    if (english) {
      for (const QString& text : {charts, reportOwn}) {
        const QRegularExpressionMatch m = cyrillic.match(text);
        QVERIFY2(!m.hasMatch(), qPrintable(text.mid(qMax(0, m.capturedStart() - 40), 80)));
      }
      for (const char* expected : {"H/1000, gpm", "f, m/s", "Time, s", "Period, µs", "A(E), mil", "p, hPa"})
        QVERIFY2(charts.contains(QString::fromUtf8(expected)), expected);
      for (const char* expected : {"Station", "Ascent", "Term", "Levels:"})
        QVERIFY2(reportHead.contains(QLatin1String(expected)), qPrintable(expected + QStringLiteral(" in ") + reportHead));
    }
    // The term's date in the order of the language: the American month first, the Russian day.
    const QDate term = QDate::fromString(QStringLiteral("20") + QFileInfo(edt).baseName().left(6), QStringLiteral("yyyyMMdd"));
    QVERIFY(term.isValid());
    const QString termDate = term.toString(english ? QStringLiteral("MM/dd/yyyy") : QStringLiteral("dd.MM.yyyy"));
    QVERIFY2(reportHead.contains(termDate), qPrintable(termDate + QStringLiteral(" in ") + reportHead));
    if (!english) {
      for (const QString& expected : {QStringLiteral("H/1000, гпм"), QStringLiteral("f, м/с"), QStringLiteral("Время, с"),
                                      QStringLiteral("Период, мкс"), QStringLiteral("A(E), мду"), QStringLiteral("p, гПа")})
        QVERIFY2(charts.contains(expected), qPrintable(expected));
      for (const QString& expected : {QStringLiteral("Станция"), QStringLiteral("Выпуск"), QStringLiteral("Уровней:")})
        QVERIFY2(reportHead.contains(expected), qPrintable(expected + QStringLiteral(" in ") + reportHead));
      QVERIFY(!charts.contains(QLatin1String("gpm")));
    }
    QVERIFY2(csvHeader.startsWith(QLatin1String("time_s,")), qPrintable(csvHeader));
  }

  // --lang takes ru or en, anywhere before "--", and overrides the locale for the
  // command line's messages too; any other value is refused before anything runs.
  void languageOption_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("en under ru_RU") << "ru_RU.UTF-8" << QStringList{"--lang", "en", "export", "--format", "xls"} << 2
                                    << "unknown format: xls";
    QTest::newRow("ru under C, after the command")
        << "C.UTF-8" << QStringList{"export", "--format", "xls", "--lang=ru"} << 2 << "неизвестный формат: xls";
    QTest::newRow("another language") << "C.UTF-8" << QStringList{"--lang", "de", "export"} << 2
                                      << "bad language for --lang: de (the languages are ru and en)";
    QTest::newRow("no value") << "C.UTF-8" << QStringList{"export", "--lang"} << 2 << "bad language for --lang: ";
  }
  void languageOption() {
    QFETCH(QString, lang);
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, message);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "QUORX_LANG", "DISPLAY", "WAYLAND_DISPLAY"})
      env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("LANG"), lang);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QUORX_PROGRAM), arguments);
    QVERIFY(p.waitForFinished(60000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QCOMPARE(p.exitCode(), code);
    QVERIFY2(err.contains(message), qPrintable(err));
  }

  // The calendar window: its title, month, buttons, states and statistics.
  void calendar_data() {
    QTest::addColumn<bool>("english");
    QTest::newRow("English") << true;
    QTest::newRow("Russian") << false;
  }
  void calendar() {
    QFETCH(bool, english);
    language::install(*QCoreApplication::instance(), english ? language::Language::English : language::Language::Russian);
    const auto russianAgain =
        qScopeGuard([] { language::install(*QCoreApplication::instance(), language::Language::Russian); });
    CalendarParameters parameters;
    parameters.archiveRoot = root;
    ArchiveCalendar calendar(parameters, [] { return QDateTime(QDate(2026, 3, 3), QTime(13, 0)); });
    calendar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&calendar));
    QTRY_VERIFY_WITH_TIMEOUT(!calendar.heightsPending(), 20000);
    QStringList texts{calendar.windowTitle(), calendar.statisticsText(), calendar.currentCellDescription()};
    for (const QLabel* label : calendar.findChildren<QLabel*>()) texts << label->text() << label->toolTip();
    for (const QAbstractButton* button : calendar.findChildren<QAbstractButton*>())
      texts << button->text() << button->toolTip() << button->accessibleName();
    for (const QTableWidget* table : calendar.findChildren<QTableWidget*>()) {
      for (int c = 0; c < table->columnCount(); ++c)
        if (table->horizontalHeaderItem(c)) texts << table->horizontalHeaderItem(c)->text();
      for (int r = 0; r < table->rowCount(); ++r)
        for (int c = 0; c < table->columnCount(); ++c)
          if (const QTableWidgetItem* item = table->item(r, c)) texts << item->text() << item->toolTip();
    }
    const QString all = texts.join(QLatin1Char('\n'));
    if (english) {
      const QRegularExpressionMatch m = cyrillic.match(all);
      QVERIFY2(!m.hasMatch(), qPrintable(all.mid(qMax(0, m.capturedStart() - 40), 80)));
      QVERIFY2(all.contains(QLatin1String("March")) && all.contains(QLatin1String("Archive calendar")), qPrintable(all));
      QVERIFY2(all.contains(QLatin1String("Terms with an ascent")), qPrintable(all));
      // a cell's description, month first; a term without its ascent, a day without others
      for (const char* expected : {"03/03/2026 12: missing", "03/01/2026 others: none"})
        QVERIFY2(all.contains(QLatin1String(expected)), qPrintable(all));
    } else {
      QVERIFY2(all.contains(QStringLiteral("Календарь архива")) && all.contains(QStringLiteral("Сроков с выпуском")),
               qPrintable(all));
      QVERIFY2(all.contains(QLatin1String("01.03.2026 00")), qPrintable(all));
    }
  }
};

QTEST_MAIN(TestOutputs)
#include "tst_outputs.moc"
