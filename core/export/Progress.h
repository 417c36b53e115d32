// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Progress of an export on stderr: a bar with the count, the percentage and
// the time left on a terminal, one line per ascent otherwise.

#include <QElapsedTimer>
#include <QMutex>
#include <QString>
#include <cstdio>
#include <functional>

namespace exporter {

class Progress {
 public:
  enum class Mode { Silent, Lines, Bar };
  Progress(int total, Mode mode, FILE* stream = stderr);
  ~Progress();

  // One ascent is finished; a failure's reason is printed in both modes (and
  // when silent), because a script needs to know which ascents failed.
  // A note (what an ascent exported without its raw data lacks) follows its
  // line unless silent.
  void finished(const QString& name, bool ok, const QString& reason, const QString& note = {});

  // How names and reasons become bytes for the stream (default: the local encoding).
  void setTerminalText(std::function<QByteArray(const QString&)> terminalText) { terminalText_ = std::move(terminalText); }

  static Mode modeFor(bool quiet, FILE* stream);
  // "1:05" for 65 s; "--:--" while nothing is known yet.
  static QString timeText(double seconds);

 private:
  void drawBar();
  int total_;
  int done_ = 0;
  Mode mode_;
  FILE* stream_;
  bool barShown_ = false;
  QElapsedTimer clock_;
  QMutex lock_;
  std::function<QByteArray(const QString&)> terminalText_ = [](const QString& text) { return text.toLocal8Bit(); };
};

}  // namespace exporter
