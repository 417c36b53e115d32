// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a screen reader is given: every Name the accessibility tree holds below (and for) an
// object, a few levels deep.

#include <QAccessible>
#include <QStringList>

inline QStringList AccessibleNames(QAccessibleInterface* node, int depth = 0) {
  QStringList out;
  if (!node || depth > 4) return out;
  const QString name = node->text(QAccessible::Name);
  if (!name.isEmpty()) out << name;
  for (int i = 0; i < node->childCount(); ++i) out << AccessibleNames(node->child(i), depth + 1);
  return out;
}
inline QStringList AccessibleNames(QObject* object) {
  return AccessibleNames(QAccessible::queryAccessibleInterface(object));
}
