// Actions stepped through the director in 1/60 s frames: when each one ends,
// the value it ends on, and the order and count of call-backs in composites.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"

using namespace eng;

namespace {

// Gives each test a running scene with one node at the origin and an empty log of call-backs.
// Tests put actions on the node, step frames, then compare the node's state or the log with what
// that many sixtieths of a second should have produced.
class ActionsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        runScene(scene);
        node = Node::create();
        scene->addChild(node);
    }

    void frame() { frames(1); }
    // Steps until the node has no action left; answers the frame it ended on (0 = never, within 10 s).
    int runToEnd() {
        for (int f = 1; f <= 600; ++f) {
            // The frame is stepped before the check, so the count includes the first frame: an
            // action of 0.2 s is expected to answer 12, and one of zero duration 1.
            frame();
            if (node->getNumberOfRunningActions() == 0) return f;
        }
        return 0;
    }

    // Plain pointers: the scene is held by running it and the node by being its child, so a test
    // that takes the node out of the scene must not rely on it afterwards.
    Scene* scene = nullptr;
    Node* node = nullptr;
    std::vector<std::string> calls;
    // The name is copied into the call-back, since the action runs frames after this function has
    // returned. Each run appends one entry, so the log shows order and repeats alike.
    FiniteTimeAction* call(const std::string& name) {
        return CallFunc::create([this, name] { calls.push_back(name); });
    }
};

// From kStart, a + (b - a) * t would miss kEnd.x by a rounding step.
constexpr Vec2 kStart(0.7f, 0.9f);
constexpr Vec2 kEnd(0.1f, 0.3f);

// One row of the end-value table. The actions are made by a function rather than stored, because
// the table is built before any test has set up the engine and each row needs a fresh action for
// each of its two runs.
struct EndCase {
    const char* name;
    std::function<void(Node*)> prepare;
    std::function<FiniteTimeAction*()> make;
    int endFrame;
    std::function<void(Node*)> check;
};

// The start values are deliberately not the defaults, so an action that ignored where the node
// stood would end on a wrong value. The colour also puts TintBy at both limits: 10 - 20 becomes 0
// and 200 + 100 becomes 255.
void startAt(Node* n) {
    n->setPosition(kStart);
    n->setScale(0.3f);
    n->setRotation(10.1f);
    n->setOpacity(77);
    n->setColor(Color3B(10, 100, 200));
}

