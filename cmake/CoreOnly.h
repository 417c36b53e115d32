// SPDX-License-Identifier: GPL-3.0-or-later
// Forced into every source of a library that must stay free of widgets: the
// include guards of the QtGui and QtWidgets headers are poisoned, so including
// any of them stops the build at once. Forward declarations (class QWidget;)
// stay possible, so a pointer can still pass through.
#pragma GCC poison QTWIDGETSGLOBAL_H QTGUIGLOBAL_H
