/*
 * Drives the scheduler through whole director frames and counts the callbacks. A timer is
 * identified by a target address and a key, so the tests use the address of a local int as owner
 * where no node is needed. A frame is a sixtieth of a second; mainLoop is called directly where
 * one long frame is wanted. The later tests cover what a callback may change while timers are
 * running, then pausing, node lifetime and work handed over from another thread.
 */
#include <thread>

#include "EngineTest.h"
#include "Probes.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"

using namespace eng;

namespace {
using SchedulerTest = EngineTest;

Scheduler& sched() { return *Director::getInstance()->getScheduler(); }

// The repeat count excludes the first call, so a limit of 2 gives three calls. With a delay, the
// first call comes when the delay ends and not one interval later.
struct TimerCase {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    int frames;
    int expectedCalls;
};

class TimerCounts : public EngineTest, public ::testing::WithParamInterface<TimerCase> {};
}  // namespace

TEST_P(TimerCounts, FireExactlyAsOftenAsTheFramesAllow) {
    const TimerCase& c = GetParam();
    int calls = 0;
    int owner = 0;
    sched().schedule([&](float) { ++calls; }, &owner, c.interval, c.repeat, c.delay, false, "t");
    frames(c.frames);
    EXPECT_EQ(calls, c.expectedCalls);
}

