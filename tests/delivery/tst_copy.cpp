// SPDX-License-Identifier: GPL-3.0-or-later
// Copying an ascent's file sets into the floppy folder: the sets, the title,
// the diskette prompt, the ZIP archive (entries, comment, update, cancel,
// errors) and the file-by-file copy with its replace question.

#include "AscentFixture.h"
#include "core/delivery/FloppyCopy.h"
#include "core/data/SafeWrite.h"
#include "tests/common/RecordingSeam.h"
#include "tests/common/SmallDisk.h"
#include "core/delivery/ZipPack.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>
#include <cerrno>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

const RemovableTest kFixed = [](const QString&) { return false; };

QStringList ZipNames(const QString& archive) {
  return QString::fromUtf8(ToolOutput(QStringLiteral("unzip"), {QStringLiteral("-Z1"), archive}))
      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The comment as `unzip -z` prints it after its "Archive:" line.
QByteArray ZipComment(const QString& archive) {
  QByteArray out = ToolOutput(QStringLiteral("unzip"), {QStringLiteral("-z"), archive});
  out = out.mid(out.indexOf('\n') + 1);
  return out.trimmed();
}

QByteArray ZipEntry(const QString& archive, const QString& name) {
  return ToolOutput(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, name});
}

void SetTime(const QString& path, const QDateTime& when) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::ReadWrite));
  QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
}

}  // namespace

class TestCopy : public QObject {
  Q_OBJECT
 private slots:
  void tagsAndTitles_data();
  void tagsAndTitles();
  void fileSets_data();
  void fileSets();
  void removableDevice_data();
  void removableDevice();
  void diskPrompt_data();
  void diskPrompt();
  void zipArchive();
  void zipUpdate();
  void zipCancel_data();
  void zipCancel();
  void zipErrors_data();
  void zipErrors();
  void fileCopy();
  void replaceQuestion_data();
  void replaceQuestion();
  void copyFailures_data();
  void copyFailures();
  void linkOnMedium_data();
  void linkOnMedium();
  void fullMedium();
  void oldNameStaysPresent();
  void zipIsSynced();
  void zipOverLink_data();
  void zipOverLink();
};

void TestCopy::tagsAndTitles_data() {
  QTest::addColumn<int>("tag");
  QTest::addColumn<int>("kind");  // 0: no set
  QTest::addColumn<uint>("index");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("title");
  QTest::newRow("protocol, no index") << 4 << 4 << 0u << "Протокол.." << "Протокол..98041512";
  QTest::newRow("all, index") << 3 << 3 << 23456u << "Все файлы.." << "23456:Все файлы..98041512";
  QTest::newRow("send raw") << 5 << 1 << 0u << "\"Сырые\" данные.." << "\"Сырые\" данные..98041512";
  QTest::newRow("send protocol, mnemonic") << 8 << 4 << 23456u << "&Протокол.." << "23456:Протокол..98041512";
  QTest::newRow("no such item") << 9 << 0 << 0u << "x" << "x98041512";
  QTest::newRow("tag 0") << 0 << 0 << 0u << "R&&D" << "R&D98041512";
}

void TestCopy::tagsAndTitles() {
  QFETCH(int, tag);
  QFETCH(int, kind);
  QFETCH(uint, index);
  QFETCH(QString, caption);
  QFETCH(QString, title);
  ArchiveState state;
  state.StationIndex = index;
  state.PrimaryName = QStringLiteral("98041512");
  const auto k = FileSetKindOfTag(tag);
  QCOMPARE(k ? static_cast<int>(*k) : 0, kind);
  QCOMPARE(TransferTitle(state, caption), title);
}

void TestCopy::fileSets_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<bool>("notes");
  QTest::addColumn<bool>("raw");
  QTest::addColumn<QStringList>("names");
  QTest::newRow("results with notes") << 2 << true << true << QStringList{"EDT", "RES", "CMT"};
  QTest::newRow("results without notes") << 2 << false << true << QStringList{"EDT", "RES"};
  QTest::newRow("all") << 3 << true << true << QStringList{"EDT", "RES", "CMT", "STG", "TLM", "CRM"};
  QTest::newRow("all without raw") << 3 << false << false << QStringList{"EDT", "RES"};
  QTest::newRow("raw") << 1 << true << true << QStringList{"STG", "TLM", "CRM"};
  QTest::newRow("raw without raw files") << 1 << true << false << QStringList{};
  QTest::newRow("protocol with notes") << 4 << true << true << QStringList{"RES", "CMT"};
  QTest::newRow("protocol without notes") << 4 << false << true << QStringList{"RES"};
}

