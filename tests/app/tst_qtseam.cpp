// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt dialog seam's non-interactive parts: the open dialog's filters and the
// starting of programs.
#include "gui/mainwindow/QtSeam.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

class TestQtSeam : public QObject {
  Q_OBJECT
 private slots:
  void messageKeepsLinesWhole() {
    // A file list: three long lines joined by CR, one with "<date time>" in it.
    // Each line wider than a message box's own wrapping width, narrower than the screen.
    QString folder = QStringLiteral("/srv/archive");
    const QFontMetrics fm(QApplication::font());
    const QString tail = QStringLiteral("/RESULT/2612/26122200.EDT <22-12-26 03:56:44>  31712");
    while (fm.horizontalAdvance(folder + tail) < 600) folder += QStringLiteral("/station");
    const QString line = folder + tail;
    const QString text = line + QLatin1Char('\r') + line + QLatin1Char('\r') + line;
    int height = -1, lineSpacing = 0;
    Qt::TextFormat format = Qt::AutoText;
    QTimer::singleShot(0, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box || !box->isVisible()) continue;
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (label) {
          height = label->heightForWidth(label->width());
          lineSpacing = label->fontMetrics().lineSpacing();
          format = label->textFormat();
        }
        box->accept();
      }
    });
    QtSeam seam;
    seam.Message(nullptr, text, QStringLiteral("Файлы"));
    QVERIFY(height > 0);
    QCOMPARE(format, Qt::PlainText);
    QVERIFY2(height <= 3 * lineSpacing + 4, qPrintable(QString::number(height)));
  }

  // The proposed name stands in the dialog's name box, a wildcard name too.
  void openDialogProposedName_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("plain name") << "05031512.RES";
    QTest::newRow("wildcard coordinate name") << "05031514.CR?";
    QTest::newRow("wildcard telemetry name") << "05031514.TL?";
  }
  void openDialogProposedName() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    OpenDialog state;
    state.Title = QStringLiteral("Найдите данные");
    state.Filter = QStringLiteral("Первичные данные координат (*.CR?)|*.CR?");
    state.FileName = name;
    state.InitialDir = dir.path();
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    PrepareOpenDialog(dialog, state);
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(edit);
    QCOMPARE(edit->text(), name);
    QCOMPARE(dialog.windowTitle(), state.Title);
    QCOMPARE(QDir(dialog.directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
  }

  void filters_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("text with mask shown") << "Данные зондирования (*.EDT)|*.EDT"
                                          << QStringList{"Данные зондирования (*.EDT) (*.[Ee][Dd][Tt])"};
    QTest::newRow("text without mask") << "Данные зондирования|*.EDT"
                                       << QStringList{"Данные зондирования (*.EDT) (*.[Ee][Dd][Tt])"};
    QTest::newRow("one-letter wildcard") << "Первичные данные телеметрии (*.TL?)|*.TL?"
                                         << QStringList{"Первичные данные телеметрии (*.TL?) (*.[Tt][Ll]?)"};
    QTest::newRow("two masks, two pairs")
        << "Выпуски|*.EDT;*.EDB|Все|*.*"
        << QStringList{"Выпуски (*.EDT;*.EDB) (*.[Ee][Dd][Tt] *.[Ee][Dd][Bb])", "Все (*.*) (*.*)"};
    QTest::newRow("digits stay") << "Архивы|*.Z01" << QStringList{"Архивы (*.Z01) (*.[Zz]01)"};
    QTest::newRow("empty") << "" << QStringList{};
  }
  void filters() {
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    QCOMPARE(QtNameFilters(filter), expected);
  }

  void runProgram_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::newRow("exit 0") << "sh" << QStringList{"-c", "exit 0"} << 0;
    QTest::newRow("exit 3") << "sh" << QStringList{"-c", "exit 3"} << 3;
    // One argument stays one argument: no shell splits it.
    QTest::newRow("argument with spaces") << "sh" << QStringList{"-c", "[ \"$0\" = 'a b; c' ]", "a b; c"} << 0;
    QTest::newRow("cannot start") << "/no/such/program" << QStringList{} << -1;
    QTest::newRow("empty name") << "" << QStringList{} << -1;
  }
  void runProgram() {
    QFETCH(QString, program);
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QtSeam seam;
    QCOMPARE(seam.RunProgram(program, args), code);
  }

  void startProgram() {
    QtSeam seam;
    QVERIFY(seam.StartProgram("true", {}));
    QVERIFY(!seam.StartProgram("/no/such/program", {}));
  }
};

QTEST_MAIN(TestQtSeam)
#include "tst_qtseam.moc"
