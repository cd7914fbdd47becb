#include "level/OverScene.h"

#include "engine/Log.h"

// Placeholder until the result screen is built: an empty scene, so a finished
// level still leaves the board.
eng::Scene* OverScene::createScene() {
    eng::log("result screen: not built yet, showing an empty scene");
    return eng::Scene::create();
}
