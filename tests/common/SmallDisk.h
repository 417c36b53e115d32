// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small file system that fills up: a tmpfs of `bytes` mounted on a folder.
// Mounting needs root; Mounted() tells whether it worked, so that a test can
// fall back to injecting the failure.

#include <QDir>
#include <QFile>
#include <QString>
#include <sys/mount.h>

class SmallDisk {
 public:
  SmallDisk(const QString& folder, qint64 bytes) : Folder(folder) {
    QDir().mkpath(folder);
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    IsMounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0;
  }
  ~SmallDisk() {
    if (IsMounted) ::umount2(QFile::encodeName(Folder).constData(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool Mounted() const { return IsMounted; }

 private:
  QString Folder;
  bool IsMounted = false;
};
