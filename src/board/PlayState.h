// The level being played, as the board reads and advances it: which level,
// the moves left, what the spawns draw from, the targets and what has been
// collected towards them, and whether the play was won. The level folder sets
// it before the board is built (TopGame's class-wide members are these same
// variables under their display's names).
#pragma once

#include <vector>

struct _Show {
    int type = 0;
    int weight = 0;
};

struct _Target {
    int type = 0;
    int count = 0;
};

struct PlayState {
    static int level;
    static int moves;
    static _Target* targets;
    static int targetNum;
    // Collected so far, one counter per target.
    static std::vector<int> scores;
    static _Show* show;
    static int showNum;
    static bool win;

    // Whether one of the targets asks for pieces of `code`.
    static bool hasTarget(int code);
};
