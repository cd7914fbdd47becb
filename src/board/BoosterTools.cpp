/*
 * Answers questions about the booster tools from one constant table: their look, their unlock
 * level, whether their introduction is still due and whether the current level allows them.
 * Look-ups go through tool(), so a number outside 1 to 5 reads the first row.
 */
#include "board/BoosterTools.h"

#include "board/BoardHud.h"
#include "engine/UserDefault.h"

namespace {

const BoosterTool kTools[booster::kCount] = {
    {"SHOVEL", "shove.png", "shove_black.png", {-230, -420}, 8, 5, "Shovel can clean one things", 0},
    {"BOMB", "bomb.png", "bomb_black.png", {-115, -420}, 12, 7, "Bomb can clean 9 things", 0},
    {"BULLDOZER", "Cleaner1.png", "Cleaner2.png", {0, -420}, 13, 8, "vacuum cleaner can\nclean a line things", 0},
    {"KETTLE", "Shears1.png", "Shears2.png", {115, -420}, 14, 10, "Hammer can clean all\npeanut candy", 66},
    {"NEST", "Cream1.png", "Cream2.png", {230, -420}, 15, 12, "cream can add one\nlayer for cake", 3},
};

}  // namespace

namespace booster {

bool isTool(int number) { return number >= 1 && number <= kCount; }

// Row n - 1 holds tool n, so the order of the table is the numbering.
const BoosterTool& tool(int number) { return kTools[isTool(number) ? number - 1 : 0]; }

std::string introFlagKey(int number) { return "ZOPshow_tip_" + std::to_string(tool(number).introKey); }

bool notYetIntroduced(int number) { return eng::UserDefault::getInstance()->getBoolForKey(introFlagKey(number), true); }

// Level 13 gives 3, the cleaner.
int taughtInLevel(int level) {
    if (level == 8) return kShovel;
    if (level >= 12 && level <= 15) return level - 10;
    return 0;
}

// Without a display that lists the target, tools 4 and 5 are refused.
bool allowedInLevel(int number) {
    const int needed = tool(number).neededTarget;
    if (needed == 0) return true;
    return boardHud().showsTarget(needed);
}

}  // namespace booster
