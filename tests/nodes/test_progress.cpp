// Bar-type progress: the part of the sprite shown at each percentage.
#include "NodesTest.h"
#include "engine/ProgressActions.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"

using namespace eng;

using ProgressTest = NodesTest;

TEST_F(ProgressTest, BarShowsTheFilledPartOfItsSprite) {
    struct Case {
        const char* name;
        // The midpoint, as a fraction of the sprite, is where the bar grows from. The rate says
        // which axis follows the percentage: with {1, 0} the width changes and the height stays
        // full.
        Vec2 midpoint, rate;
        float percent;
        bool drawn;
        Vec2 pos[4];  // the bar is 20 x 10 with its lower-left corner at (100, 200)
        Vec2 uv[4];
    };
    // For example, 25 % from the right is 20 * 0.25 = 5 wide, so x runs from 115 to 120 and u from
    // 0.75 to 1. Since v grows downwards, the lower half in the "from the bottom" case has v from
    // 1 to 0.5.
    const Case cases[] = {
        {"from the left, 0 %", {0, 0.5f}, {1, 0}, 0, false, {}, {}},
        {"from the left, 50 %", {0, 0.5f}, {1, 0}, 50, true, {{100, 200}, {110, 200}, {100, 210}, {110, 210}},
         {{0, 1}, {0.5f, 1}, {0, 0}, {0.5f, 0}}},
        {"from the left, 100 %", {0, 0.5f}, {1, 0}, 100, true, {{100, 200}, {120, 200}, {100, 210}, {120, 210}},
         {{0, 1}, {1, 1}, {0, 0}, {1, 0}}},
        {"past 100 % is full", {0, 0.5f}, {1, 0}, 143, true, {{100, 200}, {120, 200}, {100, 210}, {120, 210}},
         {{0, 1}, {1, 1}, {0, 0}, {1, 0}}},
        {"from the right, 25 %", {1, 0.5f}, {1, 0}, 25, true, {{115, 200}, {120, 200}, {115, 210}, {120, 210}},
         {{0.75f, 1}, {1, 1}, {0.75f, 0}, {1, 0}}},
        {"from the bottom, 50 %", {0.5f, 0}, {0, 1}, 50, true, {{100, 200}, {120, 200}, {100, 205}, {120, 205}},
         {{0, 1}, {1, 1}, {0, 0.5f}, {1, 0.5f}}},
        {"from the centre, 50 %", {0.5f, 0.5f}, {1, 0}, 50, true, {{105, 200}, {115, 200}, {105, 210}, {115, 210}},
         {{0.25f, 1}, {0.75f, 1}, {0.25f, 0}, {0.75f, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgressTimer* bar = ProgressTimer::create(Sprite::createWithTexture(texture("bar", 20, 10)));
        ASSERT_NE(bar, nullptr);
        bar->setType(ProgressTimer::Type::BAR);
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percent);
        // Values past the end are clamped when set: 143 reads back as 100.
        EXPECT_FLOAT_EQ(bar->getPercentage(), std::min(c.percent, 100.f));
        bar->setAnchorPoint(Vec2::ZERO);
        bar->setPosition(100, 200);
        // Takes out the bar of the previous case, which would otherwise add its own quad to the
        // count.
        scene()->removeAllChildren();
        scene()->addChild(bar);
        const HeadlessRenderer& r = draw();
        ASSERT_EQ(r.quadCount(), c.drawn ? 1u : 0u);
        // At 0 % no quad is drawn at all, not even an empty one, so there is no call(0) to look
        // at.
        if (!c.drawn) continue;
        EXPECT_EQ(r.call(0).texture, "bar");
        expectQuad(r.call(0).quad, c.pos, c.uv);
    }
}

TEST_F(ProgressTest, BarTakesItsSpritesLookAndItsOwnOpacity) {
    Sprite* s = Sprite::createWithTexture(texture("bar", 20, 10));
    // Colour and flip are set on the sprite before the bar is made from it, whereas the opacity is
    // set on the bar itself.
    s->setColor(Color3B(255, 0, 0));
    s->setFlippedX(true);
    ProgressTimer* bar = ProgressTimer::create(s);
    bar->setMidpoint(Vec2(0, 0));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(50);
    bar->setOpacity(102);
    bar->setAnchorPoint(Vec2::ZERO);
    scene()->addChild(bar);
    const HeadlessRenderer& r = draw();
    ASSERT_EQ(r.quadCount(), 1u);
    // Red comes from the sprite and the alpha of 102 from the bar.
    EXPECT_EQ(r.call(0).color, Color4B(255, 0, 0, 102));
    // The left half of a flipped image is the right half of the texture, mirrored.
    expectQuad(r.call(0).quad, {{0, 0}, {10, 0}, {0, 10}, {10, 10}}, {{1, 1}, {0.5f, 1}, {1, 0}, {0.5f, 0}});

    // Without a sprite there is no bar: the result is null.
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
}

TEST_F(ProgressTest, ProgressActionsMoveThePercentageFrameByFrame) {
    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithTexture(texture("bar", 20, 10)));
    bar->setPercentage(20);
    scene()->addChild(bar);
    bar->runAction(ProgressTo::create(0.5f, 80));
    // Half a second is 30 frames here, so 15 frames bring 20 half the way to 80: 20 + 60 * 15 / 30
    // = 50.
    frames(15);
    EXPECT_NEAR(bar->getPercentage(), 50, 1e-3);
    // Frame 29 stands at about 78, so the action must not finish a frame early.
    frames(14);
    EXPECT_LT(bar->getPercentage(), 80);
    frames(1);
    // The last frame must land on the target exactly, hence no tolerance, and the finished action
    // is removed.
    EXPECT_EQ(bar->getPercentage(), 80);
    EXPECT_EQ(bar->getNumberOfRunningActions(), 0u);

    // Starts from 100 although the bar stands at 80. 0.2 s is 12 frames, each taking off 100 / 12.
    bar->runAction(ProgressFromTo::create(0.2f, 100, 0));
    frames(1);
    EXPECT_NEAR(bar->getPercentage(), 100 - 100.f / 12, 1e-3);
    frames(11);
    EXPECT_EQ(bar->getPercentage(), 0);

    // On something that is not a bar they do nothing.
    Node* plain = Node::create();
    scene()->addChild(plain);
    plain->runAction(ProgressTo::create(0.1f, 50));
    // Ten frames outlast the 0.1 s action, which must still end and be removed although it had
    // nothing to change.
    frames(10);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}
