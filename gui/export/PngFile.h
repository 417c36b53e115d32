// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// PNG writing tuned for charts: one cheap row filter and fast compression.
// Qt's writer tries every filter on every row and compresses hard, which took
// most of the time of a chart export. The rows are converted here one at a
// time: Qt's whole-picture conversion hands large pictures to its thread pool
// and waits for threads that a process under a thread limit never gets.

#include <QIODevice>
#include <QImage>
#include <QString>

namespace exporter {

// Writes image as an 8-bit RGB PNG to device; false with a reason when the
// encoder or a write failed.
bool writePng(const QImage& image, QIODevice& device, QString* reason);

}  // namespace exporter
