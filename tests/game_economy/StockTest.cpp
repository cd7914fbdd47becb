// Coins and props in stock: balances that survive restarts, stock use and
// purchase arithmetic, and what each kind of prop does when bought.
#include <gtest/gtest.h>

#include "EconomyTest.h"
#include "economy/LifeSystem.h"
#include "economy/PropSystem.h"
#include "economy/VirtualCoinSystem.h"
#include "engine/UserDefault.h"

using purchase::LifeSystem;
using purchase::PropSystem;
using purchase::VirtualCoinSystem;

namespace {

// Each test starts from an economy that is already running, drives it through purchaseAPI and
// compares the coin balance with the stock count afterwards. Where a case needs a given start, the
// number is written straight into the store under the key the system itself uses. A call to
// restart() between steps tells what was kept in storage from what was only in memory.
class Stock : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs against an
        // economy that did not start.
        ASSERT_TRUE(start());
    }
    // Replaces the balance instead of adding to it, so a case need not know what the one before it
    // left behind.
    static void setBalance(int coins) {
        store(VirtualCoinSystem::getSdKeyByKind("coins").c_str(), coins);
    }
    // Tells a missing entry from a stored 0, which getPropsNub cannot do. UserDefault is asked
    // directly here, so the key has to go through ecryptKey first, while store() is handed the
    // plain one.
    static bool hasStockEntry(const std::string& name) {
        return eng::UserDefault::getInstance()->hasKey(
            purchase::VellumFileUtils::ecryptKey(PropSystem::getSdKeyByName(name).c_str()));
    }
};

TEST_F(Stock, BalanceStartsAtInitCountAndSurvivesRestarts) {
    EXPECT_EQ(purchaseAPI::getCoinKindNames(), std::vector<std::string>{"coins"});
    EXPECT_EQ(purchaseAPI::getCoinsCounts("coins"), 50);
    VirtualCoinSystem::addCoins("coins", 20);
    restart();
    EXPECT_EQ(purchaseAPI::getCoinsCounts("coins"), 70);  // not reset to the starting 50

    // One coin too many is refused as a whole and takes nothing; exactly the balance is accepted
    // and leaves 0.
    EXPECT_FALSE(VirtualCoinSystem::costCoins("coins", 71));
    EXPECT_EQ(purchaseAPI::getCoinsCounts("coins"), 70);
    EXPECT_TRUE(VirtualCoinSystem::costCoins("coins", 70));
    EXPECT_EQ(purchaseAPI::getCoinsCounts("coins"), 0);
    EXPECT_EQ(purchaseAPI::getCoinsCounts("gems"), 0);  // a kind never stored
}

TEST_F(Stock, StockOfTwoUsedThreeTimes) {
    EXPECT_EQ(purchaseAPI::getPropsNub("SHOVEL"), 2);
    // The count of 2 is answered without any stored entry, so it is the starting stock and not
    // something saved earlier.
    EXPECT_FALSE(hasStockEntry("SHOVEL"));
    EXPECT_TRUE(purchaseAPI::useProps("SHOVEL"));
    EXPECT_TRUE(purchaseAPI::useProps("SHOVEL"));
    EXPECT_FALSE(purchaseAPI::useProps("SHOVEL"));
    EXPECT_TRUE(hasStockEntry("SHOVEL"));  // 0 is stored, not absent
    restart();
    // If using up the last one removed the entry, the restart would hand out the starting two
    // again.
    EXPECT_EQ(purchaseAPI::getPropsNub("SHOVEL"), 0);
    purchaseAPI::rewardProps("SHOVEL", 4);
    EXPECT_EQ(purchaseAPI::getPropsNub("SHOVEL"), 4);
}

