// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/QtSeam.h"

#include "resources/rs_main.h"

#include <algorithm>

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QProcess>
#include <QProgressDialog>

QString CaseInsensitiveGlob(const QString& mask) {
  QString out;
  for (QChar c : mask) {
    const QChar up = c.toUpper(), low = c.toLower();
    if (c.isLetter() && up != low)
      out += QLatin1Char('[') + up + low + QLatin1Char(']');
    else
      out += c;
  }
  return out;
}

QStringList QtNameFilters(const QString& filter) {
  QStringList out;
  const QStringList parts = filter.split(QLatin1Char('|'));
  for (int i = 0; i < parts.size(); i += 2) {
    const QString text = parts[i].trimmed();
    const QString mask = (i + 1 < parts.size() ? parts[i + 1] : parts[i]).trimmed();
    if (text.isEmpty() && mask.isEmpty()) continue;
    QStringList patterns;
    for (const QString& m : mask.split(QLatin1Char(';'), Qt::SkipEmptyParts))
      patterns << CaseInsensitiveGlob(m.trimmed());
    // The visible text keeps the mask in view; the pattern part after it is hidden.
    QString shown = text.contains(QLatin1Char('(')) ? text : text + QStringLiteral(" (") + mask + QLatin1Char(')');
    out << shown + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return out;
}

bool QtSeam::ExecuteOpenDialog(QWidget* owner) {
  OpenDialog& d = OpnDlgFlights;
  QFileDialog dlg(owner, d.Title);
  PrepareOpenDialog(dlg, d);
  if (dlg.exec() != QDialog::Accepted) return false;
  const QStringList chosen = dlg.selectedFiles();
  if (chosen.isEmpty()) return false;
  d.FileName = chosen.first();
  return true;
}

void PrepareOpenDialog(QFileDialog& dlg, const OpenDialog& d) {
  dlg.setWindowTitle(d.Title);
  dlg.setAcceptMode(QFileDialog::AcceptOpen);
  dlg.setFileMode(QFileDialog::ExistingFile);
  dlg.setOption(QFileDialog::HideNameFilterDetails, true);
  const QStringList filters = QtNameFilters(d.Filter);
  if (!filters.isEmpty()) dlg.setNameFilters(filters);
  QString ext = d.DefaultExt;
  if (ext.startsWith(QLatin1Char('.'))) ext.remove(0, 1);
  if (!ext.contains(QLatin1Char('?')) && !ext.contains(QLatin1Char('*'))) dlg.setDefaultSuffix(ext);

  const bool wildcard = d.FileName.contains(QLatin1Char('*')) || d.FileName.contains(QLatin1Char('?'));
  const QFileInfo proposed(d.FileName);
  QString folder = d.InitialDir;
  if (!d.FileName.isEmpty() && proposed.isAbsolute()) folder = proposed.absolutePath();
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::currentPath();
  // A proposed name with "?" or "*" stands in the name box as it is and acts as a
  // filter there, which only Qt's own dialog does (the desktop's has no name box
  // when opening).
  if (wildcard) dlg.setOption(QFileDialog::DontUseNativeDialog, true);
  dlg.setDirectory(folder);
  if (!d.FileName.isEmpty()) dlg.selectFile(proposed.fileName());
}

namespace {

void KeepLinesWhole(QMessageBox& box) {
  // A message box wraps any text wider than about 500 pixels at its spaces, which
  // splits a line such as "path <date time>  size" in two. Give the text the width of
  // its longest line, as far as the screen allows, so each line stays one line.
  auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  if (!label) return;
  const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
  const int screenWidth = screen ? screen->availableGeometry().width() : 1024;
  // The box itself never grows beyond this; leave room for its margins and icon.
  const int boxLimit = screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000);
  const int room = boxLimit - 100;
  int widest = 0;
  const QFontMetrics fm(label->font());
  QString text = box.text();
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, fm.horizontalAdvance(line));
  if (widest > 0 && room > 0) label->setMinimumWidth(std::min(widest + 2, room));
}

}  // namespace

