// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/export/Progress.h"

#include "core/export/Messages.h"

#include <QMutexLocker>
#include <cmath>
#include <unistd.h>

namespace exporter {

Progress::Progress(int total, Mode mode, FILE* stream) : total_(total), mode_(mode), stream_(stream) {
  clock_.start();
}

Progress::~Progress() {
  if (barShown_) std::fputc('\n', stream_);
}

Progress::Mode Progress::modeFor(bool quiet, FILE* stream) {
  if (quiet) return Mode::Silent;
  return isatty(fileno(stream)) ? Mode::Bar : Mode::Lines;
}

QString Progress::timeText(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) return QStringLiteral("--:--");
  const long s = std::lround(seconds);
  if (s >= 3600)
    return QStringLiteral("%1:%2:%3").arg(s / 3600).arg(s / 60 % 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
  return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

void Progress::finished(const QString& name, bool ok, const QString& reason, const QString& note) {
  QMutexLocker locker(&lock_);
  ++done_;
  if (!ok) {
    if (barShown_) std::fputs("\r\033[K", stream_);
    std::fprintf(stream_, "%s: %s\n", terminalText_(name).constData(), terminalText_(reason).constData());
  }
  switch (mode_) {
    case Mode::Silent:
      break;
    case Mode::Lines:
      if (ok) std::fprintf(stream_, "%d/%d %s\n", done_, total_, terminalText_(name).constData());
      if (!note.isEmpty()) std::fprintf(stream_, "%s\n", terminalText_(note).constData());
      break;
    case Mode::Bar:
      if (!note.isEmpty()) {
        if (barShown_) std::fputs("\r\033[K", stream_);
        std::fprintf(stream_, "%s\n", terminalText_(note).constData());
      }
      drawBar();
      break;
  }
  std::fflush(stream_);
}

void Progress::drawBar() {
  constexpr int width = 30;
  const double fraction = total_ > 0 ? static_cast<double>(done_) / total_ : 1.0;
  const int filled = static_cast<int>(fraction * width);
  const double elapsed = clock_.elapsed() / 1000.0;
  const double left = done_ > 0 ? elapsed / done_ * (total_ - done_) : NAN;
  const QString bar = QString(filled, QLatin1Char('#')) + QString(width - filled, QLatin1Char('.'));
  std::fprintf(stream_, "\r[%s] %d/%d %3d%% %s", qPrintable(bar), done_, total_,
               static_cast<int>(std::lround(fraction * 100)), commandText("left %1").arg(timeText(left)).toLocal8Bit().constData());
  barShown_ = true;
}

}  // namespace exporter
