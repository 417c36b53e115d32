// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writers of the station's binary formats for the data tests.

#include "core/data/records.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <cstring>

// A record file: 15-byte name, 2-byte record size, the records as given.
inline QByteArray RecordFileBytes(uint16_t recSize, const QByteArray& records = {}) {
  QByteArray b("SONDE-WRITER-01", 15);
  b.append(static_cast<char>(recSize & 0xFF));
  b.append(static_cast<char>(recSize >> 8));
  return b + records;
}

template <typename T>
QByteArray Bytes(const T& v) {
  return QByteArray(reinterpret_cast<const char*>(&v), sizeof v);
}

inline tTlmRecord Tlm(float time) {
  tTlmRecord r{};
  r.Spare0 = 0x1234;
  r.Time = time;
  r.Period1 = 1000 + time;
  r.Period2 = 2000 + time;
  r.Period3 = 3000 + time;
  r.Period4 = 4000 + time;
  return r;
}

inline tCrdRecord Crd(float time) {
  tCrdRecord r{};
  r.Spare0 = 0xBEEF;
  r.Time = time;
  r.Distance = 10 * time;
  r.Angle1 = time / 2;
  r.Angle2 = time / 3;
  return r;
}

inline tCrdRecordEx CrdEx(float time, uint8_t status) {
  tCrdRecordEx r{};
  r.Crd = Crd(time);
  r.Status = status;
  r.Spare19 = 0xA5A5;
  return r;
}

inline tEdtLevel Level(int i, float windDir, float windSpeed) {
  tEdtLevel l{};
  l.Time = 10.0f * i;
  l.Spare4 = -1.5f;
  l.T = 15.0f - 0.0065f * 50 * i;
  l.U = 80;
  l.H = 50.0f * i;
  l.WindDir = windDir;
  l.WindSpeed = windSpeed;
  l.X = 3.0f * i;
  l.Y = -2.0f * i;
  l.Z = 50.0f * i;
  l.Spare40 = 0x7777;
  l.Flags = static_cast<uint16_t>(i % 6 == 0 ? efTempHum | efWind : 0);
  return l;
}

inline QByteArray EdtHeader() { return QByteArray(EdtHeaderSize, '\x11'); }

// Sets the last-write time of an existing file.
inline bool SetModified(const QString& path, const QDateTime& when) {
  QFile f(path);
  if (!f.open(QIODevice::ReadWrite)) return false;
  return f.setFileTime(when, QFileDevice::FileModificationTime);
}