void TestCopy::fileSets() {
  QFETCH(int, kind);
  QFETCH(bool, notes);
  QFETCH(bool, raw);
  QFETCH(QStringList, names);
  AscentFixture fx(notes, raw);
  // a term file of the same name in the current folder is no raw folder's
  fx.Env.Write(QStringLiteral("98041512.STG"), "stray");
  const QString cwd = QDir::currentPath();
  QDir::setCurrent(fx.Env.Path());
  const QStringList set = AscentFileSet(fx.State, static_cast<FileSetKind>(kind));
  QDir::setCurrent(cwd);
  const QMap<QString, QString> byExt{{"EDT", fx.Edt}, {"RES", fx.Res}, {"CMT", fx.Cmt},
                                     {"STG", fx.Stg}, {"TLM", fx.Tlm}, {"CRM", fx.Crd}};
  QStringList expected;
  for (const QString& n : names) expected << byExt[n];
  QCOMPARE(set, expected);
}

void TestCopy::removableDevice_data() {
  QTest::addColumn<QString>("device");
  QTest::addColumn<bool>("removable");
  QTest::newRow("partition of a removable disk") << "/dev/sdb1" << true;
  QTest::newRow("removable disk") << "/dev/sdb" << true;
  QTest::newRow("partition of a fixed disk") << "/dev/sda1" << false;
  QTest::newRow("fixed disk") << "/dev/sda" << false;
  QTest::newRow("unknown device") << "/dev/sdz9" << false;
  QTest::newRow("no block device") << "tmpfs" << false;
}

void TestCopy::removableDevice() {
  QFETCH(QString, device);
  QFETCH(bool, removable);
  TestEnv env;
  // sysfs: class/block/<dev> links into the devices tree, partitions inside their disk
  for (const char* disk : {"sda", "sdb"}) {
    const QString d = QStringLiteral("devices/%1").arg(QLatin1String(disk));
    env.Write(d + QStringLiteral("/removable"), disk == QByteArray("sdb") ? "1\n" : "0\n");
    env.Write(d + QLatin1Char('/') + QLatin1String(disk) + QStringLiteral("1/partition"), "1\n");
    QDir().mkpath(env.Path(QStringLiteral("class/block")));
    QFile::link(env.Path(d), env.Path(QStringLiteral("class/block/%1").arg(QLatin1String(disk))));
    QFile::link(env.Path(d + QLatin1Char('/') + QLatin1String(disk) + QLatin1Char('1')),
                env.Path(QStringLiteral("class/block/%1").arg(QLatin1String(disk)) + QLatin1Char('1')));
  }
  QCOMPARE(IsRemovableDevice(device, env.Path(QStringLiteral("class/block/"))), removable);
}

void TestCopy::diskPrompt_data() {
  QTest::addColumn<bool>("removable");
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("copied");
  QTest::newRow("fixed disk: no prompt") << false << int(SeamAnswer::NoButton) << true;
  QTest::newRow("removable, OK") << true << int(SeamAnswer::Ok) << true;
  QTest::newRow("removable, Cancel") << true << int(SeamAnswer::Cancel) << false;
}

