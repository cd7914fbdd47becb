// What the idle window loop sleeps on: the time until the next timer is due.
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"

using eng::Scheduler;

class IdleWaitTest : public EngineTest {
protected:
    Scheduler* scheduler() { return eng::Director::getInstance()->getScheduler(); }
    int a = 0, b = 0;
};

TEST_F(IdleWaitTest, NextTimerDueCountsDownWithSteppedTime) {
    EXPECT_LT(scheduler()->getTimeToNextTimer(), 0);  // nothing scheduled: sleep as long as you like

    scheduler()->schedule([](float) {}, &a, 1.f, false, "life");
    scheduler()->schedule([](float) {}, &b, 5.f, Scheduler::REPEAT_FOREVER, 2.f, false, "later");
    EXPECT_NEAR(scheduler()->getTimeToNextTimer(), 1.0, 1e-3);
    step(0.25f);
    EXPECT_NEAR(scheduler()->getTimeToNextTimer(), 0.75, 1e-3);
    step(0.75f);  // the life timer fired and starts over
    EXPECT_NEAR(scheduler()->getTimeToNextTimer(), 1.0, 1e-3);

    scheduler()->pauseTarget(&a);
    EXPECT_NEAR(scheduler()->getTimeToNextTimer(), 1.0, 1e-3);  // the delayed one is due at 2 s
    scheduler()->setTimeScale(2.f);
    EXPECT_NEAR(scheduler()->getTimeToNextTimer(), 0.5, 1e-3);
    scheduler()->setTimeScale(1.f);

    // One that only watches for what input or timers changed runs on every
    // frame there is, but asks for none; a per-frame update needs every frame.
    int watched = 0;
    scheduler()->scheduleUpdate([&](float) { ++watched; }, &a, 0, false, true);
    scheduler()->resumeTarget(&a);
    EXPECT_NEAR(scheduler()->getTimeToNextTimer(), 1.0, 1e-3);
    step(0.5f);
    EXPECT_EQ(watched, 30);
    scheduler()->scheduleUpdate([](float) {}, &b, 0, false);
    EXPECT_EQ(scheduler()->getTimeToNextTimer(), 0);
}