void QtSeam::Message(QWidget* owner, const QString& text, const QString& caption) {
  QMessageBox box(QMessageBox::NoIcon, caption.isEmpty() ? rsMainAppTitle : caption, text,
                  QMessageBox::Ok, owner);
  // Messages carry file paths and "<date time>" pieces: never take them for markup.
  box.setTextFormat(Qt::PlainText);
  KeepLinesWhole(box);
  box.exec();
}

SeamAnswer::Button QtSeam::Ask(QWidget* owner, const QString& caption, const QString& text, SeamAnswer::Icon icon,
                               SeamAnswer::Buttons buttons) {
  QMessageBox box(static_cast<QMessageBox::Icon>(icon), caption.isEmpty() ? rsMainAppTitle : caption, text,
                  QMessageBox::StandardButtons(static_cast<int>(buttons.toInt())), owner);
  box.setTextFormat(Qt::PlainText);
  return static_cast<SeamAnswer::Button>(box.exec());
}

std::optional<QString> QtSeam::InputBox(QWidget* owner, const QString& caption, const QString& prompt,
                                        const QString& initial) {
  QInputDialog dlg(owner);
  dlg.setWindowTitle(caption);
  dlg.setLabelText(prompt);
  dlg.setInputMode(QInputDialog::TextInput);
  dlg.setTextValue(initial);
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  return dlg.textValue();
}

std::optional<QString> QtSeam::SelectFolder(QWidget* owner, const QString& caption, const QString& start) {
  const QString dir = QFileDialog::getExistingDirectory(owner, caption, start);
  if (dir.isEmpty()) return std::nullopt;
  return dir;
}

int QtSeam::RunDialog(QDialog& dialog) { return dialog.exec(); }

namespace {

class QtProgress : public IProgress {
 public:
  QtProgress(QWidget* owner, const QString& title, const QString& label, const QString& cancelText, int maximum)
      : Dialog_(label, cancelText, 0, maximum, owner) {
    Dialog_.setWindowTitle(title);
    Dialog_.setWindowModality(Qt::ApplicationModal);
    Dialog_.setMinimumDuration(0);
    Dialog_.setAutoClose(false);
    Dialog_.setAutoReset(false);
    Dialog_.setValue(0);
    Dialog_.show();
    QCoreApplication::processEvents();
  }
  void SetLabel(const QString& text) override {
    Dialog_.setLabelText(text);
    QCoreApplication::processEvents();
  }
  void SetRange(int maximum) override { Dialog_.setRange(0, maximum); }
  void SetValue(int value) override {
    Dialog_.setValue(value);
    QCoreApplication::processEvents();
  }
  bool WasCanceled() const override { return Dialog_.wasCanceled(); }

 private:
  QProgressDialog Dialog_;
};

}  // namespace

std::unique_ptr<IProgress> QtSeam::Progress(QWidget* owner, const QString& title, const QString& label,
                                            const QString& cancelText, int maximum) {
  return std::make_unique<QtProgress>(owner, title, label, cancelText, maximum);
}

void QtSeam::Beep() { QApplication::beep(); }

QDateTime QtSeam::Now() { return QDateTime::currentDateTime(); }

bool QtSeam::StartProgram(const QString& program, const QStringList& arguments) {
  if (program.isEmpty()) return false;
  return QProcess::startDetached(program, arguments);
}

int QtSeam::RunProgram(const QString& program, const QStringList& arguments) {
  if (program.isEmpty()) return -1;
  QProcess p;
  p.setProcessChannelMode(QProcess::ForwardedChannels);
  p.start(program, arguments);
  if (!p.waitForStarted()) return -1;
  p.waitForFinished(-1);
  if (p.exitStatus() != QProcess::NormalExit) return -1;
  return p.exitCode();
}

bool QtSeam::OpenUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }
