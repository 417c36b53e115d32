// Ascent notes: the header of a new notes file, the editor start, deletion and
// every failure the user can meet.

#include "AscentFixture.h"
#include "Notes.h"
#include "ScriptedSeam.h"

#include <QtTest>

namespace {

const QByteArray kTitle1251 = "\xc7\xe0\xec\xe5\xf2\xea\xe8\x20\xea\x20\xe2\xfb\xef\xf3\xf1\xea\xf3\x3a";  // Заметки к выпуску:
const QByteArray kStation1251 = "\xd1\xf2\xe0\xed\xf6\xe8\xff";                                       // Станция

// Files of the ascent other than the notes, to prove the command left them alone.
QByteArray OtherFilesSum(const tAscentFixture& fx) {
  return TreeChecksum(fx.Env.Path(QStringLiteral("arc/DATA"))) + ReadAll(fx.Edt) + ReadAll(fx.Res) +
         QByteArray::number(QFileInfo(fx.Edt).lastModified().toMSecsSinceEpoch());
}

// Makes an existing file undeletable for this process; false when that cannot be done here.
bool MakeUndeletable(const QString& file, bool undo = false) {
  const QString folder = QFileInfo(file).absolutePath();
  if (PermissionsStopWrites(QFileInfo(folder).absolutePath())) {
    QFileDevice::Permissions perms = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
    if (undo) perms |= QFileDevice::WriteOwner;
    return QFile::setPermissions(folder, perms);
  }
  // root: the immutable attribute stops even root, where the file system has it
  QProcess p;
  p.start(QStringLiteral("chattr"), {undo ? QStringLiteral("-i") : QStringLiteral("+i"), file});
  return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace

class TstNotes : public QObject {
  Q_OBJECT
 private slots:
  void newNotesHeader_data();
  void newNotesHeader();
  void existingNotesOpenUnchanged();
  void editFailures_data();
  void editFailures();
  void deleteNotes_data();
  void deleteNotes();
  void deleteFailureKeepsNotes();
};

void TstNotes::newNotesHeader_data() {
  QTest::addColumn<uint>("index");
  QTest::addColumn<QString>("folder");
  QTest::addColumn<QByteArray>("bytes");
  QTest::newRow("no station index") << 0u << QStringLiteral("arc/RESULT/9804/") << kTitle1251 + "98041512\r\n";
  QTest::newRow("station index") << 23456u << QStringLiteral("arc/RESULT/9804/")
                                 << kStation1251 + "\t23456\r\n" + kTitle1251 + "98041512\r\n";
  // the path is one argument of the editor, never split at the spaces
  QTest::newRow("folder with spaces") << 0u << QStringLiteral("my archive/RESULT 1/") << kTitle1251 + "98041512\r\n";
}

void TstNotes::newNotesHeader() {
  QFETCH(uint, index);
  QFETCH(QString, folder);
  QFETCH(QByteArray, bytes);
  tAscentFixture fx(false);
  fx.State.PrimaryEdtPath = fx.Env.Write(folder + QStringLiteral("98041512.EDT"), "levels");
  fx.State.StationIndex = index;
  const QString notes = fx.Env.Path(folder + QStringLiteral("98041512.CMT"));
  QCOMPARE(NotesPath(fx.State.PrimaryEdtPath), notes);
  ScriptedSeam seam;

  const tNotesResult r = NotesCommand({seam, fx.State, nullptr, {}}, false, QStringLiteral("my-editor"));

  QCOMPARE(ReadAll(notes), bytes);
  QCOMPARE(NotesHeader(index, fx.State.PrimaryName), bytes);
  const auto starts = seam.CallsOf(QStringLiteral("start"));
  QCOMPARE(starts.size(), size_t(1));
  QCOMPARE(starts[0].Text, QStringLiteral("my-editor"));
  QCOMPARE(starts[0].Args, QStringList{notes});
  QVERIFY(seam.Messages().isEmpty());
  QVERIFY(r.Changed);
  QVERIFY(r.HasNotes);
  QCOMPARE(ReadAll(fx.State.PrimaryEdtPath), QByteArray("levels"));
}

void TstNotes::existingNotesOpenUnchanged() {
  tAscentFixture fx(true);
  fx.State.StationIndex = 23456;
  const QByteArray before = OtherFilesSum(fx);
  ScriptedSeam seam;
  const tNotesResult r = NotesCommand({seam, fx.State, nullptr, {}}, false, QStringLiteral("xdg-open"));
  QCOMPARE(ReadAll(fx.Cmt), QByteArray("notes\r\n"));
  QCOMPARE(seam.CallsOf(QStringLiteral("start")).size(), size_t(1));
  QCOMPARE(seam.CallsOf(QStringLiteral("start"))[0].Args, QStringList{fx.Cmt});
  QVERIFY(r.Changed && r.HasNotes);
  QCOMPARE(OtherFilesSum(fx), before);
}

void TstNotes::editFailures_data() {
  QTest::addColumn<QString>("how");
  QTest::addColumn<QString>("editor");
  QTest::addColumn<bool>("startOk");
  QTest::addColumn<bool>("created");
  QTest::addColumn<QString>("message");  // "PATH" stands for the notes path
  QTest::newRow("folder missing") << "missing" << "ed" << true << false << ":Не могу создать файл";
  QTest::newRow("folder is a file") << "file" << "ed" << true << false << ":Не могу создать файл";
  QTest::newRow("read-only folder") << "readonly" << "ed" << true << false << ":Не могу создать файл";
  QTest::newRow("editor emptied at start") << "" << "" << true << true << "PATH:Ошибка открытия файла(ов)";
  QTest::newRow("editor does not start") << "" << "ed" << false << true << "PATH:Ошибка открытия файла(ов)";
}

void TstNotes::editFailures() {
  QFETCH(QString, how);
  QFETCH(QString, editor);
  QFETCH(bool, startOk);
  QFETCH(bool, created);
  QFETCH(QString, message);
  tAscentFixture fx(false);
  if (how == QLatin1String("missing")) fx.State.PrimaryEdtPath = fx.Env.Path(QStringLiteral("arc/NOWHERE/98041512.EDT"));
  if (how == QLatin1String("file")) fx.State.PrimaryEdtPath = fx.Edt + QStringLiteral("/98041512.EDT");
  const QString folder = fx.Env.Path(QStringLiteral("arc/RESULT/9804"));
  if (how == QLatin1String("readonly")) {
    if (!PermissionsStopWrites(fx.Env.Path())) QSKIP("permissions do not stop this process; the other rows cover it");
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  }
  const QByteArray before = OtherFilesSum(fx);
  ScriptedSeam seam;
  seam.StartAnswers.push_back(startOk);

  const tNotesResult r = NotesCommand({seam, fx.State, nullptr, QStringLiteral("App")}, false, editor);

  QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  const QString notes = NotesPath(fx.State.PrimaryEdtPath);
  QCOMPARE(seam.Messages(), QStringList{QString(message).replace(QStringLiteral("PATH"), notes)});
  QCOMPARE(seam.CallsOf(QStringLiteral("beep")).size(), size_t(created ? 0 : 1));
  if (!created) {  // the information sound comes before the message
    QCOMPARE(seam.Calls.front().Kind, QStringLiteral("beep"));
    QVERIFY(seam.CallsOf(QStringLiteral("start")).empty());
  }
  // an emptied editor is never handed to the seam
  QCOMPARE(seam.CallsOf(QStringLiteral("start")).size(), size_t(created && !editor.isEmpty() ? 1 : 0));
  QCOMPARE(QFileInfo::exists(notes), created);
  if (created) QCOMPARE(ReadAll(notes), kTitle1251 + "98041512\r\n");
  QVERIFY(!r.Changed);
  QCOMPARE(OtherFilesSum(fx), before);
}

void TstNotes::deleteNotes_data() {
  QTest::addColumn<bool>("exists");
  QTest::newRow("notes exist") << true;
  QTest::newRow("already removed outside") << false;
}

void TstNotes::deleteNotes() {
  QFETCH(bool, exists);
  tAscentFixture fx(exists);
  const QByteArray before = OtherFilesSum(fx);
  ScriptedSeam seam;
  const tNotesResult r = NotesCommand({seam, fx.State, nullptr, {}}, true, QStringLiteral("ed"));
  QVERIFY(!QFileInfo::exists(fx.Cmt));
  QVERIFY(seam.Calls.empty());  // no question, no message, no editor
  QCOMPARE(r.Changed, exists);  // a deletion disables idDelComment and drops the mark
  QVERIFY(!r.HasNotes);
  QCOMPARE(OtherFilesSum(fx), before);

  // a fresh header can be made at once
  const tNotesResult again = NotesCommand({seam, fx.State, nullptr, {}}, false, QStringLiteral("ed"));
  QVERIFY(again.Changed && again.HasNotes);
  QCOMPARE(ReadAll(fx.Cmt), kTitle1251 + "98041512\r\n");
}

void TstNotes::deleteFailureKeepsNotes() {
  tAscentFixture fx(true);
  if (!MakeUndeletable(fx.Cmt)) QSKIP("no way to stop this process from deleting a file here");
  ScriptedSeam seam;
  const tNotesResult r = NotesCommand({seam, fx.State, nullptr, {}}, true, QStringLiteral("ed"));
  const bool stillThere = QFileInfo::exists(fx.Cmt);
  MakeUndeletable(fx.Cmt, true);
  QVERIFY(stillThere);
  QCOMPARE(seam.Messages(), QStringList{fx.Cmt + QStringLiteral(":Ошибка удаления файла(ов)")});
  QVERIFY(!r.Changed);  // idDelComment stays enabled and the mark stays
  QCOMPARE(ReadAll(fx.Cmt), QByteArray("notes\r\n"));
}

QTEST_MAIN(TstNotes)
#include "tst_notes.moc"
