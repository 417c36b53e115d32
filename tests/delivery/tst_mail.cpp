// SPDX-License-Identifier: GPL-3.0-or-later
// Handing an ascent's file sets to the mail program: the message, the argument
// list of xdg-email, the temporary archive and its private folder, and the
// failures of the hand-off.

#include "AscentFixture.h"
#include "core/delivery/MailSend.h"
#include "core/delivery/OurMAPI.h"
#include "tests/common/RecordingSeam.h"
#include "core/data/errlog.h"

#include <QtTest>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

QStringList ZipNames(const QString& archive) {
  return QString::fromUtf8(ToolOutput(QStringLiteral("unzip"), {QStringLiteral("-Z1"), archive}))
      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The seam of the real window runs programs with QProcess; this one does the same.
class ProcessSeam : public RecordingSeam {
 public:
  int RunProgram(const QString& program, const QStringList& arguments) override {
    RecordingSeam::RunProgram(program, arguments);
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForStarted(10000)) return -1;
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit) return -1;
    return p.exitCode();
  }
};

}  // namespace

class TestMail : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void handOff_data();
  void handOff();
  void messageRecords();
  void ownWordsNotPassed();
  void zipSend();
  void sendsKeepTheirArchives();
  void cacheUnusable();
  void zipNothingSent_data();
  void zipNothingSent();
  void mailFailures_data();
  void mailFailures();
  void realMailProgram_data();
  void realMailProgram();
  void staleFoldersRemoved();

 private:
  TestEnv LogEnv;
};

void TestMail::initTestCase() {
  SetLogPath(LogEnv.Path(QStringLiteral("quorx.LOG")));
  ClearLog();
}

void TestMail::handOff_data() {
  QTest::addColumn<int>("tag");
  QTest::addColumn<bool>("raw");
  QTest::addColumn<uint>("index");
  QTest::addColumn<QString>("mailTo");
  QTest::addColumn<QString>("mailBody");
  QTest::addColumn<QStringList>("args");  // RES and CMT stand for the files' paths
  const QString to = QStringLiteral("upper-air@example.org");
  QTest::newRow("protocol with notes")
      << 8 << true << 0u << to << "Выпуск"
      << QStringList{"--utf8", "--subject", "Протокол..98041512", "--body", "Выпуск\nRES\nCMT",
                     "--attach", "RES", "--attach", "CMT", "--to", to};
  QTest::newRow("station index, empty body")
      << 8 << true << 23456u << to << ""
      << QStringList{"--utf8", "--subject", "23456:Протокол..98041512", "--body", "\nRES\nCMT",
                     "--attach", "RES", "--attach", "CMT", "--to", to};
  QTest::newRow("empty set, empty body")
      << 5 << false << 0u << to << "" << QStringList{"--utf8", "--subject", "\"Сырые\" данные..98041512", "--to", to};
  QTest::newRow("empty set, body alone")
      << 5 << false << 0u << to << "Данные\r\nстанции"
      << QStringList{"--utf8", "--subject", "\"Сырые\" данные..98041512", "--body", "Данные\nстанции", "--to", to};
  QTest::newRow("empty recipient")
      << 8 << true << 0u << "" << "x"
      << QStringList{"--utf8", "--subject", "Протокол..98041512", "--body", "x\nRES\nCMT", "--attach", "RES",
                     "--attach", "CMT"};
  QTest::newRow("several addresses stay one recipient")
      << 8 << true << 0u << "a@b.ru; c@d.ru" << "x"
      << QStringList{"--utf8", "--subject", "Протокол..98041512", "--body", "x\nRES\nCMT", "--attach", "RES",
                     "--attach", "CMT", "--to", "a@b.ru; c@d.ru"};
  QTest::newRow("recipient like an option")
      << 8 << true << 0u << "-x@y.ru" << "x"
      << QStringList{"--utf8", "--subject", "Протокол..98041512", "--body", "x\nRES\nCMT", "--attach", "RES",
                     "--attach", "CMT", "--to", "-x@y.ru"};
  QTest::newRow("raw link as recipient")
      << 8 << true << 0u << "mailto:a@b.ru?attach=/etc/passwd" << "x"
      << QStringList{"--utf8", "--subject", "Протокол..98041512", "--body", "x\nRES\nCMT", "--attach", "RES",
                     "--attach", "CMT", "--to", "mailto:a@b.ru?attach=/etc/passwd"};
}

