// The five tools of the booster bar, numbered 1 to 5 in bar order: what they
// are called in the stock, how they look, where they sit, when the player
// gets them and what a level must ask for before the last two can be used.
#pragma once

#include <string>

#include "engine/Types.h"

struct BoosterTool {
    const char* stockName;
    const char* icon;       // with stock
    const char* iconEmpty;  // without stock
    eng::Vec2 home;         // board space, from the board's centre
    int unlockLevel;
    int introKey;  // the number of its "ZOPshow_tip_%d" flag
    const char* helpText;
    int neededTarget;  // a target code the level must have, 0 for none
};

namespace booster {

constexpr int kCount = 5;
constexpr int kShovel = 1;
constexpr int kBomb = 2;
constexpr int kCleaner = 3;
constexpr int kHammer = 4;
constexpr int kCream = 5;

// Board children of tool i: frame 10 + i, icon 20 + i, stock label 40 + i.
constexpr int kFrameTag = 10;
constexpr int kIconTag = 20;
constexpr int kLabelTag = 40;
// The help panel shown while a tool is aimed.
constexpr int kHelpPanelTag = 899977;
// The vacuum cleaner crossing its row.
constexpr int kSweeperTag = 899978;

// Tool 1 to 5; anything else answers tool 1.
const BoosterTool& tool(int number);
bool isTool(int number);

// Stored flag "ZOPshow_tip_%d" of the tool: true until it has been introduced.
std::string introFlagKey(int number);
bool notYetIntroduced(int number);

// The tool a booster tutorial level teaches (8: the shovel, 12 to 15: tools
// 2 to 5), 0 elsewhere.
int taughtInLevel(int level);

// The level allows the tool: tools 4 and 5 need a code-66 or code-3 target.
bool allowedInLevel(int number);

}  // namespace booster
