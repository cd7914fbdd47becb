// The heads-up display of a level and the level state that travels between
// scenes in its class-wide members (set by selectLevelForPlay, read by the
// board, the intro and the result screens).
#pragma once

#include <vector>

#include "engine/Scene.h"
#include "level/Level.h"

class TopGame : public eng::Layer {
public:
    static int m_level;
    static int m_star;
    static int m_moves;
    static _Target* m_targets;
    static int m_target_num;
    // Collected so far, one counter per target.
    static std::vector<int> m_scores;
    static _Show* m_show;
    static int m_show_num;
    static bool win;
    static int Game_Score;

    // Points for the level being played.
    static void AddScore(int points);

    // Back to "no level selected" (tests).
    static void resetLevelState();

    // The display of the level being played, while one exists.
    static TopGame* current;
};