const std::vector<EndCase> kEndCases = {
    {"MoveTo", startAt, [] { return MoveTo::create(0.2f, kEnd); }, 12,
     [](Node* n) { EXPECT_EQ(n->getPosition(), kEnd); }},
    {"MoveBy", startAt, [] { return MoveBy::create(0.5f, Vec2(10, -20)); }, 30,
     [](Node* n) { EXPECT_EQ(n->getPosition(), kStart + Vec2(10, -20)); }},
    {"MoveBy zero duration", startAt, [] { return MoveBy::create(0.f, Vec2(5, 5)); }, 1,
     [](Node* n) { EXPECT_EQ(n->getPosition(), kStart + Vec2(5, 5)); }},
    {"ScaleTo", startAt, [] { return ScaleTo::create(0.1f, 0.7f, 1.3f); }, 6,
     [](Node* n) {
         EXPECT_EQ(n->getScaleX(), 0.7f);
         EXPECT_EQ(n->getScaleY(), 1.3f);
     }},
    {"ScaleBy", startAt, [] { return ScaleBy::create(0.25f, 3.f); }, 15,
     [](Node* n) { EXPECT_EQ(n->getScaleX(), 0.3f * 3.f); }},
    {"RotateTo takes the short way and lands on the angle", startAt, [] { return RotateTo::create(1.f, 350.f); },
     60, [](Node* n) { EXPECT_EQ(n->getRotation(), 350.f); }},
    {"RotateBy", startAt, [] { return RotateBy::create(0.3f, -360.f); }, 18,
     [](Node* n) { EXPECT_EQ(n->getRotation(), 10.1f - 360.f); }},
    {"JumpBy", startAt, [] { return JumpBy::create(0.8f, Vec2(40, 10), 200, 3); }, 48,
     [](Node* n) { EXPECT_EQ(n->getPosition(), kStart + Vec2(40, 10)); }},
    {"JumpTo", startAt, [] { return JumpTo::create(0.8f, kEnd, 200, 1); }, 48,
     [](Node* n) { EXPECT_EQ(n->getPosition(), kEnd); }},
    {"BezierBy", startAt, [] { return BezierBy::create(0.9f, {Vec2(100, 0), Vec2(20, 300), Vec2(80, -50)}); }, 54,
     [](Node* n) { EXPECT_EQ(n->getPosition(), kStart + Vec2(100, 0)); }},
    {"BezierTo", startAt, [] { return BezierTo::create(1.3f, {kEnd, Vec2(360, 640), Vec2(500, 800)}); },
     78, [](Node* n) { EXPECT_EQ(n->getPosition(), kEnd); }},
    {"FadeTo", startAt, [] { return FadeTo::create(0.2f, 128); }, 12,
     [](Node* n) { EXPECT_EQ(n->getOpacity(), 128); }},
    {"FadeIn", startAt, [] { return FadeIn::create(0.2f); }, 12, [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
    {"FadeOut", startAt, [] { return FadeOut::create(0.2f); }, 12, [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
    {"TintTo", startAt, [] { return TintTo::create(0.2f, 166, 166, 166); }, 12,
     [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(166, 166, 166)); }},
    {"TintBy clamps at the channel limits", startAt, [] { return TintBy::create(0.2f, -20, 50, 100); }, 12,
     [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(0, 150, 255)); }},
    {"DelayTime", startAt, [] { return DelayTime::create(0.2f); }, 12,
     [](Node* n) { EXPECT_EQ(n->getPosition(), kStart); }},
    {"Sequence of two halves ends at the sum", startAt,
     [] { return Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)), MoveBy::create(0.1f, Vec2(0, 10))); }, 12,
     [](Node* n) { EXPECT_EQ(n->getPosition(), kStart + Vec2(10, 10)); }},
    {"Nested sequences carry the leftover", startAt,
     [] {
         // The parts add up to 0.1 + 0.05 + 0.03 + 0.02 = 0.2 s, or 12 frames. The delay ends at
         // 0.18 s, which is 10.8 frames, so the last move must receive the rest of that frame or
         // the whole would end late.
         return Sequence::create(
             Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)), MoveBy::create(0.05f, Vec2(0, 10))),
             Sequence::create(DelayTime::create(0.03f), MoveBy::create(0.02f, Vec2(5, 0))));
     },
     12, [](Node* n) { EXPECT_EQ(n->getPosition(), kStart + Vec2(10, 10) + Vec2(5, 0)); }},
    {"Spawn lasts as long as its longest part", startAt,
     [] { return Spawn::create(MoveTo::create(0.1f, kEnd), FadeOut::create(0.3f)); }, 18,
     [](Node* n) {
         // The move is over after 6 frames and must hold its end position while the fade runs on
         // to frame 18.
         EXPECT_EQ(n->getPosition(), kEnd);
         EXPECT_EQ(n->getOpacity(), 0);
     }},
    {"Repeat", startAt, [] { return Repeat::create(MoveBy::create(0.1f, Vec2(1, 0)), 3); }, 18,
     [](Node* n) { EXPECT_FLOAT_EQ(n->getPositionX(), kStart.x + 3); }},
    {"Eased MoveTo", startAt, [] { return EaseElasticOut::create(MoveTo::create(0.2f, kEnd), 0.5f); },
     12, [](Node* n) { EXPECT_EQ(n->getPosition(), kEnd); }},
    {"Eased sequence", startAt,
     [] {
         // The curve of EaseBackOut rises above 1 before it settles, so the sequence is driven
         // past its end and back. It must still finish at 0.5 + 0.4 s, frame 54, with the second
         // part's scale.
         return EaseBackOut::create(Sequence::create(ScaleTo::create(0.5f, 1.5f, 1.25f), ScaleTo::create(0.4f, 1.f)));
     },
     54, [](Node* n) { EXPECT_EQ(n->getScaleX(), 1.f); }},
};

// Runs the whole table twice, first with the made actions and then with their clones, so a
// parameter that clone() failed to copy shows up as a wrong end frame or value.
TEST_F(ActionsTest, EachActionEndsOnItsFrameWithItsExactEndValue) {
    for (bool cloned : {false, true}) {
        for (const EndCase& c : kEndCases) {
            SCOPED_TRACE(std::string(c.name) + (cloned ? " (clone)" : ""));
            // If a row fails to finish within the limit of runToEnd, its action is still on the
            // node and would disturb the next row.
            node->stopAllActions();
            // The start values must be in place before the action starts, because relative actions
            // are checked against them.
            c.prepare(node);
            FiniteTimeAction* a = c.make();
            ASSERT_NE(a, nullptr);
            node->runAction(cloned ? a->clone() : a);
            EXPECT_EQ(runToEnd(), c.endFrame);
            c.check(node);
        }
    }
}

