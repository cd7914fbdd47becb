/*
 * Reads stored progress and forces it into range: a level of -3 becomes 1, and 5 stars become 3.
 */
#include "storage/Progress.h"

#include <algorithm>

#include "storage/VellumFileUtils.h"

namespace Progress {

std::string starsKey(int level) { return "SD_LEVEL_SCORE_1_" + std::to_string(level); }

int currentLevel() { return std::max(1, VellumFileUtils::getIntegerDataFromSD(kCurrentLevelKey, 1)); }

int storedStars(int level) {
    return std::clamp(VellumFileUtils::getIntegerDataFromSD(starsKey(level).c_str(), 0), 0, 3);
}

}  // namespace Progress
