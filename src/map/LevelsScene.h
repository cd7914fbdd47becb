// The world map with its level nodes.
#pragma once

#include "engine/Scene.h"

class LevelsScene : public eng::Layer {
public:
    // Set by a win that unlocked a new level; the map animates the unlock.
    static bool UnlockNewLevel_bool;
    static eng::Scene* createScene();
};
