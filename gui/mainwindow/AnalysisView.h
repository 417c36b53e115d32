#pragma once
// What the window keeps of the open ascents' analysis: the summaries and the levels they were
// made from (the plot clears the level arrays; the value readout still needs the levels).

#include "core/analysis/SoundingAnalysis.h"
#include "core/data/records.h"

#include <optional>
#include <vector>

struct AnalysedAscent {
  std::vector<tEdtLevel> levels;  // in file order
  int lastWind = -1;              // the last level with wind, as the levels file gives it
  analysis::Summary summary;
};

struct AnalysisView {
  std::optional<AnalysedAscent> primary;
  std::optional<AnalysedAscent> secondary;
};
