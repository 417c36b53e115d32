// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Points gathered for one series during one plotting run, appended to the series
// at the end in one go (the plot of a whole ascent and the appends of one in
// progress both gather them so).

#include "gui/charts/Chart.h"

#include <QVector>
#include <algorithm>

struct PlotPoints {
  QVector<QCPCurveData> Data;
  int Count = 0;
  void Reserve(int n) { Data.resize(std::max(n, 0)); }
  void Add(double x, double y) {
    if (Count == Data.size()) Data.resize(std::max<qsizetype>(16, 2 * Data.size()));
    QCPCurveData& p = Data[Count++];
    p.key = x;
    p.value = y;
  }
  double X(int i) const { return Data[i].key; }
  double Y(int i) const { return Data[i].value; }
  void FlushTo(ChartSeries* s) {
    if (!s || Count == 0) return;
    Data.resize(Count);
    s->AppendData(std::move(Data));
    Data.clear();
    Count = 0;
  }
};
