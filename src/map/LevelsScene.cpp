#include "map/LevelsScene.h"

#include "engine/Log.h"

bool LevelsScene::UnlockNewLevel_bool = false;

// Placeholder until the world map is built: an empty scene.
eng::Scene* LevelsScene::createScene() {
    eng::log("world map: not built yet, showing an empty scene");
    return eng::Scene::create();
}