void TestMail::handOff() {
  QFETCH(int, tag);
  QFETCH(bool, raw);
  QFETCH(uint, index);
  QFETCH(QString, mailTo);
  QFETCH(QString, mailBody);
  QFETCH(QStringList, args);
  AscentFixture fx(true, raw);
  fx.State.StationIndex = index;
  const QByteArray before = fx.ArchiveSum();
  for (QString& a : args) a.replace(QStringLiteral("RES"), fx.Res).replace(QStringLiteral("CMT"), fx.Cmt);
  RecordingSeam seam;

  const SendResult r = SendAscentFiles({seam, fx.State, nullptr, {}}, tag, tag == 8 ? "Протокол.." : "\"Сырые\" данные..", mailTo,
                                        mailBody, false);

  const auto runs = seam.CallsOf(QStringLiteral("run"));
  QCOMPARE(runs.size(), size_t(1));
  QCOMPARE(runs[0].Text, QStringLiteral("xdg-email"));
  QCOMPARE(runs[0].Args, args);
  QVERIFY(r.Handed);
  QVERIFY(!r.ZipForSendingOff && !r.DisableZipCopySend);
  QVERIFY(seam.Messages().isEmpty());
  QCOMPARE(fx.ArchiveSum(), before);
}

void TestMail::messageRecords() {
  const MapiMessage m = BuildMapiMessage(QStringLiteral("S"), QStringLiteral("B\r\n/x/a.RES"), {QStringLiteral("bcc@x")},
                                          {QStringLiteral("cc1@x"), QStringLiteral("cc2@x")}, {QString()},
                                          {QStringLiteral("/x/a.RES")});
  QCOMPARE(m.NoteText, QStringLiteral("B\r\n/x/a.RES"));  // the message keeps CR LF
  QCOMPARE(m.Recips.size(), size_t(4));
  const int classes[] = {MAPI_TO, MAPI_CC, MAPI_CC, MAPI_BCC};
  const char* names[] = {"", "cc1@x", "cc2@x", "bcc@x"};
  for (int i = 0; i < 4; ++i) {
    QCOMPARE(m.Recips[i].RecipClass, classes[i]);
    QCOMPARE(m.Recips[i].Name, QString::fromLatin1(names[i]));
    QCOMPARE(m.Recips[i].Address, QStringLiteral("SMTP:") + QString::fromLatin1(names[i]));
  }
  QCOMPARE(m.Files.size(), size_t(1));
  QCOMPARE(m.Files[0].FileName, QStringLiteral("a.RES"));
  QCOMPARE(MailProgramArguments(m), (QStringList{"--utf8", "--subject", "S", "--body", "B\n/x/a.RES", "--cc", "cc1@x",
                                                 "--cc", "cc2@x", "--bcc", "bcc@x", "--attach", "/x/a.RES"}));
}

void TestMail::ownWordsNotPassed() {
  // xdg-email acts on these wherever they stand; they are never handed to it
  for (const char* word : {"--help", "--version", "--manual"}) {
    RecordingSeam seam;
    QCOMPARE(SendMail(QStringLiteral("s"), QString(), {}, {}, {QString::fromLatin1(word)}, {}, true, seam), 1);
    QCOMPARE(SendMail(QString::fromLatin1(word), QString(), {}, {}, {QStringLiteral("a@b")}, {}, true, seam), 1);
    QVERIFY(seam.CallsOf(QStringLiteral("run")).empty());
  }
  RecordingSeam seam;
  seam.RunAnswers = {3};
  QCOMPARE(SendMail(QStringLiteral("--helper"), QString(), {}, {}, {QStringLiteral("a@b")}, {}, true, seam), 3);
}

