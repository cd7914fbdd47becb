/*
 * Feeds touches, keys, wheel turns and custom events to the dispatcher and checks which listeners
 * hear them and in what order. Listeners tied to a node are asked from the topmost drawn node
 * down, with fixed priorities placed before or after them. A touch is offered through its began
 * callback, whose answer decides who gets the rest of that touch. Most tests log calls in one
 * shared list and compare it whole, so a missing, extra or misplaced call shows up.
 */
#include "EngineTest.h"
#include "Probes.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"

using namespace eng;

namespace {
class EventTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        runScene(scene);
    }
    EventDispatcher& ed() { return *Director::getInstance()->getEventDispatcher(); }

    // A listener on `node` that logs "name:phase" and claims when `claim`.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claim, bool swallow) {
        // Registering below hands the listener to the dispatcher, which keeps it; the returned
        // pointer is for further set-up by the caller.
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // Name and claim are copied because the callback runs long after listen() has returned;
        // the log is reached through the fixture.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            seen.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { seen.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { seen.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { seen.push_back(name + ":cancelled"); };
        ed().addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    // The parent keeps the new node, so the plain pointer is good until the node is removed.
    Node* child(Node* parent, int z = 0) {
        Node* n = Node::create();
        parent->addChild(n, z);
        return n;
    }

    Scene* scene = nullptr;
    std::vector<std::string> seen;
};
using Seen = std::vector<std::string>;
}  // namespace

TEST_F(EventTest, ClaimedTouchGoesOnlyToItsClaimers) {
    Node* bottom = child(scene, 0);
    Node* top = child(scene, 1);
    listen(bottom, "bottom", true, false);
    listen(top, "top", false, false);
    drag({10, 10}, {20, 20}, 2);
    // Top is asked first and declines, so it hears nothing more. Bottom claims and follows the
    // drag through its two moves to the end.
    EXPECT_EQ(seen, (Seen{"top:began", "bottom:began", "bottom:moved", "bottom:moved", "bottom:ended"}));
}

TEST_F(EventTest, SwallowingClaimerHidesTheTouchFromBelow) {
    Node* bottom = child(scene, 0);
    Node* top = child(scene, 1);
    listen(bottom, "bottom", true, false);
    listen(top, "top", true, true);
    drag({10, 10}, {20, 20}, 1);
    // Bottom would have claimed too but is never asked, since top both claims and swallows.
    EXPECT_EQ(seen, (Seen{"top:began", "top:moved", "top:ended"}));
    seen.clear();
    // Without swallowing both claim and both follow the touch.
    Node* other = child(scene, 2);
    listen(other, "other", true, false);
    touchDown({1, 1});
    touchUp({1, 1});
    // The new node lies above top and lets the touch through. Top still swallows it, so bottom
    // stays silent.
    EXPECT_EQ(seen, (Seen{"other:began", "top:began", "other:ended", "top:ended"}));
}

TEST_F(EventTest, TopmostNodeFirstAcrossTheWholeScene) {
    // Drawing order: back(z -1 of a) , a, a's front child, b, b's child at z -5 drawn before b.
    Node* a = child(scene, 0);
    // A negative z puts a child behind its own parent, a positive one in front.
    Node* aBack = child(a, -1);
    Node* aFront = child(a, 3);
    Node* b = child(scene, 0);
    Node* bUnder = child(b, -5);
    listen(a, "a", false, false);
    listen(aBack, "aBack", false, false);
    listen(aFront, "aFront", false, false);
    listen(b, "b", false, false);
    listen(bUnder, "bUnder", false, false);
    listen(scene, "scene", false, false);
    touchDown({0, 0});
    // The exact reverse of the drawing order scene, aBack, a, aFront, bUnder, b. Siblings a and b
    // share z 0, so the later one is on top, and a whole branch is finished before the next
    // begins. The order of registration plays no part.
    EXPECT_EQ(seen, (Seen{"b:began", "bUnder:began", "aFront:began", "a:began", "aBack:began", "scene:began"}));
}

TEST_F(EventTest, FixedPrioritiesWrapTheSceneGraph) {
    listen(child(scene), "graph", false, false);
    auto fixed = [this](const std::string& name, int priority) {
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this, name](Touch*, Event*) {
            seen.push_back(name);
            // Declining keeps the touch on offer, so all five listeners are reached.
            return false;
        };
        ed().addEventListenerWithFixedPriority(l, priority);
    };
    fixed("late", 5);
    fixed("early", -10);
    fixed("soon", -1);
    fixed("after", 1);
    touchDown({0, 0});
    // Lower numbers go first: -10 and -1 before the node listeners, 1 and 5 after them, although
    // they were registered out of order.
    EXPECT_EQ(seen, (Seen{"early", "soon", "graph:began", "after", "late"}));
}

