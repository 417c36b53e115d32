// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Paths are bytes. On Linux Qt turns a file name that is not valid UTF-8 (a
// folder named in Windows-1251 on a stick written by a Windows machine) into
// replacement characters, and the name it gives back names another file, or
// none. A path given with such bytes is therefore opened once by its own bytes
// and used through the kernel's name for the open folder ("/proc/self/fd/N"),
// which every Qt call takes unchanged, this process's copies and the jobs it
// starts included (the descriptor is inherited). Messages show the bytes as
// given; files that hold paths as text show them decoded.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace exporter {

// The bytes of the path as the system names the file, for what must not depend
// on how this process reached it (a cache kept by the folder's path): a start
// "/proc/self/fd/N" is replaced by the folder it stands for.
QByteArray systemPath(const QString& path);

class PathAliases {
 public:
  PathAliases() = default;
  PathAliases(const PathAliases&) = delete;
  PathAliases& operator=(const PathAliases&) = delete;

  // The path for Qt's file functions: the path itself when its bytes survive
  // the way through QString; otherwise the same file through the folder opened
  // by its bytes (or the decoded text when that folder cannot be opened: it is
  // then reported as missing, under the bytes given).
  QString fromBytes(const QByteArray& path);
  // A command-line argument: a path, or "--option=path".
  QString fromArgument(const QByteArray& argument);
  // Takes over the folders that the paths in arguments reach through
  // "/proc/self/fd/N" (a job started by a run that opened them).
  void adopt(const QStringList& arguments);

  // Makes the folder that path names, and those above it, by the bytes the path
  // stands for (a name that is no UTF-8 is made as it was given, not as its
  // replacement characters); the path for Qt's functions from then on, empty
  // when the folder could not be made.
  QString makeFolder(const QString& path);

  // Text for the terminal: each alias replaced by the bytes it stands for.
  QByteArray terminalText(const QString& text) const;
  // Text for a file that holds paths as Unicode text (bytes that are no UTF-8
  // as replacement characters).
  QString plainText(const QString& text) const;
  bool isEmpty() const { return aliases_.empty(); }

 private:
  struct Alias {
    QString standIn;
    QByteArray bytes;
  };
  std::vector<Alias> longestFirst() const;
  std::vector<Alias> aliases_;
};

}  // namespace exporter
