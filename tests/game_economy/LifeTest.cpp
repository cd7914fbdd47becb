// Lives: the one-second tick, the catch-up from the stored moment, unlimited
// periods and the countdown, with the calendar clock set by hand.
#include <gtest/gtest.h>

#include <cstdlib>

#include "EconomyTest.h"
#include "economy/Date.h"
#include "economy/LifeSystem.h"
#include "engine/UserDefault.h"

using purchase::Date;
using purchase::LifeSystem;

namespace {

class Lives : public EconomyTest {
protected:
    // The stored life values, as a previous run left them.
    struct Stored {
        int lives = 5;
        int counter = 0;
        int unlimited = 0;
        int unlimitedLength = 0;
        int unlimitedCounter = 0;
    };

    static void storeLives(const Stored& s) {
        store(LifeSystem::getSdKeyByIndex(0), s.lives);
        store(LifeSystem::getSdKeyByIndex(2), s.unlimited);
        store(LifeSystem::getSdKeyByIndex(3), s.counter);
        store(LifeSystem::getSdKeyByIndex(4), s.unlimitedCounter);
        store(LifeSystem::getSdKeyByIndex(5), s.unlimitedLength);
    }

    // The stored moment as one local time.
    static time_t storedMoment() {
        std::tm fields{};
        fields.tm_year = stored(Date::getSdKeyByIndex(0));
        fields.tm_mon = stored(Date::getSdKeyByIndex(1));
        fields.tm_mday = stored(Date::getSdKeyByIndex(2));
        fields.tm_hour = stored(Date::getSdKeyByIndex(3));
        fields.tm_min = stored(Date::getSdKeyByIndex(4));
        fields.tm_sec = stored(Date::getSdKeyByIndex(5));
        fields.tm_isdst = -1;
        return std::mktime(&fields);
    }

