#include "level/OpenLevel.h"

#include "board/CandyBox.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "level/GameScene.h"
#include "level/Level.h"

namespace {

struct Sheet {
    const char* frames;
    const char* picture;
};

// Drawn only past the menu, which draws files alone: 33 MB the first screen
// need not hold. The map's decorations, the pieces and the panels are drawn
// as soon as the map or a level shows; the effects only once a move has been
// played.
constexpr Sheet kShownFirst[] = {
    {"Level_Ani.plist", "Level_Ani.png"}, {kCandySheet, "Candy.png"}, {"load_.plist", "load_.png"}};
constexpr Sheet kEffects[] = {{"Base_eff.plist", "Base_eff.png"}};

}  // namespace

void registerLevelArt() {
    auto& frames = eng::SpriteFrameCache::getInstance();
    for (const Sheet& sheet : kShownFirst) frames.addSpriteFramesDeferred(sheet.frames);
    for (const Sheet& sheet : kEffects) frames.addSpriteFramesDeferred(sheet.frames);
}

void decodeLevelArt(LevelArt which) {
    auto& textures = eng::TextureCache::getInstance();
    if (which != LevelArt::Effects)
        for (const Sheet& sheet : kShownFirst) textures.decodeDeferredAsync(sheet.picture);
    if (which != LevelArt::ShownFirst)
        for (const Sheet& sheet : kEffects) textures.decodeDeferredAsync(sheet.picture);
}

void preloadLevelArt() {
    registerLevelArt();
    decodeLevelArt(LevelArt::All);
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
