// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every delivery command needs from the main window, the file sets of an
// open primary ascent and the title that names a transfer.

#include "core/seam/Seam.h"
#include "core/data/arcdata.h"

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// The window's side of a command: the seam to show and ask through, the owner
// of every box, and the application title (caption of the packer's progress
// window and of the inventory; empty = the seam's application title).
struct DeliveryContext {
  ISeam& Seam;
  const ArchiveState& State;  // the open primary's names and paths
  QWidget* Owner = nullptr;
  QString AppTitle;
};

// The four sets of an ascent's files. The copy items carry the Tags 1..4 and
// the send items 5..8, in the order raw, results, all, protocol.
enum class FileSetKind { Raw = 1, Results = 2, All = 3, Protocol = 4 };
std::optional<FileSetKind> FileSetKindOfTag(int tag);

// The existing files of the set, in set order, by their spelling on disk:
// levels, protocol, notes beside the protocol, the term file (.STG) in the raw
// folder, telemetry, coordinates. Read from the shared paths of the data unit.
QStringList AscentFileSet(const ArchiveState& state, FileSetKind kind);

// The term file of the primary: the raw folder + the levels' base name + ".STG";
// empty when no raw file is held (then there is no raw folder to look in).
QString PrimaryStgPath(const ArchiveState& state);

// "<index>:" (only when StationIndex is set) + caption + PrimaryName. A menu
// mnemonic in the caption ("&" before a letter) is dropped, "&&" stays one "&".
QString TransferTitle(const ArchiveState& state, const QString& caption);

// The context's application title, or the program's title.
QString ContextTitle(const DeliveryContext& ctx);
