// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/charts/EmfPaintEngine.h"

#include "core/data/SafeWrite.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRegion>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr uint32_t kSignature = 0x464D4520;  // " EMF"
constexpr uint32_t kVersion = 0x10000;
constexpr uint32_t kHeaderSize = 108;        // with both header extensions

// Stock objects.
constexpr uint32_t kWhiteBrush = 0x80000000;
constexpr uint32_t kNullBrush = 0x80000005;
constexpr uint32_t kBlackPen = 0x80000007;
constexpr uint32_t kNullPen = 0x80000008;
constexpr uint32_t kSystemFont = 0x8000000D;

// Pen style bits.
constexpr uint32_t kPsSolid = 0, kPsDash = 1, kPsDot = 2, kPsDashDot = 3, kPsDashDotDot = 4, kPsUserStyle = 7;
constexpr uint32_t kPsEndcapRound = 0, kPsEndcapSquare = 0x100, kPsEndcapFlat = 0x200;
constexpr uint32_t kPsJoinRound = 0, kPsJoinBevel = 0x1000, kPsJoinMiter = 0x2000;
constexpr uint32_t kPsGeometric = 0x10000;

constexpr uint32_t kRgnAnd = 1, kRgnCopy = 5;
constexpr uint32_t kAlternate = 1, kWinding = 2;
constexpr uint32_t kTransparent = 1;
constexpr uint32_t kTaBaseline = 24;
constexpr uint32_t kSrcCopy = 0x00CC0020;

// One record under construction; its size field is filled in by Finish().
class Rec {
 public:
  explicit Rec(uint32_t type) {
    U32(type);
    U32(0);
  }
  Rec& U32(uint32_t v) {
    char b[4];
    qToLittleEndian(v, b);
    Data_.append(b, 4);
    return *this;
  }
  Rec& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
  Rec& U16(uint16_t v) {
    char b[2];
    qToLittleEndian(v, b);
    Data_.append(b, 2);
    return *this;
  }
  Rec& I16(int16_t v) { return U16(static_cast<uint16_t>(v)); }
  Rec& U8(uint8_t v) {
    Data_.append(static_cast<char>(v));
    return *this;
  }
  Rec& F32(float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    return U32(u);
  }
  // A rectangle as left, top, right, bottom.
  Rec& Rectl(int32_t l, int32_t t, int32_t r, int32_t b) { return I32(l).I32(t).I32(r).I32(b); }
  // An inclusive rectangle from a QRect.
  Rec& Rectl(const QRect& r) { return Rectl(r.left(), r.top(), r.right(), r.bottom()); }
  // `units` UTF-16 code units of text, padded with zeros.
  Rec& Utf16(const QString& text, int units) {
    for (int i = 0; i < units; ++i) U16(i < text.size() ? text.at(i).unicode() : 0);
    return *this;
  }
  Rec& Raw(const QByteArray& bytes) {
    Data_.append(bytes);
    return *this;
  }
  int Size() const { return static_cast<int>(Data_.size()); }
  QByteArray Finish() {
    while (Data_.size() % 4) Data_.append('\0');
    qToLittleEndian(static_cast<uint32_t>(Data_.size()), Data_.data() + 4);
    return Data_;
  }

 private:
  QByteArray Data_;
};

uint8_t Blend(int c, double alpha) { return static_cast<uint8_t>(std::lround(c * alpha + 255.0 * (1.0 - alpha))); }

// A colour as COLORREF (0x00BBGGRR); partial alpha is blended onto white.
uint32_t ColorRef(const QColor& color) {
  const QColor c = color.toRgb();
  const double a = c.alphaF();
  return Blend(c.red(), a) | (Blend(c.green(), a) << 8) | (Blend(c.blue(), a) << 16);
}

struct PenKey {
  uint32_t Style = 0;
  uint32_t Width = 1;
  uint32_t Color = 0;
  std::vector<uint32_t> Dashes;
  bool operator==(const PenKey&) const = default;
};

struct FontKey {
  int32_t Height = 0;
  int32_t Escapement = 0;
  int32_t Weight = 400;
  bool Italic = false;
  QString Face;
  bool operator==(const FontKey&) const = default;
};

bool Fits16(const QPoint& p) { return p.x() >= -32768 && p.x() <= 32767 && p.y() >= -32768 && p.y() <= 32767; }

QPoint RoundPoint(const QPointF& p) { return QPoint(static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y()))); }

// Rounded points without consecutive repeats.
QPolygon RoundPolygon(const QPolygonF& poly) {
  QPolygon out;
  out.reserve(poly.size());
  for (const QPointF& p : poly) {
    const QPoint q = RoundPoint(p);
    if (out.isEmpty() || out.last() != q) out.append(q);
  }
  return out;
}

// Device rectangle from fractional edges: each edge rounded to the nearest pixel border.
QRect EdgeRect(const QRectF& r) {
  const int l = static_cast<int>(std::lround(r.left())), t = static_cast<int>(std::lround(r.top()));
  const int rr = static_cast<int>(std::lround(r.right())), b = static_cast<int>(std::lround(r.bottom()));
  return QRect(QPoint(l, t), QPoint(rr - 1, b - 1));
}