// The delay ends at 0.1 s, frame 6, and the move at 0.15 s, frame 9. Call-backs take no time, so
// "a" runs on the first frame and "b" and "c" share frame 6.
TEST_F(ActionsTest, SequenceCallbacksRunOnceInOrderOnTheirFrames) {
    node->runAction(Sequence::create(call("a"), DelayTime::create(0.1f), call("b"), call("c"),
                                     MoveBy::create(0.05f, Vec2(1, 0)),
                                     CallFuncN::create([this](Node* n) { calls.push_back(n == node ? "d" : "?"); })));
    frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    frames(4);
    EXPECT_EQ(calls.size(), 1u);
    frame();  // 0.1 s
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
    frames(2);
    EXPECT_EQ(calls.size(), 3u);
    frame();  // 0.15 s
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "d"}));
    // Another second of frames shows that a finished sequence does not call anything again.
    frames(60);
    EXPECT_EQ(calls.size(), 4u);
}

// A waiting window sleeps through a sequence's delay: stepping that long
// reaches the call-back after it, and the move after that changes every frame.
TEST_F(ActionsTest, ASequenceWaitingInADelayTellsHowLongItWaits) {
    node->runAction(Sequence::create(DelayTime::create(0.5f), call("a"), MoveBy::create(0.5f, Vec2(10, 0))));
    ActionManager* actions = Director::getInstance()->getActionManager();
    frame();
    const double quiet = actions->motion().quietFor;
    // One frame of the 0.5 s delay has passed, leaving about 0.483 s.
    EXPECT_NEAR(quiet, 0.5 - 1.0 / 60, 1e-3);
    // Stepping 0.01 s less than the quiet time brings the sequence to about 0.49 s, still inside
    // the delay. The next step of 0.011 s takes it to about 0.501 s, just past the call-back and
    // into the move.
    Director::getInstance()->mainLoop(float(quiet) - 0.01f);
    EXPECT_TRUE(calls.empty());
    Director::getInstance()->mainLoop(0.011f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    EXPECT_EQ(actions->motion().quietFor, 0.0);
}

TEST_F(ActionsTest, CallbackBetweenPartsRunsOnTheFrameThatCrossesTheBoundary) {
    // 0.3 s of 0.4 s: the float progress of frame 18 lands just short of the boundary.
    node->runAction(Sequence::create(MoveBy::create(0.3f, Vec2(30, 0)), call("b"), MoveBy::create(0.1f, Vec2(0, 10))));
    frames(17);
    EXPECT_TRUE(calls.empty());
    frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
    // The first part must be put on its exact end when the boundary is crossed. The second part
    // moves only y, so it cannot hide an error in x.
    EXPECT_EQ(node->getPositionX(), 30.f);
}

// The two short moves use 0.008 s of a frame of about 0.0167 s. The remaining 0.0087 s goes to the
// long move, which covers 100 * 0.0087 / 0.2, about 4.3, so x is near 24.3 after one frame.
TEST_F(ActionsTest, PartsShorterThanAFrameAllRunInThatFrameAndPassOnTheRest) {
    node->runAction(Sequence::create(MoveBy::create(0.004f, Vec2(10, 0)), call("a"),
                                     MoveBy::create(0.004f, Vec2(10, 0)), MoveBy::create(0.2f, Vec2(100, 0))));
    frame();
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_NEAR(node->getPositionX(), 20 + 100 * (kFrame - 0.008f) / 0.2f, 1e-3);
    // One frame has already been stepped, hence the added 1. The total of 0.208 s is 12.48 frames,
    // which rounds up to 13.
    EXPECT_EQ(1 + runToEnd(), 13);  // 0.208 s
    EXPECT_EQ(node->getPositionX(), 120.f);
}

TEST_F(ActionsTest, StoppedSequenceSkipsLaterCallbacks) {
    Action* seq = node->runAction(
        Sequence::create(DelayTime::create(0.1f), call("x"), DelayTime::create(0.1f), call("y")));
    // Frame 9 lies between the two call-backs: "x" ran on frame 6 and "y" would be due on frame
    // 12.
    frames(9);
    node->stopAction(seq);
    frames(60);
    EXPECT_EQ(calls, (std::vector<std::string>{"x"}));
}

TEST_F(ActionsTest, CallbackStoppingItsOwnSequenceEndsItThere) {
    // All three call-backs are due in the first frame, so the stop arrives while the sequence is
    // still being stepped. "b" and the move must be dropped within that same step, not merely from
    // the next frame on.
    node->runAction(Sequence::create(call("a"), CallFunc::create([this] { node->stopAllActions(); }), call("b"),
                                     MoveBy::create(0.1f, Vec2(50, 0))));
    frames(20);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    EXPECT_EQ(node->getPositionX(), 0.f);
}

TEST_F(ActionsTest, RemoveSelfTakesTheNodeOutAndStopsItsActions) {
    node->runAction(RepeatForever::create(RotateBy::create(0.1f, 10)));
    // The endless rotation is there to show that removal stops the node's other actions too, not
    // just the sequence that holds RemoveSelf. The call-back after it must not run either.
    node->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), call("after")));
    frames(5);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    frame();
    // From here the test asks the scene and the action manager instead of the node, which the
    // scene no longer holds.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Director::getInstance()->getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RepeatRunsItsCallbacksTheGivenNumberOfTimes) {
    int count = 0;
    auto tick = [&count] { return CallFunc::create([&count] { ++count; }); };
    node->runAction(Repeat::create(tick(), 4));
    frame();
    // The repeated action takes no time, so all four runs fit into a single frame.
    EXPECT_EQ(count, 4);

    count = 0;
    node->runAction(Repeat::create(Sequence::create(tick(), DelayTime::create(0.1f)), 3));
    EXPECT_EQ(runToEnd(), 18);
    // The call-back opens each run, so the count also proves that no fourth run is begun when the
    // third ends on frame 18.
    EXPECT_EQ(count, 3);
}

