// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small reader of enhanced metafiles for the tests: walks the records and reads
// their fields, so a test can check what the recorder wrote.

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QString>
#include <QtEndian>

struct EmfRecord {
  uint32_t Type = 0;
  QByteArray Data;  // the whole record, type and size included

  uint32_t U32(int off) const { return qFromLittleEndian<uint32_t>(Data.constData() + off); }
  int32_t I32(int off) const { return qFromLittleEndian<int32_t>(Data.constData() + off); }
  int16_t I16(int off) const { return qFromLittleEndian<int16_t>(Data.constData() + off); }
  uint16_t U16(int off) const { return qFromLittleEndian<uint16_t>(Data.constData() + off); }
  QRect Rectl(int off) const { return QRect(QPoint(I32(off), I32(off + 4)), QPoint(I32(off + 8), I32(off + 12))); }
  QString Utf16(int off, int units) const {
    QString s;
    for (int i = 0; i < units; ++i) s += QChar(U16(off + 2 * i));
    return s;
  }
};

// The records of a metafile; empty with *error set when the structure is broken.
inline QList<EmfRecord> WalkEmf(const QByteArray& emf, QString* error) {
  QList<EmfRecord> out;
  int off = 0;
  while (off + 8 <= emf.size()) {
    EmfRecord r;
    r.Type = qFromLittleEndian<uint32_t>(emf.constData() + off);
    const uint32_t size = qFromLittleEndian<uint32_t>(emf.constData() + off + 4);
    if (size < 8 || size % 4 || off + static_cast<qint64>(size) > emf.size()) {
      *error = QStringLiteral("bad record size %1 at %2").arg(size).arg(off);
      return {};
    }
    r.Data = emf.mid(off, size);
    out.append(r);
    off += static_cast<int>(size);
    if (r.Type == 14) break;
  }
  if (off != emf.size()) *error = QStringLiteral("data after the end record or no end record");
  return out;
}

inline QList<EmfRecord> RecordsOf(const QList<EmfRecord>& all, uint32_t type) {
  QList<EmfRecord> out;
  for (const EmfRecord& r : all)
    if (r.Type == type) out.append(r);
  return out;
}

// Points of a POLYLINE16 / POLYGON16 record.
inline QList<QPoint> Points16(const EmfRecord& r) {
  QList<QPoint> pts;
  const uint32_t n = r.U32(24);
  for (uint32_t i = 0; i < n; ++i) pts.append(QPoint(r.I16(28 + 4 * i), r.I16(30 + 4 * i)));
  return pts;
}

// The text of an EXTTEXTOUTW record.
inline QString TextOf(const EmfRecord& r) { return r.Utf16(static_cast<int>(r.U32(48)), static_cast<int>(r.U32(44))); }

// Runs a program and returns its exit code (-1 when it cannot run); output in *out.
inline int RunTool(const QString& program, const QStringList& args, QByteArray* out = nullptr) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  if (!p.waitForStarted(10000)) return -1;
  p.waitForFinished(60000);
  if (out) *out = p.readAll();
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// A PNG of an SVG for a person to look at: rsvg-convert where present, else ImageMagick.
inline bool SvgToPng(const QString& svg, const QString& png) {
  if (!QStandardPaths::findExecutable(QStringLiteral("rsvg-convert")).isEmpty())
    return RunTool(QStringLiteral("rsvg-convert"), {QStringLiteral("-b"), QStringLiteral("white"), QStringLiteral("-o"), png, svg}) == 0;
  return RunTool(QStringLiteral("convert"), {svg, png}) == 0;
}