// The opaque part (alpha at least one half) of an image as a region, one band per run of equal rows.
QRegion OpaqueRegion(const QImage& argb) {
  QRegion region;
  std::vector<QRect> rects;
  std::vector<std::pair<int, int>> prev, cur;
  int bandTop = 0;
  auto flush = [&](int bottom) {
    for (auto [x0, x1] : prev) rects.emplace_back(QPoint(x0, bandTop), QPoint(x1, bottom));
  };
  for (int y = 0; y < argb.height(); ++y) {
    cur.clear();
    const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    int x = 0;
    while (x < argb.width()) {
      while (x < argb.width() && qAlpha(line[x]) < 128) ++x;
      if (x == argb.width()) break;
      const int x0 = x;
      while (x < argb.width() && qAlpha(line[x]) >= 128) ++x;
      cur.emplace_back(x0, x - 1);
    }
    if (cur != prev) {
      flush(y - 1);
      prev = cur;
      bandTop = y;
    }
  }
  flush(argb.height() - 1);
  if (!rects.empty()) region.setRects(rects.data(), static_cast<int>(rects.size()));
  return region;
}

}  // namespace

// ---------------------------------------------------------------------------

class EmfPaintEngine : public QPaintEngine {
 public:
  explicit EmfPaintEngine(EmfDevice* device)
      : QPaintEngine(PrimitiveTransform | PixmapTransform | PainterPaths | AlphaBlend | Antialiasing),
        Device_(device) {}

  bool begin(QPaintDevice*) override;
  bool end() override;
  void updateState(const QPaintEngineState& state) override;
  Type type() const override { return QPaintEngine::User; }

  void drawPath(const QPainterPath& path) override;
  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override;
  void drawLines(const QLineF* lines, int count) override;
  void drawRects(const QRectF* rects, int count) override;
  void drawEllipse(const QRectF& rect) override;
  void drawPoints(const QPointF* points, int count) override;
  void drawTextItem(const QPointF& p, const QTextItem& textItem) override;
  void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override;
  void drawImage(const QRectF& r, const QImage& image, const QRectF& sr, Qt::ImageConversionFlags flags) override;

  // The records written so far (without header and end record).
  QByteArray Records;
  uint32_t RecordCount = 0;
  uint32_t Handles = 1;  // entries of the handle table, index 0 included

 private:
  void Emit(Rec& rec) {
    Records.append(rec.Finish());
    ++RecordCount;
  }
  void Reset();
  double Scale() const { return std::sqrt(std::abs(Xf_.determinant())); }

  // Object selection.
  std::optional<PenKey> PenFor(const QPen& pen) const;
  void SelectPen(const std::optional<PenKey>& pen);
  void SelectBrush(std::optional<uint32_t> color);  // nullopt = no fill
  void SelectFont(const FontKey& font);
  uint32_t NextHandle(uint32_t current, uint32_t a, uint32_t b);
  std::optional<uint32_t> BrushColor() const;
  void SetFillMode(Qt::FillRule rule);
  void SetTextColor(uint32_t color);

  // Clipping.
  void ApplyClip(Qt::ClipOperation op, const QRegion& region);
  QRegion MapRegion(const QRegion& region) const;
  QRegion PathRegion(const QPainterPath& path) const;
  bool EnsureClip();  // false when nothing can be visible
  void EmitRegion(uint32_t mode, const QRegion& region);

  // Primitives in device units.
  void EmitPoly(uint32_t type16, uint32_t type32, const QPolygon& poly, int extra);
  void EmitPolyPoly(uint32_t type16, uint32_t type32, const std::vector<QPolygon>& polys, int extra);
  void StrokePolylines(const std::vector<QPolygon>& lines);
  void EmitBitmap(const QImage& image, const QRect& dest);
  int PenExtra() const;  // half the pen width, for record bounds
  void FlushText();

  // Text handed over but not yet written, so that its continuation can join it.
  struct PendingText {
    QPointF Start, End;  // baseline, logical units
    QString Text;
    std::vector<double> Advances;  // logical units, one per UTF-16 unit
    QFont Font;
    QColor Color;
    QTransform Xf;
    double Ascent = 0, Descent = 0;
  };
  std::optional<PendingText> Pending_;

  EmfDevice* Device_;
  QTransform Xf_;
  QPen Pen_;
  QBrush Brush_;
  QFont Font_;
  bool ClipEnabled_ = false;
  bool HasClip_ = false;
  QRegion Clip_;

  // What the records have selected so far.
  std::optional<PenKey> CurPen_;       // nullopt = the null pen
  uint32_t PenHandle_ = 0;             // 0 = a stock object
  std::optional<uint32_t> CurBrush_;   // nullopt = the null brush
  uint32_t BrushHandle_ = 0;
  std::optional<FontKey> CurFont_;
  uint32_t FontHandle_ = 0;
  bool PenKnown_ = false, BrushKnown_ = false;
  uint32_t FillMode_ = kAlternate;
  std::optional<uint32_t> TextColor_;
  bool EmClipOn_ = false;
  QRegion EmClip_;
};

void EmfPaintEngine::Reset() {
  Records.clear();
  Pending_.reset();
  RecordCount = 0;
  Handles = 1;
  Xf_ = QTransform();
  ClipEnabled_ = HasClip_ = false;
  Clip_ = QRegion();
  CurPen_.reset();
  CurBrush_.reset();
  CurFont_.reset();
  PenHandle_ = BrushHandle_ = FontHandle_ = 0;
  PenKnown_ = BrushKnown_ = false;
  FillMode_ = kAlternate;
  TextColor_.reset();
  EmClipOn_ = false;
  EmClip_ = QRegion();
}

