/*
 * Drives the director frame by frame and checks scene changes, fades, screen geometry and the
 * stopping of animation. A scene change is only queued by the call and takes effect in the next
 * frame, so the tests issue it, step, and then read the journal that the recording scenes write.
 * In the journal a plus marks a scene's entry, a star the end of its arrival and a minus its exit.
 * Drawing is checked through a recording renderer that a test installs and must detach before it
 * goes out of scope.
 */
#include "EngineTest.h"
#include "Probes.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"

using namespace eng;
using probe::Journal;
using probe::RecScene;

namespace {
class DirectorTest : public EngineTest {
protected:
    // Life-cycle journals without draw lines; tests that look at drawing
    // install their own renderer.
    void SetUp() override {
        // The base set-up runs first, so the null renderer set after it is the one that stays.
        EngineTest::SetUp();
        Director::getInstance()->setRenderer(nullptr);
    }
    Journal j;  // outlives the tear-down, which exits the running scene
};
Director* dir() { return Director::getInstance(); }
}  // namespace

TEST_F(DirectorTest, SceneChangesApplyAtTheNextFrameInOrder) {
    RecScene* a = RecScene::create("A", &j);
    dir()->runWithScene(a);
    // The call alone changes nothing: before a frame has run there is no running scene.
    EXPECT_EQ(dir()->getRunningScene(), nullptr);
    frames(1);
    EXPECT_EQ(dir()->getRunningScene(), a);
    EXPECT_EQ(j, (Journal{"A+", "A*"}));

    j.clear();
    dir()->pushScene(RecScene::create("B", &j));
    EXPECT_TRUE(j.empty());
    frames(1);
    // The old scene leaves before the new one enters. It stays on the stack, which now holds two.
    EXPECT_EQ(j, (Journal{"A-", "B+", "B*"}));
    EXPECT_EQ(dir()->getSceneStackSize(), 2u);

    j.clear();
    dir()->replaceScene(RecScene::create("C", &j));
    frames(1);
    EXPECT_EQ(j, (Journal{"B-", "C+", "C*"}));
    // Replacing swaps the top of the stack, so A still lies below and the size stays 2.
    EXPECT_EQ(dir()->getSceneStackSize(), 2u);

    j.clear();
    dir()->popScene();
    frames(1);
    // A is the same object as before and enters a second time; C leaves first.
    EXPECT_EQ(j, (Journal{"C-", "A+", "A*"}));
    EXPECT_EQ(dir()->getRunningScene(), a);
    EXPECT_EQ(dir()->getSceneStackSize(), 1u);

    // With one scene left there is nothing to return to, so popping it ends the director, and at
    // once rather than in the next frame.
    dir()->popScene();
    EXPECT_TRUE(dir()->isEnding());
}

TEST_F(DirectorTest, ReplacedSceneIsCleanedUpAndFreed) {
    const long before = Ref::liveCount();
    Scene* a = Scene::create();
    int ticks = 0;
    // An interval of 0 means a tick in every frame; runScene() runs one frame itself, which gives
    // the first tick.
    a->schedule([&](float) { ++ticks; }, 0.f, "k");
    runScene(a);
    EXPECT_EQ(ticks, 1);
    dir()->replaceScene(Scene::create());
    frames(3);
    // The replacement takes effect before timers run in that frame, so the old scene gets no last
    // tick.
    EXPECT_EQ(ticks, 1);
    // Two scenes were made after the first count and one is left: the replaced one has been freed.
    EXPECT_EQ(Ref::liveCount(), before + 1);
}

TEST_F(DirectorTest, PushedOverSceneKeepsItsTimersForWhenItReturns) {
    Scene* a = Scene::create();
    int ticks = 0;
    a->schedule([&](float) { ++ticks; }, 0.f, "k");
    runScene(a);
    dir()->pushScene(Scene::create());
    frames(5);
    // Five frames under another scene add no tick, but the timer is kept, unlike that of a
    // replaced scene.
    EXPECT_EQ(ticks, 1);
    dir()->popScene();
    frames(2);
    // The pop is applied before the timers run, so both frames tick: 1 + 2 = 3.
    EXPECT_EQ(ticks, 3);
}

