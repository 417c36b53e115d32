// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/export/PngFile.h"

#include "core/export/Messages.h"

#include <png.h>
#include <vector>
#include <zlib.h>

namespace exporter {

namespace {

// One row as 8-bit RGB, converted pixel by pixel (see the header).
void rgbRow(const QImage& image, int y, unsigned char* out) {
  const int width = image.width();
  const QImage::Format format = image.format();
  if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
      format == QImage::Format_ARGB32_Premultiplied) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < width; ++x) {
      const QRgb p = format == QImage::Format_ARGB32_Premultiplied ? qUnpremultiply(row[x]) : row[x];
      out[3 * x] = static_cast<unsigned char>(qRed(p));
      out[3 * x + 1] = static_cast<unsigned char>(qGreen(p));
      out[3 * x + 2] = static_cast<unsigned char>(qBlue(p));
    }
    return;
  }
  for (int x = 0; x < width; ++x) {
    const QRgb p = image.pixel(x, y);
    out[3 * x] = static_cast<unsigned char>(qRed(p));
    out[3 * x + 1] = static_cast<unsigned char>(qGreen(p));
    out[3 * x + 2] = static_cast<unsigned char>(qBlue(p));
  }
}

void writeToDevice(png_structp png, png_bytep data, png_size_t length) {
  auto* device = static_cast<QIODevice*>(png_get_io_ptr(png));
  if (device->write(reinterpret_cast<const char*>(data), static_cast<qint64>(length)) != static_cast<qint64>(length))
    png_error(png, "write error");  // does not return
}

void flushDevice(png_structp) {}

// The failure is the caller's to report: nothing is printed among the export's lines.
[[noreturn]] void quietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void quietWarning(png_structp, png_const_charp) {}

// The part that libpng may leave by longjmp. It changes no local variable after
// setjmp and keeps nothing in one that is read after the jump: the row buffer
// belongs to the caller, and the answer is setjmp's own.
bool encode(png_structp png, png_infop info, const QImage& image, std::vector<unsigned char>& row) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()), static_cast<png_uint_32>(image.height()), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Charts are flat areas, thin lines and smooth gradients: the "up" filter
  // and fast compression keep them small.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_set_compression_level(png, 3);
  png_write_info(png, info);
  for (int y = 0; y < image.height(); ++y) {
    rgbRow(image, y, row.data());
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool writePng(const QImage& image, QIODevice& device, QString* reason) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  if (png && info && !image.isNull()) {
    std::vector<unsigned char> row(static_cast<size_t>(image.width()) * 3);
    png_set_write_fn(png, &device, writeToDevice, flushDevice);
    ok = encode(png, info, image, row);
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  if (!ok) *reason = device.errorString().isEmpty() || device.errorString() == QLatin1String("Unknown error")
                         ? commandText("cannot write the PNG")
                         : device.errorString();
  return ok;
}

}  // namespace exporter