bool EmfPaintEngine::begin(QPaintDevice*) {
  Reset();
  Rec bk(emr::SetBkMode);
  bk.U32(kTransparent);
  Emit(bk);
  Rec ta(emr::SetTextAlign);
  ta.U32(kTaBaseline);
  Emit(ta);
  Rec fm(emr::SetPolyFillMode);
  fm.U32(kAlternate);
  Emit(fm);
  setActive(true);
  return true;
}

bool EmfPaintEngine::end() {
  FlushText();
  // Leave the stock objects selected and free ours.
  auto release = [this](uint32_t stock, uint32_t& handle) {
    if (!handle) return;
    Rec sel(emr::SelectObject);
    sel.U32(stock);
    Emit(sel);
    Rec del(emr::DeleteObject);
    del.U32(handle);
    Emit(del);
    handle = 0;
  };
  release(kBlackPen, PenHandle_);
  release(kWhiteBrush, BrushHandle_);
  release(kSystemFont, FontHandle_);
  if (EmClipOn_) {
    Rec rgn(emr::ExtSelectClipRgn);
    rgn.U32(0).U32(kRgnCopy);
    Emit(rgn);
    EmClipOn_ = false;
  }
  setActive(false);
  return true;
}

void EmfPaintEngine::updateState(const QPaintEngineState& state) {
  const DirtyFlags flags = state.state();
  if (flags & (DirtyTransform | DirtyPen | DirtyFont | DirtyClipEnabled | DirtyClipRegion | DirtyClipPath))
    FlushText();
  if (flags & DirtyTransform) Xf_ = state.transform();
  if (flags & DirtyPen) Pen_ = state.pen();
  if (flags & DirtyBrush) Brush_ = state.brush();
  if (flags & DirtyFont) Font_ = state.font();
  if (flags & DirtyClipEnabled) ClipEnabled_ = state.isClipEnabled();
  if (flags & DirtyClipRegion) ApplyClip(state.clipOperation(), MapRegion(state.clipRegion()));
  if (flags & DirtyClipPath) ApplyClip(state.clipOperation(), PathRegion(state.clipPath()));
}

// ---- clipping ----

void EmfPaintEngine::ApplyClip(Qt::ClipOperation op, const QRegion& region) {
  if (op == Qt::NoClip) {
    HasClip_ = false;
    Clip_ = QRegion();
    return;
  }
  if (op == Qt::ReplaceClip || !HasClip_)
    Clip_ = region;
  else
    Clip_ &= region;
  HasClip_ = true;
  ClipEnabled_ = true;
}

QRegion EmfPaintEngine::MapRegion(const QRegion& region) const {
  if (Xf_.type() <= QTransform::TxTranslate)
    return region.translated(static_cast<int>(std::lround(Xf_.dx())), static_cast<int>(std::lround(Xf_.dy())));
  QPainterPath path;
  path.addRegion(region);
  return PathRegion(path);
}

QRegion EmfPaintEngine::PathRegion(const QPainterPath& path) const {
  const QPainterPath dev = Xf_.map(path);
  const QPolygonF poly = dev.toFillPolygon();
  // An axis-parallel rectangle: its edges rounded to pixel borders.
  if (poly.size() == 5 && poly.first() == poly.last()) {
    bool axis = true;
    for (int i = 0; i < 4 && axis; ++i)
      axis = poly[i].x() == poly[i + 1].x() || poly[i].y() == poly[i + 1].y();
    if (axis) return QRegion(EdgeRect(poly.boundingRect()));
  }
  return QRegion(poly.toPolygon(), dev.fillRule());
}

