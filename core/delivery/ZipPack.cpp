// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/delivery/ZipPack.h"

#include "core/data/LazyLibrary.h"
#include "core/data/SafeWrite.h"
#include "core/data/arcdata.h"
#include "resources/rs_delivery.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <zip.h>

struct TZip::ProgressState {
  IProgress* Window = nullptr;
  QStringList Entries;  // names in the order the archive is written
  int Shown = -1;       // entry whose name the window shows
};

namespace {

// libzip brings a TLS library and more with it: linked to the program they cost
// start-up time every day for a command used now and then. It is loaded by the
// first archive instead.
#define QUORX_ZIP_FUNCTIONS(X)                                                                                  \
  X(zip_close) X(zip_discard) X(zip_error_code_zip) X(zip_file_add) X(zip_file_replace) X(zip_get_error)        \
      X(zip_get_name) X(zip_get_num_entries) X(zip_name_locate) X(zip_open)                                     \
          X(zip_register_cancel_callback_with_state) X(zip_register_progress_callback_with_state)               \
              X(zip_set_archive_comment) X(zip_set_file_compression) X(zip_source_file) X(zip_source_free)      \
                  X(zip_stat_index) X(zip_stat_init)

struct ZipLibrary {
#define QUORX_DECLARE(f) decltype(&::f) f = nullptr;
  QUORX_ZIP_FUNCTIONS(QUORX_DECLARE)
#undef QUORX_DECLARE
  QString error;  // why it cannot be used; empty when every function was found
};

const ZipLibrary& Zip() {
  static const ZipLibrary library = [] {
    ZipLibrary l;
    LazyLibrary file(QStringLiteral(QUORX_ZIP_LIBRARY));
#define QUORX_TAKE(f) file.Take(l.f, #f);
    QUORX_ZIP_FUNCTIONS(QUORX_TAKE)
#undef QUORX_TAKE
    l.error = file.Error();
    return l;
  }();
  return library;
}

void OnProgress(zip_t*, double done, void* ud) {
  auto* st = static_cast<TZip::ProgressState*>(ud);
  if (!st->Window) return;
  done = std::clamp(done, 0.0, 1.0);
  if (!st->Entries.isEmpty()) {
    // the archive is written entry by entry, each taking an equal share
    const int n = static_cast<int>(st->Entries.size());
    const int entry = std::min(n - 1, static_cast<int>(std::floor(done * n)));
    if (entry != st->Shown) {
      st->Shown = entry;
      st->Window->SetLabel(st->Entries[entry]);
    }
  }
  st->Window->SetValue(static_cast<int>(std::lround(done * 100.0)));
}

int OnCancel(zip_t*, void* ud) {
  auto* st = static_cast<TZip::ProgressState*>(ud);
  return st->Window && st->Window->WasCanceled() ? 1 : 0;
}

QString Quoted(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

}  // namespace

TZip::TZip(const DeliveryContext& ctx) : Ctx(ctx) {}

TZip::~TZip() { Discard(); }

void TZip::Discard() {
  if (Archive) Zip().zip_discard(Archive);
  Archive = nullptr;
}

QString TZip::NoAccessText() { return rsDlvZipNoAccess; }
QString TZip::CannotCreateText(const QString& archive) { return rsDlvZipCannotCreate + QLatin1Char('\n') + Quoted(archive); }
QString TZip::NotZipText(const QString& archive) { return Quoted(archive) + QLatin1Char('\n') + rsDlvZipNotZip; }

bool TZip::SetArchiveFile(const QString& path) {
  Discard();
  Error.clear();
  Path = path;
  const QString folder = FolderOf(path);
  if (folder.isEmpty() || !FolderExists(folder)) {
    Error = NoAccessText();
    return false;
  }
  // the folder, and an archive already there, as spelled on disk
  Path = ResolvePath(path);
  const QFileInfo fi(Path);
  if (fi.exists() && !fi.isFile()) {
    Error = CannotCreateText(Path);
    return false;
  }
  // libzip writes a new file beside the archive and renames it over the path,
  // which replaces a link standing there; but it would read the archive through
  // the link: what a link points to is neither read nor written, a new archive
  // takes the link's place.
  const int flags = IsSymLink(Path) ? ZIP_CREATE | ZIP_TRUNCATE : ZIP_CREATE;
  if (!Zip().error.isEmpty()) {
    Error = CannotCreateText(Path) + QLatin1Char('\n') + Zip().error;
    return false;
  }
  int err = 0;
  Archive = Zip().zip_open(QFile::encodeName(Path).constData(), flags, &err);
  if (Archive) return true;
  if (err == ZIP_ER_NOZIP || err == ZIP_ER_INCONS || err == ZIP_ER_MULTIDISK)
    Error = NotZipText(Path);
  else
    Error = CannotCreateText(Path);
  return false;
}

int TZip::Add() {
  WasCancelled = false;
  if (!Archive) {
    if (Error.isEmpty()) Error = CannotCreateText(Path);
    return 0;
  }
  Error.clear();
  if (Files.isEmpty()) {
    Ctx.Seam.Ask(Ctx.Owner, ContextTitle(Ctx), rsDlvZipNoFiles, SeamAnswer::Information, SeamAnswer::Ok);
    return 0;
  }

  int packed = 0;
  for (const QString& file : Files) {
    const QFileInfo fi(file);
    const QByteArray name = fi.fileName().toUtf8();
    zip_int64_t index = Zip().zip_name_locate(Archive, name.constData(), ZIP_FL_NOCASE);
    if (index >= 0) {
      zip_stat_t st;
      Zip().zip_stat_init(&st);
      const bool known = Zip().zip_stat_index(Archive, static_cast<zip_uint64_t>(index), 0, &st) == 0 &&
                         (st.valid & ZIP_STAT_MTIME);
      // the archive's copy is up to date (FileTime keeps the two-second steps of a ZIP entry)
      if (known && FileTime(file).toSecsSinceEpoch() <= st.mtime) continue;
    }
    zip_source_t* src = fi.isFile() ? Zip().zip_source_file(Archive, QFile::encodeName(file).constData(), 0, 0) : nullptr;
    if (!src) {
      Error = file + rsDlvOpenError;
      Discard();
      return 0;
    }
    if (index >= 0) {
      if (Zip().zip_file_replace(Archive, static_cast<zip_uint64_t>(index), src, 0) != 0) index = -1;
    } else {
      index = Zip().zip_file_add(Archive, name.constData(), src, ZIP_FL_ENC_UTF_8);
    }
    if (index < 0) {
      Zip().zip_source_free(src);
      Error = CannotCreateText(Path);
      Discard();
      return 0;
    }
    Zip().zip_set_file_compression(Archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
    ++packed;
  }
  if (packed == 0) {  // every file is in the archive already, as new as on disk
    Discard();
    return 0;
  }
  const QByteArray comment = Comment.toUtf8();
  Zip().zip_set_archive_comment(Archive, comment.isEmpty() ? nullptr : comment.constData(),
                          static_cast<zip_uint16_t>(std::min<qsizetype>(comment.size(), 0xFFFF)));

  ProgressState state;
  const zip_int64_t n = Zip().zip_get_num_entries(Archive, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    const char* entry = Zip().zip_get_name(Archive, static_cast<zip_uint64_t>(i), 0);
    state.Entries << (entry ? QString::fromUtf8(entry) : QString());
  }
  auto window = Ctx.Seam.Progress(Ctx.Owner, ContextTitle(Ctx), rsDlvZipWait, rsDlvZipCancel, 100);
  state.Window = window.get();
  Zip().zip_register_progress_callback_with_state(Archive, 0.01, OnProgress, nullptr, &state);
  Zip().zip_register_cancel_callback_with_state(Archive, OnCancel, nullptr, &state);

  if (Zip().zip_close(Archive) == 0) {
    Archive = nullptr;
    // libzip renamed its new file over the archive without syncing it: after
    // a power cut the name could stand for an empty file, the old archive gone.
    (void)SyncToDisk(Path);
    (void)SyncToDisk(QFileInfo(Path).path());
    return packed;
  }
  // the archive on disk is still the old one: libzip writes a new file and renames it
  if (Zip().zip_error_code_zip(Zip().zip_get_error(Archive)) == ZIP_ER_CANCELLED)
    WasCancelled = true;
  else
    Error = CannotCreateText(Path);
  Discard();
  return 0;
}
