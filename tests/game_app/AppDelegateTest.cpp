// What the launch and background callbacks do for the player's data.
#include <gtest/gtest.h>

#include "GameTest.h"
#include "app/AppDelegate.h"
#include "economy/purchaseAPI.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "engine/VisibleRect.h"
#include "level/TipScene.h"
#include "level/TopGame.h"
#include "storage/PropSystemZOP.h"
#include "storage/UserInfo.h"

namespace {

class AppStart : public GameTest {};

TEST_F(AppStart, LegacyGoldMovesIntoCoinsOnceTheLoadingScreenHasShown) {
    UserInfo::setGold(120);
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    // The economy waits for the loading screen's first frame.
    frames(1);
    EXPECT_EQ(UserInfo::getGold(), 120);
    frames(1);
    const int coins = purchaseAPI::getCoinsCounts("coins");
    // At least, not exactly: the economy may hold coins of its own besides the 120 moved in.
    EXPECT_GE(coins, 120);
    EXPECT_EQ(UserInfo::getGold(), 0);
    // The gold is zero by now, so a second launch has nothing to move and the coins must stay
    // equal.
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    frames(2);
    EXPECT_EQ(purchaseAPI::getCoinsCounts("coins"), coins);
}

TEST_F(AppStart, ClosingBeforeTheLoadingScreenShowsStillRunsTheLaunchBeforeTheSave) {
    UserInfo::setGold(50);
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    // No frame has run, so the launch work is still waiting; it has to run here, ahead of the
    // save, or the old gold would be what reaches the disk.
    app.applicationDidEnterBackground();
    // Reads the store back from disk, so the checks below see what was saved and not what is in
    // memory.
    reloadStore();
    EXPECT_EQ(UserInfo::getGold(), 0);
    const int coins = purchaseAPI::getCoinsCounts("coins");
    EXPECT_GE(coins, 50);
    // Once only: the loading screen's later frames start nothing again.
    app.applicationWillEnterForeground();
    frames(3);
    EXPECT_EQ(purchaseAPI::getCoinsCounts("coins"), coins);
}

TEST_F(AppStart, BackgroundSavesTheBottlesToDisk) {
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    PropSystemZOP::getInstence()->addProp_BottleLife();
    app.applicationDidEnterBackground();
    reloadStore();
    // One bottle from the start plus the one just added.
    EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey("bottle_life_num", 0), 2);
    app.applicationWillEnterForeground();
}

}  // namespace
