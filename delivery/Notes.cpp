#include "Notes.h"

#include "arcdata.h"
#include "rs_data.h"
#include "rs_delivery.h"

#include <QFile>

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

// Creates the notes file with its header; a file that could not be written
// whole is removed again, so that the next attempt starts with a fresh header.
bool CreateNotes(const ArchiveState& state, const QString& path) {
  const QByteArray header = NotesHeader(state.StationIndex, state.PrimaryName);
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
  const bool ok = f.write(header) == header.size() && f.flush();
  f.close();
  if (!ok || f.error() != QFileDevice::NoError) {
    QFile::remove(path);
    return false;
  }
  return true;
}

}  // namespace

tNotesResult NotesCommand(const tDeliveryContext& ctx, bool deleting, const QString& editorName) {
  tNotesResult result;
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

  // An editor emptied at start (no executable found for it) is a failed start.
  const bool started = !editorName.isEmpty() && ctx.Seam.StartProgram(editorName, {path});
  if (!started) {
    ctx.Seam.Message(ctx.Owner, path + rsDlvOpenError, ctx.AppTitle);
    return result;
  }
  result.Changed = true;
  result.HasNotes = true;
  return result;
}
