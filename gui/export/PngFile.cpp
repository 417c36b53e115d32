#include "gui/export/PngFile.h"

#include <QFile>
#include <cstdio>
#include <png.h>
#include <zlib.h>

namespace exporter {

bool writePng(const QImage& image, const QString& path, QString* reason) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  FILE* f = std::fopen(QFile::encodeName(path).constData(), "wb");
  if (!f) {
    *reason = QStringLiteral("cannot open the file");
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = png && info;
  if (ok && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(rgb.width()), static_cast<png_uint_32>(rgb.height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Charts are flat areas, thin lines and smooth gradients: the "up" filter
    // and fast compression keep them small.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    for (int y = 0; y < rgb.height(); ++y) png_write_row(png, rgb.constScanLine(y));
    png_write_end(png, nullptr);
  } else {
    ok = false;
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  if (std::fclose(f) != 0) ok = false;
  if (!ok) *reason = QStringLiteral("cannot write the PNG");
  return ok;
}

}  // namespace exporter
