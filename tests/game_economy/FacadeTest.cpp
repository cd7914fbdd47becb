// The facade: unchecked spending, lives while their section is off, the daily
// sign-in decision and the wheel's configured weights.
#include <gtest/gtest.h>

#include "EconomyTest.h"
#include "economy/ConfigSystem.h"
#include "economy/DailyRewordSystem.h"
#include "economy/LifeSystem.h"
#include "engine/Scene.h"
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

TEST_F(Facade, WheelStopsOnTheChosenSector) {
    ASSERT_TRUE(start());
    eng::Scene* scene = eng::Scene::create();
    runScene(scene);
    const std::vector<std::string> sectors = {"haohua", "shovel", "shears", "cream", "clear", "coin", "bomb"};
    SpinWheel* wheel = purchaseAPI::SpinWheelCreate("econ_coin.png", sectors);
    ASSERT_NE(wheel, nullptr);
    scene->addChild(wheel);
    std::vector<std::string> results;
    const auto record = [&results](const std::string& sector) { results.push_back(sector); };

    // The first spin a player ever makes lands on the coins, whatever the weights.
    purchaseAPI::startSpin(record, false);
    step(7.0f);
    ASSERT_EQ(results, std::vector<std::string>{"coin"});

    struct Case {
        std::vector<int> weights;
        const char* sector;
    };
    const Case cases[] = {{{0, 0, 0, 100, 0, 0, 0}, "cream"},
                          {{0, 0, 0, 0, 0, 0, 100}, "bomb"},
                          {{0, 0, 0, 100, 0, 0, 0}, "cream"},
                          {{10, 0, 0, 0, 0, 0, 0}, "haohua"}};  // short of 100: the rest wraps onto sector 0
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sector);
        results.clear();
        purchaseAPI::setProbFromAnchorage(c.weights);
        purchaseAPI::startSpin(record, false);
        step(3.0f);
        purchaseAPI::startSpin([](const std::string&) { ADD_FAILURE() << "a second spin started"; }, false);
        step(3.0f);  // 360 frames: still turning
        EXPECT_TRUE(wheel->isSpinning());
        EXPECT_TRUE(results.empty());
        step(1.0f);
        EXPECT_EQ(results, std::vector<std::string>{c.sector});
        EXPECT_FALSE(wheel->isSpinning());
        // At rest within the sector under the pointer, whole turns removed.
        const double sectorSize = 360.0 / 7;
        const int shown = int(std::find(sectors.begin(), sectors.end(), c.sector) - sectors.begin());
        EXPECT_NEAR(wheel->getBase(), shown * sectorSize, 1e-6);
        EXPECT_NEAR(wheel->getRotation(), wheel->getBase(), 1e-3);
    }
}

}  // namespace
