// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ZIP packer used by the copy and mail commands: one archive opened (and
// created when missing) and updated with a list of files. Entries take the bare
// file names; a file already in the archive is replaced only when the file on
// disk is newer (ZIP times go in two-second steps); deflate at level 9; the
// comment is stored in UTF-8. Packing shows a progress window with a cancel
// button; a cancelled add leaves the archive as it was.

#include "core/delivery/DeliveryCommon.h"

#include <QStringList>
#include <memory>

struct zip;

class TZip {
 public:
  explicit TZip(const DeliveryContext& ctx);
  ~TZip();
  TZip(const TZip&) = delete;
  TZip& operator=(const TZip&) = delete;

  // Opens the archive, to be created when it does not exist yet. On failure
  // the result is false and ErrorText() holds the packer's message.
  bool SetArchiveFile(const QString& path);
  QString ArchiveFile() const { return Path; }
  void SetComment(const QString& text) { Comment = text; }
  void SetFiles(const QStringList& files) { Files = files; }

  // Packs the listed files. The number of files added or replaced; 0 when
  // nothing was done (an empty list is answered with an information box, an
  // error leaves ErrorText() set, a cancel sets Cancelled()).
  int Add();
  bool Cancelled() const { return WasCancelled; }
  QString ErrorText() const { return Error; }

  // The packer's messages.
  static QString NoAccessText();
  static QString CannotCreateText(const QString& archive);
  static QString NotZipText(const QString& archive);

  struct ProgressState;  // what the packing callbacks see

 private:
  void Discard();

  DeliveryContext Ctx;
  zip* Archive = nullptr;
  QString Path;
  QString Comment;
  QStringList Files;
  QString Error;
  bool WasCancelled = false;
};