    static std::pair<int, int> display() {
        int minutes = -1, seconds = -1;
        purchaseAPI::getCurDisplayTime(minutes, seconds);
        return {minutes, seconds};
    }
};

// 300 s per life, capacity 5, unlimited periods of 3600 s (the fixture).
// The catch-up stores the present moment with what it credited, every time.
TEST_F(Lives, CatchUpAndTick) {
    const time_t noon = localMoment(2026, 3, 14, 12, 0, 0);
    struct Case {
        const char* name;
        Stored before;
        time_t left;      // the stored moment
        time_t returned;  // the present at start
        int ticks;
        int lives;
        int counter;
        bool unlimited;
        std::pair<int, int> shown;
    };
    const Case cases[] = {
        {"200 ticks make a life", {2, 100}, noon, noon, 200, 3, 0, false, {5, 0}},
        {"full lives keep the counter at 0", {5, 0}, noon, noon, 50, 5, 0, false, {0, 0}},
        {"1000 s away: three lives, 200 s counted", {1, 100}, noon, noon + 1000, 0, 4, 200, false, {1, 40}},
        {"away long enough to fill up", {1, 100}, noon, noon + 5000, 0, 5, 0, false, {0, 0}},
        {"the tick goes on from the caught-up counter", {1, 100}, noon, noon + 1000, 100, 5, 0, false, {0, 0}},
        {"two weeks away refill", {0, 250}, localMoment(2026, 2, 28, 12), noon, 0, 5, 0, false, {0, 0}},
        // A new month or year is no more than the seconds it took.
        {"two minutes across new year", {1, 0}, localMoment(2025, 12, 31, 23, 59), localMoment(2026, 1, 1, 0, 1), 0,
         1, 120, false, {3, 0}},
        {"unlimited ending by the tick refills", {1, 0, 1, 60, 50}, noon, noon, 10, 5, 0, false, {0, 0}},
        {"unlimited ending in the catch-up leaves the lives", {1, 100, 1, 60, 50}, noon, noon + 100, 0, 1, 100, false,
         {3, 20}},
        {"unlimited runs on across the catch-up", {1, 0, 1, 3600, 100}, noon, noon + 500, 0, 1, 0, true, {50, 0}},
        {"two weeks away end the unlimited period", {1, 0, 1, 3600, 3000}, localMoment(2026, 2, 28, 12), noon, 0, 1,
         0, false, {5, 0}},
        {"same second: nothing passed", {2, 100}, noon, noon, 0, 2, 100, false, {3, 20}},
        {"stored moment ahead in every field", {2, 100}, localMoment(2026, 3, 14, 13, 30, 30), noon, 0, 2, 100, false,
         {3, 20}},
        // A clock set back counts nothing: no life taken, the counter kept.
        {"set back 30 s", {3, 0}, noon, noon - 30, 0, 3, 0, false, {5, 0}},
        {"set back 1790 s", {3, 100}, noon, noon - 1790, 0, 3, 100, false, {3, 20}},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetGameSingletons();
        eng::UserDefault::reset();
        eng::UserDefault::setDataDirectory(tempDir() + "/case" + std::to_string(index++));
        GameClock::setNow(c.left);
        storeLives(c.before);
        Date::storeCurrentDate();
        GameClock::setNow(c.returned);

        ASSERT_TRUE(start());
        EXPECT_EQ(storedMoment(), c.returned);
        EXPECT_EQ(Date::lastLeftMoment(), c.returned);
        step(float(c.ticks));

        EXPECT_EQ(purchaseAPI::getCurLives(), c.lives);
        EXPECT_EQ(purchaseAPI::getCurMaxLivesSpace(), 5);
        EXPECT_EQ(LifeSystem::_counterForOneLives, c.counter);
        EXPECT_EQ(purchaseAPI::isInUnlimitedTime(), c.unlimited);
        EXPECT_EQ(display(), c.shown);
    }
}

// Lives change only by time that really passed, whatever the clock shows:
// from 1 life and counter 100, the clock moves, the game starts, the clock
// moves on by `then` (0 or back to the truth), the game starts again.
TEST_F(Lives, ClockChangesNeverChangeLivesExceptByElapsedTime) {
    const time_t noon = localMoment(2026, 3, 14, 12, 0, 0);
    struct Case {
        const char* name;
        long moved;  // clock change before the first start
        long then;   // further change before the second start
        int lives;   // after both starts
        int counter;
    };
    constexpr long kDay = 86400;
    const Case cases[] = {
        {"30 min back", -1800, 0, 1, 100},
        {"a day back", -kDay, 0, 1, 100},
        {"20 days back, into the previous month", -20 * kDay, 0, 1, 100},
        {"a year and five days back", -370 * kDay, 0, 1, 100},
        {"an hour back, then 500 s", -3600, 500, 3, 0},
        // Counting goes on from the present: putting the clock right again
        // counts as time going forward, once (it used to count twice).
        {"13 days back, then restored", -13 * kDay, 13 * kDay, 5, 0},
        {"10 min forward", 600, 0, 3, 100},
        {"3 h forward", 3 * 3600, 0, 5, 0},
        {"5 days forward, across the month", 5 * kDay, 0, 5, 0},
        {"a year forward", 365 * kDay, 0, 5, 0},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetGameSingletons();
        eng::UserDefault::reset();
        eng::UserDefault::setDataDirectory(tempDir() + "/clock" + std::to_string(index++));
        GameClock::setNow(noon);
        storeLives({1, 100});
        Date::storeCurrentDate();

        GameClock::setNow(noon + c.moved);
        restart();
        GameClock::setNow(noon + c.moved + c.then);
        restart();
        EXPECT_EQ(purchaseAPI::getCurLives(), c.lives);
        EXPECT_EQ(LifeSystem::_counterForOneLives, c.counter);
    }
}

// Twice a year the local clock jumps; the stored moment keeps its seconds.
TEST_F(Lives, ADaylightSavingChangeCountsTheRealHour) {
    const char* oldTz = std::getenv("TZ");
    const std::string saved = oldTz ? oldTz : "";
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    struct Case {
        const char* name;
        time_t left;
        long away;  // real seconds
        int lives;
        int counter;
    };
    // Berlin changes at 01:00 UTC on 2026-03-29 and 2026-10-25; ten real
    // minutes from 00:55 UTC read as 01:55 -> 03:05 and 02:55 -> 02:05.
    const time_t spring = 1774745700;  // 2026-03-29 00:55 UTC
    const time_t autumn = 1792889700;  // 2026-10-25 00:55 UTC
    const Case cases[] = {
        {"spring forward", spring, 600, 3, 100},
        {"fall back", autumn, 600, 3, 100},
        {"fall back, an hour", autumn, 3600, 5, 0},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetGameSingletons();
        eng::UserDefault::reset();
        eng::UserDefault::setDataDirectory(tempDir() + "/dst" + std::to_string(index++));
        GameClock::setNow(c.left);
        storeLives({1, 100});
        Date::storeCurrentDate();
        GameClock::setNow(c.left + c.away);
        restart();
        EXPECT_EQ(purchaseAPI::getCurLives(), c.lives);
        EXPECT_EQ(LifeSystem::_counterForOneLives, c.counter);
    }
    if (oldTz)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

// Stored values out of their range (a damaged or edited store) are kept
// within it, so time moving forward never takes a life.
TEST_F(Lives, StoredValuesOutOfRangeAreClamped) {
    struct Case {
        const char* name;
        Stored before;
        int capacity;
        int lives;
        int counter;
        bool unlimited;
    };
    const Case cases[] = {
        {"counter near INT_MAX", {1, 2147483600}, 5, 3, 199, false},
        {"negative counter", {1, -5000}, 5, 2, 200, false},
        {"lives above the capacity", {50, 0}, 5, 5, 0, false},
        {"negative lives", {-3, 0}, 5, 1, 200, false},
        {"unlimited with no length", {1, 0, 1, 0, 0}, 5, 2, 200, false},
        {"unlimited counter beyond its length", {1, 0, 1, 600, 2147483647}, 5, 1, 0, false},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetGameSingletons();
        eng::UserDefault::reset();
        eng::UserDefault::setDataDirectory(tempDir() + "/range" + std::to_string(index++));
        GameClock::setNow(localMoment(2026, 3, 14));
        storeLives(c.before);
        Date::storeCurrentDate();
        GameClock::advance(500);
        ASSERT_TRUE(start());
        EXPECT_EQ(purchaseAPI::getCurMaxLivesSpace(), c.capacity);
        EXPECT_EQ(purchaseAPI::getCurLives(), c.lives);
        EXPECT_EQ(LifeSystem::_counterForOneLives, c.counter);
        EXPECT_EQ(purchaseAPI::isInUnlimitedTime(), c.unlimited);
    }
}

TEST_F(Lives, SpendingAndCapacity) {
    ASSERT_TRUE(start());
    LifeSystem* lives = LifeSystem::getInstance();
    ASSERT_NE(lives, nullptr);
    EXPECT_EQ(lives->getCurLives(), 5);  // a new player starts full

    lives->addLives(-4);
    EXPECT_TRUE(purchaseAPI::costOneLife());
    EXPECT_EQ(lives->getCurLives(), 0);
    EXPECT_FALSE(purchaseAPI::costOneLife());
    EXPECT_EQ(lives->getCurLives(), 0);

    lives->addLives(-3);
    EXPECT_EQ(lives->getCurLives(), 0);
    lives->addLives(100);
    EXPECT_EQ(lives->getCurLives(), 5);

    lives->addUpMaxLiveSpace(8);
    EXPECT_EQ(lives->getCurMaxLivesSpace(), 8);
    lives->addUpMaxLiveSpace(6);  // raised to n, never by n
    EXPECT_EQ(lives->getCurMaxLivesSpace(), 8);
    EXPECT_EQ(lives->getCurLives(), 5);

    // Free attempts while an unlimited period runs.
    lives->startUnlimitedLivesMode(0);
    EXPECT_FALSE(LifeSystem::isInUnlimitedMode());
    lives->startUnlimitedLivesMode(600);
    EXPECT_TRUE(purchaseAPI::costOneLife());
    EXPECT_TRUE(purchaseAPI::costOneLife());
    EXPECT_EQ(lives->getCurLives(), 5);

    // A new grant replaces the running period with a full new one.
    step(100.0f);
    EXPECT_EQ(display(), std::make_pair(8, 20));
    lives->startUnlimitedLivesMode(120);
    EXPECT_EQ(display(), std::make_pair(2, 0));
    step(120.0f);
    EXPECT_FALSE(LifeSystem::isInUnlimitedMode());
    EXPECT_EQ(lives->getCurLives(), 8);  // the period's end fills the raised capacity
}

TEST_F(Lives, BackgroundStoresAndForegroundCatchesUp) {
    ASSERT_TRUE(start());
    LifeSystem::getInstance()->addLives(-4);  // 1 of 5
    step(100.0f);
    EXPECT_EQ(LifeSystem::_counterForOneLives, 100);

    purchaseAPI::enterBackGround();
    EXPECT_EQ(LifeSystem::getInstance(), nullptr);
    EXPECT_EQ(stored(LifeSystem::getSdKeyByIndex(3)), 100);
    EXPECT_EQ(storedMoment(), GameClock::now());
    step(50.0f);  // no timer while away
    EXPECT_EQ(LifeSystem::_counterForOneLives, 100);

    GameClock::advance(1000);
    purchaseAPI::enterForeGround();
    ASSERT_NE(LifeSystem::getInstance(), nullptr);
    EXPECT_EQ(purchaseAPI::getCurLives(), 4);
    EXPECT_EQ(LifeSystem::_counterForOneLives, 200);
    purchaseAPI::enterForeGround();  // a second call does not count the time twice
    EXPECT_EQ(purchaseAPI::getCurLives(), 4);
    EXPECT_EQ(LifeSystem::_counterForOneLives, 200);

    // Leaving from the menu stores but keeps the timer running.
    step(10.0f);
    purchaseAPI::prepareToExit();
    EXPECT_EQ(stored(LifeSystem::getSdKeyByIndex(3)), 210);
    step(1.0f);
    EXPECT_EQ(LifeSystem::_counterForOneLives, 211);
}

}  // namespace
