// The wheel of fortune over the map, driven through its buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "MapTest.h"
#include "dialogs/ShopAndGift.h"
#include "economy/SpinWheel.h"
#include "economy/purchaseAPI.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "map/MapHud.h"
#include "map/MapRewards.h"
#include "map/MapTopBar.h"
#include "map/SpinDialog.h"
#include "storage/GameClock.h"
#include "storage/MessageControl.h"
#include "storage/VellumFileUtils.h"

namespace {

// From the press to the reward: 361 frames of turning, the wobble, the rays.
constexpr float kWholeSpin = 9.f;

class Wheel : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        startShippedEconomy();
    }
    // With the day's reward taken, so no offer opens over the wheel.
    SpinDialog* openWheel(int freeSpins, int coinsHeld, bool rewardTaken = true) {
        if (rewardTaken) purchaseAPI::pullDownDailyRewordStuffs();
        MessageControl::getInstance()->setFreespinCount(freeSpins);
        purchaseAPI::rewardCoins("coins", coinsHeld - coins());
        enterMap();
        if (!rewardTaken) {
            settle();
            pressKey(eng::KeyCode::KEY_BACK);  // the offer, left for later
            settle();
        }
        tap(m_hud->bar()->wheelButton());
        step(0.3f);
        return find<SpinDialog>();
    }
    static void notFirstSpin() {
        eng::UserDefault::getInstance()->setBoolForKey("FirstSpin", false);
        eng::UserDefault::getInstance()->flush();
    }
};

TEST_F(Wheel, TheFirstSpinEverIsFreeLandsOnTheCoinsAndPaysTen) {
    SpinDialog* dialog = openWheel(1, 100);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->freeSign(), nullptr);
    EXPECT_EQ(dialog->priceLabel(), nullptr);
    tap(dialog->spinButton());
    EXPECT_TRUE(dialog->isSpinning());
    EXPECT_EQ(MessageControl::getInstance()->getFreespinCount(), 0);
    EXPECT_EQ(coins(), 100);

    // While it turns, neither the close button nor the back key nor another
    // press does anything.
    frames(200);
    tap(dialog->closeButton());
    pressKey(eng::KeyCode::KEY_BACK);
    tap(dialog->spinButton());
    frames(160);  // 360 frames in all: still turning
    EXPECT_TRUE(dialog->wheel()->isSpinning());
    EXPECT_EQ(find<SpinDialog>(), dialog);

    step(kWholeSpin - 6.f);
    EXPECT_FALSE(dialog->isSpinning());
    EXPECT_EQ(coins(), 110);
    EXPECT_TRUE(hostCalled("host: Statistics_GetFreeProp(2, 0, 10)"));
    EXPECT_EQ(storedInt(MapRewards::kSpinTimesKey), 1);
    // No free spin left: the price takes the sign's place.
    EXPECT_EQ(dialog->freeSign(), nullptr);
    ASSERT_NE(dialog->priceLabel(), nullptr);
    EXPECT_EQ(dialog->priceLabel()->getString(), "30");
}

TEST_F(Wheel, PaidSpinsCostMoreEachTimeAndThirtyAgainTheNextDay) {
    notFirstSpin();
    SpinDialog* dialog = openWheel(0, 500);
    ASSERT_NE(dialog, nullptr);
    purchaseAPI::setProbFromAnchorage({100});  // the empty sector, so only the price moves coins
    int balance = 500;
    for (int price : {30, 60, 90}) {
        SCOPED_TRACE(price);
        EXPECT_EQ(dialog->priceLabel()->getString(), std::to_string(price));
        if (price == 30) {
            // From the keyboard: the focus onto the spin button, Enter spins.
            for (int i = 0; i < 4 && dialog->focus().current() != dialog->spinButton(); ++i)
                pressKey(eng::KeyCode::KEY_DOWN_ARROW);
            pressKey(eng::KeyCode::KEY_ENTER);
        } else {
            tap(dialog->spinButton());
        }
        balance -= price;
        EXPECT_EQ(coins(), balance);
        EXPECT_TRUE(hostCalled("host: Statistics_CostCoins(6, " + std::to_string(price) + ")"));
        step(kWholeSpin);
        EXPECT_EQ(coins(), balance);
    }
    EXPECT_EQ(storedInt(MapRewards::kSpinTimesKey), 4);

    // The next day the map's offer puts the price back.
    relaunch(localMoment(2026, 3, 15));
    dialog = openWheel(0, 500, false);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->priceLabel()->getString(), "30");
}

