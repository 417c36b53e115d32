// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/delivery/Notes.h"

#include "core/data/SafeWrite.h"
#include "core/data/arcdata.h"
#include "resources/rs_data.h"
#include "resources/rs_delivery.h"
#include "resources/rs_main.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

QString NotesPath(const QString& primaryEdtPath) { return ChangeExt(primaryEdtPath, rsExtCmt); }

QByteArray NotesHeader(uint32_t stationIndex, const QString& ascentName) {
  QString text;
  if (stationIndex != 0) text += rsDlvNotesStation + QLatin1Char('\t') + QString::number(stationIndex) + QStringLiteral("\r\n");
  text += rsDlvNotesTitle + ascentName + QStringLiteral("\r\n");
  return ToWindows1251(text);
}

namespace {

// The place to create a missing file: its folder as spelled on disk.
QString CreationPath(const QString& path) {
  QString folder = FolderOf(path);
  if (FolderExists(folder)) {
    folder = WithSlash(ResolvePath(folder));
  }
  return folder + FileNameOf(path);
}

// Creates the notes file with its header, written whole into a new file that
// takes the name only when complete (a dangling link there is replaced, never
// written through), so that the next attempt after a failure starts afresh.
bool CreateNotes(const ArchiveState& state, const QString& path) {
  return WriteFileSafely(path, NotesHeader(state.StationIndex, state.PrimaryName)).ok;
}

// The editor's own name, without folder or ".desktop".
QString BareName(const QString& program) {
  QString name = QFileInfo(program).fileName().toLower();
  if (name.endsWith(QLatin1String(".desktop"))) name.chop(8);
  return name;
}

}  // namespace

bool IsUtf8OnlyEditor(const QString& program) {
  constexpr const char* kUtf8Only[] = {"gedit", "gnome-text-editor", "texteditor", "kate",  "kwrite",
                                       "mousepad", "xed", "pluma", "code", "codium"};
  const QString name = BareName(program);
  if (name.isEmpty()) return false;
  // desktop files carry reverse-domain names: org.gnome.gedit, org.kde.kate, org.gnome.TextEditor
  const QString last = name.section(QLatin1Char('.'), -1);
  for (const char* editor : kUtf8Only)
    if (name == QLatin1String(editor) || last == QLatin1String(editor)) return true;
  return false;
}

bool NeedsBuiltInNotesEditor(const QString& editorName, const std::function<QString()>& textPlainDefault) {
  if (editorName.isEmpty()) return true;
  if (BareName(editorName) == rsMainDefaultEditor) {
    const QString desktop = textPlainDefault ? textPlainDefault() : QString();
    return desktop.isEmpty() || IsUtf8OnlyEditor(desktop);
  }
  return IsUtf8OnlyEditor(editorName);
}

QString DefaultTextEditorDesktop() {
  QProcess p;
  p.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/plain")});
  if (!p.waitForStarted(5000)) return {};
  if (!p.waitForFinished(5000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    p.kill();
    p.waitForFinished(1000);
    return {};
  }
  return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

QString EditorNotStartedText(const QString& path, const QString& editorName) {
  return path + rsDlvOpenError + QLatin1Char('\n') + rsDlvEditorNotStarted.arg(editorName, rsMainKeyEditor, rsMainSectionSetup, rsMainArchiveIni);
}

NotesResult NotesCommand(const DeliveryContext& ctx, bool deleting, const QString& editorName, bool builtInEditor) {
  NotesResult result;
  if (ctx.State.PrimaryEdtPath.isEmpty()) return result;  // no ascent open: the items are disabled then
  const QString built = NotesPath(ctx.State.PrimaryEdtPath);
  QString path = built;

  if (FileExists(built)) {
    path = ResolvePath(built);
    if (deleting) {
      if (!QFile::remove(path)) ctx.Seam.Message(ctx.Owner, path + rsDlvDeleteError, ctx.AppTitle);
      if (!FileExists(built)) {
        result.Changed = true;
        result.HasNotes = false;
      }
      return result;
    }
  } else {
    if (deleting) return result;
    path = CreationPath(built);
    if (!CreateNotes(ctx.State, path)) {
      ctx.Seam.Beep();
      ctx.Seam.Message(ctx.Owner, rsDlvCannotCreate, ctx.AppTitle);
      return result;
    }
  }

  // An editor emptied at start (no executable found for it) leaves the notes
  // to the built-in editor.
  if (builtInEditor || editorName.isEmpty()) {
    result.BuiltInEditorPath = path;
  } else if (!ctx.Seam.StartProgram(editorName, {path})) {
    ctx.Seam.Message(ctx.Owner, EditorNotStartedText(path, editorName), ctx.AppTitle);
    return result;
  }
  result.Changed = true;
  result.HasNotes = true;
  return result;
}