TEST_F(ActionsTest, RepeatForeverKeepsTheBeatAcrossRuns) {
    int count = 0;
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.11f), CallFunc::create([&count] { ++count; }))));
    // 0.11 s is 6.6 frames: a run that started on a frame boundary would drift a frame late each time.
    frames(59);
    EXPECT_EQ(count, 8);
    frame();  // 0.99 s
    // Runs restarted on frame boundaries would take 7 frames each and give only 8 calls by frame
    // 60. With the leftover carried over, call 9 is due at 0.99 s, frame 59.4, and so runs on
    // frame 60.
    EXPECT_EQ(count, 9);
    frames(5);
    EXPECT_EQ(count, 9);
    frame();  // 1.1 s
    EXPECT_EQ(count, 10);
    // However many runs have passed, the node still has just the one endless action.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, BlinkRestoresTheVisibilityItStartedWith) {
    for (bool visible : {true, false}) {
        SCOPED_TRACE(visible);
        node->setVisible(visible);
        node->runAction(Blink::create(0.8f, 2));
        int changes = 0;
        bool last = node->isVisible();
        // 0.8 s is 48 frames, so the loop stops one short of the end. A change made on the last
        // frame, when the visibility is restored, is not counted, and the check below asks only
        // for a minimum.
        for (int f = 0; f < 47; ++f) {
            frame();
            changes += node->isVisible() != last;
            last = node->isVisible();
        }
        EXPECT_GE(changes, 3);
        frame();
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(node->isVisible(), visible);
    }
    // Stopped while hidden.
    node->setVisible(true);
    Action* blink = node->runAction(Blink::create(1.f, 1));
    frames(10);
    // Without this the last check could pass on a node that had never been hidden when the blink
    // was stopped.
    ASSERT_FALSE(node->isVisible());
    node->stopAction(blink);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionsTest, JumpAndBezierPassThroughTheirMidpoints) {
    node->runAction(JumpBy::create(0.2f, Vec2(40, 20), 100, 1));
    // Six of twelve frames is halfway: x is half of 40, and y is half of 20 plus the full jump
    // height of 100.
    frames(6);
    EXPECT_NEAR(node->getPositionX(), 20, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 10 + 100, 1e-3);
    // The jump must be finished before the position is set back, or its remaining movement would
    // add to the curve measured next.
    runToEnd();

    node->setPosition(0, 0);
    node->runAction(BezierBy::create(0.2f, {Vec2(80, 0), Vec2(0, 80), Vec2(80, 80)}));
    frames(6);
    // B(1/2) = 3/8 c1 + 3/8 c2 + 1/8 end
    EXPECT_NEAR(node->getPositionX(), 0.375f * 80 + 0.125f * 80, 1e-3);
    // The end point comes first in the braces, then the two control points. At the middle x is 30
    // from the second control point plus 10 from the end, 40 in all, and y is 30 from each control
    // point, 60 in all.
    EXPECT_NEAR(node->getPositionY(), 0.375f * 80 + 0.375f * 80, 1e-3);
}