TEST_F(DirectorTest, ZeroSecondFadeSwitchesOnTheNextFrame) {
    runScene(RecScene::create("A", &j));
    j.clear();
    RecScene* b = RecScene::create("B", &j);
    dir()->replaceScene(TransitionFade::create(0.f, b));
    frames(1);
    // No transition scene comes in between: after a single frame the target itself is running, and
    // the journal reads like a plain replacement.
    EXPECT_EQ(dir()->getRunningScene(), b);
    EXPECT_EQ(j, (Journal{"A-", "B+", "B*"}));
}

TEST_F(DirectorTest, FadeEntersAndExitsEachSceneOnceAndFinishesAfterItsDuration) {
    probe::RecordingRenderer renderer;
    dir()->setRenderer(&renderer);
    RecScene* a = RecScene::create("A", &j);
    runScene(a);
    j.clear();
    RecScene* b = RecScene::create("B", &j);
    dir()->replaceScene(TransitionFade::create(0.5f, b, Color3B::BLACK));

    frames(1);  // the fade starts: B enters, A still shows under a thin cover
    // A has no exit entry yet: it stays entered, and is the one drawn, for the first half of the
    // fade.
    EXPECT_EQ(j, (Journal{"B+", "A:draw"}));
    // Fatal because the next line reads the first quad, which is the cover.
    ASSERT_EQ(renderer.quads.size(), 1u);
    const uint8_t early = renderer.quads[0].color.a;
    EXPECT_GT(early, 0);

    j.clear();
    frames(13);  // still the first half: the old scene under a thickening cover
    // Parentheses matter here: they build a journal of 13 equal entries, one for each frame.
    EXPECT_EQ(j, Journal(13, "A:draw"));
    EXPECT_GT(renderer.quads.back().color.a, early);
    // Frame 15 of 30 is the midpoint, where the cover is opaque and the change from A to B cannot
    // be seen.
    frames(1);  // 0.25 s: fully covered
    EXPECT_EQ(renderer.quads.back().color.a, 255);

    j.clear();
    frames(1);  // second half: the new scene under a thinning cover
    EXPECT_EQ(j, (Journal{"B:draw"}));
    EXPECT_LT(renderer.quads.back().color.a, 255);

    j.clear();
    frames(14);  // 30 frames = 0.5 s: done, no cover
    // 1 + 13 + 1 + 1 + 14 = 30 frames. The fade has run its time, but the switch to B is itself a
    // queued change, so the transition is still the running scene.
    EXPECT_NE(dir()->getRunningScene(), b);
    EXPECT_TRUE(renderer.quads.empty());
    j.clear();
    frames(1);
    EXPECT_EQ(dir()->getRunningScene(), b);
    // A leaves only now, and B, which entered at the start of the fade, completes its arrival
    // without a second entry.
    EXPECT_EQ(j, (Journal{"A-", "B*", "B:draw"}));

    j.clear();
    frames(10);
    EXPECT_EQ(j, Journal(10, "B:draw"));
    // The renderer is a local that the director would outlive, so it is detached before it is
    // destroyed.
    dir()->setRenderer(nullptr);
}

// One row of the table: frame size and policy go in, the visible design size and the two scales
// are expected out.
struct PolicyCase {
    // Becomes part of the test's name, which googletest limits to letters, digits and underscores.
    const char* name;
    Size frame;
    ResolutionPolicy policy;
    Size visible;
    float scaleX, scaleY;
};

class VisibleSizePolicy : public EngineTest, public ::testing::WithParamInterface<PolicyCase> {};

TEST_P(VisibleSizePolicy, FollowsTheFrame) {
    const PolicyCase& c = GetParam();
    dir()->setFrameSize(c.frame);
    dir()->setDesignResolutionSize(800, 1280, c.policy);
    EXPECT_EQ(dir()->getWinSize(), c.visible);
    EXPECT_EQ(dir()->getVisibleSize(), c.visible);
    EXPECT_EQ(dir()->getVisibleOrigin(), Vec2::ZERO);
    EXPECT_FLOAT_EQ(dir()->getFrameScaleX(), c.scaleX);
    EXPECT_FLOAT_EQ(dir()->getFrameScaleY(), c.scaleY);
}

