// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads a growing data file of an ascent in progress a piece at a time: each
// read hands on only the whole records appended since the last one. It remembers
// the file's identity (inode), its size, its modification time, how far it was
// taken and what it took, so that a file replaced, cut short or rewritten in
// place (the same inode, what was taken no longer there) is read again from its
// start.

#include "core/data/arcdata.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

// The index of the last level of `levels` (tEdtLevel records) that has wind, -1 when none.
int LastWindIndex(const tBaseArray& levels, int from = 0, int lastWind = -1);

class AppendReader {
 public:
  enum class Kind { Levels, Telemetry, Coordinates };
  enum class Outcome {
    Unchanged,  // nothing new (a partial record at the end waits for the next read)
    Appended,   // records [firstNew, count) are new
    Reloaded,   // the file was replaced or cut short: every record was read again
    Missing,    // the file is gone; what was taken stays
    Failed      // the file cannot be read as a file of its kind; what was taken stays
  };
  struct Result {
    Outcome outcome = Outcome::Unchanged;
    int firstNew = 0;                     // index in records() of the first new record
    ReadError error = ReadError::None;    // with Failed
  };

  explicit AppendReader(Kind kind);

  // Starts over on `path`: nothing taken. An empty path follows nothing.
  void reset(const QString& path);
  const QString& path() const { return Path_; }

  // Takes what a reader of the whole file took (its records packed one after
  // another, and the last wind of levels) as if this reader had read it: the
  // next read starts after it. False when it does not fit this reader (nothing
  // taken then).
  bool adopt(const QByteArray& records, int lastWind, const FileTaken& taken);

  Result read();
  // The file's size or modification time differs from what the last read saw
  // (or it vanished or came back): worth a read. One stat, for the poll.
  bool looksChanged() const;

  // Every record taken since the last start from zero. Levels are whole tEdtLevel
  // records; telemetry tTlmRecord; coordinates tCrdRecord (of a file with status
  // bytes only those with status 0 or 1).
  const tBaseArray& records() const { return Records_; }
  int lastWind() const { return LastWind_; }  // levels only
  bool missing() const { return Missing_; }
  qint64 bytesTaken() const { return Taken_; }

  // How many times a read may start again because the file changed under it.
  static constexpr int MaxAttempts = 3;
  // Runs after the bytes of an attempt were read and before the file is looked
  // at again: where a writer that rewrites the file in place can tear a record.
  // For tests that play that writer.
  void setAfterReadHook(std::function<void()> hook) { AfterRead_ = std::move(hook); }

 private:
  struct Stat {
    bool exists = false;
    uint64_t inode = 0;
    qint64 size = 0;
    int64_t mtimeNs = 0;
    bool operator==(const Stat& o) const {
      return exists == o.exists && inode == o.inode && size == o.size && mtimeNs == o.mtimeNs;
    }
  };
  static Stat statPath(const QString& path);
  void startOver();
  // One attempt at taking the appended records; false when the file changed
  // while it was read (nothing of this attempt is kept then).
  bool readOnce(Result& result);
  // The file's bytes `data` (from its start, at least Taken_ of them) still hold
  // the records taken, in the same record size.
  bool stillHolds(const unsigned char* data) const;

  Kind Kind_;
  QString Path_;
  tBaseArray Records_;
  int LastWind_ = -1;
  bool Missing_ = false;
  bool HaveFile_ = false;  // Inode_ is known
  bool Settled_ = false;   // the last read took the file as Seen_ shows it
  uint64_t Inode_ = 0;
  qint64 Taken_ = 0;       // bytes taken: the header and the whole records
  int RecSize_ = 0;        // 0 until the header was read
  Stat Seen_;              // the file as the last read left it
  std::vector<unsigned char> Buffer_;  // the file as the last attempt read it
  std::function<void()> AfterRead_;
};