// Both actions change the position at once, so each has to add its own movement rather than write
// its start plus progress, which would wipe out the other's. The move ends on frame 12 and the
// jump on frame 18.
TEST_F(ActionsTest, MovesRunningTogetherAddUp) {
    node->runAction(MoveBy::create(0.2f, Vec2(100, 0)));
    node->runAction(JumpBy::create(0.3f, Vec2(0, 50), 30, 2));
    runToEnd();
    EXPECT_EQ(node->getPosition(), Vec2(100, 50));
}

TEST_F(ActionsTest, ReverseOfAByActionUndoesIt) {
    // Held: the pool drains every frame.
    const std::vector<std::pair<const char*, RefPtr<FiniteTimeAction>>> cases = {
        {"MoveBy", MoveBy::create(0.2f, Vec2(30, -40))},
        {"JumpBy", JumpBy::create(0.2f, Vec2(30, 8), 50, 2)},
        {"BezierBy", BezierBy::create(0.2f, {Vec2(64, 32), Vec2(0, 128), Vec2(64, 128)})},
        {"RotateBy", RotateBy::create(0.2f, 90)},
        {"ScaleBy", ScaleBy::create(0.2f, 2.f, 0.5f)},
        {"TintBy", TintBy::create(0.2f, 50, -100, 20)},
        {"FadeOut", FadeOut::create(0.2f)},
        {"Sequence", Sequence::create(MoveBy::create(0.1f, Vec2(16, 0)), RotateBy::create(0.1f, 45))},
        {"Spawn", Spawn::create(MoveBy::create(0.1f, Vec2(0, 16)), ScaleBy::create(0.3f, 4.f))},
    };
    for (const auto& [name, action] : cases) {
        SCOPED_TRACE(name);
        node->setPosition(64, 64);
        node->setRotation(0);
        node->setScale(1);
        // The tint takes this colour to (150, 50, 220), inside the channel limits. A clamped
        // channel would lose part of the change, and the reverse could not bring it back.
        node->setColor(Color3B(100, 150, 200));
        // The fade case needs full opacity here, because the reverse of FadeOut ends at 255
        // whatever the node had before.
        node->setOpacity(255);
        // The reverse is made before the action has ever run, so it has to come from the action's
        // parameters alone.
        FiniteTimeAction* back = action->reverse();
        ASSERT_NE(back, nullptr);
        node->runAction(Sequence::create(action.get(), back));
        runToEnd();
        EXPECT_NEAR(node->getPositionX(), 64, 1e-3);
        EXPECT_NEAR(node->getPositionY(), 64, 1e-3);
        EXPECT_NEAR(node->getRotation(), 0, 1e-3);
        EXPECT_NEAR(node->getScaleX(), 1, 1e-6);
        EXPECT_NEAR(node->getScaleY(), 1, 1e-6);
        EXPECT_EQ(node->getColor(), Color3B(100, 150, 200));
        EXPECT_EQ(node->getOpacity(), 255);
    }
}

