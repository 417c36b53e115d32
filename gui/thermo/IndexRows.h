// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The stability indices of an ascent as rows of a table (the page "Анализ" and the report):
// the name with its unit, and the value, "—" where it is undefined.

#include "core/thermo/Indices.h"

#include <QList>
#include <QString>

namespace thermoui {

struct IndexRow {
  QString name;
  QString value;
};

QList<IndexRow> indexRows(const thermo::Thermodynamics& thermodynamics);

}  // namespace thermoui
