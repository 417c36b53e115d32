// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in notes editor: the notes read and written in Windows-1251 with
// CR LF as the notes command writes its header, saving that never writes
// through a link and leaves the notes whole on failure, and the question at
// closing with changes, all without a modal dialog.

#include "gui/mainwindow/NotesEditor.h"
#include "core/delivery/Notes.h"
#include "core/data/SafeWrite.h"
#include "tests/common/ScriptedSeam.h"
#include "tests/common/SmallDisk.h"
#include "tests/common/TestEnv.h"
#include "core/data/arcdata.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QtTest>
#include <unistd.h>

class TestNotesEditor : public QObject {
  Q_OBJECT
 private slots:
  void roundTrip_data();
  void roundTrip();
  void saveReplacesLink();
  void saveFailureKeepsNotes();
  void closing_data();
  void closing();
  void oneWindowPerFile();
};

void TestNotesEditor::roundTrip_data() {
  QTest::addColumn<QByteArray>("before");  // the file as found
  QTest::addColumn<QString>("shown");
  QTest::addColumn<QString>("typed");      // added at the end
  QTest::addColumn<QByteArray>("after");
  const QByteArray header = NotesHeader(23456, QStringLiteral("26122200"));
  QTest::newRow("header only") << header << QString::fromUtf8("Станция\t23456\nЗаметки к выпуску:26122200\n")
                               << QString::fromUtf8("Ветер у земли 12 м/с")
                               << header + ToWindows1251(QString::fromUtf8("Ветер у земли 12 м/с\r\n"));
  QTest::newRow("last line without its end") << ToWindows1251(QString::fromUtf8("Обрыв\r\nна 12 км"))
                                             << QString::fromUtf8("Обрыв\nна 12 км") << QString::fromUtf8(".\nПовтор")
                                             << ToWindows1251(QString::fromUtf8("Обрыв\r\nна 12 км.\r\nПовтор\r\n"));
}

void TestNotesEditor::roundTrip() {
  QFETCH(QByteArray, before);
  QFETCH(QString, shown);
  QFETCH(QString, typed);
  QFETCH(QByteArray, after);
  TestEnv env;
  const QString notes = env.Write(QStringLiteral("arc/RESULT/2612/26122200.CMT"), before);
  ScriptedSeam seam;
  NotesEditor editor(seam, notes, QStringLiteral("Заметки к выпуску:26122200"));
  QVERIFY(editor.loaded());
  QVERIFY(!editor.isModal());
  QCOMPARE(editor.editor()->toPlainText(), shown);
  QVERIFY(!editor.isModified());
  editor.editor()->moveCursor(QTextCursor::End);
  editor.editor()->insertPlainText(typed);
  QVERIFY(editor.isModified());
  QVERIFY(editor.save());
  QVERIFY(!editor.isModified());
  QCOMPARE(ReadAll(notes), after);
  QVERIFY(seam.Messages().isEmpty());
  QCOMPARE(QDir(QFileInfo(notes).path()).entryList(QDir::Files | QDir::Hidden).size(), 1);  // no temporary left
}

void TestNotesEditor::saveReplacesLink() {
  TestEnv env;
  const QString edt = env.Write(QStringLiteral("arc/RESULT/2612/26122218.EDT"), QByteArray(512, 'E'));
  const QByteArray archiveSum = TreeChecksum(env.Path(QStringLiteral("arc")));
  const QString notes = env.Path(QStringLiteral("notes/26122200.CMT"));
  QDir().mkpath(env.Path(QStringLiteral("notes")));
  QVERIFY(QFile::link(edt, notes));
  ScriptedSeam seam;
  NotesEditor editor(seam, notes, QStringLiteral("x"));
  editor.editor()->setPlainText(QStringLiteral("новые заметки"));
  QVERIFY(editor.save());
  QVERIFY(!QFileInfo(notes).isSymLink());
  QCOMPARE(ReadAll(notes), ToWindows1251(QString::fromUtf8("новые заметки\r\n")));
  QCOMPARE(TreeChecksum(env.Path(QStringLiteral("arc"))), archiveSum);
}