// A tenth of a second is six frames: 60 frames give 10 calls, 59 give 9. With a delay of 1 and an
// interval of 0.25 the calls fall on frames 60 and 75. The exact counts also require that sixty
// rounded float steps pass for a full second.
INSTANTIATE_TEST_SUITE_P(
    Stepped, TimerCounts,
    ::testing::Values(TimerCase{"every_frame", 0.f, Scheduler::REPEAT_FOREVER, 0.f, 10, 10},
                      TimerCase{"tenth_second_for_one_second", 0.1f, Scheduler::REPEAT_FOREVER, 0.f, 60, 10},
                      TimerCase{"one_frame_short_of_the_tenth", 0.1f, Scheduler::REPEAT_FOREVER, 0.f, 59, 9},
                      TimerCase{"one_second_at_sixty_frames", 1.f, Scheduler::REPEAT_FOREVER, 0.f, 60, 1},
                      TimerCase{"one_second_one_frame_early", 1.f, Scheduler::REPEAT_FOREVER, 0.f, 59, 0},
                      TimerCase{"repeat_two_means_three_calls", 0.5f, 2, 0.f, 600, 3},
                      TimerCase{"every_frame_repeat_four", 0.f, 4, 0.f, 30, 5},
                      TimerCase{"delay_then_interval_first_only", 0.25f, 1, 1.f, 60, 1},
                      TimerCase{"delay_then_interval_both", 0.25f, 1, 1.f, 75, 2},
                      TimerCase{"delay_not_reached", 0.25f, 1, 1.f, 59, 0},
                      TimerCase{"once_after_half_second", 0.f, 0, 0.5f, 30, 1},
                      TimerCase{"once_one_frame_early", 0.f, 0, 0.5f, 29, 0},
                      TimerCase{"once_never_twice", 0.f, 0, 0.5f, 300, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SchedulerTest, LongFrameCatchesUpOneCallPerInterval) {
    std::vector<float> dts;
    int owner = 0;
    sched().schedule([&](float dt) { dts.push_back(dt); }, &owner, 0.1f, false, "tick");
    // 1.05 s holds ten intervals of 0.1, and each call is given the interval, not the long frame's
    // time.
    Director::getInstance()->mainLoop(1.05f);
    ASSERT_EQ(dts.size(), 10u);
    for (float dt : dts) EXPECT_FLOAT_EQ(dt, 0.1f);
    // The 0.05 s left over counts towards the next call.
    frames(3);
    EXPECT_EQ(dts.size(), 11u);
}

TEST_F(SchedulerTest, LongFrameStopsAtTheRepeatLimit) {
    int calls = 0, owner = 0;
    sched().schedule([&](float) { ++calls; }, &owner, 0.1f, 2, 0.f, false, "tick");
    // Five seconds would hold fifty intervals; the limit ends the catch-up after three calls and
    // removes the timer.
    Director::getInstance()->mainLoop(5.f);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(sched().isScheduled("tick", &owner));
}

TEST_F(SchedulerTest, UnschedulingItselfInsideTheCallbackStopsAtOnce) {
    int calls = 0, owner = 0;
    sched().schedule(
        [&](float) {
            ++calls;
            // This removes the timer whose callback is still running, so the catch-up loop must
            // notice it before the next call.
            sched().unschedule("self", &owner);
        },
        &owner, 0.1f, false, "self");
    Director::getInstance()->mainLoop(1.f);  // would catch up ten times
    frames(60);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, TimerUnscheduledByAnEarlierCallbackIsNotCalled) {
    int owner = 0;
    bool secondCalled = false;
    // Both are due in the same frame and this one arrived first, so the removal has to take effect
    // within the pass already under way.
    sched().schedule([&](float) { sched().unschedule("second", &owner); }, &owner, 0.f, false, "first");
    sched().schedule([&](float) { secondCalled = true; }, &owner, 0.f, false, "second");
    frames(3);
    EXPECT_FALSE(secondCalled);
}

TEST_F(SchedulerTest, TimerScheduledInsideACallbackStartsNextFrame) {
    int owner = 0;
    std::vector<std::string> calls;
    sched().schedule(
        [&](float) {
            calls.push_back("outer");
            // Adds to the same target's timers while they are being run. The outer timer has a
            // repeat of 0, so it fires once and does not schedule this again.
            sched().schedule([&](float) { calls.push_back("inner"); }, &owner, 0.f, false, "inner");
        },
        &owner, 0.f, 0, 0.f, false, "outer");
    frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer"}));
    frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(SchedulerTest, ReschedulingAKeyReplacesIt) {
    int owner = 0, calls = 0;
    sched().schedule([&](float) { calls += 1; }, &owner, 0.f, false, "k");
    // The new callback and the new interval both take over: 30 frames are one half second, so one
    // call of 100. A surviving old timer would add 30 more.
    sched().schedule([&](float) { calls += 100; }, &owner, 0.5f, false, "k");
    frames(30);
    EXPECT_EQ(calls, 100);
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenArrival) {
    std::vector<int> order;
    // Four separate ints because the address is the target's identity; their values are not used.
    int a = 0, b = 0, c = 0, d = 0;
    sched().scheduleUpdate([&](float) { order.push_back(1); }, &a, 5, false);
    sched().scheduleUpdate([&](float) { order.push_back(2); }, &b, -3, false);
    sched().scheduleUpdate([&](float) { order.push_back(3); }, &c, 5, false);
    sched().scheduleUpdate([&](float) { order.push_back(4); }, &d, 0, false);
    frames(1);
    // Lower numbers run first: -3, 0, then the two fives in the order they were added.
    EXPECT_EQ(order, (std::vector<int>{2, 4, 1, 3}));
}

TEST_F(SchedulerTest, PausedTargetWaitsAndResumesWhereItWas) {
    int owner = 0, calls = 0;
    sched().schedule([&](float) { ++calls; }, &owner, 0.5f, false, "k");
    // Twenty frames before the pause and ten after it make the thirty that half a second needs;
    // the hundred in between count for nothing.
    frames(20);
    sched().pauseTarget(&owner);
    EXPECT_FALSE(sched().hasActiveTimers());
    frames(100);
    EXPECT_EQ(calls, 0);
    sched().resumeTarget(&owner);
    frames(10);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, NodeTimersPauseWhileTheNodeIsOffTheStage) {
    Scene* scene = Scene::create();
    runScene(scene);
    RefPtr<Node> node(Node::create());
    int calls = 0;
    node->schedule([&](float) { ++calls; }, 0.f, "k");
    frames(2);
    EXPECT_EQ(calls, 0);  // scheduled before it entered: waits
    scene->addChild(node.get());
    frames(2);
    EXPECT_EQ(calls, 2);
    // Without cleanup the timer is kept but paused. After entering again one frame gives one call,
    // with none for the five frames away.
    node->removeFromParentAndCleanup(false);
    frames(5);
    EXPECT_EQ(calls, 2);
    scene->addChild(node.get());
    frames(1);
    EXPECT_EQ(calls, 3);
}

TEST_F(SchedulerTest, GlobalTargetKeepsRunningAcrossSceneChanges) {
    // Belongs to no node, so ending a scene, even through a transition, has no reason to remove
    // its timer.
    static int lifeTimerOwner;
    int ticks = 0;
    runScene(Scene::create());
    sched().schedule([&](float) { ++ticks; }, &lifeTimerOwner, 1.f, false, "life");
    step(1.f);
    Director::getInstance()->replaceScene(Scene::create());
    step(1.f);
    Director::getInstance()->replaceScene(TransitionFade::create(0.5f, Scene::create()));
    step(1.f);
    EXPECT_EQ(ticks, 3);
}

TEST_F(SchedulerTest, FunctionsFromOtherThreadsRunOnTheNextUpdate) {
    int ran = 0;
    std::thread worker([&] { sched().performFunctionInMainThread([&] { ++ran; }); });
    // Joining first makes it certain that the function is queued, and that ran is read with no
    // other thread at work.
    worker.join();
    EXPECT_EQ(ran, 0);
    // A queued function counts as pending work, so hasActiveTimers is true with no timer
    // scheduled.
    EXPECT_TRUE(sched().hasActiveTimers());
    frames(1);
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(sched().hasActiveTimers());
}

TEST_F(SchedulerTest, DestroyedNodeLeavesNoTimerBehind) {
    Scene* scene = Scene::create();
    runScene(scene);
    Node* node = Node::create();
    scene->addChild(node);
    node->scheduleUpdate();
    node->schedule([](float) {}, 0.2f, "k");
    EXPECT_TRUE(sched().hasActiveTimers());
    node->removeFromParentAndCleanup(false);  // no cleanup: only destruction removes them
    // The frame drains the pool and with it any last reference to the node.
    frames(1);
    EXPECT_FALSE(sched().hasActiveTimers());
    EXPECT_FALSE(sched().isScheduled("k", node));  // compares the address only
}