void EmfPaintEngine::EmitRegion(uint32_t mode, const QRegion& region) {
  Rec rec(emr::ExtSelectClipRgn);
  const uint32_t count = static_cast<uint32_t>(region.rectCount());
  rec.U32(32 + 16 * count).U32(mode);
  const QRect b = region.boundingRect();
  rec.U32(32).U32(1).U32(count).U32(16 * count);
  rec.Rectl(b.left(), b.top(), b.right() + 1, b.bottom() + 1);
  for (const QRect& r : region) rec.Rectl(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
  Emit(rec);
}

bool EmfPaintEngine::EnsureClip() {
  const bool on = ClipEnabled_ && HasClip_;
  if (on && Clip_.isEmpty()) return false;
  if (on == EmClipOn_ && (!on || Clip_ == EmClip_)) return true;
  if (on) {
    EmitRegion(kRgnCopy, Clip_);
    EmClip_ = Clip_;
  } else {
    Rec rec(emr::ExtSelectClipRgn);
    rec.U32(0).U32(kRgnCopy);
    Emit(rec);
    EmClip_ = QRegion();
  }
  EmClipOn_ = on;
  return true;
}

// ---- objects ----

uint32_t EmfPaintEngine::NextHandle(uint32_t current, uint32_t a, uint32_t b) {
  const uint32_t h = current == a ? b : a;
  Handles = std::max(Handles, h + 1);
  return h;
}

std::optional<PenKey> EmfPaintEngine::PenFor(const QPen& pen) const {
  if (pen.style() == Qt::NoPen || pen.brush().style() == Qt::NoBrush) return std::nullopt;
  if (pen.color().alpha() == 0) return std::nullopt;
  PenKey key;
  const double w = pen.widthF();
  const double dw = (pen.isCosmetic() || w == 0) ? (w == 0 ? 1.0 : w) : w * Scale();
  key.Width = static_cast<uint32_t>(std::max<long>(1, std::lround(dw)));
  key.Color = ColorRef(pen.color());
  uint32_t style = kPsGeometric;
  // Dashes get flat ends: caps would stretch the dots of a thin dotted line into a solid one.
  const Qt::PenCapStyle cap = pen.style() == Qt::SolidLine ? pen.capStyle() : Qt::FlatCap;
  switch (cap) {
    case Qt::FlatCap: style |= kPsEndcapFlat; break;
    case Qt::RoundCap: style |= kPsEndcapRound; break;
    default: style |= kPsEndcapSquare; break;
  }
  switch (pen.joinStyle()) {
    case Qt::RoundJoin: style |= kPsJoinRound; break;
    case Qt::BevelJoin: style |= kPsJoinBevel; break;
    default: style |= kPsJoinMiter; break;
  }
  switch (pen.style()) {
    case Qt::SolidLine: style |= kPsSolid; break;
    case Qt::DashLine: style |= kPsDash; break;
    case Qt::DotLine: style |= kPsDot; break;
    case Qt::DashDotLine: style |= kPsDashDot; break;
    case Qt::DashDotDotLine: style |= kPsDashDotDot; break;
    default: {
      // A custom pattern, in units of the pen width.
      style |= kPsUserStyle;
      for (qreal d : pen.dashPattern())
        key.Dashes.push_back(static_cast<uint32_t>(std::max<long>(1, std::lround(d * key.Width))));
      if (key.Dashes.size() % 2) key.Dashes.push_back(key.Dashes.back());
      break;
    }
  }
  key.Style = style;
  return key;
}

void EmfPaintEngine::SelectPen(const std::optional<PenKey>& pen) {
  if (PenKnown_ && CurPen_ == pen) return;
  const uint32_t old = PenHandle_;
  if (!pen) {
    Rec sel(emr::SelectObject);
    sel.U32(kNullPen);
    Emit(sel);
    PenHandle_ = 0;
  } else {
    const uint32_t h = NextHandle(old, 1, 2);
    Rec rec(emr::ExtCreatePen);
    rec.U32(h).U32(0).U32(0).U32(0).U32(0);
    rec.U32(pen->Style).U32(pen->Width).U32(0 /* BS_SOLID */).U32(pen->Color).U32(0);
    rec.U32(static_cast<uint32_t>(pen->Dashes.size()));
    for (uint32_t d : pen->Dashes) rec.U32(d);
    Emit(rec);
    Rec sel(emr::SelectObject);
    sel.U32(h);
    Emit(sel);
    PenHandle_ = h;
  }
  if (old) {
    Rec del(emr::DeleteObject);
    del.U32(old);
    Emit(del);
  }
  CurPen_ = pen;
  PenKnown_ = true;
}

std::optional<uint32_t> EmfPaintEngine::BrushColor() const {
  if (Brush_.style() == Qt::NoBrush || Brush_.color().alpha() == 0) return std::nullopt;
  return ColorRef(Brush_.color());
}

void EmfPaintEngine::SelectBrush(std::optional<uint32_t> color) {
  if (BrushKnown_ && CurBrush_ == color) return;
  const uint32_t old = BrushHandle_;
  if (!color) {
    Rec sel(emr::SelectObject);
    sel.U32(kNullBrush);
    Emit(sel);
    BrushHandle_ = 0;
  } else {
    const uint32_t h = NextHandle(old, 3, 4);
    Rec rec(emr::CreateBrushIndirect);
    rec.U32(h).U32(0 /* BS_SOLID */).U32(*color).U32(0);
    Emit(rec);
    Rec sel(emr::SelectObject);
    sel.U32(h);
    Emit(sel);
    BrushHandle_ = h;
  }
  if (old) {
    Rec del(emr::DeleteObject);
    del.U32(old);
    Emit(del);
  }
  CurBrush_ = color;
  BrushKnown_ = true;
}

void EmfPaintEngine::SelectFont(const FontKey& font) {
  if (CurFont_ == font) return;
  const uint32_t old = FontHandle_;
  const uint32_t h = NextHandle(old, 5, 6);
  Rec rec(emr::ExtCreateFontIndirectW);
  rec.U32(h);
  // LOGFONTW
  rec.I32(font.Height).I32(0).I32(font.Escapement).I32(font.Escapement).I32(font.Weight);
  rec.U8(font.Italic ? 1 : 0).U8(0).U8(0);
  rec.U8(1 /* DEFAULT_CHARSET */).U8(0 /* OUT_DEFAULT_PRECIS */).U8(0 /* CLIP_DEFAULT_PRECIS */);
  rec.U8(4 /* ANTIALIASED_QUALITY */).U8(0 /* DEFAULT_PITCH | FF_DONTCARE */);
  rec.Utf16(font.Face.left(31), 32);
  // The rest of a LogFontPanose: full name, style, version, style size, match, reserved,
  // vendor id, culture, panose, padding.
  rec.Utf16(font.Face.left(63), 64);
  rec.Utf16(QString(), 32);
  for (int i = 0; i < 6; ++i) rec.U32(0);
  for (int i = 0; i < 12; ++i) rec.U8(0);
  Emit(rec);
  Rec sel(emr::SelectObject);
  sel.U32(h);
  Emit(sel);
  if (old) {
    Rec del(emr::DeleteObject);
    del.U32(old);
    Emit(del);
  }
  FontHandle_ = h;
  CurFont_ = font;
}

void EmfPaintEngine::SetFillMode(Qt::FillRule rule) {
  const uint32_t mode = rule == Qt::WindingFill ? kWinding : kAlternate;
  if (mode == FillMode_) return;
  Rec rec(emr::SetPolyFillMode);
  rec.U32(mode);
  Emit(rec);
  FillMode_ = mode;
}

void EmfPaintEngine::SetTextColor(uint32_t color) {
  if (TextColor_ == color) return;
  Rec rec(emr::SetTextColor);
  rec.U32(color);
  Emit(rec);
  TextColor_ = color;
}

// ---- primitives ----

int EmfPaintEngine::PenExtra() const {
  if (!CurPen_) return 0;
  return static_cast<int>((CurPen_->Width + 1) / 2);
}

static QRect PointsBounds(const QPolygon& poly, int extra) {
  return poly.boundingRect().adjusted(-extra, -extra, extra, extra);
}

void EmfPaintEngine::EmitPoly(uint32_t type16, uint32_t type32, const QPolygon& poly, int extra) {
  const bool small = std::all_of(poly.begin(), poly.end(), Fits16);
  Rec rec(small ? type16 : type32);
  rec.Rectl(PointsBounds(poly, extra));
  rec.U32(static_cast<uint32_t>(poly.size()));
  for (const QPoint& p : poly) {
    if (small)
      rec.I16(static_cast<int16_t>(p.x())).I16(static_cast<int16_t>(p.y()));
    else
      rec.I32(p.x()).I32(p.y());
  }
  Emit(rec);
}

void EmfPaintEngine::EmitPolyPoly(uint32_t type16, uint32_t type32, const std::vector<QPolygon>& polys,
                                  int extra) {
  if (polys.empty()) return;
  if (polys.size() == 1) {
    // The single forms are read by more programs.
    if (type16 == emr::PolyPolygon16)
      EmitPoly(emr::Polygon16, emr::Polygon, polys.front(), extra);
    else
      EmitPoly(emr::Polyline16, emr::Polyline, polys.front(), extra);
    return;
  }
  bool small = true;
  QRect bounds;
  uint32_t total = 0;
  for (const QPolygon& p : polys) {
    small = small && std::all_of(p.begin(), p.end(), Fits16);
    bounds |= p.boundingRect();
    total += static_cast<uint32_t>(p.size());
  }
  if (!small && type16 == emr::PolyPolyline16) {
    for (const QPolygon& p : polys) EmitPoly(emr::Polyline16, emr::Polyline, p, extra);
    return;
  }
  Rec rec(small ? type16 : type32);
  rec.Rectl(bounds.adjusted(-extra, -extra, extra, extra));
  rec.U32(static_cast<uint32_t>(polys.size())).U32(total);
  for (const QPolygon& p : polys) rec.U32(static_cast<uint32_t>(p.size()));
  for (const QPolygon& p : polys)
    for (const QPoint& q : p) {
      if (small)
        rec.I16(static_cast<int16_t>(q.x())).I16(static_cast<int16_t>(q.y()));
      else
        rec.I32(q.x()).I32(q.y());
    }
  Emit(rec);
}

void EmfPaintEngine::StrokePolylines(const std::vector<QPolygon>& lines) {
  std::vector<QPolygon> drawn;
  for (const QPolygon& l : lines)
    if (l.size() >= 2) drawn.push_back(l);
  if (drawn.empty()) return;
  EmitPolyPoly(emr::PolyPolyline16, 0, drawn, PenExtra());
}

void EmfPaintEngine::drawPath(const QPainterPath& path) {
  FlushText();
  const auto pen = PenFor(Pen_);
  const auto brush = BrushColor();
  if ((!pen && !brush) || path.isEmpty() || !EnsureClip()) return;
  const QList<QPolygonF> subpaths = path.toSubpathPolygons(Xf_);
  std::vector<QPolygon> closed, open, all;
  for (const QPolygonF& sp : subpaths) {
    if (sp.size() < 2) continue;
    QPolygon p = RoundPolygon(sp);
    const bool isClosed = sp.first() == sp.last();
    if (isClosed && p.size() > 1 && p.first() == p.last()) p.removeLast();
    if (p.isEmpty()) continue;
    all.push_back(p);
    (isClosed ? closed : open).push_back(p);
  }
  if (all.empty()) return;
  if (brush && pen && open.empty()) {
    SelectPen(pen);
    SelectBrush(brush);
    SetFillMode(path.fillRule());
    EmitPolyPoly(emr::PolyPolygon16, emr::PolyPolygon, all, PenExtra());
    return;
  }
  if (brush) {
    SelectPen(std::nullopt);
    SelectBrush(brush);
    SetFillMode(path.fillRule());
    EmitPolyPoly(emr::PolyPolygon16, emr::PolyPolygon, all, 0);
  }
  if (pen) {
    SelectPen(pen);
    if (!closed.empty()) {
      SelectBrush(std::nullopt);
      EmitPolyPoly(emr::PolyPolygon16, emr::PolyPolygon, closed, PenExtra());
    }
    StrokePolylines(open);
  }
}

void EmfPaintEngine::drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) {
  FlushText();
  if (count < 2) return;
  QPolygonF dev;
  dev.reserve(count);
  for (int i = 0; i < count; ++i) dev.append(Xf_.map(points[i]));
  const auto pen = PenFor(Pen_);
  if (mode == PolylineMode) {
    if (!pen || !EnsureClip()) return;
    SelectPen(pen);
    StrokePolylines({RoundPolygon(dev)});
    return;
  }
  const auto brush = BrushColor();
  if ((!pen && !brush) || !EnsureClip()) return;
  QPolygon p = RoundPolygon(dev);
  if (p.size() > 1 && p.first() == p.last()) p.removeLast();
  if (p.size() < 2) return;
  SelectPen(pen);
  SelectBrush(brush);
  SetFillMode(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
  EmitPoly(emr::Polygon16, emr::Polygon, p, PenExtra());
}

void EmfPaintEngine::drawLines(const QLineF* lines, int count) {
  FlushText();
  const auto pen = PenFor(Pen_);
  if (!pen || count <= 0 || !EnsureClip()) return;
  SelectPen(pen);
  std::vector<QPolygon> polys;
  polys.reserve(count);
  for (int i = 0; i < count; ++i) {
    QPolygon p;
    p << RoundPoint(Xf_.map(lines[i].p1())) << RoundPoint(Xf_.map(lines[i].p2()));
    polys.push_back(p);
  }
  StrokePolylines(polys);
}

void EmfPaintEngine::drawRects(const QRectF* rects, int count) {
  for (int i = 0; i < count; ++i) {
    const QRectF& r = rects[i];
    const QPointF pts[4] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
    drawPolygon(pts, 4, OddEvenMode);
  }
}

void EmfPaintEngine::drawEllipse(const QRectF& rect) {
  FlushText();
  if (Xf_.type() > QTransform::TxScale) {
    QPainterPath path;
    path.addEllipse(rect);
    drawPath(path);
    return;
  }
  const auto pen = PenFor(Pen_);
  const auto brush = BrushColor();
  if ((!pen && !brush) || !EnsureClip()) return;
  const QRectF dev = Xf_.mapRect(rect);
  SelectPen(pen);
  SelectBrush(brush);
  Rec rec(emr::Ellipse);
  rec.Rectl(static_cast<int32_t>(std::lround(dev.left())), static_cast<int32_t>(std::lround(dev.top())),
            static_cast<int32_t>(std::lround(dev.right())), static_cast<int32_t>(std::lround(dev.bottom())));
  Emit(rec);
}

void EmfPaintEngine::drawPoints(const QPointF* points, int count) {
  FlushText();
  const auto pen = PenFor(Pen_);
  if (!pen || !EnsureClip()) return;
  // A point is a dot of the pen's width and colour.
  SelectPen(std::nullopt);
  SelectBrush(pen->Color);
  const double w = std::max<double>(1.0, pen->Width);
  const bool round = Pen_.capStyle() == Qt::RoundCap && w > 1.5;
  for (int i = 0; i < count; ++i) {
    const QPointF c = Xf_.map(points[i]);
    const QRectF box(c.x() - w / 2, c.y() - w / 2, w, w);
    if (round) {
      Rec rec(emr::Ellipse);
      rec.Rectl(static_cast<int32_t>(std::lround(box.left())), static_cast<int32_t>(std::lround(box.top())),
                static_cast<int32_t>(std::lround(box.right())), static_cast<int32_t>(std::lround(box.bottom())));
      Emit(rec);
    } else {
      const QRect r = EdgeRect(box);
      QPolygon p;
      p << r.topLeft() << QPoint(r.right() + 1, r.top()) << QPoint(r.right() + 1, r.bottom() + 1)
        << QPoint(r.left(), r.bottom() + 1);
      EmitPoly(emr::Polygon16, emr::Polygon, p, 0);
    }
  }
}

void EmfPaintEngine::drawTextItem(const QPointF& p, const QTextItem& textItem) {
  const QString text = textItem.text();
  if (text.isEmpty() || Pen_.style() == Qt::NoPen || Pen_.color().alpha() == 0) return;
  // Advances of the characters along the baseline, scaled to the laid-out width.
  const QFont font = textItem.font();
  const QFontMetricsF fm(font, Device_);
  const double natural = fm.horizontalAdvance(text);
  const double factor = natural > 0 ? textItem.width() / natural : 1.0;
  std::vector<double> advances(text.size(), 0.0);
  double prev = 0;
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
    const double pos = fm.horizontalAdvance(text.left(i + len)) * factor;
    advances[i] = pos - prev;
    prev = pos;
    i += len;
  }
  const QPointF end = p + QPointF(textItem.width(), 0);

  // Qt hands over a line in pieces (one per script); pieces that continue one
  // another become one text record.
  if (Pending_ && Pending_->Xf == Xf_ && Pending_->Font == font && Pending_->Color == Pen_.color() &&
      std::abs(Pending_->End.y() - p.y()) < 1e-3 && std::abs(Pending_->End.x() - p.x()) < 0.5) {
    Pending_->Text += text;
    Pending_->Advances.insert(Pending_->Advances.end(), advances.begin(), advances.end());
    Pending_->End = end;
    Pending_->Ascent = std::max(Pending_->Ascent, double(textItem.ascent()));
    Pending_->Descent = std::max(Pending_->Descent, double(textItem.descent()));
    return;
  }
  FlushText();
  Pending_ = PendingText{p, end, text, std::move(advances), font, Pen_.color(), Xf_, textItem.ascent(),
                         textItem.descent()};
}