void TestCopy::diskPrompt() {
  QFETCH(bool, removable);
  QFETCH(int, answer);
  QFETCH(bool, copied);
  QVERIFY(IsRemovableFolder(QStringLiteral("/media/floppy/")));
  for (bool zip : {true, false}) {
    AscentFixture fx;
    fx.State.StationIndex = 23456;
    const QByteArray before = fx.ArchiveSum();
    RecordingSeam seam;
    if (removable) seam.AskAnswers.push_back(static_cast<SeamAnswer::Button>(answer));
    QString seen;
    const CopyResult r = CopyAscentFiles({seam, fx.State, nullptr, {}}, 4, QStringLiteral("Протокол.."), fx.Floppy, zip,
                                          [&](const QString& folder) {
                                            seen = folder;
                                            return removable;
                                          });
    QCOMPARE(seen, fx.Floppy);
    const auto asks = seam.CallsOf(QStringLiteral("ask"));
    QCOMPARE(asks.size(), size_t(removable ? 1 : 0));
    if (removable) {
      QCOMPARE(asks[0].Caption, QStringLiteral("23456:Протокол..98041512"));
      QCOMPARE(asks[0].Text, QStringLiteral("Вставьте дискету в дисковод ") + fx.Floppy);
      QCOMPARE(asks[0].Icon, SeamAnswer::Warning);
      QCOMPARE(asks[0].Buttons, SeamAnswer::Ok | SeamAnswer::Cancel);
    }
    QCOMPARE(r.Copied, copied);
    QCOMPARE(QDir(fx.Floppy).isEmpty(), !copied);
    QVERIFY(seam.Messages().isEmpty());
    QCOMPARE(fx.ArchiveSum(), before);
  }
}

void TestCopy::zipArchive() {
  AscentFixture fx;
  fx.State.StationIndex = 23456;
  const QByteArray before = fx.ArchiveSum();
  RecordingSeam seam;
  // the floppy folder as the settings spell it, which differs from the disk's spelling
  const QString spelled = fx.Env.Path(QStringLiteral("FLOPPY/"));
  const CopyResult r =
      CopyAscentFiles({seam, fx.State, nullptr, QStringLiteral("Архив")}, 3, QStringLiteral("Все файлы.."), spelled, true, kFixed);
  const QString archive = fx.Floppy + QStringLiteral("98041512.ZIP");
  QVERIFY(r.Copied);
  QVERIFY(seam.Messages().isEmpty());
  QCOMPARE(QDir(fx.Floppy).entryList(QDir::Files), QStringList{"98041512.ZIP"});
  QCOMPARE(ZipNames(archive), (QStringList{"98041512.EDT", "98041512.RES", "98041512.CMT", "98041512.STG",
                                           "98041514.TLM", "98041514.CRM"}));
  QCOMPARE(ZipComment(archive), QStringLiteral("23456:Все файлы..98041512").toUtf8());
  QCOMPARE(ZipEntry(archive, QStringLiteral("98041514.TLM")), ReadAll(fx.Tlm));
  // deflate at the highest level: unzip -v shows "Defl:X" for every entry
  const QString verbose = QString::fromUtf8(ToolOutput(QStringLiteral("unzip"), {QStringLiteral("-v"), archive}));
  QCOMPARE(verbose.count(QStringLiteral("Defl:X")), 6);
  // the progress window: application title, "подождите ...", then the files
  const auto progress = seam.CallsOf(QStringLiteral("progress"));
  QCOMPARE(progress.size(), size_t(1));
  QCOMPARE(progress[0].Caption, QStringLiteral("Архив"));
  QCOMPARE(progress[0].Text, QStringLiteral("подождите ..."));
  QCOMPARE(progress[0].Args, QStringList{"&Отмена"});
  QStringList labels;
  for (const auto& c : seam.CallsOf(QStringLiteral("progress-label"))) labels << c.Text;
  QVERIFY2(labels.contains(QStringLiteral("98041512.EDT")), qPrintable(labels.join(',')));
  QCOMPARE(fx.ArchiveSum(), before);
}

