#pragma once
// PNG writing tuned for charts: one cheap row filter and fast compression.
// Qt's writer tries every filter on every row and compresses hard, which took
// most of the time of a chart export.

#include <QImage>
#include <QString>

namespace exporter {

// Writes image as an 8-bit RGB PNG; false with a reason on failure.
bool writePng(const QImage& image, const QString& path, QString* reason);

}  // namespace exporter