void EmfPaintEngine::FlushText() {
  if (!Pending_) return;
  const PendingText t = std::move(*Pending_);
  Pending_.reset();
  if (!EnsureClip()) return;
  const double dpi = Device_->Dpi();
  const double px = t.Font.pixelSize() > 0 ? t.Font.pixelSize() : t.Font.pointSizeF() * dpi / 72.0;

  const QPointF origin = t.Xf.map(t.Start);
  const QPointF ux = t.Xf.map(t.Start + QPointF(1, 0)) - origin;
  const QPointF uy = t.Xf.map(t.Start + QPointF(0, 1)) - origin;
  const double sx = std::hypot(ux.x(), ux.y());
  const double sy = std::hypot(uy.x(), uy.y());
  const double angle = std::atan2(ux.y(), ux.x()) * 180.0 / M_PI;  // clockwise on the screen

  FontKey key;
  key.Height = -static_cast<int32_t>(std::max<long>(1, std::lround(px * sy)));
  int esc = static_cast<int>(std::lround(-angle * 10.0)) % 3600;
  if (esc < 0) esc += 3600;
  key.Escapement = esc;
  key.Weight = std::clamp(static_cast<int>(t.Font.weight()), 1, 1000);
  key.Italic = t.Font.italic();
  key.Face = QFontInfo(t.Font).family();
  SelectFont(key);
  SetTextColor(ColorRef(t.Color));

  // Device advances, rounded so that their sum follows the exact positions.
  std::vector<uint32_t> dx(t.Advances.size(), 0);
  double pos = 0;
  long rounded = 0;
  for (size_t i = 0; i < t.Advances.size(); ++i) {
    pos += t.Advances[i] * sx;
    const long r = std::lround(pos);
    dx[i] = static_cast<uint32_t>(std::max<long>(0, r - rounded));
    rounded = std::max(rounded, r);
  }

  const QRectF box(t.Start.x(), t.Start.y() - t.Ascent, t.End.x() - t.Start.x(), t.Ascent + t.Descent);
  const QRect bounds = t.Xf.mapRect(box).toAlignedRect();
  const QPoint ref = RoundPoint(origin);
  const uint32_t chars = static_cast<uint32_t>(t.Text.size());
  const uint32_t offString = 76;
  const uint32_t stringBytes = ((chars * 2 + 3) / 4) * 4;
  const float scale = static_cast<float>(2540.0 / dpi);

  Rec rec(emr::ExtTextOutW);
  rec.Rectl(bounds);
  rec.U32(1 /* GM_COMPATIBLE */).F32(scale).F32(scale);
  rec.I32(ref.x()).I32(ref.y()).U32(chars).U32(offString).U32(0 /* options */);
  rec.Rectl(0, 0, -1, -1);
  rec.U32(offString + stringBytes);
  rec.Utf16(t.Text, static_cast<int>(stringBytes / 2));
  for (uint32_t d : dx) rec.U32(d);
  Emit(rec);
}

