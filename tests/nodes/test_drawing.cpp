// What a frame draws and in which order.
#include "NodesTest.h"
#include "engine/Sprite.h"

using namespace eng;

namespace {
// The key becomes the texture's path, and texturesDrawn() reports paths, so the expected lists in
// these tests can be written in plain keys.
Sprite* sprite(const std::string& key) { return Sprite::createWithTexture(NodesTest::texture(key, 4, 4)); }
}  // namespace

using DrawingTest = NodesTest;

TEST_F(DrawingTest, ZOrderThenArrivalOrderAndInvisibleSubtreesSkipped) {
    Scene* s = scene();
    Sprite* a = sprite("a");
    s->addChild(a, 1);
    a->addChild(sprite("a-below"), -1);  // a child below its parent is drawn before it
    a->addChild(sprite("a-above"), 0);
    s->addChild(sprite("b"), -1);
    s->addChild(sprite("c"), 1);  // ties keep arrival order
    Node* hidden = Node::create();
    hidden->setVisible(false);
    hidden->addChild(sprite("hidden-child"));
    s->addChild(hidden, 0);
    // Shares z-order 0 with the hidden node but arrives later, so once that node is shown its
    // child must come out before "z0".
    s->addChild(sprite("z0"), 0);

    EXPECT_EQ(draw().texturesDrawn(),
              (std::vector<std::string>{"b", "z0", "a-below", "a", "a-above", "c"}));

    // Drops "a" below "b" at -1. Its children move with it, because their own z-orders only sort
    // them against their parent and each other.
    a->setLocalZOrder(-5);
    hidden->setVisible(true);
    EXPECT_EQ(draw().texturesDrawn(),
              (std::vector<std::string>{"a-below", "a", "a-above", "b", "hidden-child", "z0", "c"}));
}

TEST_F(DrawingTest, LayersCascadeOpacityIntoColourAlphaSpritesDoNot) {
    Layer* layer = Layer::create();
    layer->setOpacity(128);
    Sprite* inLayer = sprite("in-layer");
    inLayer->setOpacity(128);
    inLayer->setColor(Color3B::RED);
    layer->addChild(inLayer);
    Sprite* underSprite = sprite("under-sprite");
    inLayer->addChild(underSprite);
    scene()->addChild(layer);

    const HeadlessRenderer& r = draw();
    ASSERT_EQ(r.quadCount(), 2u);
    // Both opacities multiply: 128 * 128 / 255 is 64 in integer arithmetic. The red stays at full
    // strength, since the layer's colour was left alone.
    EXPECT_EQ(r.call(0).color, Color4B(255, 0, 0, 128 * 128 / 255));
    // A sprite passes neither its opacity nor its colour on.
    EXPECT_EQ(r.call(1).color, Color4B(255, 255, 255, 255));
    EXPECT_EQ(r.call(1).blend, BlendMode::Alpha);
}

TEST_F(DrawingTest, RendererCountsFramesAndKeepsOnlyTheLastFrame) {
    scene()->addChild(sprite("one"));
    scene()->addChild(sprite("two"));
    // Taken as starting values, so frames drawn before this point do not affect the checks.
    const uint64_t before = m_renderer.frameCount(), quadsBefore = m_renderer.totalQuads();
    draw();
    draw();
    EXPECT_EQ(m_renderer.frameCount(), before + 2);
    // Two frames of two sprites add 4 to the running total, while quadCount() stays at 2.
    EXPECT_EQ(m_renderer.totalQuads(), quadsBefore + 4);
    EXPECT_EQ(m_renderer.quadCount(), 2u);
    EXPECT_FALSE(m_renderer.inFrame());
    EXPECT_EQ(m_renderer.visibleRect(), Rect(0, 0, 720, 1280));
}
