#include "dialogs/GetLifeScene.h"

#include "engine/Log.h"

eng::Scene* GetLifeScene::createScene() {
    eng::log("get-lives screen: not built yet");
    return nullptr;
}
