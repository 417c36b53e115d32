// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window with one ascent open whose protocol is long enough to need
// several printed pages; shared by the print tests.

#include "tools/demo/DemoModel.h"
#include "gui/mainwindow/MainFrm.h"
#include "tests/common/ScriptedSeam.h"
#include "gui/selection/SelTermFrm.h"
#include "tests/common/TestEnv.h"
#include "core/data/arcdata.h"
#include "core/data/errlog.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPrintDialog>
#include <QStringEncoder>
#include <QTest>
#include <memory>

namespace printfixture {

inline const QString kCaption = QStringLiteral("Архив Сомбрейн-98041512(98041514)");

// A heading and numbered rows, each row unique so that lost or doubled lines show.
inline QStringList ProtocolLines(int rows) {
  QStringList lines{QStringLiteral("ПРОТОКОЛ 98041512")};
  for (int i = 1; i <= rows; ++i)
    lines << QStringLiteral("%1  %2  %3").arg(i, 3, 10, QLatin1Char('0')).arg(1000 - i * 5, 4).arg(15.0 - i * 0.5, 6, 'f', 1);
  return lines;
}

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

// Writes one ascent (result, protocol, term, telemetry, coordinates) below `root`; returns its .EDT.
inline QString WriteAscent(const QString& root, const QStringList& protocol) {
  const QString results = root + QStringLiteral("RESULT/9804/");
  const QString data = root + QStringLiteral("DATA/9804/");
  QDir().mkpath(results);
  QDir().mkpath(data);
  const demo::DemoAscent a = demo::MakeAscent(QDateTime(QDate(1998, 4, 15), QTime(12, 0)), 11, 90);
  const QString edt = results + QStringLiteral("98041512.EDT");
  demo::WriteEdt(edt, a.Levels);
  QStringEncoder cp1251("windows-1251");
  WriteBytes(results + QStringLiteral("98041512.RES"),
             cp1251.encode(protocol.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
  WriteBytes(data + QStringLiteral("98041512.STG"), "term");  // before the raw files, which belong to it
  demo::WriteRecordFile(data + QStringLiteral("98041514.TLM"), sizeof(tTlmRecord), a.Tlm.data(), a.Tlm.size());
  demo::WriteRecordFile(data + QStringLiteral("98041514.CRM"), sizeof(tCrdRecord), a.Crd.data(), a.Crd.size());
  return edt;
}

// Opens the ascent through "Открыть" as a user does: the date-and-term dialog
// sends the user to the file dialog, which names the .EDT.
inline std::unique_ptr<TfmMainFrm> OpenWindow(ScriptedSeam& seam, const QString& edt) {
  // The archive's root (two folders above the levels file) named as on the command line.
  const QString root = QDir(QFileInfo(edt).absolutePath() + QStringLiteral("/../..")).absolutePath();
  auto w = std::make_unique<TfmMainFrm>(seam, nullptr, WindowStart{root, {}});
  w->show();
  w->activateWindow();
  if (!QTest::qWaitForWindowActive(w.get())) return nullptr;
  seam.DialogScripts.push_back([](QDialog&) { return SelManualResult; });
  seam.OpenAnswers.push_back(edt);
  w->ui().idPrimary->trigger();
  seam.Calls.clear();
  return w;
}

// The printer list of a printer dialog: the combo box that offers the given
// entry. The dialog fills its fields as it is shown, so it is shown (without
// waiting, as the seam runs it).
inline QComboBox* PrinterCombo(QDialog& dialog, const QString& entry) {
  if (!dialog.isVisible()) {
    dialog.show();
    QCoreApplication::processEvents();
  }
  for (QComboBox* box : dialog.findChildren<QComboBox*>())
    if (box->findText(entry) >= 0) return box;
  return nullptr;
}

}  // namespace printfixture
