// Pieces shared by the panels around a level (intro, result, out-of-moves
// offer): the row of target icons, frame animations from numbered pictures,
// the pulsing of buttons and the panels' exit.
#pragma once

#include <string>
#include <vector>

#include "engine/Types.h"

namespace eng {
class Animation;
class CallFuncN;
class FiniteTimeAction;
class Label;
class Node;
class Sprite;
}  // namespace eng

// The icon of a target code: a candy, an obstacle or the jam bottle.
std::string targetIconName(int code);

// How a target row is drawn. Without progress each icon shows its count;
// with it, a tick when the target is met and otherwise a cross with the
// amount still missing.
struct TargetRowLook {
    float iconScale = 1.f;
    bool progress = false;
    // With progress: also label a met target (with 0).
    bool labelWhenMet = false;
    eng::Vec2 markOffset{25, -20};
    eng::Vec2 labelOffset{0, -45};
    float labelScale = 1.f;
};

// One slot of a drawn row, kept so screens (and tests) can read it back.
struct TargetSlotView {
    eng::Sprite* icon = nullptr;
    eng::Sprite* mark = nullptr;  // with progress only
    eng::Label* label = nullptr;  // nothing without the font, or when not shown
    bool met = false;
    // What the label says (the count, or the amount missing but never below 0).
    int shown = 0;
};

// Icons 100 apart, the row centred on `centre` (shifted left by 50 for each
// target beyond the first), one per target of the level being played.
std::vector<TargetSlotView> addTargetRow(eng::Node* parent, eng::Vec2 centre, const TargetRowLook& look,
                                         int z = 1);

// A numbered picture's name: the pattern's %d replaced by n.
std::string numberedName(const char* pattern, int n);
// Frames of the pattern numbered 1 to count; nothing (logged) when one is
// missing.
eng::Animation* numberedAnimation(const char* pattern, int count, float delay);
// Plays those frames on the sprite for ever; a logged no-op without them.
void loopFrames(eng::Sprite* sprite, const char* pattern, int count, float delay);

// The panel header "top_dengji.png" with the number of the level being played.
eng::Sprite* addLevelHeader(eng::Node* panel, eng::Vec2 at, int z);

// A button's pulse for as long as it is shown.
void pulseForever(eng::Node* node);

// The panels' exit: down out of the screen in 0.3 s, then `then`.
void panelExit(eng::Node* panel, eng::CallFuncN* then);
// The move of that exit, for a panel whose dialog runs it.
eng::FiniteTimeAction* panelExitMove();
