// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Копировать на дискету": one of the four file sets of the open primary ascent
// goes into the floppy folder, packed into one ZIP archive named after the
// ascent or copied file by file.

#include "core/delivery/DeliveryCommon.h"

#include <functional>

// True when the folder lies on removable media. The default floppy folder
// counts as removable without looking; otherwise the block device under the
// folder (or the disk it is a partition of) must be marked removable.
bool IsRemovableFolder(const QString& folder);
// The same test for one block device ("/dev/sdb1"), against a sysfs block
// folder given for tests ("/sys/class/block/" by default).
bool IsRemovableDevice(const QString& device, const QString& sysBlock = QStringLiteral("/sys/class/block/"));

using RemovableTest = std::function<bool(const QString& folder)>;

class SafeFile;
class QByteArray;
// Writes one piece of a copied file into its temporary on the medium; false
// when it could not (the reason is left in the file: SafeFile::failWith).
// Tests put one here that finds the medium full.
using CopyChunkWriter = std::function<bool(SafeFile& out, const QByteArray& chunk)>;

struct CopyResult {
  bool Copied = false;  // something was written into the floppy folder
};

// idCopyClick for the item with `tag` (1..4) and `caption`. `floppyPath` is the
// floppy folder ending in "/"; `zipForSending` the check of idZIPCopySend.
// Every message is shown through the seam; the menu is never changed by it.
CopyResult CopyAscentFiles(const DeliveryContext& ctx, int tag, const QString& caption, const QString& floppyPath,
                            bool zipForSending, const RemovableTest& removable = IsRemovableFolder,
                            const CopyChunkWriter& writer = {});

// The file-by-file copy into `folder` with a progress window titled `title`.
// Before a file of the same name is replaced the user is asked: Yes replaces
// it, No keeps the file there and goes on with the next, Cancel stops the copy.
// The set lands whole or not at all: every file is first written into a
// temporary beside its target, and only then are they all renamed into place
// (a link standing at a target is replaced, never written through). False when
// any file could not be copied or the copy was cancelled; then the folder holds
// what it held before and `failure` (when given) names the file and the reason
// after ":Ошибка копирования файла(ов)" (empty after a cancel).
bool CopyFilesTo(const DeliveryContext& ctx, const QStringList& files, const QString& folder, const QString& title,
                 bool* wroteAny = nullptr, QString* failure = nullptr, const CopyChunkWriter& writer = {});
