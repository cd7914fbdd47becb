/*
 * Exercises the scene graph: child order, lookup and removal, running state, timers and actions,
 * space conversion, bounding boxes, cascading opacity and colour, draw order and the scene
 * revision. Tests that need a live tree call runScene first and then move time with frames; the
 * others build loose nodes and query them directly. Recording nodes write into the fixture's
 * journal, so one comparison checks both which callbacks ran and in what order. Created nodes
 * belong to the autorelease pool until a frame drains it, so a node used after its removal and a
 * later frame needs another owner.
 */
#include <cmath>

#include "EngineTest.h"
#include "Probes.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"

using namespace eng;
using probe::Journal;
using probe::RecNode;

namespace {
class NodeTest : public EngineTest {
protected:
    // Recording nodes keep a raw pointer to this journal, so it has to outlive their last enter,
    // exit or draw.
    Journal j;
};

// The order is taken straight from getChildren with no visit before it, so the list must already
// be sorted when it is read.
std::vector<std::string> names(const Node* parent) {
    std::vector<std::string> out;
    for (const Node* c : parent->getChildren()) out.push_back(c->getName());
    return out;
}

Node* named(const std::string& name) {
    Node* n = Node::create();
    n->setName(name);
    return n;
}

// The tolerance absorbs the rounding of float trigonometry: the cosine of a quarter turn comes out
// tiny rather than exactly zero.
void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << "x";
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << "y";
}
}  // namespace

TEST_F(NodeTest, ChildrenSortByZThenArrival) {
    Node* p = Node::create();
    p->addChild(named("a"), 1);
    p->addChild(named("b"), 0);
    p->addChild(named("c"), 1);
    p->addChild(named("d"), -1);
    p->addChild(named("e"), 0);
    EXPECT_EQ(names(p), (std::vector<std::string>{"d", "b", "e", "a", "c"}));
    // A reorder arrives anew: on top of its equals.
    p->reorderChild(p->getChildByName("a"), 1);
    EXPECT_EQ(names(p), (std::vector<std::string>{"d", "b", "e", "c", "a"}));
    // Changing z this way also counts as a new arrival: d leaves -1 and lands after b and e, which
    // were at 0 before it.
    p->getChildByName("d")->setLocalZOrder(0);
    EXPECT_EQ(names(p), (std::vector<std::string>{"b", "e", "d", "c", "a"}));
}

TEST_F(NodeTest, TagsNamesAndRemoval) {
    Node* p = Node::create();
    Node* a = named("a");
    p->addChild(a, 0, 7);
    p->addChild(named("b"));
    EXPECT_EQ(p->getChildByTag(7), a);
    EXPECT_EQ(p->getChildByTag(8), nullptr);
    EXPECT_EQ(p->getChildByName("b")->getParent(), p);
    p->removeChildByTag(7);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(p->getChildrenCount(), 1u);
    // No child carries tag 7 any more, so this must change nothing and leave a log message that
    // holds the tag.
    p->removeChildByTag(7);
    EXPECT_TRUE(logContains("7"));
    // A node already placed is not adopted twice.
    Node* other = Node::create();
    Node* b = p->getChildByName("b");
    other->addChild(b);
    EXPECT_EQ(b->getParent(), p);
}

// Entering takes two passes over the subtree: every node gets onEnter before the first one gets
// onEnterTransitionDidFinish.
TEST_F(NodeTest, RunningStatePropagatesThroughTheTree) {
    Scene* s = Scene::create();
    runScene(s);
    RecNode* parent = RecNode::create("p", &j);
    parent->addChild(RecNode::create("c", &j));
    s->addChild(parent);
    // The journal notes a node after its own children.
    EXPECT_EQ(j, (Journal{"c+", "p+", "c*", "p*"}));
    EXPECT_TRUE(parent->getChildren()[0]->isRunning());
    j.clear();
    RecNode* late = RecNode::create("late", &j);
    // The parent is already running with its transition finished, so the newcomer gets both
    // callbacks at once and its siblings get none.
    parent->addChild(late);
    EXPECT_EQ(j, (Journal{"late+", "late*"}));
    j.clear();
    // No frame has run since these nodes were created, so the pool still holds them and late can
    // be read after the removal.
    parent->removeFromParent();
    EXPECT_EQ(j, (Journal{"c-", "late-", "p-"}));
    EXPECT_FALSE(late->isRunning());
}

