/*
 * Builds the sprite of an obstacle and derives its look from the kind number. create() stores kind
 * and cell before calling init(), because init() reads m_kind for the frame, the hidden state and
 * the bee's loop.
 */
#include "board/ObstacleBox.h"

#include <string>

#include "board/BoardEffects.h"
#include "board/BoardTypes.h"
#include "board/ObstacleKinds.h"
#include "board/ToolTipEff.h"
#include "engine/Actions.h"

using namespace eng;

// Holes are tested first, whatever their number. Otherwise 60 gives "Candy60.png" and 61 gives
// "Obstacle61.png".
std::string ObstacleBox::frameNameForKind(int kind) {
    if (obstacle::kind(kind).hole != obstacle::Hole::None) return "null.png";
    if (kind <= 60) return "Candy" + std::to_string(kind) + ".png";
    return "Obstacle" + std::to_string(kind) + ".png";
}

ObstacleBox* ObstacleBox::create(int kind, int row, int col) {
    auto* obstacle = new ObstacleBox();
    obstacle->m_kind = kind;
    obstacle->m_row = row;
    obstacle->m_col = col;
    if (obstacle->init()) {
        obstacle->autorelease();
        return obstacle;
    }
    // Not yet handed to the autorelease pool, so it is deleted directly.
    delete obstacle;
    return nullptr;
}

bool ObstacleBox::init() {
    if (!Sprite::init()) return false;
    if (!setSpriteFrame(frameNameForKind(m_kind))) return false;
    // Hidden syrup waits under the board until a bee reveals it.
    if (obstacle::kind(m_kind).startsHidden) setVisible(false);
    if (m_kind == code::kBee) loopFrames(this, {"Obstacle61.png", "bee_1_status_2.png", "bee_1_status_3.png"}, 0.3f);
    return true;
}

void ObstacleBox::AddToolTipEff() { tooltip::add(this); }

void ObstacleBox::RemoveToolTip() { tooltip::remove(this); }
