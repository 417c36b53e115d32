// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One ascent of a small archive written into a test folder, with an
// open-ascent state (State) pointed at it.
//
//   arc/RESULT/9804/98041512.EDT .RES [.CMT]     primary results
//   arc/DATA/9804/98041512.STG, 98041514.TLM .CRM  primary raw data
//   arc/RESULT/9804/98041500.EDT .RES              secondary
//   floppy/                                        the target folder

#include "tests/common/TestEnv.h"
#include "core/data/arcdata.h"

#include <QDir>
#include <QFile>
#include <QProcess>

struct AscentFixture {
  TestEnv Env;
  QString Arc, Floppy;
  QString Edt, Res, Cmt, Stg, Tlm, Crd, SecEdt, SecRes;
  ArchiveState State;  // the open ascents, pointed at the files above

  explicit AscentFixture(bool notes = true, bool raw = true, bool secondary = true) {
    Arc = Env.Path(QStringLiteral("arc/"));
    Floppy = Env.Path(QStringLiteral("floppy/"));
    QDir().mkpath(Floppy);
    Edt = Env.Write(QStringLiteral("arc/RESULT/9804/98041512.EDT"), QByteArray(120, 'E'));
    Res = Env.Write(QStringLiteral("arc/RESULT/9804/98041512.RES"), QByteArray("protocol\r\n").repeated(5));
    Cmt = Env.Path(QStringLiteral("arc/RESULT/9804/98041512.CMT"));
    if (notes) Env.Write(QStringLiteral("arc/RESULT/9804/98041512.CMT"), "notes\r\n");
    Stg = Env.Path(QStringLiteral("arc/DATA/9804/98041512.STG"));
    Tlm = Env.Path(QStringLiteral("arc/DATA/9804/98041514.TLM"));
    Crd = Env.Path(QStringLiteral("arc/DATA/9804/98041514.CRM"));
    QDir().mkpath(Env.Path(QStringLiteral("arc/DATA/9804")));
    if (raw) {
      Env.Write(QStringLiteral("arc/DATA/9804/98041512.STG"), "stg");
      Env.Write(QStringLiteral("arc/DATA/9804/98041514.TLM"), QByteArray(17 + 22 * 40, 'T'));
      Env.Write(QStringLiteral("arc/DATA/9804/98041514.CRM"), QByteArray(17 + 18 * 30, 'C'));
    }
    SecEdt = Env.Path(QStringLiteral("arc/RESULT/9804/98041500.EDT"));
    SecRes = Env.Path(QStringLiteral("arc/RESULT/9804/98041500.RES"));
    if (secondary) {
      Env.Write(QStringLiteral("arc/RESULT/9804/98041500.EDT"), QByteArray(76, 's'));
      Env.Write(QStringLiteral("arc/RESULT/9804/98041500.RES"), "secondary");
    }
    State.StationIndex = 0;
    State.PrimaryName = QStringLiteral("98041512");
    State.PrimaryEdtPath = Edt;
    State.PrimaryResPath = Res;
    State.TlmPath = raw ? Tlm : NoFile;
    State.CrdPath = raw ? Crd : NoFile;
    State.SecondaryEdtPath = secondary ? SecEdt : NoFile;
    State.SecondaryResPath = secondary ? SecRes : NoFile;
  }

  QByteArray ArchiveSum() const { return TreeChecksum(Arc); }
};

// Runs a tool and gives its standard output; empty when it fails.
inline QByteArray ToolOutput(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
  return p.readAllStandardOutput();
}

// Whether a folder without write permission stops this process from creating a
// file in it (it does not for root): tries it in a scratch folder below `base`.
inline bool PermissionsStopWrites(const QString& base) {
  const QString dir = base + QStringLiteral("/perm-probe");
  QDir().mkpath(dir);
  QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  QFile probe(dir + QStringLiteral("/probe"));
  const bool stopped = !probe.open(QIODevice::WriteOnly);
  probe.close();
  QFile::remove(dir + QStringLiteral("/probe"));
  QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QDir(dir).removeRecursively();
  return stopped;
}