TEST_F(NodeTest, RemovalWithCleanupStopsTimersAndActions) {
    Scene* s = Scene::create();
    runScene(s);
    // Removal drops the scene's ownership and the later frames drain the pool, so this reference
    // keeps the node, and through it the child, alive.
    RefPtr<Node> kept(Node::create());
    Node* child = Node::create();
    kept->addChild(child);
    s->addChild(kept.get());
    int ticks = 0;
    child->schedule([&](float) { ++ticks; }, 0.f, "tick");
    // Held here so that stops can still be read once the node has let the action go.
    RefPtr<probe::CountingAction> action(probe::CountingAction::create(10.f));
    child->runAction(action.get());
    frames(1);
    EXPECT_EQ(ticks, 1);
    kept->removeFromParent();  // cleanup reaches the grandchild
    EXPECT_FALSE(child->isScheduled("tick"));
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(action->stops, 1);
    // Entering again would resume a timer that was merely paused, and two frames would bring ticks
    // to 3. Staying at 1 shows that it was removed.
    s->addChild(kept.get());
    frames(2);
    EXPECT_EQ(ticks, 1);
}

TEST_F(NodeTest, PauseAndResumeHoldTimersAndActions) {
    Scene* s = Scene::create();
    runScene(s);
    Node* n = Node::create();
    s->addChild(n);
    int ticks = 0;
    n->scheduleUpdate();  // Node::update does nothing; this only checks it does not crash
    n->schedule([&](float) { ++ticks; }, 0.f, "tick");
    // The raw pointer stays good only while the action is running; ten seconds easily outlast the
    // four frames below.
    auto* action = probe::CountingAction::create(10.f);
    n->runAction(action);
    n->pause();
    frames(3);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(action->steps, 0);
    n->resume();
    // One frame gives one tick and one step: the three paused frames are not made up for.
    frames(1);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(action->steps, 1);
}

// One transform and one point seen from both sides: nodePoint is measured from the content's lower
// left corner, worldPoint is where it lands. The node has no parent, so its position is already a
// world position. Rotation is in degrees, clockwise when positive.
struct SpaceCase {
    const char* name;
    Vec2 position, anchor;
    Size size;
    float scaleX, scaleY, rotation;
    bool ignoreAnchor;
    Vec2 nodePoint, worldPoint;
};

class NodeSpaces : public EngineTest, public ::testing::WithParamInterface<SpaceCase> {};

TEST_P(NodeSpaces, ConvertBothWays) {
    const SpaceCase& c = GetParam();
    Node* n = Node::create();
    n->setContentSize(c.size);
    n->setAnchorPoint(c.anchor);
    n->setPosition(c.position);
    n->setScale(c.scaleX, c.scaleY);
    n->setRotation(c.rotation);
    n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
    expectNear(n->convertToWorldSpace(c.nodePoint), c.worldPoint);
    expectNear(n->convertToNodeSpace(c.worldPoint), c.nodePoint);
    // The AR variants measure from the anchor instead of the corner. In anchor_centre the corner
    // (0,0) becomes (-20,-10), as the anchor sits at (20,10) in points.
    expectNear(n->convertToNodeSpaceAR(c.worldPoint), c.nodePoint - n->getAnchorPointInPoints());
    expectNear(n->convertToWorldSpaceAR(c.nodePoint - n->getAnchorPointInPoints()), c.worldPoint);
}