// Calls ease() directly, with no node and no frames, so a plain test without the fixture is
// enough. The inner delay only gives each ease something to wrap.
TEST(ActionEase, CurvesMatchTheirTextbookValues) {
    struct Case {
        const char* name;
        ActionEase* ease;
        float t;
        float expected;
    };
    auto inner = [] { return DelayTime::create(1.f); };
    // The expected values follow from the formulas. With rate 3 at 0.25 the first half gives 0.5 *
    // 0.5^3 = 0.0625, and 0.75 mirrors it to 0.9375. Bounce in is 1 minus bounce out at the
    // mirrored time. Back in at 0.5 comes to about -0.088, below the start.
    const std::vector<Case> cases = {
        {"in rate 2", EaseIn::create(inner(), 2), 0.5f, 0.25f},
        {"out rate 2", EaseOut::create(inner(), 2), 0.25f, 0.5f},
        {"in-out rate 3", EaseInOut::create(inner(), 3), 0.25f, 0.0625f},
        {"in-out rate 3, second half", EaseInOut::create(inner(), 3), 0.75f, 0.9375f},
        {"sine in", EaseSineIn::create(inner()), 0.5f, 1 - std::sqrt(0.5f)},
        {"sine out", EaseSineOut::create(inner()), 0.5f, std::sqrt(0.5f)},
        {"sine in-out", EaseSineInOut::create(inner()), 0.25f, (1 - std::sqrt(0.5f)) / 2},
        {"bounce out, second arc", EaseBounceOut::create(inner()), 0.5f, 0.765625f},
        {"bounce out, first arc", EaseBounceOut::create(inner()), 0.2f, 7.5625f * 0.04f},
        {"bounce in", EaseBounceIn::create(inner()), 0.5f, 1 - 0.765625f},
        {"bounce in-out", EaseBounceInOut::create(inner()), 0.25f, (1 - 0.765625f) / 2},
        {"elastic out", EaseElasticOut::create(inner(), 0.3f), 0.5f, 1 + 0.03125f * 0.5f},
        {"elastic in", EaseElasticIn::create(inner(), 0.3f), 0.5f, -0.03125f * 0.5f},
        {"back in dips below 0", EaseBackIn::create(inner()), 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
        {"back out overshoots 1", EaseBackOut::create(inner()), 0.5f, 1 - 0.25f * (2.70158f * 0.5f - 1.70158f)},
        {"exponential in", EaseExponentialIn::create(inner()), 0.5f, 1.f / 32},
        {"exponential out", EaseExponentialOut::create(inner()), 0.5f, 1 - 1.f / 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.ease->ease(c.t), c.expected, 1e-5);
    }
}

// Exact ends do not follow from each curve by itself: a bare exponential 2^(10(t - 1)) is still
// 1/1024 at t = 0, which would shift the node off its start.
TEST_F(ActionsTest, EveryEaseStartsAndEndsExactly) {
    auto inner = [] { return MoveTo::create(0.2f, kEnd); };
    // The eases are held by RefPtr because frames are stepped between their creation and their
    // last use.
    const std::vector<RefPtr<ActionEase>> eases = {
        EaseIn::create(inner(), 2),          EaseOut::create(inner(), 2),     EaseInOut::create(inner(), 2),
        EaseSineIn::create(inner()),         EaseSineOut::create(inner()),    EaseSineInOut::create(inner()),
        EaseBounceIn::create(inner()),       EaseBounceOut::create(inner()),  EaseBounceInOut::create(inner()),
        EaseElasticIn::create(inner()),      EaseElasticOut::create(inner()), EaseElasticInOut::create(inner()),
        EaseBackIn::create(inner()),         EaseBackOut::create(inner()),    EaseBackInOut::create(inner()),
        EaseExponentialIn::create(inner()),  EaseExponentialOut::create(inner()),
    };
    for (const RefPtr<ActionEase>& e : eases) {
        node->setPosition(kStart);
        // The ease is started and updated by hand, since a stepped frame would already have moved
        // past progress 0. After stop() the same object is run normally, which also shows that it
        // can be started again.
        e->startWithTarget(node);
        e->update(0.f);
        EXPECT_EQ(node->getPosition(), kStart);
        e->stop();
        node->runAction(e.get());
        EXPECT_EQ(runToEnd(), 12);
        EXPECT_EQ(node->getPosition(), kEnd);
    }
}

// The create functions answer null when a part is null, so callers must check before they run the
// result. MoveTo has no reverse because its start is unknown until it runs, and one such part
// leaves the whole sequence without a reverse.
TEST_F(ActionsTest, MissingPartsAnswerNothing) {
    EXPECT_EQ(Sequence::create(MoveBy::create(0.1f, Vec2()), static_cast<FiniteTimeAction*>(nullptr)), nullptr);
    EXPECT_EQ(Spawn::create(std::vector<FiniteTimeAction*>{nullptr}), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(EaseIn::create(nullptr, 2), nullptr);
    EXPECT_EQ(CallFunc::create(nullptr), nullptr);
    EXPECT_EQ(MoveTo::create(0.1f, Vec2())->reverse(), nullptr);
    EXPECT_EQ(Sequence::create(MoveBy::create(0.1f, Vec2()), MoveTo::create(0.1f, Vec2()))->reverse(), nullptr);
}

}  // namespace
