/*
 * Checks object lifetimes by comparing Ref::liveCount with a reading taken at the start of each
 * test. A created object belongs to the autorelease pool until a frame or clear drains it, and
 * then survives only if a parent, a RefPtr or a retain also owns it.
 */
#include "EngineTest.h"
#include "Probes.h"
#include "engine/Director.h"
#include "engine/Node.h"

using namespace eng;

namespace {
class RefuseInit : public Node {
public:
    ENG_CREATE_FUNC(RefuseInit)
    bool init() override { return false; }
};

// Autoreleases a fresh object from its destructor, as a node freeing its
// last owner can.
class Chained : public Ref {
public:
    // Depth is the number of further objects that will follow, one per destructor.
    explicit Chained(int depth) : m_depth(depth) {}
    ~Chained() override {
        if (m_depth > 0) (new Chained(m_depth - 1))->autorelease();
    }

private:
    int m_depth;
};

using RefTest = EngineTest;
}  // namespace

TEST_F(RefTest, UnownedNodeIsFreedByTheNextFrame) {
    const long before = Ref::liveCount();
    Node* n = Node::create();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(Ref::liveCount(), before + 1);
    EXPECT_TRUE(AutoreleasePool::getInstance().contains(n));
    frames(1);
    EXPECT_EQ(Ref::liveCount(), before);
}

TEST_F(RefTest, OwnersKeepObjectsAliveAcrossDrains) {
    const long before = Ref::liveCount();
    Node* parent = Node::create();
    parent->retain();
    Node* child = Node::create();
    parent->addChild(child);
    RefPtr<Node> held(Node::create());
    frames(2);
    EXPECT_EQ(Ref::liveCount(), before + 3);
    // The pool has let go, so the parent's reference is the only one left.
    EXPECT_EQ(child->getReferenceCount(), 1u);
    held.reset();
    parent->release();  // takes the child with it
    EXPECT_EQ(Ref::liveCount(), before);
}

TEST_F(RefTest, CreateAnswersNothingWhenInitFails) {
    const long before = Ref::liveCount();
    EXPECT_EQ(RefuseInit::create(), nullptr);
    EXPECT_EQ(Ref::liveCount(), before);
    // A failed create must delete the object itself and leave no dangling entry in the pool.
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 0u);
}

TEST_F(RefTest, ObjectsAutoreleasedWhileDrainingWaitForTheNextDrain) {
    const long before = Ref::liveCount();
    (new Chained(2))->autorelease();
    auto& pool = AutoreleasePool::getInstance();
    // Each clear takes one link: depth 2 dies and adds depth 1, then depth 1 adds depth 0, and the
    // third clear leaves nothing.
    pool.clear();
    EXPECT_EQ(Ref::liveCount(), before + 1);
    EXPECT_EQ(pool.size(), 1u);
    pool.clear();
    EXPECT_EQ(Ref::liveCount(), before + 1);
    pool.clear();
    EXPECT_EQ(Ref::liveCount(), before);
}

TEST_F(RefTest, ResetFreesTheWholeSceneTree) {
    const long before = Ref::liveCount();
    Scene* s = Scene::create();
    for (int i = 0; i < 5; ++i) s->addChild(Node::create());
    runScene(s);
    EXPECT_EQ(Ref::liveCount(), before + 6);
    // A change still pending and a scene pushed beneath go too.
    Director::getInstance()->pushScene(Scene::create());
    frames(1);
    Director::getInstance()->replaceScene(Scene::create());
    // At this point one scene is running, one lies beneath it and one waits to replace it.
    resetEngineSingletons();
    EXPECT_EQ(Ref::liveCount(), before);
}