TEST_F(EventTest, ListenersOfNodesOffTheStageOrPausedAreSkipped) {
    RefPtr<Node> loose(Node::create());
    // All three listeners would claim and log, so an empty log means that none was even asked.
    listen(loose.get(), "loose", true, false);
    Node* paused = child(scene);
    listen(paused, "paused", true, false);
    paused->pause();
    Node* disabled = child(scene);
    listen(disabled, "disabled", true, false)->setEnabled(false);
    touchDown({0, 0});
    // Ends the touch; without it the next touchDown could count as a second finger and be ignored.
    touchUp({0, 0});
    EXPECT_TRUE(seen.empty());
    paused->resume();
    touchDown({0, 0});
    // Resuming the node is enough to bring its listener back, while the loose and the disabled
    // ones remain silent.
    EXPECT_EQ(seen, (Seen{"paused:began"}));
}

TEST_F(EventTest, ListenerRemovedDuringDispatchIsNotCalled) {
    Node* bottom = child(scene, 0);
    Node* top = child(scene, 1);
    // Its node lies below the remover's, so it is still waiting for this event when it is removed.
    EventListener* victim = listen(bottom, "bottom", true, false);
    auto* remover = EventListenerTouchOneByOne::create();
    remover->onTouchBegan = [&](Touch*, Event*) {
        ed().removeEventListener(victim);
        // Removing itself also means that the callback runs once, so the victim's pointer is not
        // used again after its removal.
        ed().removeEventListener(remover);  // itself, while running
        return false;
    };
    ed().addEventListenerWithSceneGraphPriority(remover, top);
    touchDown({0, 0});
    touchUp({0, 0});
    EXPECT_TRUE(seen.empty());
}

TEST_F(EventTest, NodeRemovedByAnEarlierListenerIsNotOffered) {
    Node* bottom = child(scene, 0);
    // The higher z makes this node's listener run first, while the bottom one is still due for the
    // same touch.
    Node* top = child(scene, 1);
    listen(bottom, "bottom", true, false);
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        bottom->removeFromParent();  // frees the node and its listener
        // Declines, so that the touch would go on to the bottom node if the dispatcher still knew
        // it.
        return false;
    };
    ed().addEventListenerWithSceneGraphPriority(l, top);
    touchDown({0, 0});
    EXPECT_TRUE(seen.empty());
}

TEST_F(EventTest, ListenerAddedDuringDispatchWaitsForTheNextEvent) {
    Node* n = child(scene);
    auto* adder = EventListenerTouchOneByOne::create();
    adder->onTouchBegan = [&](Touch*, Event*) {
        // The new node goes on top, where it would be asked first, yet the event in progress
        // passes it by. The guard adds it once, on the first touch.
        if (seen.empty()) listen(child(scene, 5), "new", false, false);
        seen.push_back("adder");
        return false;
    };
    ed().addEventListenerWithSceneGraphPriority(adder, n);
    touchDown({0, 0});
    touchUp({0, 0});
    EXPECT_EQ(seen, (Seen{"adder"}));
    touchDown({0, 0});
    // The second touch reaches the new listener ahead of the adder, as its z of 5 demands.
    EXPECT_EQ(seen, (Seen{"adder", "new:began", "adder"}));
}

TEST_F(EventTest, OneTouchAtATime) {
    listen(child(scene), "n", true, false);
    ed().dispatchTouchBegan(1, {0, 0});
    // The first finger holds the dispatcher until it ends or is cancelled; the other id is dropped
    // in its began and in its move.
    ed().dispatchTouchBegan(2, {5, 5});   // a second finger is ignored
    ed().dispatchTouchMoved(2, {6, 6});
    ed().dispatchTouchMoved(1, {3, 4});
    EXPECT_TRUE(ed().hasActiveTouch());
    ed().dispatchTouchCancelled(1, {3, 4});
    EXPECT_FALSE(ed().hasActiveTouch());
    EXPECT_EQ(seen, (Seen{"n:began", "n:moved", "n:cancelled"}));
}

TEST_F(EventTest, TouchCarriesItsLocations) {
    Vec2 start, prev, now;
    auto* l = EventListenerTouchOneByOne::create();
    // A listener has to claim the touch here to be sent the moves that follow.
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    l->onTouchMoved = [&](Touch* t, Event* e) {
        start = t->getStartLocation();
        prev = t->getPreviousLocation();
        now = t->getLocation();
        EXPECT_EQ(e->getCurrentTarget(), scene);
    };
    ed().addEventListenerWithSceneGraphPriority(l, scene);
    touchDown({10, 10});
    touchMove({20, 15});
    touchMove({30, 40});
    EXPECT_EQ(start, Vec2(10, 10));
    // Each move overwrites the three values, so the last one counts: previous is the point of the
    // move before it, while start stays at the first contact.
    EXPECT_EQ(prev, Vec2(20, 15));
    EXPECT_EQ(now, Vec2(30, 40));
}

