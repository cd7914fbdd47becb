// Daily counters across days, months and a clock set back, with the calendar
// clock fixed and the online tick stepped by game time.
#include <gtest/gtest.h>

#include "GameTest.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "engine/UserDefault.h"
#include "storage/GameClock.h"
#include "storage/MessageControl.h"

using eng::UserDefault;

namespace {

class Daily : public GameTest {
protected:
    // Puts raw values in the store under the keys MessageControl uses. They count only for an
    // instance created afterwards, so each test stores first and calls getInstance second.
    void storeCounters(int day, int online, int spins) {
        auto* store = UserDefault::getInstance();
        store->setIntegerForKey("Today", day);
        store->setIntegerForKey("OnLineTime", online);
        store->setIntegerForKey("FreespinCount", spins);
    }
};

TEST_F(Daily, CountersOnCreation) {
    struct Case {
        const char* what;
        int storedDay;
        time_t now;
        int online, spins;
    };
    const Case cases[] = {
        {"same day keeps the counters", 14, localMoment(2026, 3, 14), 300, 0},
        {"next day starts afresh", 14, localMoment(2026, 3, 15), 0, 1},
        {"same day of the next month counts as the same day", 14, localMoment(2026, 4, 14), 300, 0},
        {"clock set back to an earlier day starts afresh", 14, localMoment(2026, 3, 10), 0, 1},
        {"nothing stored yet", 0, localMoment(2026, 3, 14), 0, 1},
    };
    for (const auto& c : cases) {
        // The old instance has to go first, or getInstance would hand back the previous case's
        // counters instead of reading the ones stored here.
        MessageControl::destroyInstance();
        storeCounters(c.storedDay, 300, 0);
        // Day 0 stands for an empty store. FreespinCount stays behind as 0, so the expected single
        // spin has to come from the fresh start and not from a missing key.
        if (c.storedDay == 0) {
            UserDefault::getInstance()->deleteValueForKey("Today");
            UserDefault::getInstance()->deleteValueForKey("OnLineTime");
        }
        GameClock::setNow(c.now);
        auto* daily = MessageControl::getInstance();
        EXPECT_EQ(daily->getOnLineTime(), c.online) << c.what;
        EXPECT_EQ(daily->getFreespinCount(), c.spins) << c.what;
    }
}

TEST_F(Daily, OnlineSecondsCountUpAndStopAt3601) {
    storeCounters(14, 3590, 0);
    auto* daily = MessageControl::getInstance();
    // 3590 and 5 make 3595. Another 30 would make 3625, so the second check passes only if
    // counting stops at the cap.
    step(5.0f);
    EXPECT_EQ(daily->getOnLineTime(), 3595);
    step(30.0f);
    EXPECT_EQ(daily->getOnLineTime(), MessageControl::kOnlineCap);
}

TEST_F(Daily, NoTickOnceTheDayIsFullyCounted) {
    // Creation itself decides about the tick, because no time passes between getInstance and the
    // check.
    storeCounters(14, 3601, 0);
    auto* daily = MessageControl::getInstance();
    EXPECT_FALSE(eng::Director::getInstance()->getScheduler()->isScheduled("MessageControl.onlineTime", daily));
}

TEST_F(Daily, SaveWritesTodayAndTheCountersToDisk) {
    storeCounters(14, 100, 2);
    auto* daily = MessageControl::getInstance();
    step(3.0f);
    daily->setFreespinCount(0);
    daily->SaveMessageToSD();
    // Dropping the in-memory store makes the reads below come from disk. The default -1 differs
    // from every expected value, so a key that was not written fails; 100 stored and 3 stepped
    // give 103.
    reloadStore();
    auto* store = UserDefault::getInstance();
    EXPECT_EQ(store->getIntegerForKey("Today", -1), 14);
    EXPECT_EQ(store->getIntegerForKey("OnLineTime", -1), 103);
    EXPECT_EQ(store->getIntegerForKey("FreespinCount", -1), 0);
}

TEST_F(Daily, SaveAfterMidnightOrAtTheCapStoresNoOnlineTime) {
    // The clock still shows the 14th here, so the stored 0 comes from the cap alone.
    storeCounters(14, 3601, 1);
    MessageControl::getInstance()->SaveMessageToSD();
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("OnLineTime", -1), 0);

    MessageControl::destroyInstance();
    storeCounters(14, 50, 1);
    auto* daily = MessageControl::getInstance();
    // The instance was created on the 14th with 50 seconds. Moving the clock to five seconds past
    // midnight, without a step, leaves the day change for the save to notice: it writes day 15 and
    // drops the 50.
    GameClock::setNow(localMoment(2026, 3, 15, 0, 0, 5));
    daily->SaveMessageToSD();
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("Today", -1), 15);
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("OnLineTime", -1), 0);
}

}  // namespace
