// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures of a time-height section (png, svg, pdf) are drawn by the window
// module; the command line, which runs on Qt Core, is handed a writer.

#include "core/climate/Climatology.h"

#include <QSize>
#include <QString>

namespace climate {

class SectionPictureWriter {
 public:
  virtual ~SectionPictureWriter() = default;
  // Writes the section in one picture format ("png", "svg", "pdf") to path
  // (whole or not at all); false with a reason on failure.
  virtual bool write(const Section& section, const QString& format, QSize size, const QString& path,
                     QString* reason) = 0;
};

}  // namespace climate