TEST_F(EventTest, CustomEventsCarryUserDataToListenersOfThatName) {
    int payload = 42;
    void* received = nullptr;
    int others = 0;
    ed().addCustomEventListener("showLeftMove", [&](EventCustom* e) { received = e->getUserData(); });
    ed().addCustomEventListener("somethingElse", [&](EventCustom*) { ++others; });
    ed().dispatchCustomEvent("showLeftMove", &payload);
    // The very address comes through, with no copy of the payload; the dispatch has finished when
    // the call returns.
    EXPECT_EQ(received, &payload);
    EXPECT_EQ(others, 0);
    ed().removeCustomEventListeners("showLeftMove");
    // Cleared first, or the address left by the earlier dispatch would look like a new delivery.
    received = nullptr;
    ed().dispatchCustomEvent("showLeftMove", &payload);
    EXPECT_EQ(received, nullptr);
}

TEST_F(EventTest, KeyboardTellsBackspaceFromTheBackKey) {
    std::vector<std::pair<KeyCode, bool>> keys;
    auto* l = EventListenerKeyboard::create();
    l->onKeyPressed = [&](KeyCode k, Event*) { keys.push_back({k, true}); };
    l->onKeyReleased = [&](KeyCode k, Event*) { keys.push_back({k, false}); };
    ed().addEventListenerWithSceneGraphPriority(l, scene);
    // Sends a press and a release, so two keys give the four entries expected below.
    pressKey(KeyCode::KEY_BACK);
    pressKey(KeyCode::KEY_BACKSPACE);
    EXPECT_NE(KeyCode::KEY_BACK, KeyCode::KEY_BACKSPACE);
    EXPECT_EQ(keys, (std::vector<std::pair<KeyCode, bool>>{{KeyCode::KEY_BACK, true},
                                                            {KeyCode::KEY_BACK, false},
                                                            {KeyCode::KEY_BACKSPACE, true},
                                                            {KeyCode::KEY_BACKSPACE, false}}));
}

TEST_F(EventTest, MouseWheelReachesOnlyMouseListenersTopmostFirst) {
    std::vector<std::string> got;
    Node* below = child(scene);
    Node* above = child(scene, 1);
    for (auto [node, name] : {std::pair{below, "below"}, std::pair{above, "above"}}) {
        auto* l = EventListenerMouse::create();
        // The name is copied into a string of its own, by an initialiser because a structured
        // binding cannot be captured directly before C++20.
        l->onMouseScroll = [&got, name = std::string(name)](EventMouse* e) {
            got.push_back(name + ":" + std::to_string(int(e->getScrollY())) + "@" +
                          std::to_string(int(e->getLocation().y)));
        };
        ed().addEventListenerWithSceneGraphPriority(l, node);
    }
    int keys = 0;
    auto* k = EventListenerKeyboard::create();
    k->onKeyPressed = [&](KeyCode, Event*) { ++keys; };
    ed().addEventListenerWithSceneGraphPriority(k, scene);
    listen(scene, "touch", true, false);
    ed().dispatchMouseScroll(Vec2(10, 300), 0.f, -2.f);
    // Each entry reads name, vertical scroll and y position, cut to whole numbers: a scroll of -2
    // at (10, 300) gives -2@300. Neither listener stops the event, so the lower one hears it too.
    EXPECT_EQ(got, (Seen{"above:-2@300", "below:-2@300"}));
    EXPECT_EQ(keys, 0);
    EXPECT_TRUE(seen.empty());
}

TEST_F(EventTest, StoppedPropagationEndsTheDispatch) {
    int calls = 0;
    for (int i = 0; i < 2; ++i) {
        auto* l = EventListenerKeyboard::create();
        l->onKeyPressed = [&](KeyCode, Event* e) {
            ++calls;
            // Both listeners do this, so the count is 1 whichever of them comes first.
            e->stopPropagation();
        };
        ed().addEventListenerWithSceneGraphPriority(l, child(scene));
    }
    pressKey(KeyCode::KEY_A);
    EXPECT_EQ(calls, 1);
}

TEST_F(EventTest, DestroyedNodeTakesItsListenersAlong) {
    const long before = Ref::liveCount();
    Node* n = child(scene);
    listen(n, "n", true, false);
    // Draining the pool here means that the later removal frees the objects at once, without
    // another frame.
    frames(1);  // only the tree and the dispatcher hold them now
    EXPECT_EQ(Ref::liveCount(), before + 2);
    n->removeFromParent();
    // The +2 were the node and its listener; both go with the removal, and n must not be used from
    // here on.
    EXPECT_EQ(Ref::liveCount(), before);
    touchDown({0, 0});
    EXPECT_TRUE(seen.empty());
}

TEST_F(EventTest, TouchesDuringAFadeReachNoSceneListener) {
    listen(scene, "old", true, false);
    Scene* next = Scene::create();
    // Registered on a scene that is not running yet; it stays silent until the fade is over.
    listen(next, "new", true, false);
    Director::getInstance()->replaceScene(TransitionFade::create(0.5f, next));
    frames(1);
    touchDown({0, 0});
    touchUp({0, 0});
    EXPECT_TRUE(seen.empty());
    // With the frame already run this takes the fade past its 0.5 s, so the new scene hears the
    // next touch.
    step(0.5f);
    touchDown({0, 0});
    EXPECT_EQ(seen, (Seen{"new:began"}));
}
