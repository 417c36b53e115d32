// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogs the window test does not open, in English: the About box, the
// built-in notes editor and the date-and-term dialog say nothing in Russian (their
// titles, labels, buttons, hints and accessible texts), and a Russian run keeps them
// Russian.
#include "core/data/arcdata.h"
#include "gui/mainwindow/NotesEditor.h"
#include "gui/mainwindow/about.h"
#include "gui/selection/SelTermFrm.h"
#include "resources/Language.h"
#include "tests/common/ScriptedSeam.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Everything a person reads or hears of `window`.
QStringList textsOf(const QWidget& window) {
  QStringList texts{window.windowTitle()};
  for (const QWidget* w : window.findChildren<QWidget*>()) {
    texts << w->toolTip() << w->accessibleName() << w->accessibleDescription();
    if (const auto* label = qobject_cast<const QLabel*>(w)) texts << label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) texts << button->text();
  }
  texts.removeAll(QString());
  return texts;
}

}  // namespace

class TestEnglishDialogs : public QObject {
  Q_OBJECT
  QTemporaryDir dir;
  ScriptedSeam seam;

  // The three dialogs' texts in `language`.
  QStringList dialogTexts(language::Language language) {
    language::install(*QCoreApplication::instance(), language);
    QStringList texts;
    TAboutBox about(seam);
    texts << textsOf(about);
    const QString notes = dir.filePath(QStringLiteral("26030312.CMT"));
    QFile file(notes);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write("26030312\r\n");
    file.close();
    NotesEditor editor(seam, notes, QStringLiteral("26030312"));
    texts << textsOf(editor);
    ArchiveState state;
    TfrmSelAscent select(nullptr, seam, state);
    select.Prepare(smPrimary, 0);
    texts << textsOf(select);
    return texts;
  }

 private slots:
  void initTestCase() { QVERIFY(dir.isValid()); }

  void dialogs_data() {
    QTest::addColumn<bool>("english");
    QTest::newRow("English") << true;
    QTest::newRow("Russian") << false;
  }
  void dialogs() {
    QFETCH(bool, english);
    const auto russianAgain =
        qScopeGuard([] { language::install(*QCoreApplication::instance(), language::Language::Russian); });
    const QString all =
        dialogTexts(english ? language::Language::English : language::Language::Russian).join(QLatin1Char('\n'));
    QVERIFY(!all.isEmpty());
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    if (english) {
      const QRegularExpressionMatch m = cyrillic.match(all);
      QVERIFY2(!m.hasMatch(), qPrintable(all.mid(qMax(0, m.capturedStart() - 40), 80)));
      for (const char* expected : {"Close", "&Save", "&Date", "&Term", "Choose &file", "Date and term of the primary ascent?"})
        QVERIFY2(all.contains(QLatin1String(expected)), qPrintable(expected + QStringLiteral(" in ") + all));
    } else {
      for (const QString& expected : {QStringLiteral("Возврат"), QStringLiteral("&Сохранить"), QStringLiteral("&Срок")})
        QVERIFY2(all.contains(expected), qPrintable(expected + QStringLiteral(" in ") + all));
    }
  }
};

QTEST_MAIN(TestEnglishDialogs)
#include "tst_englishdialogs.moc"
