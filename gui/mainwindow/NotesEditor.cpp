// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/NotesEditor.h"

#include "core/data/SafeWrite.h"
#include "core/seam/Seam.h"
#include "core/data/arcdata.h"
#include "resources/rs_delivery.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFile>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

NotesEditor::NotesEditor(ISeam& seam, const QString& path, const QString& title, QWidget* parent)
    : QWidget(parent, Qt::Window), Seam(seam), Path(path) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(title);
  setObjectName(QStringLiteral("notesEditor"));
  Text = new QPlainTextEdit(this);
  Text->setAccessibleName(rsDlvNotesEditorName);
  Text->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont font(QStringLiteral("monospace"));
  font.setStyleHint(QFont::TypeWriter);
  Text->setFont(font);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Close, this);
  buttons->button(QDialogButtonBox::Save)->setText(rsDlvNotesSave);
  buttons->button(QDialogButtonBox::Close)->setText(rsDlvNotesClose);
  connect(buttons->button(QDialogButtonBox::Save), &QPushButton::clicked, this, [this] { save(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);
  auto* saveKey = new QShortcut(QKeySequence::Save, this);
  connect(saveKey, &QShortcut::activated, this, [this] { save(); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Text);
  layout->addWidget(buttons);
  resize(640, 420);
  Loaded = load();
}

NotesEditor* NotesEditor::open(ISeam& seam, const QString& path, const QString& title, QWidget* owner) {
  if (owner) {
    for (NotesEditor* e : owner->findChildren<NotesEditor*>(QString(), Qt::FindDirectChildrenOnly)) {
      if (e->path() == path) {
        e->show();
        e->raise();
        e->activateWindow();
        return e;
      }
    }
  }
  auto* e = new NotesEditor(seam, path, title, owner);
  if (!e->loaded()) {
    e->deleteLater();
    return nullptr;
  }
  e->show();
  return e;
}

QString NotesEditor::decode(const QByteArray& bytes) {
  QString text = FromWindows1251(bytes);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

QByteArray NotesEditor::encode(const QString& text) {
  QString lines = text;
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  if (!lines.isEmpty() && !lines.endsWith(QLatin1Char('\n'))) lines += QLatin1Char('\n');  // every line ends
  lines.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return ToWindows1251(lines);
}

bool NotesEditor::load() {
  QFile f(Path);
  if (!f.open(QIODevice::ReadOnly)) {
    Seam.Message(parentWidget(), Path + rsDlvOpenError + QLatin1Char('\n') + f.errorString(), windowTitle());
    return false;
  }
  Text->setPlainText(decode(f.readAll()));
  Text->document()->setModified(false);
  return true;
}

bool NotesEditor::isModified() const { return Text->document()->isModified(); }

bool NotesEditor::save() {
  const WriteResult r = WriteFileSafely(Path, encode(Text->toPlainText()));
  if (!r.ok) {
    Seam.Message(this, Path + rsDlvNotesSaveError + QLatin1Char('\n') + r.reason, windowTitle());
    return false;
  }
  Text->document()->setModified(false);
  return true;
}

void NotesEditor::closeEvent(QCloseEvent* event) {
  if (isModified()) {
    const auto answer = Seam.Ask(this, windowTitle(), rsDlvNotesSaveQuestion, SeamAnswer::Question,
                                 SeamAnswer::Yes | SeamAnswer::No | SeamAnswer::Cancel);
    if (answer == SeamAnswer::Cancel || (answer == SeamAnswer::Yes && !save())) {
      event->ignore();
      return;
    }
  }
  event->accept();
}