// Points are taken relative to the anchor, scaled, turned, then moved. In scale_about_anchor,
// (40,20) is (20,10) from the anchor, scales to (40,30) and lands at (140,130). Ignoring the
// anchor changes only what the position places: in ignore_anchor_still_pivots the corner is put at
// (0,0), yet scaling by 2 about the centre (10,10) pushes it to (-10,-10).
INSTANTIATE_TEST_SUITE_P(
    Transforms, NodeSpaces,
    ::testing::Values(
        SpaceCase{"plain_offset", {100, 50}, {0, 0}, {10, 10}, 1, 1, 0, false, {3, 4}, {103, 54}},
        SpaceCase{"anchor_centre", {100, 100}, {.5f, .5f}, {40, 20}, 1, 1, 0, false, {0, 0}, {80, 90}},
        SpaceCase{"scale_about_anchor", {100, 100}, {.5f, .5f}, {40, 20}, 2, 3, 0, false, {40, 20}, {140, 130}},
        // Clockwise: the node's right edge points down the screen.
        SpaceCase{"rotate_90_clockwise", {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, false, {10, 0}, {0, -10}},
        SpaceCase{"rotate_about_centre", {50, 50}, {.5f, .5f}, {20, 20}, 1, 1, 90, false, {20, 10}, {50, 40}},
        SpaceCase{"negative_turn", {0, 0}, {0, 0}, {10, 10}, 1, 1, -90, false, {10, 0}, {0, 10}},
        SpaceCase{"ignore_anchor_places_corner", {30, 40}, {.5f, .5f}, {20, 10}, 1, 1, 0, true, {0, 0}, {30, 40}},
        SpaceCase{"ignore_anchor_still_pivots", {0, 0}, {.5f, .5f}, {20, 20}, 2, 2, 0, true, {0, 0}, {-10, -10}},
        SpaceCase{"mirror_x", {10, 0}, {0, 0}, {10, 10}, -1, 1, 0, false, {4, 2}, {6, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NodeTest, NestedSpacesComposeParentFirst) {
    Node* parent = Node::create();
    parent->setPosition(200, 300);
    parent->setScale(2.f);
    parent->setRotation(90);
    Node* child = Node::create();
    child->setPosition(10, 0);
    child->setContentSize({4, 4});
    child->setAnchorPoint({.5f, .5f});
    parent->addChild(child);
    // Child centre is at (10,0) in the parent: scaled to (20,0), turned clockwise to (0,-20).
    expectNear(child->convertToWorldSpaceAR(Vec2::ZERO), {200, 280});
    // The same world point is the child's centre, which is (2,2) from the corner of its 4 by 4
    // content.
    expectNear(child->convertToNodeSpace({200, 280}), {2, 2});
}

TEST_F(NodeTest, BoundingBoxCoversTheTurnedContent) {
    Node* n = Node::create();
    n->setContentSize({40, 20});
    n->setAnchorPoint({.5f, .5f});
    n->setPosition(100, 100);
    Rect box = n->getBoundingBox();
    EXPECT_EQ(box, Rect(80, 90, 40, 20));
    // A quarter turn about the centre swaps the sides: 20 by 40 around (100,100) starts at
    // (90,80).
    n->setRotation(90);
    box = n->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 90, 1e-3f);
    EXPECT_NEAR(box.origin.y, 80, 1e-3f);
    EXPECT_NEAR(box.size.width, 20, 1e-3f);
    EXPECT_NEAR(box.size.height, 40, 1e-3f);
    n->setRotation(45);
    // Halving leaves 20 by 10. At 45 degrees each side covers about 0.7071 of its length across
    // the x axis, so the box is 30 * 0.7071 = 21.21 wide.
    n->setScale(.5f);
    box = n->getBoundingBox();
    const float extent = (20 + 10) * std::sqrt(0.5f);  // half-width + half-height projected
    EXPECT_NEAR(box.size.width, extent, 1e-3f);
    EXPECT_NEAR(box.getMidX(), 100, 1e-3f);
}

TEST_F(NodeTest, OpacityAndColourCascadeWhenEnabled) {
    Node* root = Node::create();
    Node* mid = Node::create();
    Node* leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    root->setOpacity(128);
    EXPECT_EQ(mid->getDisplayedOpacity(), 255);  // plain nodes do not cascade
    // Switching the flag on must push the opacity already set down to the children at once. It
    // covers one level only: mid does not cascade yet, so leaf stays at 255.
    root->setCascadeOpacityEnabled(true);
    EXPECT_EQ(mid->getDisplayedOpacity(), 128);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 255);
    mid->setCascadeOpacityEnabled(true);
    // Displayed opacity is the product with the parent's: 128 * 128 / 255 is 64.25, kept as 64.
    // The leaf's own 255 leaves that unchanged.
    mid->setOpacity(128);
    EXPECT_EQ(mid->getDisplayedOpacity(), 64);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 64);
    // Cascading alters only the displayed value; the leaf keeps its own opacity, so it can come
    // back when the root does.
    root->setOpacity(0);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 0);
    EXPECT_EQ(leaf->getOpacity(), 255);

    // Colour has a flag of its own. Mid cascades opacity but not colour, so the leaf stays white.
    root->setCascadeColorEnabled(true);
    root->setColor(Color3B(255, 128, 0));
    EXPECT_EQ(mid->getDisplayedColor(), Color3B(255, 128, 0));
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B::WHITE);
    // Layers cascade opacity by default.
    Layer* layer = Layer::create();
    layer->addChild(Node::create());
    layer->setOpacity(51);
    EXPECT_EQ(layer->getChildren()[0]->getDisplayedOpacity(), 51);
}

