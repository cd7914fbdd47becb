#include "level/OpenLevel.h"

#include "board/CandyBox.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "level/GameScene.h"
#include "level/Level.h"

void preloadLevelArt() {
    auto& frames = eng::SpriteFrameCache::getInstance();
    for (const char* sheet : {kCandySheet, "Base_eff.plist", "load_.plist", "Level_Ani.plist"})
        frames.addSpriteFramesWithFile(sheet);
}

bool openLevelDirectly(int level) {
    if (!selectLevelForPlay(level, true)) return false;
    // The loading screen is skipped, so its sheets are loaded here.
    preloadLevelArt();
    eng::Scene* scene = GameScene::createScene();
    eng::Director* director = eng::Director::getInstance();
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    eng::log("opened level %d directly", level);
    return true;
}
