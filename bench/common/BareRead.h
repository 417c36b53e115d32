// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The yardstick of the readers: the files' bytes read with read() into one buffer.

#include <QFile>
#include <QStringList>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace bare {

inline size_t ReadBytes(const QStringList& paths, std::vector<char>& buf) {
  size_t total = 0;
  for (const QString& path : paths) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0) return 0;
    for (;;) {
      if (buf.size() < total + 65536) buf.resize(total + 65536);
      const ssize_t got = ::read(fd, buf.data() + total, buf.size() - total);
      if (got <= 0) break;
      total += size_t(got);
    }
    ::close(fd);
  }
  return total;
}

}  // namespace bare