void TestCopy::zipUpdate() {
  AscentFixture fx(false);
  const QString archive = fx.Floppy + QStringLiteral("98041512.ZIP");
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  const QDateTime t0 = QDateTime::fromSecsSinceEpoch(now - now % 2 - 3600);  // an even second
  SetTime(fx.Edt, t0);
  SetTime(fx.Res, t0);
  RecordingSeam seam;
  QVERIFY(CopyAscentFiles({seam, fx.State, nullptr, {}}, 2, QStringLiteral("Результаты обработки.."), fx.Floppy, true, kFixed).Copied);
  QCOMPARE(ZipNames(archive), (QStringList{"98041512.EDT", "98041512.RES"}));

  // the station software rewrote the protocol; notes were added; the levels
  // changed but carry a time no newer than the archived copy's
  fx.Env.Write(QStringLiteral("arc/RESULT/9804/98041512.RES"), "second protocol");
  SetTime(fx.Res, t0.addSecs(10));
  fx.Env.Write(QStringLiteral("arc/RESULT/9804/98041512.EDT"), "changed levels");
  SetTime(fx.Edt, t0.addSecs(1));  // within the two-second step of the archived time
  fx.Env.Write(QStringLiteral("arc/RESULT/9804/98041512.CMT"), "notes");
  const QByteArray before = fx.ArchiveSum();

  QVERIFY(CopyAscentFiles({seam, fx.State, nullptr, {}}, 2, QStringLiteral("Результаты обработки.."), fx.Floppy, true, kFixed).Copied);
  QCOMPARE(QDir(fx.Floppy).entryList(QDir::Files), QStringList{"98041512.ZIP"});
  QCOMPARE(ZipNames(archive), (QStringList{"98041512.EDT", "98041512.RES", "98041512.CMT"}));
  QCOMPARE(ZipEntry(archive, QStringLiteral("98041512.RES")), QByteArray("second protocol"));
  QCOMPARE(ZipEntry(archive, QStringLiteral("98041512.EDT")), QByteArray(120, 'E'));
  QCOMPARE(ZipEntry(archive, QStringLiteral("98041512.CMT")), QByteArray("notes"));
  QVERIFY(seam.Messages().isEmpty());
  QCOMPARE(fx.ArchiveSum(), before);
}

void TestCopy::zipCancel_data() {
  QTest::addColumn<bool>("existing");
  QTest::addColumn<int>("cancelAt");
  QTest::newRow("new archive, cancel at once") << false << 0;
  QTest::newRow("existing archive, cancel at once") << true << 0;
  QTest::newRow("existing archive, cancel half way") << true << 50;
}

void TestCopy::zipCancel() {
  QFETCH(bool, existing);
  QFETCH(int, cancelAt);
  AscentFixture fx;
  const QString archive = fx.Floppy + QStringLiteral("98041512.ZIP");
  RecordingSeam seam;
  if (existing) {
    SetTime(fx.Res, QDateTime::currentDateTime().addSecs(-600));
    QVERIFY(CopyAscentFiles({seam, fx.State, nullptr, {}}, 4, QStringLiteral("Протокол.."), fx.Floppy, true, kFixed).Copied);
    SetTime(fx.Res, QDateTime::currentDateTime());  // newer: the add would replace it
  }
  const QByteArray old = ReadAll(archive);
  const QStringList folder = QDir(fx.Floppy).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  const QByteArray before = fx.ArchiveSum();
  seam.Reset();
  seam.CancelProgressAt = cancelAt;

  const CopyResult r = CopyAscentFiles({seam, fx.State, nullptr, {}}, 3, QStringLiteral("Все файлы.."), fx.Floppy, true, kFixed);

  QVERIFY(!r.Copied);
  QVERIFY(seam.Messages().isEmpty());  // a cancel ends the command silently
  QCOMPARE(seam.CallsOf(QStringLiteral("progress")).size(), size_t(1));
  QCOMPARE(QFileInfo::exists(archive), existing);
  QCOMPARE(ReadAll(archive), old);
  QCOMPARE(QDir(fx.Floppy).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), folder);
  QCOMPARE(fx.ArchiveSum(), before);
}

void TestCopy::zipErrors_data() {
  QTest::addColumn<QString>("how");
  QTest::addColumn<QString>("message");  // "ZIP" stands for the archive path
  QTest::newRow("no folder") << "nofolder" << "Нет доступа к выбранному устройству!";
  QTest::newRow("not a zip") << "notzip" << "\"ZIP\"\nне является нормальным Zip архивом.";
  QTest::newRow("cannot create") << "folder" << "Невозможно создать \n\"ZIP\"";
  QTest::newRow("empty set") << "empty" << "";
}

