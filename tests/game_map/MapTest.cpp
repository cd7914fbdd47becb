/*
 * Builds the world a map test runs in: resource folders on the search path, the welcome marked as
 * over, an economy read from the shipped plist or an altered copy, and a bare scene carrying the
 * bars. SetUp runs first, then startShippedEconomy, then enterMap, which points m_map and m_hud at
 * the newest map. m_plist remembers the economy file, so relaunch starts again from the same one.
 */
#include "MapTest.h"

#include <cstdio>

#include "app/GameScreens.h"
#include "economy/purchaseAPI.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "host/HostBackend.h"
#include "map/MapHud.h"
#include "map/MapRewards.h"
#include "storage/GameClock.h"

void MapTest::SetUp() {
    ScreenTest::SetUp();
    auto& files = eng::FileUtils::getInstance();
    for (const char* folder : {"purchaseConf", "map", "dailyreward", "spin", "huodon", "show", "mp3"})
        files.addSearchPath(std::string(OSR_RESOURCES_DIR) + "/" + folder, false);
    setWelcomeOver(true);
}

void MapTest::startShippedEconomy(const std::string& from, const std::string& to) {
    if (!from.empty()) {
        std::string text = eng::FileUtils::getInstance().getStringFromFile("default.plist");
        const size_t at = text.find(from);
        // A failed assertion leaves only this function, and the calling test runs on. Only the
        // first match is replaced.
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        m_plist = tempDir() + "/variant.plist";
        FILE* file = std::fopen(m_plist.c_str(), "w");
        std::fputs(text.c_str(), file);
        std::fclose(file);
    }
    ASSERT_TRUE(purchaseAPI::initPurchaseSystem(m_plist, "default.png"));
}

void MapTest::relaunch(time_t moment) {
    purchaseAPI::enterBackGround();
    resetGameSingletons();
    installGameScreens();
    // The clock is moved before the store and the economy are read, so they start at the new
    // moment.
    GameClock::setNow(moment);
    reloadStore();
    host::setCallObserver([this](const HostCall& call) { m_hostCalls.push_back(host::describe(call)); });
    ASSERT_TRUE(purchaseAPI::initPurchaseSystem(m_plist, "default.png"));
}

MapHud* MapTest::enterMap() {
    eng::Scene* scene = eng::Scene::create();
    m_map = eng::Layer::create();
    scene->addChild(m_map);
    // The entry steps come before the bars are created, so the bars start from the state those
    // steps leave.
    MapRewards::onMapEntered(m_map);
    m_hud = MapHud::create();
    EXPECT_NE(m_hud, nullptr);
    if (m_hud) m_map->addChild(m_hud, MapHud::kZOrder);
    eng::Director* director = eng::Director::getInstance();
    if (director->getRunningScene()) {
        director->replaceScene(scene);
        // A replaced scene takes over during the following frames, not at the call.
        frames(2);
    } else {
        runScene(scene);
    }
    return m_hud;
}

void MapTest::setWelcomeOver(bool over) {
    // The key says the welcome is still to come, hence the negation.
    eng::UserDefault::getInstance()->setBoolForKey("NewLevelScene_Tip_ZOP", !over);
    eng::UserDefault::getInstance()->flush();
}

int MapTest::coins() { return purchaseAPI::getCoinsCounts("coins"); }

int MapTest::stock(const char* name) { return purchaseAPI::getPropsNub(name); }
