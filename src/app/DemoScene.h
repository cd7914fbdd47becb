// A small screen built only from engine features, shown until the game's own
// screens exist: sprites, labels, a running action chain and a button.
#pragma once

#include "engine/Scene.h"

class DemoScene : public eng::Layer {
public:
    static eng::Scene* createScene();
    static DemoScene* create();
    bool init() override;
};