void TestCopy::zipErrors() {
  QFETCH(QString, how);
  QFETCH(QString, message);
  AscentFixture fx(true, how != QLatin1String("empty"));
  QString floppy = fx.Floppy;
  if (how == QLatin1String("nofolder")) floppy = fx.Env.Path(QStringLiteral("nodisk/"));
  const QString archive = floppy + QStringLiteral("98041512.ZIP");
  if (how == QLatin1String("notzip")) fx.Env.Write(QStringLiteral("floppy/98041512.ZIP"), "this is text, not an archive");
  if (how == QLatin1String("folder")) QDir().mkpath(archive);
  const QByteArray old = ReadAll(archive);
  const QByteArray before = fx.ArchiveSum();
  RecordingSeam seam;

  const CopyResult r = CopyAscentFiles({seam, fx.State, nullptr, QStringLiteral("Архив")}, 1, QStringLiteral("Сырые"), floppy, true, kFixed);

  QVERIFY(!r.Copied);
  if (message.isEmpty()) {
    QVERIFY(seam.Messages().isEmpty());
    const auto asks = seam.CallsOf(QStringLiteral("ask"));
    QCOMPARE(asks.size(), size_t(1));
    QCOMPARE(asks[0].Text, QStringLiteral("Не выбран ни один файл."));
    QCOMPARE(asks[0].Icon, SeamAnswer::Information);
    QVERIFY(!QFileInfo::exists(archive));
  } else {
    QCOMPARE(seam.Messages(), QStringList{QString(message).replace(QStringLiteral("ZIP"), archive)});
    QCOMPARE(seam.CallsOf(QStringLiteral("message"))[0].Caption, QStringLiteral("Архив"));
    QCOMPARE(ReadAll(archive), old);
  }
  QCOMPARE(fx.ArchiveSum(), before);
}

void TestCopy::fileCopy() {
  AscentFixture fx;
  SetTime(fx.Tlm, QDateTime(QDate(1998, 4, 15), QTime(14, 2, 7)));
  const QByteArray before = fx.ArchiveSum();
  RecordingSeam seam;
  const CopyResult r = CopyAscentFiles({seam, fx.State, nullptr, {}}, 3, QStringLiteral("Все файлы.."), fx.Floppy, false, kFixed);
  QVERIFY(r.Copied);
  QVERIFY(seam.Messages().isEmpty());
  const QStringList sources{fx.Edt, fx.Res, fx.Cmt, fx.Stg, fx.Tlm, fx.Crd};
  QCOMPARE(QDir(fx.Floppy).entryList(QDir::Files | QDir::Hidden).size(), sources.size());
  for (const QString& s : sources) {
    const QString copy = fx.Floppy + QFileInfo(s).fileName();
    QCOMPARE(ReadAll(copy), ReadAll(s));
    QCOMPARE(QFileInfo(copy).lastModified().toSecsSinceEpoch(), QFileInfo(s).lastModified().toSecsSinceEpoch());
  }
  const auto progress = seam.CallsOf(QStringLiteral("progress"));
  QCOMPARE(progress.size(), size_t(1));
  QCOMPARE(progress[0].Caption, QStringLiteral("Все файлы..98041512"));
  QCOMPARE(fx.ArchiveSum(), before);
}

void TestCopy::replaceQuestion_data() {
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("replaced");
  QTest::addColumn<bool>("failed");
  QTest::newRow("Yes replaces") << int(SeamAnswer::Yes) << true << false;
  QTest::newRow("No keeps it and goes on") << int(SeamAnswer::No) << false << false;
  QTest::newRow("Cancel stops") << int(SeamAnswer::Cancel) << false << true;
}

void TestCopy::replaceQuestion() {
  QFETCH(int, answer);
  QFETCH(bool, replaced);
  QFETCH(bool, failed);
  AscentFixture fx;
  const QString old = fx.Env.Write(QStringLiteral("floppy/98041512.res"), "old copy");  // spelled otherwise
  const QByteArray before = fx.ArchiveSum();
  RecordingSeam seam;
  seam.AskAnswers.push_back(static_cast<SeamAnswer::Button>(answer));

  CopyAscentFiles({seam, fx.State, nullptr, {}}, 4, QStringLiteral("Протокол.."), fx.Floppy, false, kFixed);

  const auto asks = seam.CallsOf(QStringLiteral("ask"));
  QCOMPARE(asks.size(), size_t(1));
  QCOMPARE(asks[0].Caption, QStringLiteral("Протокол..98041512"));
  QVERIFY(asks[0].Text.contains(QStringLiteral("98041512.res")));
  QCOMPARE(asks[0].Buttons, SeamAnswer::Yes | SeamAnswer::No | SeamAnswer::Cancel);
  QCOMPARE(ReadAll(old), replaced ? ReadAll(fx.Res) : QByteArray("old copy"));
  QVERIFY(!QFileInfo::exists(fx.Floppy + QStringLiteral("98041512.RES")));  // no second copy beside it
  // the notes come after the protocol: copied unless the copy was stopped
  QCOMPARE(QFileInfo::exists(fx.Floppy + QStringLiteral("98041512.CMT")), !failed);
  QCOMPARE(seam.Messages(), failed ? QStringList{":Ошибка копирования файла(ов)"} : QStringList{});
  QCOMPARE(fx.ArchiveSum(), before);
}

