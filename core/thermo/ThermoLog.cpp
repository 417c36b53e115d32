// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/thermo/ThermoLog.h"

#include "core/data/errlog.h"

namespace thermo {

int ThermoLog::log(const QString& ascentName, const QStringList& messages) {
  int written = 0;
  for (const QString& message : messages) {
    const QString line = ascentName.isEmpty() ? message : ascentName + QStringLiteral(": ") + message;
    if (logged.contains(line)) continue;
    logged.insert(line);
    AppendToLog(line);
    ++written;
  }
  return written;
}

}  // namespace thermo
