// What the board reports to the heads-up display of the level. The display
// may be missing (tests, tools); then the reports go nowhere.
#pragma once

#include "engine/Types.h"

namespace eng {
class Node;
}

// `amount` pieces of `code` were cleared at `boardPoint` (board space).
void hudCollect(int code, int amount, eng::Vec2 boardPoint);
// The praise for an effect marker of `kind` (4 perfect, 3 wonderful, else good).
void hudPraise(int kind);
// One move used.
void hudUseMove();
// The play is over: the result screen.
void hudEndLevel();
// The display's node (a child of the board), nothing without one.
eng::Node* hudNode();