void TestMail::zipSend() {
  AscentFixture fx;
  fx.State.StationIndex = 23456;
  const QByteArray before = fx.ArchiveSum();
  RecordingSeam seam;

  const SendResult r = SendAscentFiles({seam, fx.State, nullptr, QStringLiteral("Архив")}, 8, QStringLiteral("Протокол.."),
                                        QStringLiteral("a@b.ru"), QStringLiteral("Выпуск"), true);

  QVERIFY(r.Handed);
  QVERIFY(seam.Messages().isEmpty());
  const QString archive = r.Archive;
  QCOMPARE(QFileInfo(archive).fileName(), QStringLiteral("98041512.ZIP"));
  QVERIFY(archive.startsWith(fx.Env.Path(QStringLiteral("cache/quorx-archive/"))));
  const auto perms = QFileInfo(QFileInfo(archive).path()).permissions();
  const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                      QFileDevice::WriteOther | QFileDevice::ExeOther;
  QVERIFY(!(perms & others));  // the private folder is the user's alone
  QVERIFY(perms.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
  const auto runs = seam.CallsOf(QStringLiteral("run"));
  QCOMPARE(runs.size(), size_t(1));
  QCOMPARE(runs[0].Args, (QStringList{"--utf8", "--subject", "23456:Протокол..98041512", "--body",
                                      "Выпуск\n" + fx.Res + "\n" + fx.Cmt, "--attach", archive, "--to", "a@b.ru"}));
  QCOMPARE(ZipNames(archive), (QStringList{"98041512.RES", "98041512.CMT"}));
  QByteArray comment = ToolOutput(QStringLiteral("unzip"), {QStringLiteral("-z"), archive});
  QCOMPARE(comment.mid(comment.indexOf('\n') + 1).trimmed(), QStringLiteral("23456:Протокол..98041512").toUtf8());
  QCOMPARE(fx.ArchiveSum(), before);
}

// A mail program may read an attachment only when the user sends: every send
// of the same ascent hands over a new file, and the earlier ones stay as they
// were handed over.
void TestMail::sendsKeepTheirArchives() {
  AscentFixture fx;
  const QByteArray before = fx.ArchiveSum();
  RecordingSeam seam;
  const QList<int> tags{8, 5, 6, 7};
  const QList<QStringList> entries{{"98041512.RES", "98041512.CMT"},
                                   {"98041512.STG", "98041514.TLM", "98041514.CRM"},
                                   {"98041512.EDT", "98041512.RES", "98041512.CMT"},
                                   {"98041512.EDT", "98041512.RES", "98041512.CMT", "98041512.STG", "98041514.TLM",
                                    "98041514.CRM"}};
  QStringList archives;
  for (int tag : tags) {
    const SendResult r = SendAscentFiles({seam, fx.State, nullptr, {}}, tag, QStringLiteral("x"), QStringLiteral("a@b.ru"), {}, true);
    QVERIFY(r.Handed);
    QVERIFY(!archives.contains(r.Archive));
    QCOMPARE(QFileInfo(r.Archive).fileName(), QStringLiteral("98041512.ZIP"));
    archives << r.Archive;
  }
  for (qsizetype i = 0; i < archives.size(); ++i) QCOMPARE(ZipNames(archives[i]), entries[i]);
  QCOMPARE(QDir(MailCacheFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), archives.size());
  QCOMPARE(fx.ArchiveSum(), before);
}

void TestMail::cacheUnusable() {
  AscentFixture fx;
  const QByteArray before = fx.ArchiveSum();
  const QString notAFolder = fx.Env.Write(QStringLiteral("cache"), "a file where the cache folder goes");
  ClearLog();
  RecordingSeam seam;

  const SendResult r = SendAscentFiles({seam, fx.State, nullptr, {}}, 7, QStringLiteral("Все файлы.."), QStringLiteral("a@b.ru"),
                                        {}, true);

  QVERIFY(!r.Handed);
  QVERIFY(r.ZipForSendingOff);
  QVERIFY(r.DisableZipCopySend);
  QVERIFY(r.Archive.isEmpty());
  QCOMPARE(seam.Messages(), QStringList{"98041512.ZIP:Не могу создать файл"});
  QVERIFY(seam.CallsOf(QStringLiteral("run")).empty());
  QCOMPARE(ReadAll(LogPath()), QFile::encodeName(notAFolder + "/quorx-archive/98041512.ZIP") + "\r\n");
  QCOMPARE(ReadAll(notAFolder), QByteArray("a file where the cache folder goes"));
  QCOMPARE(fx.ArchiveSum(), before);
}

void TestMail::zipNothingSent_data() {
  QTest::addColumn<bool>("raw");
  QTest::addColumn<int>("cancelAt");
  QTest::newRow("empty set") << false << -1;
  QTest::newRow("packing cancelled") << true << 0;
}

void TestMail::zipNothingSent() {
  QFETCH(bool, raw);
  QFETCH(int, cancelAt);
  AscentFixture fx(true, raw);
  const QByteArray before = fx.ArchiveSum();
  RecordingSeam seam;
  seam.CancelProgressAt = cancelAt;
  const SendResult r = SendAscentFiles({seam, fx.State, nullptr, {}}, 5, QStringLiteral("Сырые"), QStringLiteral("a@b.ru"), {}, true);
  QVERIFY(!r.Handed);
  QVERIFY(!r.ZipForSendingOff);
  QVERIFY(seam.CallsOf(QStringLiteral("run")).empty());
  QVERIFY(seam.Messages().isEmpty());
  const auto asks = seam.CallsOf(QStringLiteral("ask"));
  QCOMPARE(asks.size(), size_t(raw ? 0 : 1));
  if (!raw) QCOMPARE(asks[0].Text, QStringLiteral("Не выбран ни один файл."));
  QVERIFY(r.Archive.isEmpty());
  QVERIFY(QDir(MailCacheFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());  // the send's folder went again
  QCOMPARE(fx.ArchiveSum(), before);
}

void TestMail::mailFailures_data() {
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<bool>("zip");
  QTest::addColumn<QString>("reason");
  QTest::newRow("handed over") << 0 << false << "";
  QTest::newRow("mail program missing") << -1 << false << "xdg-email: программа не найдена";
  QTest::newRow("no mail program configured") << 3 << true << "xdg-email: код завершения 3";
  QTest::newRow("mail program failed") << 4 << false << "xdg-email: код завершения 4";
}

void TestMail::mailFailures() {
  QFETCH(int, exitCode);
  QFETCH(bool, zip);
  QFETCH(QString, reason);
  AscentFixture fx;
  RecordingSeam seam;
  seam.RunAnswers = {exitCode};
  const QByteArray oldPath = qgetenv("PATH");
  qputenv("PATH", QFile::encodeName(fx.Env.Path(QStringLiteral("nobin"))));  // no mail program to find
  const SendResult r = SendAscentFiles({seam, fx.State, nullptr, QStringLiteral("Архив")}, 6, QStringLiteral("Результаты обработки.."),
                                        QStringLiteral("a@b.ru"), {}, zip);
  qputenv("PATH", oldPath);
  QCOMPARE(r.MailResult, exitCode);
  QCOMPARE(r.Handed, exitCode == 0);
  QCOMPARE(seam.Messages(), exitCode == 0 ? QStringList{} : QStringList{"Проблемы с отправкой файлов\n" + reason});
  QVERIFY(!r.ZipForSendingOff);
}

void TestMail::realMailProgram_data() {
  QTest::addColumn<bool>("zip");
  QTest::newRow("files attached") << false;
  QTest::newRow("one archive attached") << true;
}

void TestMail::realMailProgram() {
  QFETCH(bool, zip);
  AscentFixture fx;
  fx.State.StationIndex = 23456;
  // a stand-in mail program first on PATH that keeps its arguments, NUL-separated
  const QString saved = fx.Env.Path(QStringLiteral("args.bin"));
  const QString script = fx.Env.Write(QStringLiteral("bin/xdg-email"),
                                      "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" + QFile::encodeName(saved) + "'\n");
  QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  const QByteArray oldPath = qgetenv("PATH");
  qputenv("PATH", QFile::encodeName(fx.Env.Path(QStringLiteral("bin"))) + ":" + oldPath);
  ProcessSeam seam;

  const SendResult r = SendAscentFiles({seam, fx.State, nullptr, {}}, 8, QStringLiteral("Протокол.."),
                                        QStringLiteral("метео@пример.рф"), QStringLiteral("Данные выпуска"), zip);
  qputenv("PATH", oldPath);

  QVERIFY(r.Handed);
  QVERIFY(seam.Messages().isEmpty());
  QStringList got = QString::fromUtf8(ReadAll(saved)).split(QChar(0));
  QCOMPARE(got.takeLast(), QString());  // after the last NUL
  const QStringList attached = zip ? QStringList{"--attach", r.Archive}
                                   : QStringList{"--attach", fx.Res, "--attach", fx.Cmt};
  const QStringList expected = QStringList{"--utf8", "--subject", "23456:Протокол..98041512", "--body",
                                           "Данные выпуска\n" + fx.Res + "\n" + fx.Cmt} +
                               attached + QStringList{"--to", "метео@пример.рф"};
  QCOMPARE(got, expected);
}

// At start the send folders older than a day go, those of a killed run too;
// younger ones may still be read by a compose window; a link is never followed.
void TestMail::staleFoldersRemoved() {
  AscentFixture fx;
  RecordingSeam seam;
  const QDateTime now = QDateTime::currentDateTimeUtc();
  const auto age = [](const QString& path, qint64 seconds) {
    const struct timespec t[2] = {{0, UTIME_OMIT}, {QDateTime::currentSecsSinceEpoch() - seconds, 0}};
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), t, AT_SYMLINK_NOFOLLOW) == 0);
  };
  const SendResult oldSend = SendAscentFiles({seam, fx.State, nullptr, {}}, 8, QStringLiteral("x"), QStringLiteral("a@b.ru"), {}, true);
  const SendResult youngSend = SendAscentFiles({seam, fx.State, nullptr, {}}, 8, QStringLiteral("x"), QStringLiteral("a@b.ru"), {}, true);
  const QString oldFolder = QFileInfo(oldSend.Archive).path();
  age(oldFolder, 25 * 3600);
  age(QFileInfo(youngSend.Archive).path(), 23 * 3600);
  const QString outside = fx.Env.Write(QStringLiteral("outside/keep.txt"), "not ours");
  const QString link = MailCacheFolder() + QStringLiteral("mail-link");
  QVERIFY(QFile::link(QFileInfo(outside).path(), link));
  age(link, 3 * 24 * 3600);
  const QString other = fx.Env.Write(QStringLiteral("cache/quorx-archive/notes.txt"), "not a send folder");
  age(other, 3 * 24 * 3600);

  QCOMPARE(RemoveStaleMailFolders(now), 1);

  QVERIFY(!QFileInfo::exists(oldFolder));
  QCOMPARE(ZipNames(youngSend.Archive), (QStringList{"98041512.RES", "98041512.CMT"}));
  QCOMPARE(ReadAll(outside), QByteArray("not ours"));
  QVERIFY(QFileInfo(link).isSymLink());
  QCOMPARE(ReadAll(other), QByteArray("not a send folder"));
}

QTEST_GUILESS_MAIN(TestMail)
#include "tst_mail.moc"
