// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/data/DAT_FILE.h"

#include "core/data/SafeWrite.h"
#include "core/data/arcdata.h"

#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

std::unique_ptr<t_Dat_File> t_Dat_File::Create(const QString& fileName) { return Open(fileName, false); }

std::unique_ptr<t_Dat_File> t_Dat_File::CreateWritable(const QString& fileName) { return Open(fileName, true); }

std::unique_ptr<t_Dat_File> t_Dat_File::Open(const QString& fileName, bool writable) {
  try {
    std::unique_ptr<t_Dat_File> f(new t_Dat_File);
    f->FileName_ = fileName;
    f->Writable_ = writable;
    if (!f->OpenFile()) return nullptr;
    unsigned char header[HeaderSize];
    if ((f->F_.pos() != 0 && !f->F_.seek(0)) || f->F_.read(reinterpret_cast<char*>(header), HeaderSize) != HeaderSize)
      return nullptr;
    std::memcpy(f->Name, header, sizeof f->Name);
    f->RecSize = static_cast<uint16_t>(RecSizeOf(header));
    if (f->RecSize == 0) return nullptr;
    f->Opened = true;
    f->RecCount = f->GetRecCount();
    return f;
  } catch (...) {
    return nullptr;
  }
}

// Opens FileName_ again (found case-insensitively) in the object's mode.
bool t_Dat_File::OpenFile() {
  F_.close();
  QIODevice::OpenMode mode = (Writable_ ? QIODevice::ReadWrite : QIODevice::ReadOnly) | QIODevice::ExistingOnly |
                             QIODevice::Unbuffered;
  // The name as given first: the case-insensitive search only when that fails.
  F_.setFileName(FileName_);
  if (!FileName_.isEmpty() && F_.open(mode)) return true;
  F_.setFileName(ResolvePath(FileName_));
  return F_.open(mode);
}

t_Dat_File::~t_Dat_File() { F_.close(); }

int64_t t_Dat_File::WriteRec(int64_t index, const void* buf) {
  if (!Opened || !Writable_ || index < 0 || index > RecCount) return -1;
  if (!F_.seek(HeaderSize + index * RecSize)) return -1;
  if (F_.write(static_cast<const char*>(buf), RecSize) != RecSize) return -1;
  if (index == RecCount) ++RecCount;
  Reopen();
  return Opened ? index : -1;
}

int64_t t_Dat_File::ReadRec(int64_t index, void* buf) {
  RecCount = GetRecCount();
  if (!Opened || RecCount == 0 || index < 0 || index >= RecCount) return -1;
  if (!F_.seek(HeaderSize + index * RecSize)) return -1;
  if (F_.read(static_cast<char*>(buf), RecSize) != RecSize) return -1;
  return index;
}

int64_t t_Dat_File::ReadRecs(int64_t index, int64_t count, void* buf) {
  const int64_t total = GetRecCount();
  if (!Opened || index < 0 || count < 0 || index > total) return -1;
  if (count > total - index) count = total - index;
  if (count == 0) return 0;
  if (!F_.seek(HeaderSize + index * RecSize)) return -1;
  const int64_t got = F_.read(static_cast<char*>(buf), count * RecSize);
  if (got < 0) return -1;
  return got / RecSize;  // a file that shrank meanwhile yields fewer whole records
}

int64_t t_Dat_File::ReadNextRecs(int64_t count, void* buf) {
  if (!Opened || count < 0) return -1;
  if (count == 0) return 0;
  const qint64 pos = F_.pos();
  const int64_t got = F_.read(static_cast<char*>(buf), count * RecSize);
  if (got < 0) return -1;
  const int64_t whole = got / RecSize;
  // a part of a record stays unread, for the next read to start on a record
  if (whole * RecSize != got && !F_.seek(pos + whole * RecSize)) return -1;
  return whole;
}

int t_Dat_File::GetRecSize() const { return RecSize; }

int64_t t_Dat_File::GetRecCount() {
  if (RecSize == 0) return 0;
  const int64_t size = Opened ? F_.size() : QFileInfo(ResolvePath(FileName_)).size();
  return size > HeaderSize ? (size - HeaderSize) / RecSize : 0;
}

int t_Dat_File::GetFileName(char* buf, int maxLen) const {
  if (!buf || maxLen <= 0) return 0;
  const QByteArray name = QFile::encodeName(FileName_);
  int n = std::min<int>(name.size(), maxLen - 1);
  // Never cut a multi-byte character in two.
  while (n > 0 && n < name.size() && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
  std::memcpy(buf, name.constData(), n);
  buf[n] = '\0';
  return n + 1;
}

void t_Dat_File::ExportText(const QString& textFileName,
                            const std::function<void(QTextStream&, int64_t, const void*)>& proc) {
  try {
    SafeFile out(textFileName);  // a new file renamed over the old one: never written through a link
    if (!out.open()) return;
    QTextStream stream(&out.device());
    std::vector<unsigned char> buf(RecSize);
    const int64_t n = GetRecCount();
    for (int64_t i = 0; i < n; ++i) {
      if (ReadRec(i, buf.data()) < 0) break;  // the file shrank: no record from unread bytes
      if (proc) proc(stream, i, buf.data());
    }
    stream.flush();
    if (stream.status() == QTextStream::Ok) out.commit();
  } catch (const std::bad_alloc&) {
  }
}

void t_Dat_File::Reopen() { Opened = OpenFile(); }
