// The get-lives screen, pushed over the running scene when the player wants to
// play without a life. Callers push it without a fade, so the screen beneath
// keeps its state.
#pragma once

#include "engine/Scene.h"

class GetLifeScene : public eng::Layer {
public:
    // Nothing until the screen is built; callers then push nothing and stay.
    static eng::Scene* createScene();
};