void TestCopy::copyFailures_data() {
  QTest::addColumn<QString>("how");
  QTest::addColumn<QString>("detail");  // the file and the reason after the message
  QTest::newRow("no folder") << "nofolder" << "";
  QTest::newRow("empty set") << "empty" << "";
  QTest::newRow("cancelled") << "cancel" << "";
  QTest::newRow("target is the source") << "same" << "\n98041512.STG: это сам копируемый файл";
}

void TestCopy::copyFailures() {
  QFETCH(QString, how);
  QFETCH(QString, detail);
  AscentFixture fx(true, how != QLatin1String("empty"));
  QString floppy = fx.Floppy;
  if (how == QLatin1String("nofolder")) floppy = fx.Env.Path(QStringLiteral("nodisk/"));
  if (how == QLatin1String("same")) floppy = fx.Env.Path(QStringLiteral("arc/DATA/9804/"));
  const QByteArray before = fx.ArchiveSum();
  RecordingSeam seam;
  if (how == QLatin1String("cancel")) seam.CancelProgressAt = 0;
  seam.AskAnswers.push_back(SeamAnswer::Yes);  // replace, if asked

  const CopyResult r = CopyAscentFiles({seam, fx.State, nullptr, {}}, 1, QStringLiteral("Сырые"), floppy, false, kFixed);

  QVERIFY(!r.Copied);
  QCOMPARE(seam.Messages(), QStringList{":Ошибка копирования файла(ов)" + detail});
  QVERIFY(QDir(fx.Floppy).isEmpty());
  QCOMPARE(fx.ArchiveSum(), before);
}

// A file of the medium that is a link (or a second name) of an archive file is
// replaced by the copy; the archive file stays as it was.
void TestCopy::linkOnMedium_data() {
  QTest::addColumn<QString>("how");
  QTest::addColumn<bool>("refused");
  QTest::newRow("link to another ascent") << "symlink" << false;
  QTest::newRow("second name of another ascent") << "hardlink" << false;
  QTest::newRow("dangling link") << "dangling" << false;
  QTest::newRow("link to the copied file") << "self" << true;
}

void TestCopy::linkOnMedium() {
  QFETCH(QString, how);
  QFETCH(bool, refused);
  AscentFixture fx;
  const QString onMedium = fx.Floppy + QStringLiteral("98041512.RES");
  if (how == QLatin1String("symlink")) QVERIFY(QFile::link(fx.SecRes, onMedium));
  if (how == QLatin1String("hardlink")) QVERIFY(::link(QFile::encodeName(fx.SecRes), QFile::encodeName(onMedium)) == 0);
  if (how == QLatin1String("dangling")) QVERIFY(QFile::link(fx.Env.Path(QStringLiteral("gone.RES")), onMedium));
  if (how == QLatin1String("self")) QVERIFY(QFile::link(fx.Res, onMedium));
  const QByteArray before = fx.ArchiveSum();
  RecordingSeam seam;
  seam.AskAnswers.push_back(SeamAnswer::Yes);

  const CopyResult r = CopyAscentFiles({seam, fx.State, nullptr, {}}, 4, QStringLiteral("Протокол.."), fx.Floppy, false, kFixed);

  QCOMPARE(fx.ArchiveSum(), before);
  if (refused) {
    QVERIFY(!r.Copied);
    QCOMPARE(seam.Messages(), QStringList{QStringLiteral(":Ошибка копирования файла(ов)\n98041512.RES: это сам копируемый файл")});
    QVERIFY(IsSymLink(onMedium));
    QVERIFY(!QFileInfo::exists(fx.Floppy + QStringLiteral("98041512.CMT")));
    return;
  }
  QVERIFY(r.Copied);
  QVERIFY(seam.Messages().isEmpty());
  QVERIFY(!IsSymLink(onMedium));
  QVERIFY(!SameFile(onMedium, fx.SecRes));
  QCOMPARE(ReadAll(onMedium), ReadAll(fx.Res));
  QCOMPARE(ReadAll(fx.SecRes), QByteArray("secondary"));
}

