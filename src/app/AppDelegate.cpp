#include "app/AppDelegate.h"

#include "app/DemoScene.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/View.h"
#include "level/OpenLevel.h"
#include "storage/GameInfo.h"

#ifndef OSR_RESOURCES_DIR
#define OSR_RESOURCES_DIR ""
#endif

bool AppDelegate::applicationDidFinishLaunching() {
    eng::Director* director = eng::Director::getInstance();
    eng::View* view = eng::View::getInstance();
    if (!view) view = eng::View::create(kGameTitle, eng::Size(720, 1280), 0.7f);

    // The source tree's Resources/ while developing, the one next to the
    // program once installed; a --resources folder goes before both.
    const std::string exeDir = eng::Application::getExecutableDirectory();
    eng::FileUtils::getInstance().setSearchPaths(
        resourceFolders({OSR_RESOURCES_DIR, exeDir + "Resources", exeDir + "../Resources"}));
    eng::FileUtils::getInstance().setSearchResolutionsOrder(
        {"fonts", "main", "game", "mp3", "show", "data", "map", "purchaseConf", "spin", "New_ZOP", "video",
         "bg_dialogtip", "buylives", "rate", "game_dialog", "dailyreward", "supersale_dialog", "huodon", "Package"});

    view->setDesignResolutionSize(800, 1280, eng::ResolutionPolicy::FIXED_HEIGHT);
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);

    // --level N: straight into that level (a level that cannot be played is
    // logged and the normal start follows).
    if (getOptions().level && openLevelDirectly(int(*getOptions().level))) return true;
    director->runWithScene(DemoScene::createScene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() { eng::Director::getInstance()->stopAnimation(); }

void AppDelegate::applicationWillEnterForeground() { eng::Director::getInstance()->startAnimation(); }