void TestNotesEditor::saveFailureKeepsNotes() {
  TestEnv env;
  const QString folder = env.Path(QStringLiteral("disk"));
  SmallDisk disk(folder, 4 * 4096);
  QString notes;
  if (disk.Mounted()) {
    notes = folder + QStringLiteral("/26122200.CMT");
    QVERIFY(WriteFileSafely(notes, "old\r\n").ok);
    QVERIFY(WriteFileSafely(folder + QStringLiteral("/filler"), QByteArray(3 * 4096, 'f')).ok);  // the disk is full
  } else {
    if (::geteuid() == 0) QSKIP("root can neither mount a small disk here nor be stopped by permissions");
    notes = env.Write(QStringLiteral("disk/26122200.CMT"), "old\r\n");
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  }
  ScriptedSeam seam;
  NotesEditor editor(seam, notes, QStringLiteral("x"));
  editor.editor()->selectAll();
  editor.editor()->insertPlainText(QString(3000, QLatin1Char('z')));
  QVERIFY(!editor.save());
  QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QCOMPARE(seam.Messages().size(), 1);
  QVERIFY2(seam.Messages()[0].startsWith(notes + QStringLiteral(":Ошибка записи файла\n")), qPrintable(seam.Messages()[0]));
  if (disk.Mounted()) QVERIFY(seam.Messages()[0].endsWith(QStringLiteral("No space left on device")));
  QVERIFY(editor.isModified());  // the text is still there to save elsewhere
  QCOMPARE(ReadAll(notes), QByteArray("old\r\n"));
}

void TestNotesEditor::closing_data() {
  QTest::addColumn<bool>("modified");
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("asked");
  QTest::addColumn<bool>("closed");
  QTest::addColumn<bool>("saved");
  QTest::newRow("unchanged") << false << int(SeamAnswer::Yes) << false << true << false;
  QTest::newRow("changed, save") << true << int(SeamAnswer::Yes) << true << true << true;
  QTest::newRow("changed, discard") << true << int(SeamAnswer::No) << true << true << false;
  QTest::newRow("changed, stay") << true << int(SeamAnswer::Cancel) << true << false << false;
}

void TestNotesEditor::closing() {
  QFETCH(bool, modified);
  QFETCH(int, answer);
  QFETCH(bool, asked);
  QFETCH(bool, closed);
  QFETCH(bool, saved);
  TestEnv env;
  const QString notes = env.Write(QStringLiteral("26122200.CMT"), "old\r\n");
  ScriptedSeam seam;
  seam.AskAnswers.push_back(static_cast<SeamAnswer::Button>(answer));
  QPointer<NotesEditor> editor = new NotesEditor(seam, notes, QStringLiteral("x"));
  editor->show();
  if (modified) editor->editor()->insertPlainText(QStringLiteral("new "));
  QCOMPARE(editor->close(), closed);
  QCOMPARE(seam.CallsOf(QStringLiteral("ask")).size(), size_t(asked ? 1 : 0));
  QCOMPARE(ReadAll(notes), saved ? QByteArray("new old\r\n") : QByteArray("old\r\n"));
  QTRY_COMPARE(editor.isNull(), closed);  // deleted once closed
  delete editor.data();
}

void TestNotesEditor::oneWindowPerFile() {
  TestEnv env;
  const QString a = env.Write(QStringLiteral("a.CMT"), "a\r\n");
  const QString b = env.Write(QStringLiteral("b.CMT"), "b\r\n");
  ScriptedSeam seam;
  QWidget owner;
  NotesEditor* first = NotesEditor::open(seam, a, QStringLiteral("a"), &owner);
  QVERIFY(first && first->isVisible());
  QVERIFY(first->isWindow());
  QCOMPARE(NotesEditor::open(seam, a, QStringLiteral("a"), &owner), first);
  QVERIFY(NotesEditor::open(seam, b, QStringLiteral("b"), &owner) != first);
  QCOMPARE(NotesEditor::open(seam, env.Path(QStringLiteral("none.CMT")), QStringLiteral("n"), &owner), nullptr);
  QCOMPARE(seam.Messages().size(), 1);  // the missing file is named
}

QTEST_MAIN(TestNotesEditor)
#include "tst_noteseditor.moc"
