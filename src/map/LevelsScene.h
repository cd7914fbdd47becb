// The world map with its level nodes. Until the map itself is built, showing
// the map opens the intro of the level the player plays next.
#pragma once

#include "engine/Scene.h"

class LevelsScene : public eng::Layer {
public:
    // Set by a win that unlocked a new level; the map animates the unlock and
    // clears it.
    static bool UnlockNewLevel_bool;
    static eng::Scene* createScene();
};
