// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small station archive made by code for the calendar tests.

#include "core/data/records.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// The clock of the tests and the time every file gets unless told otherwise.
inline QDateTime fixtureNow() { return QDateTime(QDate(2005, 4, 10), QTime(13, 0)); }
inline QDateTime fixtureFileTime() { return QDateTime(QDate(2005, 3, 20), QTime(10, 0)); }

inline QByteArray edtBytes(const QList<float>& heights, int trailingBytes = 0) {
  QByteArray b(EdtHeaderSize, '\x11');
  for (float h : heights) {
    tEdtLevel l{};
    l.Time = 10;
    l.H = h;
    l.Z = h;
    b.append(reinterpret_cast<const char*>(&l), sizeof l);
  }
  return b + QByteArray(trailingBytes, '\x22');
}

class CalendarFixture {
 public:
  explicit CalendarFixture(bool byYears = false, bool lowerCase = false) : byYears(byYears), lowerCase(lowerCase) {}

  QString root() const { return dir.path() + QLatin1Char('/'); }

  // "R:05031512.EDT" puts the file in RESULT's month folder of its name,
  // "D:05031514.TLM" in DATA's; "|recent" gives it a time three minutes before
  // the clock, "|older" one an hour before the usual file time.
  QString add(const QString& entry, const QByteArray& bytes = {}) {
    QString file = entry;
    QDateTime when = fixtureFileTime();
    if (file.endsWith(QLatin1String("|recent"))) {
      when = fixtureNow().addSecs(-180);
      file.chop(7);
    } else if (file.endsWith(QLatin1String("|older"))) {
      when = fixtureFileTime().addSecs(-3600);
      file.chop(6);
    }
    const QString branch = file.startsWith(QLatin1String("R:")) ? QStringLiteral("RESULT/") : QStringLiteral("DATA/");
    const QString name = file.mid(2);
    return write(branch + monthOf(name) + name, bytes, when);
  }

  // A file at a path below the root as given (for files out of place).
  QString write(QString rel, const QByteArray& bytes, const QDateTime& when = fixtureFileTime()) {
    if (lowerCase) rel = rel.toLower();
    const QString path = root() + rel;
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
      qWarning("cannot write %s", qPrintable(path));
      return {};
    }
    f.close();
    QFile touched(path);
    if (!touched.open(QIODevice::ReadWrite) || !touched.setFileTime(when, QFileDevice::FileModificationTime))
      qWarning("cannot set the time of %s", qPrintable(path));
    return path;
  }

  // The month folder of a name: "yymm/", with "20yy/" in front under the year level.
  QString monthOf(const QString& name) const {
    return (byYears ? QStringLiteral("20") + name.left(2) + QLatin1Char('/') : QString()) + name.left(4) +
           QLatin1Char('/');
  }

  QTemporaryDir dir;
  bool byYears;
  bool lowerCase;
};
