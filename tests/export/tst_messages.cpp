// SPDX-License-Identifier: GPL-3.0-or-later
// Every message of the command line has its Russian: a Russian user never gets
// an English sentence among the Russian ones. The messages are found where the
// sources ask for them (commandText with a written English text).
#include "core/export/Messages.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>
#include <cerrno>
#include <cstring>

class TestMessages : public QObject {
  Q_OBJECT

  // The English of every commandText("...") call in the program's sources, its
  // pieces of string joined.
  static QStringList englishTexts() {
    QStringList texts;
    static const QRegularExpression call(QStringLiteral("commandText\\(\\s*((?:\"(?:[^\"\\\\]|\\\\.)*\"\\s*)+)\\)"));
    static const QRegularExpression piece(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
    for (const char* folder : {"core", "gui", "app"}) {
      QDirIterator it(QStringLiteral(QUORX_SOURCE_DIR "/") + QLatin1String(folder), {QStringLiteral("*.cpp")},
                      QDir::Files, QDirIterator::Subdirectories);
      while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString source = QString::fromUtf8(file.readAll());
        for (const QRegularExpressionMatch& m : call.globalMatch(source)) {
          QString text;
          for (const QRegularExpressionMatch& p : piece.globalMatch(m.captured(1))) text += p.captured(1);
          texts << text.replace(QStringLiteral("\\n"), QStringLiteral("\n")).replace(QStringLiteral("\\\""), QStringLiteral("\""));
        }
      }
    }
    texts.removeDuplicates();
    return texts;
  }

  static QList<int> places(const QString& text) {
    QList<int> found;
    static const QRegularExpression place(QStringLiteral("%(\\d)"));
    for (const QRegularExpressionMatch& m : place.globalMatch(text)) found << m.captured(1).toInt();
    std::sort(found.begin(), found.end());
    return found;
  }

 private slots:
  void everyMessageHasItsRussian() {
    const QStringList texts = englishTexts();
    QVERIFY2(texts.size() > 20, "the sources' messages were not found");
    qputenv("QUORX_LANG", "ru");
    static const QRegularExpression cyrillic(QStringLiteral("[а-яА-ЯёЁ]"));
    QStringList missing;
    for (const QString& english : texts) {
      const QString russian = exporter::commandText(english.toUtf8().constData());
      if (!russian.contains(cyrillic) || places(russian) != places(english)) missing << english;
    }
    qputenv("QUORX_LANG", "en");
    for (const QString& english : texts) QCOMPARE(exporter::commandText(english.toUtf8().constData()), english);
    qunsetenv("QUORX_LANG");
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
  }

  // The system's reasons in the messages' language too, not in the C library's.
  void systemReasonsInTheMessagesLanguage() {
    qputenv("QUORX_LANG", "en");
    QCOMPARE(exporter::systemErrorText(ENOSPC), QStringLiteral("No space left on device"));
    QCOMPARE(exporter::systemErrorText(EACCES), QStringLiteral("Permission denied"));
    qputenv("QUORX_LANG", "ru");
    QCOMPARE(exporter::systemErrorText(ENOSPC), QStringLiteral("На устройстве не осталось свободного места"));
    QCOMPARE(exporter::systemErrorText(EACCES), QStringLiteral("Отказано в доступе"));
    for (const int error : {EFBIG, EROFS, EIO, EDQUOT, ENOENT, ENOTDIR, ENOMEM})
      QVERIFY2(exporter::systemErrorText(error).contains(QRegularExpression(QStringLiteral("^[А-Яа-яё /]+$"))),
               std::strerror(error));
    qunsetenv("QUORX_LANG");
  }
};

QTEST_GUILESS_MAIN(TestMessages)
#include "tst_messages.moc"