TEST_F(Stock, BuyAndUseArithmetic) {
    // Stock 0, price 30, three per purchase.
    struct Case {
        const char* name;
        int balance;
        bool used;
        int balanceAfter;
        int stockAfter;
    };
    // The first case gives 40 - 30 = 10 coins and 0 + 3 - 1 = 2 in stock. With 20 coins the price
    // of 30 is out of reach, so the use fails and both numbers stay.
    const Case cases[] = {
        {"40 coins buy a batch of three and use one", 40, true, 10, 2},
        {"exactly the price", 30, true, 0, 2},
        {"20 coins buy nothing", 20, false, 20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have left two in stock, and those would be used without any
        // purchase.
        store(PropSystem::getSdKeyByName("BOMB").c_str(), 0);
        setBalance(c.balance);
        EXPECT_EQ(purchaseAPI::usePropsWithPurchase("BOMB"), c.used);
        EXPECT_EQ(purchaseAPI::getCoinsCounts("coins"), c.balanceAfter);
        EXPECT_EQ(purchaseAPI::getPropsNub("BOMB"), c.stockAfter);
    }
    // With stock left nothing is bought.
    store(PropSystem::getSdKeyByName("BOMB").c_str(), 2);
    // 40 coins would cover the price, so an unchanged balance proves that the stock was used
    // first.
    setBalance(40);
    EXPECT_TRUE(purchaseAPI::usePropsWithPurchase("BOMB"));
    EXPECT_EQ(purchaseAPI::getCoinsCounts("coins"), 40);
    EXPECT_EQ(purchaseAPI::getPropsNub("BOMB"), 1);
}

TEST_F(Stock, PriceIsTruncatedWhenCharged) {
    EXPECT_DOUBLE_EQ(purchaseAPI::getPropPrice("KETTLE"), 29.9);
    EXPECT_EQ(purchaseAPI::getPropPurchaseWay("KETTLE"), "coins");
    // 29 coins are less than 29.9, yet the purchase passes: the fraction is dropped before the
    // balance is compared as well as when it is charged. Rounding to 30 would refuse it.
    setBalance(29);
    EXPECT_TRUE(purchaseAPI::buyProps("KETTLE"));
    EXPECT_EQ(purchaseAPI::getCoinsCounts("coins"), 0);
    EXPECT_EQ(purchaseAPI::getPropsNub("KETTLE"), 1);
}

TEST_F(Stock, LifePropsAndPayOnlyProps) {
    LifeSystem* lives = LifeSystem::getInstance();
    ASSERT_NE(lives, nullptr);

    // The reward count is ignored: one period of the configured length.
    purchaseAPI::rewardProps("UNLIMITED_LIFE", 3);
    EXPECT_TRUE(purchaseAPI::isInUnlimitedTime());
    int minutes = 0, seconds = 0;
    purchaseAPI::getCurDisplayTime(minutes, seconds);
    EXPECT_EQ(minutes, 60);
    EXPECT_FALSE(hasStockEntry("UNLIMITED_LIFE"));
    // Ends the period by hand; otherwise the last check of this test would still find unlimited
    // time running.
    LifeSystem::_isInUnlimitedMode = 0;

    // Pay only: the price goes, nothing stays in stock, the caller applies it.
    setBalance(120);
    // useProps draws on stock alone, and this prop has none, so it fails even with 120 coins at
    // hand.
    EXPECT_FALSE(purchaseAPI::useProps("ADD_FIVE_MOVE"));
    EXPECT_TRUE(purchaseAPI::usePropsWithPurchase("ADD_FIVE_MOVE"));
    EXPECT_EQ(purchaseAPI::getCoinsCounts("coins"), 70);
    EXPECT_EQ(purchaseAPI::getPropsNub("ADD_FIVE_MOVE"), 0);
    EXPECT_FALSE(hasStockEntry("ADD_FIVE_MOVE"));

    // Refill beats the capacity flag the same prop carries.
    lives->addLives(-4);
    EXPECT_TRUE(purchaseAPI::usePropsWithPurchase("FULL_LIFE"));
    EXPECT_EQ(purchaseAPI::getCoinsCounts("coins"), 30);
    EXPECT_EQ(lives->getCurLives(), 5);
    EXPECT_EQ(lives->getCurMaxLivesSpace(), 5);

    // Capacity beats pay-only: raised to the configured 8 and filled.
    setBalance(60);
    EXPECT_TRUE(purchaseAPI::buyProps("MORE_LIVES"));
    EXPECT_EQ(lives->getCurMaxLivesSpace(), 8);
    EXPECT_EQ(lives->getCurLives(), 8);
    EXPECT_FALSE(hasStockEntry("MORE_LIVES"));
    EXPECT_FALSE(hasStockEntry("FULL_LIFE"));

    // A failed purchase changes nothing.
    EXPECT_FALSE(purchaseAPI::usePropsWithPurchase("UNLIMITED_LIFE"));
    EXPECT_FALSE(purchaseAPI::isInUnlimitedTime());
}

TEST_F(Stock, UnknownPropsAnswerNothing) {
    // With coins at hand, the refusal below cannot be put down to an empty balance.
    setBalance(100);
    EXPECT_EQ(purchaseAPI::getPropsNub("HAMMER"), 0);
    EXPECT_FALSE(purchaseAPI::usePropsWithPurchase("HAMMER"));
    purchaseAPI::rewardProps("HAMMER", 2);
    EXPECT_FALSE(hasStockEntry("HAMMER"));
    EXPECT_EQ(purchaseAPI::getCoinsCounts("coins"), 100);
    EXPECT_GE(logCount("\"HAMMER\""), 1);
    EXPECT_EQ(purchaseAPI::getPropKindNames().size(), 7u);
}

}  // namespace
