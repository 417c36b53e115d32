// SPDX-License-Identifier: GPL-3.0-or-later
// Ascent notes: the header of a new notes file, the editor start, deletion and
// every failure the user can meet.

#include "AscentFixture.h"
#include "core/delivery/Notes.h"
#include "tests/common/RecordingSeam.h"

#include <QtTest>

namespace {

const QByteArray kTitle1251 = "\xc7\xe0\xec\xe5\xf2\xea\xe8\x20\xea\x20\xe2\xfb\xef\xf3\xf1\xea\xf3\x3a";  // Заметки к выпуску:
const QByteArray kStation1251 = "\xd1\xf2\xe0\xed\xf6\xe8\xff";                                       // Станция

// Files of the ascent other than the notes, to prove the command left them alone.
QByteArray OtherFilesSum(const AscentFixture& fx) {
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

class TestNotes : public QObject {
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
  void editorChoice_data();
  void editorChoice();
  void builtInEditor_data();
  void builtInEditor();
};

void TestNotes::newNotesHeader_data() {
  QTest::addColumn<uint>("index");
  QTest::addColumn<QString>("folder");
  QTest::addColumn<QByteArray>("bytes");
  QTest::newRow("no station index") << 0u << QStringLiteral("arc/RESULT/9804/") << kTitle1251 + "98041512\r\n";
  QTest::newRow("station index") << 23456u << QStringLiteral("arc/RESULT/9804/")
                                 << kStation1251 + "\t23456\r\n" + kTitle1251 + "98041512\r\n";
  // the path is one argument of the editor, never split at the spaces
  QTest::newRow("folder with spaces") << 0u << QStringLiteral("my archive/RESULT 1/") << kTitle1251 + "98041512\r\n";
}

void TestNotes::newNotesHeader() {
  QFETCH(uint, index);
  QFETCH(QString, folder);
  QFETCH(QByteArray, bytes);
  AscentFixture fx(false);
  fx.State.PrimaryEdtPath = fx.Env.Write(folder + QStringLiteral("98041512.EDT"), "levels");
  fx.State.StationIndex = index;
  const QString notes = fx.Env.Path(folder + QStringLiteral("98041512.CMT"));
  QCOMPARE(NotesPath(fx.State.PrimaryEdtPath), notes);
  RecordingSeam seam;

  const NotesResult r = NotesCommand({seam, fx.State, nullptr, {}}, false, QStringLiteral("my-editor"));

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

void TestNotes::existingNotesOpenUnchanged() {
  AscentFixture fx(true);
  fx.State.StationIndex = 23456;
  const QByteArray before = OtherFilesSum(fx);
  RecordingSeam seam;
  const NotesResult r = NotesCommand({seam, fx.State, nullptr, {}}, false, QStringLiteral("xdg-open"));
  QCOMPARE(ReadAll(fx.Cmt), QByteArray("notes\r\n"));
  QCOMPARE(seam.CallsOf(QStringLiteral("start")).size(), size_t(1));
  QCOMPARE(seam.CallsOf(QStringLiteral("start"))[0].Args, QStringList{fx.Cmt});
  QVERIFY(r.Changed && r.HasNotes);
  QCOMPARE(OtherFilesSum(fx), before);
}

void TestNotes::editFailures_data() {
  QTest::addColumn<QString>("how");
  QTest::addColumn<QString>("editor");
  QTest::addColumn<bool>("startOk");
  QTest::addColumn<bool>("created");
  QTest::addColumn<QString>("message");  // "PATH" stands for the notes path
  QTest::newRow("folder missing") << "missing" << "ed" << true << false << ":Не могу создать файл";
  QTest::newRow("folder is a file") << "file" << "ed" << true << false << ":Не могу создать файл";
  QTest::newRow("read-only folder") << "readonly" << "ed" << true << false << ":Не могу создать файл";
  QTest::newRow("editor does not start") << "" << "ed" << false << true
                                         << "PATH:Ошибка открытия файла(ов)\nРедактор заметок \"ed\" не запускается; "
                                            "его задаёт параметр \"Редактор\" в разделе [Установки] файла ARCHIVE.INI";
}

void TestNotes::editFailures() {
  QFETCH(QString, how);
  QFETCH(QString, editor);
  QFETCH(bool, startOk);
  QFETCH(bool, created);
  QFETCH(QString, message);
  AscentFixture fx(false);
  if (how == QLatin1String("missing")) fx.State.PrimaryEdtPath = fx.Env.Path(QStringLiteral("arc/NOWHERE/98041512.EDT"));
  if (how == QLatin1String("file")) fx.State.PrimaryEdtPath = fx.Edt + QStringLiteral("/98041512.EDT");
  const QString folder = fx.Env.Path(QStringLiteral("arc/RESULT/9804"));
  if (how == QLatin1String("readonly")) {
    if (!PermissionsStopWrites(fx.Env.Path())) QSKIP("permissions do not stop this process; the other rows cover it");
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  }
  const QByteArray before = OtherFilesSum(fx);
  RecordingSeam seam;
  seam.StartAnswers.push_back(startOk);

  const NotesResult r = NotesCommand({seam, fx.State, nullptr, QStringLiteral("App")}, false, editor);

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

void TestNotes::deleteNotes_data() {
  QTest::addColumn<bool>("exists");
  QTest::newRow("notes exist") << true;
  QTest::newRow("already removed outside") << false;
}

void TestNotes::deleteNotes() {
  QFETCH(bool, exists);
  AscentFixture fx(exists);
  const QByteArray before = OtherFilesSum(fx);
  RecordingSeam seam;
  const NotesResult r = NotesCommand({seam, fx.State, nullptr, {}}, true, QStringLiteral("ed"));
  QVERIFY(!QFileInfo::exists(fx.Cmt));
  QVERIFY(seam.Calls.empty());  // no question, no message, no editor
  QCOMPARE(r.Changed, exists);  // a deletion disables idDelComment and drops the mark
  QVERIFY(!r.HasNotes);
  QCOMPARE(OtherFilesSum(fx), before);

  // a fresh header can be made at once
  const NotesResult again = NotesCommand({seam, fx.State, nullptr, {}}, false, QStringLiteral("ed"));
  QVERIFY(again.Changed && again.HasNotes);
  QCOMPARE(ReadAll(fx.Cmt), kTitle1251 + "98041512\r\n");
}

void TestNotes::deleteFailureKeepsNotes() {
  AscentFixture fx(true);
  if (!MakeUndeletable(fx.Cmt)) QSKIP("no way to stop this process from deleting a file here");
  RecordingSeam seam;
  const NotesResult r = NotesCommand({seam, fx.State, nullptr, {}}, true, QStringLiteral("ed"));
  const bool stillThere = QFileInfo::exists(fx.Cmt);
  MakeUndeletable(fx.Cmt, true);
  QVERIFY(stillThere);
  QCOMPARE(seam.Messages(), QStringList{fx.Cmt + QStringLiteral(":Ошибка удаления файла(ов)")});
  QVERIFY(!r.Changed);  // idDelComment stays enabled and the mark stays
  QCOMPARE(ReadAll(fx.Cmt), QByteArray("notes\r\n"));
}

void TestNotes::editorChoice_data() {
  QTest::addColumn<QString>("editor");
  QTest::addColumn<QString>("textDefault");  // the desktop's default for text/plain
  QTest::addColumn<bool>("builtIn");
  QTest::addColumn<bool>("asked");           // whether the default was looked up
  QTest::newRow("no editor") << "" << "" << true << false;
  QTest::newRow("opener, no default") << "xdg-open" << "" << true << true;
  QTest::newRow("opener, gedit") << "xdg-open" << "org.gnome.gedit.desktop" << true << true;
  QTest::newRow("opener, GNOME text editor") << "xdg-open" << "org.gnome.TextEditor.desktop" << true << true;
  QTest::newRow("opener, mousepad") << "/usr/bin/xdg-open" << "org.xfce.mousepad.desktop" << true << true;
  QTest::newRow("opener, an editor that reads 1251") << "xdg-open" << "emacs.desktop" << false << true;
  QTest::newRow("kate by path") << "/usr/bin/kate" << "" << true << false;
  QTest::newRow("code") << "code" << "" << true << false;
  QTest::newRow("another editor") << "leafpad" << "org.gnome.gedit.desktop" << false << false;
  QTest::newRow("a name that only contains one") << "codex-notes" << "" << false << false;
}

void TestNotes::editorChoice() {
  QFETCH(QString, editor);
  QFETCH(QString, textDefault);
  QFETCH(bool, builtIn);
  QFETCH(bool, asked);
  bool lookedUp = false;
  QCOMPARE(NeedsBuiltInNotesEditor(editor, [&] {
             lookedUp = true;
             return textDefault;
           }),
           builtIn);
  QCOMPARE(lookedUp, asked);
}

// Without a usable editor the notes are made as usual and left to the window's
// own editor; nothing is started and nothing is shown. A dangling link at the
// notes path is replaced by the new file, never written through.
void TestNotes::builtInEditor_data() {
  QTest::addColumn<QString>("editor");
  QTest::addColumn<bool>("chosen");  // the window chose the built-in editor
  QTest::addColumn<bool>("danglingLink");
  QTest::newRow("editor emptied at start") << "" << false << false;
  QTest::newRow("UTF-8-only editor") << "xdg-open" << true << false;
  QTest::newRow("dangling link at the notes path") << "xdg-open" << true << true;
}

void TestNotes::builtInEditor() {
  QFETCH(QString, editor);
  QFETCH(bool, chosen);
  QFETCH(bool, danglingLink);
  AscentFixture fx(false);
  fx.State.StationIndex = 23456;
  const QString notes = NotesPath(fx.State.PrimaryEdtPath);
  const QString pointsTo = fx.Env.Path(QStringLiteral("arc/RESULT/9804/98041599.EDT"));
  if (danglingLink) QVERIFY(QFile::link(pointsTo, notes));
  const QByteArray before = OtherFilesSum(fx);
  RecordingSeam seam;

  const NotesResult r = NotesCommand({seam, fx.State, nullptr, {}}, false, editor, chosen);

  QCOMPARE(r.BuiltInEditorPath, notes);
  QVERIFY(r.Changed && r.HasNotes);
  QVERIFY(seam.Messages().isEmpty());
  QVERIFY(seam.CallsOf(QStringLiteral("start")).empty());
  QCOMPARE(ReadAll(notes), kStation1251 + "\t23456\r\n" + kTitle1251 + "98041512\r\n");
  QVERIFY(!QFileInfo(notes).isSymLink());
  QVERIFY(!QFileInfo::exists(pointsTo));
  QCOMPARE(OtherFilesSum(fx), before);
}

QTEST_GUILESS_MAIN(TestNotes)
#include "tst_notes.moc"
