// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Indexed access to a file of fixed-size records behind a 17-byte header
// (15 bytes name, 2 bytes record size). Failures are results, never exceptions.

#include <QFile>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QTextStream;

class t_Dat_File {
 public:
  // Opens the file read-only and reads the header; nullptr when that fails
  // (missing file, header shorter than 17 bytes, record size 0).
  static std::unique_ptr<t_Dat_File> Create(const QString& fileName);
  // The same, opened for reading and writing (for tools that write record files).
  static std::unique_ptr<t_Dat_File> CreateWritable(const QString& fileName);
  virtual ~t_Dat_File();

  virtual int64_t WriteRec(int64_t index, const void* buf);
  virtual int64_t ReadRec(int64_t index, void* buf);
  virtual int GetRecSize() const;
  virtual int64_t GetRecCount();
  virtual int GetFileName(char* buf, int maxLen) const;
  virtual void ExportText(const QString& textFileName,
                          const std::function<void(QTextStream&, int64_t, const void*)>& proc);
  virtual void Reopen();
  // Reads up to `count` whole records from `index` on into `buf` (count * RecSize
  // bytes) in one transfer, bounded by the records the file holds now; returns
  // the number of records read, or -1.
  int64_t ReadRecs(int64_t index, int64_t count, void* buf);
  // Reads up to `count` whole records from where the last read ended (the first record
  // after opening) without asking the file's size again: for reading a file through in
  // order. Returns the number of whole records read (fewer at the end), or -1.
  int64_t ReadNextRecs(int64_t count, void* buf);

  uint16_t RecSize = 0;
  int64_t RecCount = 0;
  static constexpr int HeaderSize = 17;
  // The record size a header gives: little-endian, after the 15 bytes of the name.
  static int RecSizeOf(const unsigned char (&header)[HeaderSize]) { return header[15] | (header[16] << 8); }
  bool Opened = false;
  char Name[15] = {};

 protected:
  t_Dat_File() = default;
  QString FileName_;
  QFile F_;
  bool Writable_ = false;

 private:
  static std::unique_ptr<t_Dat_File> Open(const QString& fileName, bool writable);
  bool OpenFile();
};
