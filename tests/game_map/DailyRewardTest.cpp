// The daily sign-in calendar, driven through its buttons on the map.
#include <gtest/gtest.h>

#include "MapTest.h"
#include "economy/purchaseAPI.h"
#include "engine/Menu.h"
#include "engine/UserDefault.h"
#include "map/CastleMenu.h"
#include "map/DailyRewardLayer.h"
#include "map/MapHud.h"
#include "map/MapRewards.h"
#include "storage/PropSystemZOP.h"

namespace {

class DailyReward : public MapTest {
protected:
    // A launch on that day of March, then the map; answers the offered dialog.
    DailyRewardLayer* launchOn(int day, int hour = 12) {
        relaunch(localMoment(2026, 3, day, hour));
        enterMap();
        settle();
        return find<DailyRewardLayer>();
    }
    // The dialog from the castle, as a player opens it later in the run.
    DailyRewardLayer* openFromCastle() {
        tap(m_hud->castleMenu()->castle());
        step(0.2f);
        tap(m_hud->castleMenu()->dailyButton());
        settle();
        return find<DailyRewardLayer>();
    }
    static std::vector<int> ticked(DailyRewardLayer* dialog) {
        std::vector<int> days;
        for (int d = 1; d <= DailyRewardLayer::kDays; ++d)
            if (dialog->tick(d)->isVisible()) days.push_back(d);
        return days;
    }
};

TEST_F(DailyReward, TheCalendarShowsTheLoginDayOfTheCycle) {
    struct Case {
        const char* name;
        std::vector<int> launchDays;
        int shown;
    };
    const Case cases[] = {
        {"first launch ever", {1}, 1},
        {"launches on days 1, 2 and 5", {1, 2, 5}, 3},
        {"the eighth login day", {1, 2, 3, 4, 5, 6, 7, 8}, 1},
    };
    int player = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is a player of its own, from a fresh data folder.
        eng::UserDefault::reset();
        eng::UserDefault::setDataDirectory(tempDir() + "/player" + std::to_string(++player));
        setWelcomeOver(true);
        DailyRewardLayer* dialog = nullptr;
        for (int day : c.launchDays) dialog = launchOn(day);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->day(), c.shown);
        EXPECT_TRUE(dialog->signInButton()->isVisible());
        EXPECT_EQ(ticked(dialog).size(), size_t(c.shown - 1));
    }
}

TEST_F(DailyReward, EachDayGrantsItsRewardIntoTheStore) {
    for (int day = 1; day <= DailyRewardLayer::kDays; ++day) {
        SCOPED_TRACE(day);
        DailyRewardLayer* dialog = launchOn(day);
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(dialog->day(), day);
        const int coinsBefore = coins();
        const int shovels = stock("SHOVEL"), cleaners = stock("BULLDOZER");
        PropSystemZOP* bottles = PropSystemZOP::getInstence();
        const int lifeBottles = bottles->getBottlelifeNum(), moveBottles = bottles->getBottlemoveNum();
        m_hostCalls.clear();
        tap(dialog->signInButton());
        EXPECT_FALSE(dialog->signInButton()->isVisible());
        EXPECT_TRUE(dialog->tick(day)->isVisible());
        EXPECT_TRUE(purchaseAPI::hasAlreadyGetDailyRewords());
        const int coinsWon[] = {0, 10, 0, 0, 20, 0, 30};
        EXPECT_EQ(coins() - coinsBefore, coinsWon[day - 1]);
        EXPECT_EQ(stock("SHOVEL") - shovels, day == 1 ? 1 : 0);
        EXPECT_EQ(stock("BULLDOZER") - cleaners, day == 4 ? 1 : 0);
        EXPECT_EQ(bottles->getBottlelifeNum() - lifeBottles, day == 3 ? 1 : 0);
        EXPECT_EQ(bottles->getBottlemoveNum() - moveBottles, day == 6 ? 1 : 0);
        const char* report[] = {"(1, 1, 1)", nullptr, "(1, 6, 1)", "(1, 3, 1)", nullptr, "(1, 7, 1)", nullptr};
        if (report[day - 1])
            EXPECT_TRUE(hostCalled(std::string("host: Statistics_GetFreeProp") + report[day - 1]));
        else
            EXPECT_TRUE(m_hostCalls.empty());
        // A second press before the button went away gives nothing more.
        const int coinsAfter = coins();
        dialog->signInButton()->activate();
        EXPECT_EQ(coins(), coinsAfter);
        step(2.f);
        // Boosters and bottles fly to the inventory and wait there with a badge.
        const bool intoInventory = day == 1 || day == 3 || day == 4 || day == 6;
        EXPECT_EQ(MapRewards::ShowAniPackage, intoInventory);
        EXPECT_EQ(m_hud->castleMenu()->inventoryBadge(), intoInventory ? 1 : 0);
        MapRewards::ShowAniPackage = false;
    }
}

TEST_F(DailyReward, ATakenRewardSurvivesARestartTheSameDay) {
    DailyRewardLayer* dialog = launchOn(3);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->day(), 1);
    const int shovels = stock("SHOVEL");
    tap(dialog->signInButton());
    step(2.f);
    tap(dialog->closeButton());
    settle();

    // A new process later that day: no offer, the button stays hidden and
    // tomorrow is the tile to come.
    dialog = launchOn(3, 18);
    EXPECT_EQ(dialog, nullptr);
    EXPECT_EQ(stock("SHOVEL"), shovels + 1);
    dialog = openFromCastle();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->signInButton()->isVisible());
    EXPECT_EQ(dialog->day(), 2);
    EXPECT_EQ(ticked(dialog), std::vector<int>{1});
    // Closing a taken day asks for nothing more.
    pressKey(eng::KeyCode::KEY_BACK);
    settle();
    EXPECT_EQ(find<DailyRewardLayer>(), nullptr);
    EXPECT_FALSE(CastleMenu::isJiggling(m_hud->castleMenu()->dailyButton()));
}

TEST_F(DailyReward, ABottleTakenIsKeptByARestart) {
    for (int day : {1, 2, 3}) launchOn(day);
    DailyRewardLayer* dialog = find<DailyRewardLayer>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->day(), 3);
    const int bottles = PropSystemZOP::getInstence()->getBottlelifeNum();
    // From the keyboard: the focus goes to the sign-in button, Enter presses it.
    for (int i = 0; i < 3 && dialog->focus().current() != dialog->signInButton(); ++i)
        pressKey(eng::KeyCode::KEY_DOWN_ARROW);
    pressKey(eng::KeyCode::KEY_ENTER);
    ASSERT_TRUE(purchaseAPI::hasAlreadyGetDailyRewords());
    // The process ends without passing the background save point.
    resetGameSingletons();
    reloadStore();
    EXPECT_EQ(PropSystemZOP::getInstence()->getBottlelifeNum(), bottles + 1);
}

}  // namespace