TEST_F(Wheel, FromRestTheChosenSectorsPayTheirBoosters) {
    notFirstSpin();
    SpinDialog* dialog = openWheel(1, 0);
    ASSERT_NE(dialog, nullptr);
    struct Case {
        std::vector<int> weights;
        const char* stock;
        const char* report;
        double restsAt;  // sectors
    };
    const Case cases[] = {{{0, 0, 0, 100}, "NEST", "host: Statistics_GetFreeProp(2, 5, 1)", 3},
                          {{0, 0, 0, 0, 0, 0, 100}, "BOMB", "host: Statistics_GetFreeProp(2, 2, 1)", 6}};
    MessageControl::getInstance()->setFreespinCount(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stock);
        purchaseAPI::setProbFromAnchorage(c.weights);
        const int before = stock(c.stock);
        tap(dialog->spinButton());
        step(kWholeSpin);
        EXPECT_EQ(stock(c.stock), before + 1);
        EXPECT_TRUE(hostCalled(c.report));
        EXPECT_NEAR(dialog->wheel()->getBase(), c.restsAt * 360.0 / 7, 1e-6);
    }
}

TEST_F(Wheel, TooFewCoinsOpenTheShopAndChargeNothing) {
    notFirstSpin();
    SpinDialog* dialog = openWheel(0, 20);
    ASSERT_NE(dialog, nullptr);
    tap(dialog->spinButton());
    ASSERT_NE(ShopAndGift::GetshopDelegate, nullptr);
    EXPECT_FALSE(dialog->isSpinning());
    EXPECT_EQ(coins(), 20);
    EXPECT_EQ(dialog->paidSpins(), 1);
    // Once the shop has gone, closing works again: nothing turns.
    pressKey(eng::KeyCode::KEY_BACK);
    step(0.3f);
    EXPECT_EQ(ShopAndGift::GetshopDelegate, nullptr);
    tap(dialog->closeButton());
    step(0.3f);
    EXPECT_EQ(find<SpinDialog>(), nullptr);
}

TEST_F(Wheel, AFreeSpinTakenIsNotGivenAgainByARestart) {
    SpinDialog* dialog = openWheel(1, 0);
    ASSERT_NE(dialog, nullptr);
    tap(dialog->spinButton());
    // The process ends mid-spin, without passing the background save point.
    relaunch(GameClock::now() + 60);
    EXPECT_EQ(MessageControl::getInstance()->getFreespinCount(), 0);
}

class InactiveWheel : public MapTest {};

TEST_F(InactiveWheel, EverySectorIsEquallyLikely) {
    startShippedEconomy("<key>SpinWheel</key>\n\t\t<dict>\n\t\t\t<key>active</key>\n\t\t\t<true/>",
                        "<key>SpinWheel</key>\n\t\t<dict>\n\t\t\t<key>active</key>\n\t\t\t<false/>");
    purchaseAPI::pullDownDailyRewordStuffs();
    MessageControl::getInstance()->setFreespinCount(0);
    purchaseAPI::rewardCoins("coins", 1000000);
    enterMap();
    tap(m_hud->bar()->wheelButton());
    step(0.3f);
    SpinDialog* dialog = find<SpinDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->wheel()->getWeights().empty());
    std::map<double, int> restsAt;
    double last = 0;
    for (int spin = 0; spin < 70; ++spin) {
        tap(dialog->spinButton());
        step(kWholeSpin);
        // The sectors advanced from where the wheel rested.
        const double base = dialog->wheel()->getBase();
        ++restsAt[std::fmod(std::round((base - last) * 7 / 360 + 7), 7)];
        last = base;
    }
    EXPECT_EQ(restsAt.size(), 7u);
    for (const auto& [steps, count] : restsAt) EXPECT_GE(count, 3) << steps;
}

}  // namespace
