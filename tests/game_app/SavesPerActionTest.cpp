// Each thing a player does reaches the disk in one write, not one per value
// it changes: launch, the map's daily offer, the sign-in, a purchase, a level
// started, a booster used, a win, a spin, going to the background. Played by
// touches alone from launch, the writes of each action counted.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "FrontTest.h"
#include "app/AppDelegate.h"
#include "app/MainScene.h"
#include "board/BoosterTools.h"
#include "board/KernelGame.h"
#include "dialogs/ShopAndGift.h"
#include "economy/purchaseAPI.h"
#include "engine/Menu.h"
#include "engine/UserDefault.h"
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
#include "storage/Progress.h"

namespace {

using eng::UserDefault;

class SavesPerAction : public FrontTest {
protected:
    static constexpr int kLevel = 9;  // past the shovel's lesson, so the shovel is in the bar

    void SetUp() override {
        FrontTest::SetUp();
        // One swipe lines up three reds in the top row, which is all the level wants.
        writeMap({"11 21 11 41", "31 11 41 21", "21 41 31 31", "41 31 21 41"}, kLevel);
        std::ifstream in(tempDir() + "/levels.plist");
        std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t at = table.find("11:30,21:20", table.find("<key>level" + std::to_string(kLevel - 1) + "</key>"));
        ASSERT_NE(at, std::string::npos);
        table.replace(at, 11, "11:3");
        std::ofstream(tempDir() + "/levels.plist") << table;
        Level::reset();
        storeInt("SD_CURR_LEVEL_1.0", kLevel);
        storeBool(LevelsScene::kWelcomeKey, false);
        GameScene::setTipsDone(kLevel);
    }
    static int coins() { return purchaseAPI::getCoinsCounts("coins"); }
    static MapHud* hud() { return find<MapHud>(); }
    static eng::Vec2 onBoard(int row, int col) {
        KernelGame* board = KernelGame::myKernelGame;
        return board->convertToWorldSpace(board->getPoint(row, col));
    }
};

TEST_F(SavesPerAction, EachActionOfAPlayerIsOneWrite) {
    AppDelegate app;
    struct Action {
        const char* name;
        int writes;  // save points the action has
        std::function<void()> play;
    };
    const Action actions[] = {
        {"launch to the menu", 1,
         [this] {
             AppDelegate::runFirstScene();
             AppDelegate::startGameServices();
             frames(1);
             ASSERT_TRUE(until([] { return find<MainScene>() != nullptr; }, 4.f));
         }},
        {"play: the world map and the day's offer", 1,
         [this] {
             tap(find<MainScene>()->playButton());
             ASSERT_TRUE(until([] { return find<DailyRewardLayer>() != nullptr; }, 4.f));
             step(1.f);
         }},
        {"the day's sign-in", 1,
         [this] {
             tap(find<DailyRewardLayer>()->signInButton());
             step(2.f);
             tap(find<DailyRewardLayer>()->closeButton());
             ASSERT_TRUE(until([] { return find<DailyRewardLayer>() == nullptr; }, 2.f));
         }},
        {"a booster bought in the shop", 1,
         [this] {
             tap(hud()->castleMenu()->castle());
             step(0.3f);
             tap(hud()->castleMenu()->shopButton());
             step(0.5f);
             ASSERT_NE(ShopAndGift::GetshopDelegate, nullptr);
             const int before = coins();
             tap(ShopAndGift::GetshopDelegate->buyButton(1));
             EXPECT_LT(coins(), before);
             pressKey(eng::KeyCode::KEY_BACK);
             step(0.5f);
             ASSERT_EQ(ShopAndGift::GetshopDelegate, nullptr);
         }},
        {"a level started from its intro", 1,
         [this] {
             tap(LevelsScene::LevelsScene_delegate->levelNode(kLevel));
             ASSERT_TRUE(until([] { return TipScene::TipScene_Delegate != nullptr; }, 1.f));
             step(1.f);
             tap(TipScene::TipScene_Delegate->playButton());
             ASSERT_TRUE(until([] { return KernelGame::myKernelGame != nullptr && !KernelGame::ControlTouch; }, 5.f));
             step(2.5f);  // the goal banner
         }},
        {"the shovel used on a piece", 1,
         [this] {
             const std::string shovel = booster::tool(booster::kShovel).stockName;
             const int stock = purchaseAPI::getPropsNub(shovel);
             KernelGame* board = KernelGame::myKernelGame;
             // Taken from the bar and let go over a piece out of the winning swipe's way.
             drag(board->convertToWorldSpace(board->toolIcon(booster::kShovel)->getPosition()), onBoard(0, 3));
             EXPECT_EQ(purchaseAPI::getPropsNub(shovel), stock - 1);
             step(2.f);
         }},
        // The win is kept as it shows, before the bonus; the result screen
        // then adds what the bonus won and the best value.
        {"the winning swipe, to the result screen", 2,
         [this] {
             drag(onBoard(2, 1), onBoard(2, 1) + eng::Vec2(1, 40));
             ASSERT_TRUE(until([] { return OverScene::OverScene_delegete != nullptr; }, 60.f));
             EXPECT_TRUE(TopGame::win);
             step(3.f);
         }},
        {"next: back on the map", 0,
         [this] {
             tap(OverScene::OverScene_delegete->nextButton());
             // The next level is unlocked and its intro shown: closed.
             ASSERT_TRUE(until([] { return TipScene::TipScene_Delegate != nullptr; }, 4.f));
             EXPECT_EQ(TopGame::m_level, kLevel + 1);
             step(1.f);
             tap(TipScene::TipScene_Delegate->closeButton());
             ASSERT_TRUE(until([] { return LevelsScene::LevelsScene_delegate != nullptr && hud(); }, 2.f));
             step(1.f);
         }},
        {"the day's free spin", 1,
         [this] {
             tap(hud()->bar()->wheelButton());
             ASSERT_TRUE(until([] { return find<SpinDialog>() != nullptr; }, 1.f));
             step(0.5f);
             tap(find<SpinDialog>()->spinButton());
             ASSERT_TRUE(find<SpinDialog>()->isSpinning());
         }},
        {"the wheel stops and pays", 1,
         [this] { ASSERT_TRUE(until([] { return !find<SpinDialog>()->isSpinning(); }, 20.f)); }},
        {"a paid spin", 1,
         [this] {
             purchaseAPI::setProbFromAnchorage({100});  // the empty sector: nothing is paid out
             const int before = coins();
             tap(find<SpinDialog>()->spinButton());
             EXPECT_LT(coins(), before);
             ASSERT_TRUE(until([] { return !find<SpinDialog>()->isSpinning(); }, 20.f));
         }},
        {"to the background", 1, [&app] { app.applicationDidEnterBackground(); }},
    };
    std::ostringstream seen, wanted;
    for (const Action& a : actions) {
        SCOPED_TRACE(a.name);
        const int before = UserDefault::flushCount();
        a.play();
        if (HasFatalFailure()) return;
        seen << a.name << ": " << UserDefault::flushCount() - before << "\n";
        wanted << a.name << ": " << a.writes << "\n";
    }
    EXPECT_EQ(seen.str(), wanted.str());
}

}  // namespace