TEST_F(NodeTest, VisitDrawsBackChildrenSelfFrontChildrenAndSkipsHidden) {
    probe::RecordingRenderer r;
    RecNode* root = RecNode::create("root", &j);
    root->addChild(RecNode::create("front", &j), 1);
    root->addChild(RecNode::create("back", &j), -1);
    root->addChild(RecNode::create("zero", &j), 0);
    RecNode* hidden = RecNode::create("hidden", &j);
    hidden->addChild(RecNode::create("underHidden", &j));
    hidden->setVisible(false);
    root->addChild(hidden, 2);
    // Negative z goes before the node's own draw, zero and above after it. The root never entered
    // a scene, so the journal holds draw notes alone, and underHidden is skipped although it is
    // itself visible.
    root->visit(r, AffineTransform::IDENTITY);
    EXPECT_EQ(j, (Journal{"back:draw", "root:draw", "zero:draw", "front:draw"}));
}

TEST_F(NodeTest, DrawnChangesBumpTheRevision) {
    Node* n = Node::create();
    // The counter is shared by all nodes, so each check compares with a fresh reading and not with
    // a fixed number.
    uint64_t rev = Node::sceneRevision();
    n->setPosition(5, 5);
    EXPECT_GT(Node::sceneRevision(), rev);
    rev = Node::sceneRevision();
    // Setting an equal position or a tag changes nothing on screen, so neither may raise the
    // revision.
    n->setPosition(5, 5);
    n->setTag(3);
    EXPECT_EQ(Node::sceneRevision(), rev);
    n->setVisible(false);
    EXPECT_GT(Node::sceneRevision(), rev);
    rev = Node::sceneRevision();
    n->addChild(Node::create());
    EXPECT_GT(Node::sceneRevision(), rev);
}

TEST_F(NodeTest, GetSceneFindsTheRoot) {
    Scene* s = Scene::create();
    Node* mid = Node::create();
    Node* leaf = Node::create();
    s->addChild(mid);
    mid->addChild(leaf);
    EXPECT_EQ(leaf->getScene(), s);
    Node* loose = Node::create();
    EXPECT_EQ(loose->getScene(), nullptr);
    // Scenes and layers take the visible size and place their corner.
    EXPECT_EQ(s->getContentSize(), Size(720, 1280));
    EXPECT_TRUE(Layer::create()->isIgnoreAnchorPointForPosition());
}

TEST_F(NodeTest, ChildRemovedBySiblingDuringExitStillExits) {
    // The first child to exit takes its sibling out of the tree.
    class Remover : public Node {
    public:
        static Remover* create() { return initOrDelete(new Remover()); }
        // The base exit comes first, then the sibling is removed while the parent is still going
        // through its children, so the parent's walk must survive a list that shrinks under it.
        void onExit() override {
            Node::onExit();
            if (victim) victim->removeFromParent();
        }
        // Not owned; the test's RefPtr keeps the sibling alive after the parent drops it.
        Node* victim = nullptr;
    };
    Scene* s = Scene::create();
    runScene(s);
    Node* parent = Node::create();
    Remover* remover = Remover::create();
    RefPtr<Node> victim(Node::create());
    remover->victim = victim.get();
    // Added first at an equal z, so it exits before the victim.
    parent->addChild(remover);
    parent->addChild(victim.get());
    s->addChild(parent);
    int ticks = 0;
    victim->schedule([&](float) { ++ticks; }, 0.f, "k");
    frames(1);
    EXPECT_EQ(ticks, 1);
    parent->removeFromParentAndCleanup(false);
    EXPECT_FALSE(victim->isRunning());
    EXPECT_EQ(victim->getParent(), nullptr);
}