// A medium that fills up on the fourth of six files: the message names the
// file and the reason, and the medium holds what it held before, the file the
// copy was to replace included. A real small file system when one can be
// mounted, otherwise a writer that finds the medium full.
void TestCopy::fullMedium() {
  AscentFixture fx;
  SmallDisk disk(fx.Floppy, 64 * 1024);
  // tmpfs counts whole pages: leave room for three small files
  const QString filler = fx.Floppy + QStringLiteral("filler");
  QVERIFY(WriteFileSafely(filler, QByteArray(12 * 4096, 'f')).ok);
  const QString old = fx.Floppy + QStringLiteral("98041512.RES");
  QVERIFY(WriteFileSafely(old, "old protocol").ok);
  const auto mediumBefore = QDir(fx.Floppy).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  const QByteArray before = fx.ArchiveSum();
  RecordingSeam seam;
  seam.AskAnswers.push_back(SeamAnswer::Yes);
  int pieces = 0;
  CopyChunkWriter full;
  if (!disk.Mounted()) {
    qInfo("no small file system can be mounted here: the medium fills up by injection");
    full = [&pieces](SafeFile& out, const QByteArray& chunk) {
      if (++pieces == 4) return out.failWith(ENOSPC);
      return out.write(chunk);
    };
  }

  const CopyResult r =
      CopyAscentFiles({seam, fx.State, nullptr, {}}, 3, QStringLiteral("Все файлы.."), fx.Floppy, false, kFixed, full);

  QVERIFY(!r.Copied);
  QCOMPARE(seam.Messages(), QStringList{":Ошибка копирования файла(ов)\n98041512.STG: No space left on device"});
  QCOMPARE(QDir(fx.Floppy).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), mediumBefore);
  QCOMPARE(ReadAll(old), QByteArray("old protocol"));
  QCOMPARE(fx.ArchiveSum(), before);
}

// Replacing files on the medium: at no moment is a target's name missing (a
// stick pulled then would lose the old file and the new). Every event of the
// folder is recorded; none may move a target's name away or remove it.
void TestCopy::oldNameStaysPresent() {
  AscentFixture fx;
  const QStringList targets{QStringLiteral("98041512.RES"), QStringLiteral("98041512.CMT")};
  for (const QString& t : targets) fx.Env.Write(QStringLiteral("floppy/") + t, "old copy");
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  QVERIFY(watch >= 0);
  QVERIFY(inotify_add_watch(watch, QFile::encodeName(fx.Floppy).constData(), IN_MOVED_FROM | IN_DELETE | IN_MOVED_TO) >= 0);
  RecordingSeam seam;
  seam.AskAnswers = {SeamAnswer::Yes, SeamAnswer::Yes};

  const CopyResult r = CopyAscentFiles({seam, fx.State, nullptr, {}}, 4, QStringLiteral("Протокол.."), fx.Floppy, false, kFixed);

  QVERIFY(r.Copied);
  QStringList away, arrived;
  alignas(inotify_event) char buffer[16384];
  for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
    for (char* at = buffer; at < buffer + n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(at);
      const QString name = QFile::decodeName(e->len ? e->name : "");
      if (e->mask & (IN_MOVED_FROM | IN_DELETE)) away << name;
      if (e->mask & IN_MOVED_TO) arrived << name;
      at += sizeof(inotify_event) + e->len;
    }
  }
  ::close(watch);
  for (const QString& t : targets) {
    QVERIFY2(!away.contains(t), qPrintable(t + QStringLiteral(" was gone for a moment")));
    QVERIFY(arrived.contains(t));  // the new file took the name in one step
  }
  QCOMPARE(ReadAll(fx.Floppy + targets[0]), ReadAll(fx.Res));
  QCOMPARE(QDir(fx.Floppy).entryList(QDir::Files | QDir::Hidden).size(), targets.size());  // no second name left
}

