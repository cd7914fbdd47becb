// The level report: how each level played over many runs, for a designer
// judging its difficulty.
#pragma once

#include <string>
#include <vector>

#include "Playthrough.h"

namespace playtest {

struct LevelSummary {
    int level = 0;
    int runs = 0;
    double winRate = 0;
    double meanStars = 0;
    double meanMovesLeft = 0;
    double meanScore = 0;
    double meanTurns = 0;
    // Mean moves left over the best 5 % of runs (at least one run).
    double best5MovesLeft = 0;
    // Seeds of the plays that got stuck (moves left, no swap to make).
    std::vector<long> stuckSeeds;
};

// One summary per level, in level order.
std::vector<LevelSummary> summarise(const std::vector<RunResult>& runs);
// A Markdown table of the summaries with a short heading.
std::string reportMarkdown(const std::vector<LevelSummary>& levels, const std::string& how);

}  // namespace playtest
