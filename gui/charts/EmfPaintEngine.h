// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An enhanced metafile (EMF) recorder: a paint device whose painter writes EMF
// records instead of pixels. Everything a QPainter draws on it (lines, polygons,
// paths, rectangles, ellipses, text, images, clipping) becomes GDI records in
// device units (one unit per device pixel, MM_TEXT), so the picture opens in
// every program that reads enhanced metafiles.
//
//   EmfDevice emf(QSize(640, 480));
//   QPainter painter(&emf);
//   ... draw ...
//   painter.end();
//   emf.Save("/path/picture.emf");
//
// What GDI cannot express is rendered by Qt into a bitmap of the filled area and
// recorded as StretchDIBits: gradient, pattern and texture brushes, pens with
// such brushes, painter opacity. Colours with partial alpha are blended onto
// white, since GDI pens and brushes are opaque.

#include <QByteArray>
#include <QPaintDevice>
#include <QSize>
#include <QString>
#include <memory>

class EmfPaintEngine;

class EmfDevice : public QPaintDevice {
 public:
  // A picture of `size` pixels at `dpi` dots per inch (the picture's physical
  // size in the header follows from both).
  explicit EmfDevice(QSize size, int dpi = 96);
  ~EmfDevice() override;
  EmfDevice(const EmfDevice&) = delete;
  EmfDevice& operator=(const EmfDevice&) = delete;

  QPaintEngine* paintEngine() const override;

  QSize Size() const { return Size_; }
  int Dpi() const { return Dpi_; }

  // Text kept in the header's description (application and picture name).
  void SetDescription(const QString& application, const QString& picture);

  // The whole metafile: header, the records drawn so far and the end record.
  // A painter started anew on the device begins a new picture.
  QByteArray Bytes() const;
  // Writes Bytes() to a file, replacing one of that name; false when it cannot be written.
  bool Save(const QString& path, QString* error = nullptr) const;

 protected:
  int metric(PaintDeviceMetric metric) const override;

 private:
  QSize Size_;
  int Dpi_;
  QString DescApp_;
  QString DescPicture_;
  std::unique_ptr<EmfPaintEngine> Engine_;
};

// Record type numbers of the enhanced metafile format used by the recorder.
namespace emr {
enum : uint32_t {
  Header = 1,
  Polygon = 3,
  Polyline = 4,
  PolyPolygon = 8,
  Eof = 14,
  SetBkMode = 18,
  SetPolyFillMode = 19,
  SetTextAlign = 22,
  SetTextColor = 24,
  SaveDc = 33,
  RestoreDc = 34,
  SelectObject = 37,
  CreateBrushIndirect = 39,
  DeleteObject = 40,
  Ellipse = 42,
  ExtSelectClipRgn = 75,
  StretchDiBits = 81,
  ExtCreateFontIndirectW = 82,
  ExtTextOutW = 84,
  Polygon16 = 86,
  Polyline16 = 87,
  PolyPolyline16 = 90,
  PolyPolygon16 = 91,
  ExtCreatePen = 95,
};
}
