#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The logic libraries link Qt Core only: none of their objects may need a symbol
# of QtGui or QtWidgets. Arguments: the static libraries to look at.
set -euo pipefail
status=0
for lib in "$@"; do
  bad=$(nm -C -u "$lib" | grep -E ' (QWidget|QApplication|QGuiApplication|QMessageBox|QDialog|QAbstractButton|QPainter|QImage|QPixmap|QFont|QColor|QAction|QMenu|QIcon|QCursor)\b|Qt6Widgets|Qt6Gui' || true)
  if [ -n "$bad" ]; then
    echo "$(basename "$lib") needs widget or GUI symbols:"
    echo "$bad" | head -20
    status=1
  else
    echo "$(basename "$lib"): Qt Core only"
  fi
done
exit $status
