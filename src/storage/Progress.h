// The player's place in the level chain, as plain progress entries: the
// highest playable level and the stars earned per level.
#pragma once

#include <string>

namespace Progress {

// The highest level the player may play; 1 on a fresh install.
inline constexpr const char* kCurrentLevelKey = "SD_CURR_LEVEL_1.0";

// The stored key of a level's stars (0-3).
std::string starsKey(int level);
// The stored current level, at least 1.
int currentLevel();
// The stars stored for a level, 0 when it was never won.
int storedStars(int level);

}  // namespace Progress
