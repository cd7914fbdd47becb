#include "app/AppDelegate.h"

#include <filesystem>

#include "app/GameScreens.h"
#include "app/LoadingScene.h"
#include "economy/purchaseAPI.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Resets.h"
#include "engine/UserDefault.h"
#include "engine/View.h"
#include "level/OpenLevel.h"
#include "level/StoreNotice.h"
#include "storage/GameInfo.h"
#include "storage/MessageControl.h"
#include "storage/PropSystemZOP.h"
#include "storage/UserInfo.h"

#ifndef OSR_RESOURCES_DIR
#define OSR_RESOURCES_DIR ""
#endif
#ifndef OSR_CONTENT_FROM_BIN
#define OSR_CONTENT_FROM_BIN ""
#endif
#ifndef OSR_CONTENT_INSTALLED
#define OSR_CONTENT_INSTALLED ""
#endif

namespace {
// The launch left the game services for the loading screen's second frame.
bool g_servicesDue = false;
const eng::ResetRegistrar g_launchReset(
    "launch", [] { g_servicesDue = false; }, eng::reset_order::kGame, [] { return eng::describeValues(g_servicesDue); });
}  // namespace

std::vector<std::string> AppDelegate::shippedResourceFolders() {
    const std::string exeDir = eng::Application::getExecutableDirectory();
    auto exists = [](const std::string& folder) {
        std::error_code ec;
        return !folder.empty() && std::filesystem::is_directory(folder, ec);
    };
    // Installed: the content beside the program's prefix, wherever the prefix
    // was moved, and nothing else, so an installed game never mixes in a
    // source tree's files.
    if (const std::string installed = exeDir + OSR_CONTENT_FROM_BIN;
        *OSR_CONTENT_FROM_BIN && !exeDir.empty() && exists(installed))
        return {installed + "/"};
    // While developing: the source tree's Resources/, or one next to the
    // program; last, the prefix the build was configured for.
    std::vector<std::string> folders;
    for (const std::string& folder : {std::string(OSR_RESOURCES_DIR), exeDir + "Resources", exeDir + "../Resources",
                                      std::string(OSR_CONTENT_INSTALLED)}) {
        if (exists(folder)) folders.push_back(folder + "/");
    }
    return folders;
}

void AppDelegate::setUpEngine(const std::vector<std::string>& resourceFolders) {
    eng::Director* director = eng::Director::getInstance();
    eng::View* view = eng::View::getInstance();
    if (!view) view = eng::View::create(kGameTitle, eng::Size(720, 1280), 0.7f);

    eng::FileUtils::getInstance().setSearchPaths(resourceFolders);
    eng::FileUtils::getInstance().setSearchResolutionsOrder(
        {"fonts", "main", "game", "mp3", "show", "data", "map", "purchaseConf", "spin", "New_ZOP", "video",
         "bg_dialogtip", "buylives", "rate", "game_dialog", "dailyreward", "supersale_dialog", "huodon", "Package"});

    view->setDesignResolutionSize(800, 1280, eng::ResolutionPolicy::FIXED_HEIGHT);
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);
}

void AppDelegate::startGameServices() {
    // The economy runs across every scene; legacy gold moves into coins once
    // (the gold is zeroed, so a second launch adds nothing). The launch's
    // decisions and the move are one save: a crash cannot credit gold twice.
    // A damaged store found on loading, or saves that keep failing, are told
    // to the player on screen.
    StoreNotice::install();
    eng::UserDefault::Batch oneSave;
    purchaseAPI::initPurchaseSystem("default.plist", "default.png");
    if (const int gold = UserInfo::getGold(); gold > 0) {
        purchaseAPI::rewardCoins("coins", gold);
        UserInfo::setGold(0);
    }
}

bool AppDelegate::applicationDidFinishLaunching() {
    // A --resources folder goes before the shipped ones.
    setUpEngine(resourceFolders(shippedResourceFolders()));
    installGameScreens();

    // --level N: straight into that level, which spends a life, so the
    // economy runs first (a level that cannot be played is logged and the
    // normal start follows).
    if (getOptions().level) {
        startGameServices();
        if (!openLevelDirectly(int(*getOptions().level))) runFirstScene();
        return true;
    }
    // The loading screen is the first scene, then the economy starts: once
    // the window shows the screen, so the player sees it at once.
    g_servicesDue = true;
    runFirstScene(startDueServices);
    return true;
}

void AppDelegate::startDueServices() {
    if (!g_servicesDue) return;
    g_servicesDue = false;
    startGameServices();
}

void AppDelegate::runFirstScene(std::function<void()> shown) {
    eng::Scene* loading = LoadingScene::createScene(std::move(shown));
    eng::Director* director = eng::Director::getInstance();
    if (director->getRunningScene())
        director->replaceScene(loading);
    else
        director->runWithScene(loading);
}

void AppDelegate::applicationDidEnterBackground() {
    // Closed before the loading screen's second frame: the launch's decisions
    // come before what the background stores.
    startDueServices();
    eng::Director::getInstance()->stopAnimation();
    // One save for all of it: the program may be closed right after this.
    eng::UserDefault::Batch oneSave;
    purchaseAPI::enterBackGround();
    MessageControl::getInstance()->SaveMessageToSD();
    PropSystemZOP::getInstence()->saveData();
    // The bottles are plain entries: make sure they reach the disk.
    eng::UserDefault::getInstance()->flush();
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Director::getInstance()->startAnimation();
    purchaseAPI::enterForeGround();
}