// The design size is 800 x 1280. A fixed height takes the scale from the height and lets the width
// follow: 640 / 1280 = 0.5, and 360 / 0.5 = 720. A fixed width does the reverse: 720 / 800 = 0.9,
// and 1280 / 0.9 = 1422.2, expected as 1423. An exact fit keeps the design size and scales each
// axis by itself, 0.9 and 1.
INSTANTIATE_TEST_SUITE_P(
    Policies, VisibleSizePolicy,
    ::testing::Values(PolicyCase{"fixed_height_720", {720, 1280}, ResolutionPolicy::FIXED_HEIGHT, {720, 1280}, 1, 1},
                      PolicyCase{"fixed_height_half", {360, 640}, ResolutionPolicy::FIXED_HEIGHT, {720, 1280}, .5f, .5f},
                      PolicyCase{"fixed_height_wide", {1080, 1280}, ResolutionPolicy::FIXED_HEIGHT, {1080, 1280}, 1, 1},
                      PolicyCase{"fixed_width", {720, 1280}, ResolutionPolicy::FIXED_WIDTH, {800, 1423}, .9f, .9f},
                      PolicyCase{"exact_fit", {720, 1280}, ResolutionPolicy::EXACT_FIT, {800, 1280}, .9f, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DirectorTest, FrameToDesignFlipsYAndScales) {
    EXPECT_EQ(dir()->convertFrameToDesign({0, 0}), Vec2(0, 1280));
    EXPECT_EQ(dir()->convertFrameToDesign({720, 1280}), Vec2(720, 0));
    dir()->setFrameSize({360, 640});
    // The frame counts y from the top, the design from the bottom: at scale 0.5, x is 100 / 0.5 =
    // 200 and y is (640 - 140) / 0.5 = 1000.
    EXPECT_EQ(dir()->convertFrameToDesign({100, 140}), Vec2(200, 1000));
    dir()->setFrameSize({720, 1280});
    dir()->setDesignResolutionSize(800, 1280, ResolutionPolicy::EXACT_FIT);
    // Each axis uses its own scale: 360 / 0.9 = 400, and the bottom edge of the frame is y 0.
    EXPECT_EQ(dir()->convertFrameToDesign({360, 1280}), Vec2(400, 0));
}

TEST_F(DirectorTest, StoppedAnimationRunsNothing) {
    int ticks = 0, owner = 0;
    // The address of a local int serves as the timer's owner; no node is needed.
    dir()->getScheduler()->schedule([&](float) { ++ticks; }, &owner, 0.f, false, "k");
    frames(2);
    dir()->stopAnimation();
    // Made for its side effect: it puts an object in the autorelease pool, whose unchanged size
    // then shows that stopped frames do not drain it.
    Node::create();
    const size_t pooled = AutoreleasePool::getInstance().size();
    frames(5);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(dir()->getTotalFrames(), 2u);
    EXPECT_EQ(AutoreleasePool::getInstance().size(), pooled);
    dir()->startAnimation();
    frames(1);
    EXPECT_EQ(ticks, 3);
    // The five stopped frames add no time: two before and one after make 3/60 s.
    EXPECT_NEAR(dir()->getTotalTime(), 3.0 / 60.0, 1e-6);
}

TEST_F(DirectorTest, FrameDrawsTheVisibleRectangle) {
    probe::RecordingRenderer renderer;
    dir()->setRenderer(&renderer);
    runScene(Scene::create());
    // runScene() runs the one frame that is counted here. After the renderer is detached a further
    // frame must not reach it.
    EXPECT_EQ(renderer.frames, 1);
    EXPECT_EQ(renderer.ended, 1);
    EXPECT_EQ(renderer.lastVisible, Rect(0, 0, 720, 1280));
    dir()->setRenderer(nullptr);
    frames(1);
    EXPECT_EQ(renderer.frames, 1);
}

TEST_F(DirectorTest, SceneSwitchesAndFadesMarkTheFrameChanged) {
    runScene(Scene::create());
    // One more frame lets the scene settle before the revision is taken as the still value.
    frames(1);
    uint64_t rev = Node::sceneRevision();
    frames(3);
    EXPECT_EQ(Node::sceneRevision(), rev);  // nothing moves, nothing to redraw
    dir()->replaceScene(TransitionFade::create(0.5f, Scene::create()));
    frames(1);
    EXPECT_GT(Node::sceneRevision(), rev);
    // With the frame above these make 30, the whole 0.5 s, and each of them has to raise the
    // revision or the window could skip drawing a step of the fade.
    for (int i = 0; i < 29; ++i) {
        rev = Node::sceneRevision();
        frames(1);
        EXPECT_GT(Node::sceneRevision(), rev) << "fade frame " << i;
    }
}
