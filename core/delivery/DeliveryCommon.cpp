// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/delivery/DeliveryCommon.h"

#include "core/data/arcdata.h"
#include "resources/rs_data.h"
#include "resources/rs_main.h"

#include <QDir>

std::optional<FileSetKind> FileSetKindOfTag(int tag) {
  if (tag >= 5 && tag <= 8) tag -= 4;
  if (tag < 1 || tag > 4) return std::nullopt;
  return static_cast<FileSetKind>(tag);
}

namespace {

// A name beside `held` in its folder; empty when `held` names no folder (the
// no-file value, or an empty path), so nothing is looked for in the current folder.
QString Beside(const QString& held, const QString& base, const QString& ext) {
  if (held.isEmpty() || held == NoFile || !QDir::isAbsolutePath(held)) return {};
  const QString folder = FolderOf(held);
  if (folder.isEmpty()) return {};
  return folder + base + ext;
}

bool Held(const QString& path) { return !path.isEmpty() && path != NoFile && FileExists(path); }

}  // namespace

QString PrimaryStgPath(const ArchiveState& state) {
  return Beside(state.TlmPath, BaseName(state.PrimaryEdtPath), rsExtStg);
}

QStringList AscentFileSet(const ArchiveState& state, FileSetKind kind) {
  const bool raw = kind == FileSetKind::Raw || kind == FileSetKind::All;
  const bool levels = kind == FileSetKind::Results || kind == FileSetKind::All;
  const bool protocol = kind != FileSetKind::Raw;

  const QString candidates[6] = {
      levels ? state.PrimaryEdtPath : QString(),
      protocol ? state.PrimaryResPath : QString(),
      protocol ? Beside(state.PrimaryResPath, BaseName(state.PrimaryResPath), rsExtCmt) : QString(),
      raw ? PrimaryStgPath(state) : QString(),
      raw ? state.TlmPath : QString(),
      raw ? state.CrdPath : QString(),
  };
  QStringList set;
  for (const QString& c : candidates)
    if (Held(c)) set << ResolvePath(c);
  return set;
}

QString TransferTitle(const ArchiveState& state, const QString& caption) {
  QString title;
  if (state.StationIndex != 0) title = QString::number(state.StationIndex) + QLatin1Char(':');
  QString plain;
  for (int i = 0; i < caption.size(); ++i) {
    if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) ++i;
    plain += caption[i];
  }
  return title + plain + state.PrimaryName;
}

QString ContextTitle(const DeliveryContext& ctx) {
  if (!ctx.AppTitle.isEmpty()) return ctx.AppTitle;
  return rsMainAppTitle;
}
