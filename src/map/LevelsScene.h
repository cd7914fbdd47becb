// The world map with its level nodes. Until the map itself is built, showing
// the map opens the intro of the level the player plays next.
#pragma once

#include "engine/Scene.h"
#include "level/SceneFlow.h"

class LevelsScene : public eng::Layer {
public:
    // Set by a win that unlocked a new level; the map animates the unlock and
    // clears it.
    static inline bool& UnlockNewLevel_bool = SceneFlow::unlockNewLevel();
    static eng::Scene* createScene();
};
