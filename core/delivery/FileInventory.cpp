// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/delivery/FileInventory.h"

#include "core/delivery/Notes.h"
#include "core/data/arcdata.h"
#include "resources/rs_delivery.h"

#include <QLocale>

namespace {

void AppendGroup(QString& text, const QStringList& candidates) {
  for (int i = 0; i < candidates.size(); ++i) {
    const QString& path = candidates[i];
    if (path.isEmpty() || path == NoFile || !FileExists(path)) continue;
    text += path;
    text += QLocale::c().toString(FileTime(path), rsDlvInventoryTimePattern);
    text += QLatin1Char(' ') + QString::number(FileSizeOf(path));
    if (i + 1 < candidates.size()) text += QLatin1Char('\r');
  }
}

}  // namespace

QString FileInventoryText(const ArchiveState& state) {
  QString text;
  AppendGroup(text, {state.PrimaryEdtPath, state.PrimaryResPath,
                     state.PrimaryEdtPath.isEmpty() ? QString() : NotesPath(state.PrimaryEdtPath)});
  text += rsDlvInventorySeparator;
  AppendGroup(text, {PrimaryStgPath(state), state.TlmPath, state.CrdPath});
  text += rsDlvInventorySeparator;
  AppendGroup(text, {state.SecondaryEdtPath, state.SecondaryResPath});
  return text;
}

void ShowFileInventory(const DeliveryContext& ctx) { ctx.Seam.Message(ctx.Owner, FileInventoryText(ctx.State), ContextTitle(ctx)); }
