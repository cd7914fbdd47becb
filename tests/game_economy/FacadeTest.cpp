// The facade: unchecked spending, lives while their section is off, the daily
// sign-in decision and the wheel's configured weights.
#include <gtest/gtest.h>

#include "EconomyTest.h"
#include "economy/ConfigSystem.h"
#include "economy/DailyRewordSystem.h"
#include "economy/LifeSystem.h"
#include "engine/UserDefault.h"

using purchase::LifeSystem;

namespace {

class Facade : public EconomyTest {};

TEST_F(Facade, CostCoinsDoesNotCheckTheBalance) {
    ASSERT_TRUE(start());
    purchaseAPI::costCoins("coins", 20);
    EXPECT_EQ(purchaseAPI::getCoinsCounts("coins"), 30);
    purchaseAPI::costCoins("coins", 50);
    EXPECT_EQ(purchaseAPI::getCoinsCounts("coins"), -20);
    purchaseAPI::rewardCoins("coins", -5);
    EXPECT_EQ(purchaseAPI::getCoinsCounts("coins"), -25);
    purchaseAPI::rewardCoins("coins", 125);
    EXPECT_EQ(purchaseAPI::getCoinsCounts("coins"), 100);
    EXPECT_DOUBLE_EQ(purchaseAPI::getConfigVerison(), 2.5);
}

TEST_F(Facade, InactiveLivesAreUnlimitedAndNothingIsSpent) {
    ASSERT_TRUE(start(variant("economy.plist", {{"<key>active</key><true/>", "<key>active</key><false/>"}})));
    EXPECT_FALSE(purchase::ConfigSystem::getInstance()->isLifeSystemActive());
    EXPECT_EQ(LifeSystem::getInstance(), nullptr);
    EXPECT_EQ(logCount("lives are inactive"), 1);

    const std::string livesKey = purchase::VellumFileUtils::ecryptKey(LifeSystem::getSdKeyByIndex(0));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(purchaseAPI::costOneLife());
    EXPECT_TRUE(purchaseAPI::isInUnlimitedTime());
    EXPECT_EQ(purchaseAPI::getCurLives(), 5);
    EXPECT_EQ(purchaseAPI::getCurMaxLivesSpace(), 5);
    int minutes = -1, seconds = -1;
    purchaseAPI::getCurDisplayTime(minutes, seconds);
    EXPECT_EQ(minutes * 60 + seconds, 0);
    EXPECT_FALSE(eng::UserDefault::getInstance()->hasKey(livesKey));

    // No coins are taken for a life purchase that could not happen.
    EXPECT_FALSE(purchaseAPI::usePropsWithPurchase("FULL_LIFE"));
    EXPECT_EQ(purchaseAPI::getCoinsCounts("coins"), 50);

    // The foreground recreates the life object all the same, harmlessly.
    purchaseAPI::enterBackGround();
    purchaseAPI::enterForeGround();
    EXPECT_NE(LifeSystem::getInstance(), nullptr);
    step(5.0f);
    EXPECT_TRUE(purchaseAPI::costOneLife());
    EXPECT_EQ(logCount("lives are inactive"), 1);
}

TEST_F(Facade, DailySignInDecision) {
    ASSERT_TRUE(start());
    // First launch ever: login day 1, not collected.
    EXPECT_EQ(purchaseAPI::getRewordDay(), 1);
    EXPECT_EQ(purchaseAPI::getRewordDaysCycle(), 3);
    EXPECT_FALSE(purchaseAPI::hasAlreadyGetDailyRewords());
    EXPECT_EQ(purchaseAPI::getTodayReward(), 1);
    EXPECT_TRUE(purchaseAPI::hasAlreadyGetDailyRewords());

    // Same day, later: still day 1 and collected.
    purchaseAPI::enterBackGround();
    GameClock::advance(3600);
    restart();
    EXPECT_EQ(purchaseAPI::getRewordDay(), 1);
    EXPECT_TRUE(purchaseAPI::hasAlreadyGetDailyRewords());

    // Two days later counts as the next login day only.
    purchaseAPI::enterBackGround();
    GameClock::advance(2 * 86400);
    restart();
    EXPECT_EQ(purchaseAPI::getRewordDay(), 2);
    EXPECT_FALSE(purchaseAPI::hasAlreadyGetDailyRewords());
    EXPECT_EQ(purchase::DailyRewordSystem::daily_count, 10);

    // The cycle repeats.
    std::string type, kind;
    int count = 0;
    ASSERT_TRUE(purchaseAPI::getDailyRewordStuffs(4, type, kind, count));
    EXPECT_EQ(type, "props");
    EXPECT_EQ(kind, "SHOVEL");

    // The clock set back within the same day (hour, minute and second none
    // later than stored): nothing left to collect.
    purchaseAPI::enterBackGround();
    GameClock::advance(-3600);
    restart();
    EXPECT_EQ(purchaseAPI::getRewordDay(), 2);
    EXPECT_TRUE(purchaseAPI::hasAlreadyGetDailyRewords());
    EXPECT_EQ(purchaseAPI::getTodayReward(), 0);
}

TEST_F(Facade, WheelTakesTheConfiguredWeights) {
    ASSERT_TRUE(start());
    const std::vector<std::string> sectors = {"a", "b", "c", "d", "e"};
    SpinWheel* wheel = purchaseAPI::SpinWheelCreate("econ_coin.png", sectors);
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(SpinWheel::_instance, wheel);
    EXPECT_EQ(wheel->getSectors(), sectors);
    EXPECT_EQ(wheel->getWeights(), (std::vector<int>{30, 60, 4, 5, 1}));
    EXPECT_EQ(wheel->getCumulative(), (std::vector<int>{30, 90, 94, 99, 100}));

    restart(variant("economy.plist", {{"<key>active</key><true/>\n            <key>probability</key>",
                                       "<key>active</key><false/>\n            <key>probability</key>"}}));
    SpinWheel* uniform = purchaseAPI::SpinWheelCreate("econ_coin.png", sectors);
    ASSERT_NE(uniform, nullptr);
    EXPECT_TRUE(uniform->getWeights().empty());
}

}  // namespace
