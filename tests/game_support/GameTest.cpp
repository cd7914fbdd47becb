#include "GameTest.h"

#include "economy/ConfigSystem.h"
#include "economy/DailyRewordSystem.h"
#include "economy/LifeSystem.h"
#include "economy/PropSystem.h"
#include "economy/VirtualCoinSystem.h"
#include "engine/UserDefault.h"
#include "storage/GameClock.h"
#include "storage/MessageControl.h"
#include "storage/PropSystemZOP.h"
#include "storage/UserInfo.h"
#include "board/EffBox.h"
#include "board/GameRandom.h"
#include "board/KernelGame.h"
#include "host/HostBackend.h"
#include "level/Level.h"
#include "level/GameScene.h"
#include "level/TopGame.h"
#include "app/GameScreens.h"
#include "level/SceneFlow.h"
#include "map/MapRewards.h"

void resetGameSingletons() {
    // Lives first: they stop their tick on the scheduler.
    purchase::LifeSystem::destroyInstance();
    purchase::PropSystem::destroyInstance();
    purchase::VirtualCoinSystem::reset();
    purchase::DailyRewordSystem::reset();
    purchase::ConfigSystem::destroyInstance();
    MessageControl::destroyInstance();
    PropSystemZOP::destroyInstance();
    UserInfo::reset();
    host::setCallObserver({});
    GameClock::useSystemClock();
    KernelGame::resetBoardState();
    KernelGame::sound_on = true;
    KernelGame::music_on = true;
    EffBox::resetTagCounter();
    TopGame::resetLevelState();
    GameScene::resetSceneState();
    SceneFlow::reset();
    MapRewards::reset();
    Level::reset();
    GameRandom::clearFixedSeed();
    GameRandom::seed(1);
}

void GameTest::SetUp() {
    EngineTest::SetUp();
    eng::UserDefault::reset();
    eng::UserDefault::setDataDirectory(tempDir() + "/store");
    resetGameSingletons();
    installGameScreens();
    GameClock::setNow(localMoment(2026, 3, 14));
    GameRandom::setFixedSeed(1);
}

void GameTest::TearDown() {
    resetGameSingletons();
    EngineTest::TearDown();
}

time_t GameTest::localMoment(int year, int month, int day, int hour, int minute, int second) {
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    fields.tm_isdst = -1;
    return std::mktime(&fields);
}

void GameTest::reloadStore() {
    const std::string dir = eng::UserDefault::getDataDirectory();
    eng::UserDefault::reset();
    eng::UserDefault::setDataDirectory(dir);
}
