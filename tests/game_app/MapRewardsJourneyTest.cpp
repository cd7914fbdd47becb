// The map's rewards as a player meets them after launch, by touches alone:
// level 3 won for the first time gives two of each booster on the way back to
// the map; the day's sign-in is kept across a restart the same day; one free
// spin, then paid spins at 30 and 60 coins.
#include <gtest/gtest.h>

#include <fstream>

#include "FrontTest.h"
#include "app/AppDelegate.h"
#include "app/GameScreens.h"
#include "app/LoadingScene.h"
#include "app/MainScene.h"
#include "board/BoosterTools.h"
#include "board/KernelGame.h"
#include "economy/purchaseAPI.h"
#include "engine/Menu.h"
#include "engine/Texture2D.h"
#include "level/GameScene.h"
#include "level/Level.h"
#include "level/OverScene.h"
#include "level/TipScene.h"
#include "level/TopGame.h"
#include "map/CastleMenu.h"
#include "map/DailyRewardLayer.h"
#include "map/LevelsScene.h"
#include "map/MapHud.h"
#include "map/MapTopBar.h"
#include "map/SpinDialog.h"
#include "storage/GameClock.h"
#include "storage/Progress.h"

namespace {

class MapRewardsJourney : public FrontTest {
protected:
    // Launch to the world map: loading screen, menu, play.
    LevelsScene* launchToMap(const char* which) {
        SCOPED_TRACE(which);
        AppDelegate::runFirstScene();
        AppDelegate::startGameServices();
        frames(1);
        EXPECT_TRUE(until([] { return find<MainScene>() != nullptr; }, 4.f));
        tap(find<MainScene>()->playButton());
        EXPECT_TRUE(until([] { return LevelsScene::LevelsScene_delegate != nullptr; }, 3.f));
        step(1.f);
        return LevelsScene::LevelsScene_delegate;
    }
    static MapHud* hud() { return find<MapHud>(); }
    static int coins() { return purchaseAPI::getCoinsCounts("coins"); }
};

TEST_F(MapRewardsJourney, LevelThreeGiftDailySignInKeptAcrossARestartAndTheWheelsPrices) {
    // Level 3 wants three reds, which one swipe lines up; levels 1 and 2 are won.
    writeMap({"11 21 11 41", "31 11 41 21", "21 41 31 31", "41 31 21 41"}, 3);
    GameScene::setTipsDone(3);
    storeInt("SD_CURR_LEVEL_1.0", 3);
    storeInt("SD_LEVEL_SCORE_1_1", 3);
    storeInt("SD_LEVEL_SCORE_1_2", 2);
    storeBool(LevelsScene::kWelcomeKey, false);
    {
        std::ifstream in(tempDir() + "/levels.plist");
        std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The third record's targets become three reds.
        const std::string third = "<key>level2</key>";
        const size_t at = table.find("11:30,21:20", table.find(third));
        ASSERT_NE(at, std::string::npos);
        table.replace(at, 11, "11:3");
        std::ofstream(tempDir() + "/levels.plist") << table;
        Level::reset();
    }

    AppDelegate app;
    LevelsScene* map = launchToMap("first launch");
    ASSERT_NE(map, nullptr);
    // The day's sign-in is offered on the first visit of the run: taken.
    ASSERT_TRUE(until([] { return find<DailyRewardLayer>() != nullptr; }, 1.f));
    step(1.f);
    tap(find<DailyRewardLayer>()->signInButton());
    step(2.f);
    EXPECT_TRUE(purchaseAPI::hasAlreadyGetDailyRewords());
    tap(find<DailyRewardLayer>()->closeButton());
    ASSERT_TRUE(until([] { return find<DailyRewardLayer>() == nullptr; }, 2.f));

    int stockBefore[booster::kCount + 1] = {};
    for (int tool = 1; tool <= booster::kCount; ++tool)
        stockBefore[tool] = purchaseAPI::getPropsNub(booster::tool(tool).stockName);
    tap(map->levelNode(3));
    ASSERT_TRUE(until([] { return TipScene::TipScene_Delegate != nullptr; }, 1.f));
    step(1.f);
    tap(TipScene::TipScene_Delegate->playButton());
    ASSERT_TRUE(until([] { return KernelGame::myKernelGame != nullptr && !KernelGame::ControlTouch; }, 5.f));
    step(2.5f);
    KernelGame* board = KernelGame::myKernelGame;
    const eng::Vec2 from = board->convertToWorldSpace(board->getPoint(2, 1));
    drag(from, from + eng::Vec2(1, 40));
    ASSERT_TRUE(until([] { return OverScene::OverScene_delegete != nullptr; }, 60.f));
    step(3.f);
    tap(OverScene::OverScene_delegete->nextButton());
    ASSERT_TRUE(until([] { return LevelsScene::LevelsScene_delegate != nullptr; }, 3.f));
    step(2.f);
    for (int tool = 1; tool <= booster::kCount; ++tool)
        EXPECT_EQ(purchaseAPI::getPropsNub(booster::tool(tool).stockName), stockBefore[tool] + 2) << "booster " << tool;

    // A new process the same day: the reward stays taken, no second offer, and
    // the castle's daily button shows the calendar without its sign-in button.
    const int coinsAfterSignIn = coins();
    resetGameSingletons();
    installGameScreens();
    GameClock::setNow(localMoment(2026, 3, 14, 18));
    reloadStore();
    // The new process's loading screen finds every picture at once.
    LoadingScene::setImageRequester([](const std::string&, std::function<void(eng::Texture2D*)> arrived) {
        static eng::RefPtr<eng::Texture2D> texture(
            eng::Texture2D::createWithPixels(1, 1, std::vector<uint8_t>(4, 255), "test:arrived"));
        arrived(texture.get());
    });
    map = launchToMap("second launch");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(find<DailyRewardLayer>(), nullptr);
    EXPECT_TRUE(purchaseAPI::hasAlreadyGetDailyRewords());
    EXPECT_EQ(coins(), coinsAfterSignIn);
    tap(hud()->castleMenu()->castle());
    step(0.5f);
    tap(hud()->castleMenu()->dailyButton());
    ASSERT_TRUE(until([] { return find<DailyRewardLayer>() != nullptr; }, 1.f));
    step(1.f);
    EXPECT_FALSE(find<DailyRewardLayer>()->signInButton()->isVisible());
    tap(find<DailyRewardLayer>()->closeButton());
    ASSERT_TRUE(until([] { return find<DailyRewardLayer>() == nullptr; }, 2.f));

    // The wheel: the day's free spin, then 30, then 60 coins.
    purchaseAPI::rewardCoins("coins", 200);
    tap(hud()->bar()->wheelButton());
    ASSERT_TRUE(until([] { return find<SpinDialog>() != nullptr; }, 1.f));
    step(0.5f);
    for (int expectedCost : {0, 30, 60}) {
        SpinDialog* dialog = find<SpinDialog>();
        const int before = coins();
        tap(dialog->spinButton());
        EXPECT_TRUE(dialog->isSpinning());
        EXPECT_EQ(before - coins(), expectedCost);
        ASSERT_TRUE(until([dialog] { return !dialog->isSpinning(); }, 20.f));
        step(0.5f);
    }
}

}  // namespace
