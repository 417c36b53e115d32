// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The climatic background of the temperature chart: the mean ± standard
// deviation of the climate drawn behind the curves as a band.

#include <vector>

class Chart;

struct ClimateBandPoint {
  double heightKm = 0;
  double low = 0, high = 0;  // °C
};

// Replaces the band of the chart (temperature across, height up); an empty
// list removes it.
void setClimateBand(Chart* chart, const std::vector<ClimateBandPoint>& points);
// The number of heights the band of the chart has (0 when none).
int climateBandSize(const Chart* chart);