void EmfPaintEngine::drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) {
  drawImage(r, pm.toImage(), sr, Qt::AutoColor);
}

void EmfPaintEngine::drawImage(const QRectF& r, const QImage& image, const QRectF& sr,
                               Qt::ImageConversionFlags) {
  if (image.isNull() || r.isEmpty()) return;
  const QRect srcRect = sr.toAlignedRect() & image.rect();
  if (srcRect.isEmpty()) return;
  const QImage src = srcRect == image.rect() ? image : image.copy(srcRect);
  if (Xf_.type() <= QTransform::TxScale && Xf_.m11() > 0 && Xf_.m22() > 0) {
    const QRect dest = EdgeRect(Xf_.mapRect(r));
    if (dest.isEmpty()) return;
    EmitBitmap(src, dest);
    return;
  }
  // Rotated, sheared or mirrored: Qt renders the transformed picture into a bitmap of its bounds.
  // Only the part on the picture is rendered.
  const QRect bounds = Xf_.mapRect(r).toAlignedRect() & QRect(QPoint(0, 0), Device_->Size());
  if (bounds.isEmpty()) return;
  QImage rendered(bounds.size(), QImage::Format_ARGB32_Premultiplied);
  rendered.fill(Qt::transparent);
  {
    QPainter painter(&rendered);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(-bounds.topLeft());
    painter.setTransform(Xf_, true);
    painter.drawImage(r, src);
  }
  EmitBitmap(rendered, bounds);
}

