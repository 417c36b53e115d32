// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Test environment helpers: a private temporary folder with the settings and
// state folders pointed into it, and small file helpers.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TestEnv {
 public:
  TestEnv();  // makes the folder and sets XDG_CONFIG_HOME / XDG_STATE_HOME / XDG_CACHE_HOME into it
  QString Path(const QString& rel = {}) const;  // absolute path inside the folder, "/" separated
  QString ConfigDir() const;                    // $XDG_CONFIG_HOME/quorx-archive/
  // Writes bytes to a file below the folder, making the folders on the way.
  QString Write(const QString& rel, const QByteArray& bytes) const;
  void WriteConfig(const QString& name, const QByteArray& bytes) const;  // into ConfigDir()

  QTemporaryDir Dir;
};

// Reads a whole file; empty when it cannot be read.
QByteArray ReadAll(const QString& path);
// SHA-256 over every file below a folder (names and contents), to prove that nothing changed.
QByteArray TreeChecksum(const QString& folder);
// Folder where tests leave files for a person to look at ($QUORX_TEST_OUTPUT, or the temp folder).
QString TestOutputDir();

// While it lives, programs this test starts run without the leak checker of a
// sanitizer build: it cannot work under ptrace (strace) nor start its thread
// under a process limit, and then fails the program itself.
class NoLeakCheckInChildren {
 public:
  NoLeakCheckInChildren();
  ~NoLeakCheckInChildren();
  NoLeakCheckInChildren(const NoLeakCheckInChildren&) = delete;
  NoLeakCheckInChildren& operator=(const NoLeakCheckInChildren&) = delete;

 private:
  QByteArray saved_;
  bool wasSet_;
};
