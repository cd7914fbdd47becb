// What keeps a level from being played beyond its record: a map that is
// missing, unreadable, without its object group or outside the board's grid,
// and candies of its spawn list that have no picture (a missing or broken
// candy sheet). The game scene refuses such a level before a life is spent;
// the playtest runner reports the same lines.
#pragma once

#include <string>
#include <vector>

#include "board/PlayState.h"

// One line a fault, naming the file; empty when the level can be built with
// this spawn list.
std::vector<std::string> levelContentFaults(int level, const _Show* show, int showNum);