void EmfPaintEngine::EmitBitmap(const QImage& image, const QRect& dest) {
  FlushText();
  if (!EnsureClip()) return;
  // Transparent parts are left out by a clip region; the rest is put onto white.
  QRegion mask;
  bool masked = false;
  if (image.hasAlphaChannel()) {
    // Pixel by pixel: Qt's conversion of a large picture waits for threads of
    // its pool, which a process under a thread limit never gets.
    QImage argb(image.size(), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
      QRgb* line = reinterpret_cast<QRgb*>(argb.scanLine(y));
      for (int x = 0; x < image.width(); ++x) line[x] = image.pixel(x, y);
    }
    mask = OpaqueRegion(argb);
    if (mask.isEmpty()) return;
    masked = mask != QRegion(argb.rect());
  }
  QImage rgb(image.size(), QImage::Format_RGB32);
  rgb.fill(Qt::white);
  {
    QPainter painter(&rgb);
    painter.drawImage(0, 0, image);
  }
  const int w = rgb.width(), h = rgb.height();
  const uint32_t stride = static_cast<uint32_t>((w * 3 + 3) / 4 * 4);
  QByteArray bits(static_cast<qsizetype>(stride) * h, '\0');
  for (int y = 0; y < h; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(h - 1 - y));  // bottom-up
    uchar* out = reinterpret_cast<uchar*>(bits.data()) + static_cast<qsizetype>(stride) * y;
    for (int x = 0; x < w; ++x) {
      out[3 * x] = static_cast<uchar>(qBlue(line[x]));
      out[3 * x + 1] = static_cast<uchar>(qGreen(line[x]));
      out[3 * x + 2] = static_cast<uchar>(qRed(line[x]));
    }
  }

  if (masked) {
    Rec save(emr::SaveDc);
    Emit(save);
    QTransform toDest = QTransform::fromTranslate(dest.x(), dest.y());
    toDest.scale(static_cast<double>(dest.width()) / w, static_cast<double>(dest.height()) / h);
    EmitRegion(kRgnAnd, toDest.map(mask));
  }
  const int32_t ppm = static_cast<int32_t>(std::lround(Device_->Dpi() / 0.0254));
  Rec rec(emr::StretchDiBits);
  rec.Rectl(dest);
  rec.I32(dest.x()).I32(dest.y()).I32(0).I32(0).I32(w).I32(h);
  rec.U32(80).U32(40).U32(120).U32(static_cast<uint32_t>(bits.size()));
  rec.U32(0 /* DIB_RGB_COLORS */).U32(kSrcCopy).I32(dest.width()).I32(dest.height());
  // BITMAPINFOHEADER
  rec.U32(40).I32(w).I32(h).U16(1).U16(24).U32(0 /* BI_RGB */).U32(static_cast<uint32_t>(bits.size()));
  rec.I32(ppm).I32(ppm).U32(0).U32(0);
  rec.Raw(bits);
  Emit(rec);
  if (masked) {
    Rec restore(emr::RestoreDc);
    restore.I32(-1);
    Emit(restore);
  }
}

