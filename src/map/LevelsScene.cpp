#include "map/LevelsScene.h"

#include <algorithm>

#include "engine/Log.h"
#include "level/Level.h"
#include "level/TipScene.h"
#include "storage/VellumFileUtils.h"

// Stand-in for the map: where the map would lead after showing an unlock, the
// intro of the newest level the player may play (level 1 on a fresh install).
eng::Scene* LevelsScene::createScene() {
    UnlockNewLevel_bool = false;
    const int current =
        std::clamp(VellumFileUtils::getIntegerDataFromSD("SD_CURR_LEVEL_1.0", 1), 1, Level::kLevelCount);
    eng::log("world map: not built yet, opening the intro of level %d", current);
    if (!selectLevelForPlay(current)) selectLevelForPlay(1);
    return TipScene::createScene();
}
