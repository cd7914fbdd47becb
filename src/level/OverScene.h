// The result screen that follows every finished level.
#pragma once

#include "engine/Scene.h"

class OverScene : public eng::Layer {
public:
    // A scene holding a new result layer.
    static eng::Scene* createScene();
};
