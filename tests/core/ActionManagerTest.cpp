/*
 * Runs counting actions on a node of a running scene and checks when the action manager steps,
 * stops and drops them. Time moves only through frames(), at 1/60 s a frame, so durations
 * translate into exact step counts. Callbacks set on onStep change the set of running actions from
 * inside an update, the case in which order and lifetime matter most. The last tests read
 * motion(), which sums up whether what still runs is idle and for how long it will stay quiet.
 */
#include "EngineTest.h"
#include "Probes.h"
#include "engine/Action.h"
#include "engine/Actions.h"
#include "engine/Director.h"

using namespace eng;
using probe::CountingAction;

namespace {
class ActionManagerTest : public EngineTest {
protected:
    // The scene is already running when the node joins it, so the node is on the stage and its
    // actions step from the next frame. Both pointers are plain: the director keeps the scene and
    // the scene keeps the node.
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        runScene(scene);
        node = Node::create();
        scene->addChild(node);
    }
    ActionManager& am() { return *Director::getInstance()->getActionManager(); }
    Scene* scene = nullptr;
    Node* node = nullptr;
};
}  // namespace

TEST_F(ActionManagerTest, FinishedActionIsStoppedAndRemovedOnTheFrameItEnds) {
    // Held by the test, because the manager lets go of a finished action and its counters are read
    // after that.
    RefPtr<CountingAction> a(CountingAction::create(0.2f));
    node->runAction(a.get());
    EXPECT_EQ(a->getTarget(), node);
    // 11 frames are 0.183 s, just short of the 0.2 s duration, so the action must still be
    // running.
    frames(11);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frames(1);  // 12 frames of 1/60 s = 0.2 s
    EXPECT_EQ(a->steps, 12);
    EXPECT_EQ(a->stops, 1);
    EXPECT_EQ(a->getTarget(), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Further frames must leave the count at 12: a finished action is out of the update for good.
    frames(5);
    EXPECT_EQ(a->steps, 12);
}

TEST_F(ActionManagerTest, ActionsOfATargetStepInTheOrderAdded) {
    std::vector<int> order;
    for (int i = 0; i < 3; ++i) {
        auto* a = CountingAction::create(1.f);
        // The index is captured by value, since the loop variable is gone by the time the callback
        // runs.
        a->onStep = [&order, i](CountingAction*) { order.push_back(i); };
        node->runAction(a);
    }
    frames(1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST_F(ActionManagerTest, ActionRemovedMidFrameNeverStepsAgain) {
    RefPtr<CountingAction> victim(CountingAction::create(1.f));
    auto* killer = CountingAction::create(1.f);
    killer->onStep = [&](CountingAction*) { node->stopAction(victim.get()); };
    // Added first, so it steps first and takes the victim out before its turn in the same frame.
    node->runAction(killer);
    node->runAction(victim.get());
    frames(3);
    EXPECT_EQ(victim->steps, 0);
    // Removal calls stop once. The killer asks again in the next two frames, and stopping an
    // action that is already gone must change nothing.
    EXPECT_EQ(victim->stops, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionManagerTest, ActionStoppingAllActionsOfItsNodeInsideItsStep) {
    RefPtr<CountingAction> self(CountingAction::create(1.f));
    RefPtr<CountingAction> later(CountingAction::create(1.f));
    // Removes the action whose step is still on the stack as well as the one waiting behind it.
    // The first keeps its single step, the second gets none.
    self->onStep = [&](CountingAction*) { node->stopAllActions(); };
    node->runAction(self.get());
    node->runAction(later.get());
    frames(2);
    EXPECT_EQ(self->steps, 1);
    EXPECT_EQ(self->stops, 1);
    EXPECT_EQ(later->steps, 0);
    EXPECT_EQ(am().getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, ActionRemovingItsOwnNodeFreesItSafely) {
    // Counted while the node exists but the action does not. The action adds one and goes again,
    // the node goes too, so the total ends one lower.
    const long before = Ref::liveCount();
    auto* a = CountingAction::create(1.f);
    a->onStep = [](CountingAction* self) { self->getTarget()->removeFromParent(); };
    node->runAction(a);
    frames(2);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(am().getNumberOfRunningActions(), 0u);
    EXPECT_EQ(Ref::liveCount(), before - 1);  // the node is gone, its action with it
}

TEST_F(ActionManagerTest, ActionAddedDuringUpdateStartsNextFrame) {
    RefPtr<CountingAction> added;
    auto* starter = CountingAction::create(1.f);
    starter->onStep = [&](CountingAction*) {
        // The starter steps in both frames; without this guard the second would replace the action
        // whose steps are being checked.
        if (added) return;
        added = CountingAction::create(1.f);
        node->runAction(added.get());
    };
    node->runAction(starter);
    frames(1);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->steps, 0);
    frames(1);
    EXPECT_EQ(added->steps, 1);
}

TEST_F(ActionManagerTest, TagsFindAndStopActions) {
    auto* a = CountingAction::create(1.f);
    auto* b = CountingAction::create(1.f);
    auto* c = CountingAction::create(1.f);
    a->setTag(5);
    b->setTag(5);
    c->setTag(6);
    node->runAction(a);
    node->runAction(b);
    node->runAction(c);
    // Two actions share tag 5 and the lookup gives the one added first. Stopping by tag removes
    // that one alone, which uncovers b.
    EXPECT_EQ(node->getActionByTag(5), a);
    node->stopActionByTag(5);
    EXPECT_EQ(node->getActionByTag(5), b);
    // The tag is set after the action has started and must still be found. Stopping all with tag 5
    // then takes b and this one, leaving c.
    node->runAction(CountingAction::create(1.f))->setTag(5);
    node->stopAllActionsByTag(5);
    EXPECT_EQ(node->getActionByTag(5), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionManagerTest, ActionsOfANodeOffTheStageWait) {
    RefPtr<CountingAction> a(CountingAction::create(1.f));
    // Without a parent nothing else would keep the node alive through the frames, so the test
    // holds it.
    RefPtr<Node> loose(Node::create());
    loose->runAction(a.get());
    frames(3);
    EXPECT_EQ(a->steps, 0);
    scene->addChild(loose.get());
    // The waiting time is not made up: after three frames off the stage and two on it, the action
    // has taken two steps.
    frames(2);
    EXPECT_EQ(a->steps, 2);
}

TEST_F(ActionManagerTest, DestroyedNodeDropsItsActionsWithoutStoppingThem) {
    RefPtr<CountingAction> a(CountingAction::create(1.f));
    node->runAction(a.get());
    // Passing false leaves the actions in place on removal, so it is the node's destruction that
    // drops them, and that path does not call stop.
    node->removeFromParentAndCleanup(false);
    frames(1);  // the pool frees the node
    EXPECT_EQ(a->stops, 0);
    EXPECT_EQ(am().getNumberOfRunningActions(), 0u);
    // The one reference left is the test's own; the manager has released its share.
    EXPECT_EQ(a->getReferenceCount(), 1u);
}

// The window calms its frame rate only while nothing but endless loops and idle motion moves.
TEST_F(ActionManagerTest, OnlyEndlessLoopsLeftRunningIsToldApart) {
    // With no action at all the stage counts as idle.
    EXPECT_TRUE(am().motion().onlyIdle);
    node->runAction(RepeatForever::create(ScaleTo::create(1.f, 0.9f)));
    EXPECT_TRUE(am().motion().onlyIdle);
    node->runAction(MoveBy::create(0.5f, Vec2(10, 0)));
    EXPECT_FALSE(am().motion().onlyIdle);
    // 0.5 s is 30 frames; the extra one leaves room for rounding in the summed time.
    frames(31);  // the move has ended; the loop goes on
    EXPECT_TRUE(am().motion().onlyIdle);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // A decoration's finite motion counts as idle when marked so.
    Action* drift = MoveBy::create(5.f, Vec2(100, 0));
    drift->setIdleMotion(true);
    node->runAction(drift);
    EXPECT_TRUE(am().motion().onlyIdle);
    // One unmarked finite move is enough to end the calm, although the loop and the marked drift
    // are idle.
    node->runAction(MoveBy::create(0.5f, Vec2(10, 0)));
    EXPECT_FALSE(am().motion().onlyIdle);
}

// A reveal of many pieces one after another waits most of its time: the
// window stays calm through each wait and is told when the next one is due.
TEST_F(ActionManagerTest, AnActionThatWaitsIsCalmUntilItsWaitEnds) {
    node->runAction(Sequence::create(DelayTime::create(1.f), MoveBy::create(0.5f, Vec2(10, 0))));
    EXPECT_TRUE(am().motion().onlyIdle);
    // The tolerance of 0.02 s is a little more than one frame (0.0167 s). After 30 frames half of
    // the 1 s delay is left, and after 61 the move is under way.
    EXPECT_NEAR(am().motion().quietFor, 1.0, 0.02);
    frames(30);
    EXPECT_TRUE(am().motion().onlyIdle);
    EXPECT_NEAR(am().motion().quietFor, 0.5, 0.02);
    frames(31);  // the move has begun
    EXPECT_FALSE(am().motion().onlyIdle);
}