// The packer's new archive is synced, and its folder, once it is renamed into
// place: a power cut must not leave the name on an empty file. Seen in the
// system calls of the archive test run under strace.
void TestCopy::zipIsSynced() {
  const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
  if (strace.isEmpty()) QSKIP("strace is not installed");
  QTemporaryDir dir;
  const QString log = dir.filePath(QStringLiteral("strace.log"));
  const NoLeakCheckInChildren traced;
  QProcess run;
  run.start(strace, {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-e"),
                     QStringLiteral("trace=openat,fsync,fdatasync,rename,renameat,renameat2"), QStringLiteral("-o"), log,
                     QCoreApplication::applicationFilePath(), QStringLiteral("zipArchive")});
  QVERIFY(run.waitForFinished(60000));
  if (run.exitCode() != 0 && ReadAll(log).isEmpty()) QSKIP("strace cannot trace here");
  QCOMPARE(run.exitCode(), 0);
  const QRegularExpression renameLine(
      QStringLiteral("rename(?:at2?)?\\((?:AT_FDCWD, )?\"([^\"]+)\", (?:AT_FDCWD, )?\"([^\"]+\\.ZIP)\".*= 0$"));
  const QRegularExpression openLine(QStringLiteral("openat\\(AT_FDCWD, \"([^\"]+)\",.*\\) = (\\d+)$"));
  const QRegularExpression syncLine(QStringLiteral("f(?:data)?sync\\((\\d+)\\) += 0$"));
  QString archive;
  QMap<QString, QString> open;  // fd -> path, after the rename
  QStringList synced;
  for (const QString& line : QString::fromUtf8(ReadAll(log)).split(QLatin1Char('\n'))) {
    if (const auto m = renameLine.match(line); m.hasMatch()) {
      archive = m.captured(2);
      open.clear();
      synced.clear();
    }
    if (archive.isEmpty()) continue;
    if (const auto m = openLine.match(line); m.hasMatch()) open[m.captured(2)] = m.captured(1);
    if (const auto m = syncLine.match(line); m.hasMatch()) synced << QDir::cleanPath(open.value(m.captured(1)));
  }
  QVERIFY2(!archive.isEmpty(), "no archive was renamed into place");
  QVERIFY2(synced.contains(QDir::cleanPath(archive)), qPrintable(synced.join(QLatin1Char(' '))));
  QVERIFY2(synced.contains(QFileInfo(archive).path()), qPrintable(synced.join(QLatin1Char(' '))));
}

// A link standing at the archive's path: the packer makes a new archive there
// and neither reads nor writes what the link points to.
void TestCopy::zipOverLink_data() {
  QTest::addColumn<QString>("pointsTo");
  QTest::newRow("an archive file") << "arc/RESULT/9804/98041500.EDT";
  QTest::newRow("another ZIP in the archive") << "arc/98041500.ZIP";
  QTest::newRow("nothing") << "gone.ZIP";
}

void TestCopy::zipOverLink() {
  QFETCH(QString, pointsTo);
  AscentFixture fx;
  RecordingSeam seam;
  if (pointsTo.endsWith(QLatin1String(".ZIP")) && pointsTo.startsWith(QLatin1String("arc/"))) {
    TZip other({seam, fx.State, nullptr, {}});
    QVERIFY(other.SetArchiveFile(fx.Env.Path(pointsTo)));
    other.SetFiles({fx.SecRes});
    QCOMPARE(other.Add(), 1);
  }
  const QString archive = fx.Floppy + QStringLiteral("98041512.ZIP");
  QVERIFY(QFile::link(fx.Env.Path(pointsTo), archive));
  const QByteArray before = fx.ArchiveSum();

  const CopyResult r = CopyAscentFiles({seam, fx.State, nullptr, {}}, 4, QStringLiteral("Протокол.."), fx.Floppy, true, kFixed);

  QVERIFY(r.Copied);
  QVERIFY2(seam.Messages().isEmpty(), qPrintable(seam.Messages().join('|')));
  QCOMPARE(fx.ArchiveSum(), before);
  QVERIFY(!IsSymLink(archive));
  QCOMPARE(ZipNames(archive), (QStringList{"98041512.RES", "98041512.CMT"}));
  QVERIFY(!QFileInfo::exists(fx.Env.Path(QStringLiteral("gone.ZIP"))));
}

QTEST_GUILESS_MAIN(TestCopy)
#include "tst_copy.moc"