// ---------------------------------------------------------------------------

EmfDevice::EmfDevice(QSize size, int dpi)
    : Size_(size.expandedTo(QSize(1, 1))), Dpi_(dpi > 0 ? dpi : 96), Engine_(std::make_unique<EmfPaintEngine>(this)) {}

EmfDevice::~EmfDevice() = default;

QPaintEngine* EmfDevice::paintEngine() const { return Engine_.get(); }

void EmfDevice::SetDescription(const QString& application, const QString& picture) {
  DescApp_ = application;
  DescPicture_ = picture;
}

int EmfDevice::metric(PaintDeviceMetric metric) const {
  switch (metric) {
    case PdmWidth: return Size_.width();
    case PdmHeight: return Size_.height();
    case PdmWidthMM: return static_cast<int>(std::lround(Size_.width() * 25.4 / Dpi_));
    case PdmHeightMM: return static_cast<int>(std::lround(Size_.height() * 25.4 / Dpi_));
    case PdmNumColors: return 0x7fffffff;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return Dpi_;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
    default: return 0;
  }
}

QByteArray EmfDevice::Bytes() const {
  const int w = Size_.width(), h = Size_.height();
  QString desc;
  if (!DescApp_.isEmpty() || !DescPicture_.isEmpty())
    desc = DescApp_ + QChar(0) + DescPicture_ + QChar(0) + QChar(0);
  const uint32_t descUnits = static_cast<uint32_t>(desc.size());
  const uint32_t descBytes = (descUnits * 2 + 3) / 4 * 4;
  const uint32_t headerSize = kHeaderSize + descBytes;
  const uint32_t eofSize = 20;
  const uint32_t total = headerSize + static_cast<uint32_t>(Engine_->Records.size()) + eofSize;
  auto frame = [this](int px) { return static_cast<int32_t>(std::lround(px * 2540.0 / Dpi_)) - 1; };

  Rec hdr(emr::Header);
  hdr.Rectl(0, 0, w - 1, h - 1);             // bounds, device units
  hdr.Rectl(0, 0, frame(w), frame(h));       // frame, 0.01 mm
  hdr.U32(kSignature).U32(kVersion).U32(total).U32(Engine_->RecordCount + 2);
  hdr.U16(static_cast<uint16_t>(Engine_->Handles)).U16(0);
  hdr.U32(descUnits).U32(descUnits ? kHeaderSize : 0).U32(0 /* palette entries */);
  hdr.I32(w).I32(h);                         // reference device, pixels
  hdr.I32(std::max(1, metric(PdmWidthMM))).I32(std::max(1, metric(PdmHeightMM)));
  hdr.U32(0).U32(0).U32(0);                  // no pixel format, no OpenGL
  hdr.U32(static_cast<uint32_t>(std::lround(w * 25400.0 / Dpi_)));
  hdr.U32(static_cast<uint32_t>(std::lround(h * 25400.0 / Dpi_)));
  if (descUnits) hdr.Utf16(desc, static_cast<int>(descBytes / 2));

  Rec eof(emr::Eof);
  eof.U32(0).U32(16).U32(eofSize);

  QByteArray out = hdr.Finish();
  out.reserve(total);
  out.append(Engine_->Records);
  out.append(eof.Finish());
  return out;
}

bool EmfDevice::Save(const QString& path, QString* error) const {
  // a new file renamed over the target: a link standing there is replaced, not written through
  const WriteResult written = WriteFileSafely(path, Bytes());
  if (!written.ok && error) *error = written.reason;
  return written.ok;
}
