/*
 * Reduces the results of many plays to one summary per level and turns those summaries into
 * Markdown text. summarise groups the plays by level and works out means, a best-runs mean and the
 * list of stuck seeds; reportMarkdown formats finished summaries and does no statistics of its
 * own. Neither keeps state between calls.
 */
#include "Report.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

namespace playtest {

std::vector<LevelSummary> summarise(const std::vector<RunResult>& runs) {
    // The map's ordering is what puts the summaries in level order. The pointers refer into runs,
    // so they hold only for this call.
    std::map<int, std::vector<const RunResult*>> byLevel;
    for (const RunResult& r : runs) byLevel[r.run.level].push_back(&r);
    std::vector<LevelSummary> out;
    for (const auto& [level, plays] : byLevel) {
        LevelSummary s;
        s.level = level;
        s.runs = int(plays.size());
        std::vector<int> movesLeft;
        for (const RunResult* r : plays) {
            s.winRate += r->won ? 1 : 0;
            s.meanStars += r->stars;
            s.meanMovesLeft += r->movesLeft;
            s.meanScore += r->score;
            s.meanTurns += r->turns;
            movesLeft.push_back(r->movesLeft);
            if (r->outcome == Outcome::Stuck) s.stuckSeeds.push_back(r->run.seed);
        }
        // Up to here these fields hold sums. A level enters the map with its first play, so s.runs
        // is at least 1.
        for (double* v : {&s.winRate, &s.meanStars, &s.meanMovesLeft, &s.meanScore, &s.meanTurns}) *v /= s.runs;
        std::sort(movesLeft.begin(), movesLeft.end(), std::greater<>());
        // Integer division rounds down: 100 runs give 5, 39 give 1, and 10 would give 0, which is
        // raised to 1.
        const size_t best = std::max<size_t>(1, movesLeft.size() / 20);
        for (size_t i = 0; i < best; ++i) s.best5MovesLeft += movesLeft[i];
        s.best5MovesLeft /= double(best);
        out.push_back(s);
    }
    return out;
}

std::string reportMarkdown(const std::vector<LevelSummary>& levels, const std::string& how) {
    std::string out = "# Level report\n\n" + how +
                      "\n\nMoves left count at the win (before the bonus spends them), 0 for a loss. "
                      "\"Best 5 %\" is the mean moves left over the best twentieth of the runs: the more a "
                      "skilled player has to spare, the easier the level.\n\n"
                      "| Level | Runs | Win rate | Stars | Moves left | Score | Turns | Best 5 % moves left |\n"
                      "|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    char line[256];
    for (const LevelSummary& s : levels) {
        std::snprintf(line, sizeof line, "| %d | %d | %.0f %% | %.2f | %.1f | %.0f | %.1f | %.1f |\n", s.level, s.runs,
                      s.winRate * 100, s.meanStars, s.meanMovesLeft, s.meanScore, s.meanTurns, s.best5MovesLeft);
        out += line;
    }
    std::string stuck;
    for (const LevelSummary& s : levels) {
        if (s.stuckSeeds.empty()) continue;
        stuck += (stuck.empty() ? "" : "; ") + std::string("level ") + std::to_string(s.level) + " (seed";
        // Completes the word "seed" left open above: seeds 3 and 7 read "(seeds 3, 7)", a single
        // one "(seed 3)".
        for (size_t i = 0; i < s.stuckSeeds.size(); ++i)
            stuck += (i ? ", " : s.stuckSeeds.size() > 1 ? "s " : " ") + std::to_string(s.stuckSeeds[i]);
        stuck += ")";
    }
    if (!stuck.empty())
        out += "\nStuck plays, where the board waited with moves left and no swap that makes a run: " + stuck + ".\n";
    return out;
}

}  // namespace playtest
