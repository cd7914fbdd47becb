// Sprite quads: placement through anchor, scale, rotation and flips; sheet
// frames stored rotated and trimmed; missing images and frames.
#include "NodesTest.h"
#include "engine/Log.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Sprite.h"
#include "engine/TMXTiledMap.h"

using namespace eng;

using SpriteTest = NodesTest;

TEST_F(SpriteTest, QuadFollowsAnchorScaleRotationAndFlips) {
    struct Case {
        const char* name;
        Vec2 anchor;
        float scaleX, scaleY, rotation;
        bool flipX, flipY;
        Vec2 pos[4];
        Vec2 uv[4];
    };
    // v grows downwards from the top of the image, so the bottom corners have v = 1.
    const Vec2 plainUv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    // Corners follow from the position (100, 200). With a top-right anchor and scale 2 the 20 x 10
    // box reaches back 40 and down 20, to (60, 180). For the 90 degree turn, the bottom-left
    // offset (-10, -5) becomes (-5, 10), which gives (95, 210). Cases without a flip leave their
    // uvs empty.
    const Case cases[] = {
        {"centre anchor", {0.5f, 0.5f}, 1, 1, 0, false, false, {{90, 195}, {110, 195}, {90, 205}, {110, 205}}, {}},
        {"corner anchor", {0, 0}, 1, 1, 0, false, false, {{100, 200}, {120, 200}, {100, 210}, {120, 210}}, {}},
        {"top-right anchor, scale 2", {1, 1}, 2, 2, 0, false, false,
         {{60, 180}, {100, 180}, {60, 200}, {100, 200}}, {}},
        {"uneven scale", {0.5f, 0.5f}, 2, 0.5f, 0, false, false,
         {{80, 197.5f}, {120, 197.5f}, {80, 202.5f}, {120, 202.5f}}, {}},
        // Positive rotation turns clockwise: the left edge ends up on top.
        {"rotation 90", {0.5f, 0.5f}, 1, 1, 90, false, false, {{95, 210}, {95, 190}, {105, 210}, {105, 190}}, {}},
        {"flip x", {0.5f, 0.5f}, 1, 1, 0, true, false, {{90, 195}, {110, 195}, {90, 205}, {110, 205}},
         {{1, 1}, {0, 1}, {1, 0}, {0, 0}}},
        {"flip y", {0.5f, 0.5f}, 1, 1, 0, false, true, {{90, 195}, {110, 195}, {90, 205}, {110, 205}},
         {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* s = Sprite::createWithTexture(texture("box", 20, 10));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getContentSize(), Size(20, 10));
        s->setPosition(100, 200);
        s->setAnchorPoint(c.anchor);
        s->setScale(c.scaleX, c.scaleY);
        s->setRotation(c.rotation);
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        // Each case draws alone, so the count must be one and call(0) is the sprite just made.
        scene()->removeAllChildren();
        scene()->addChild(s);
        const HeadlessRenderer& r = draw();
        ASSERT_EQ(r.quadCount(), 1u);
        EXPECT_EQ(r.call(0).texture, "box");
        const bool flipped = c.flipX || c.flipY;
        // The empty uvs of unflipped cases are replaced by the plain ones. A flip swaps uvs only:
        // the corners stay where the centre-anchor case has them.
        expectQuad(r.call(0).quad, c.pos, flipped ? c.uv : plainUv);
    }
}

TEST_F(SpriteTest, RotatedTrimmedSheetFrameKeepsItsPlaceInTheUntrimmedSize) {
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("sheet.plist"));
    // "gem.png": 8 x 6 as drawn, stored turned at (2, 3) in the 64 x 32 sheet,
    // its centre (1, -1) from the centre of the 12 x 10 original.
    Sprite* gem = Sprite::createWithSpriteFrameName("gem.png");
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->getContentSize(), Size(12, 10));
    gem->setPosition(100, 200);  // content spans (94, 195) - (106, 205)
    scene()->addChild(gem);

    // Because the image is stored turned, its 8 x 6 pixels take up 6 across and 8 down in the
    // sheet: u from 2 to 8 of 64, v from 3 to 11 of 32.
    const float u0 = 2 / 64.f, u1 = 8 / 64.f, v0 = 3 / 32.f, v1 = 11 / 32.f;
    {
        const HeadlessRenderer& r = draw();
        ASSERT_EQ(r.quadCount(), 1u);
        EXPECT_NE(r.call(0).texture.find("sheet.png"), std::string::npos);
        // The trimmed image is centred on (100 + 1, 200 - 1) = (101, 199), so its 8 x 6 quad spans
        // (97, 196) to (105, 202). Going right along the drawn image moves down the sheet, which
        // is why v, not u, changes between the left and right corners.
        expectQuad(r.call(0).quad, {{97, 196}, {105, 196}, {97, 202}, {105, 202}},
                   {{u0, v0}, {u0, v1}, {u1, v0}, {u1, v1}});
    }
    // Flipped, the trimmed image moves to the mirrored place as well.
    gem->setFlippedX(true);
    {
        const HeadlessRenderer& r = draw();
        // The x offset of 1 turns into -1, so the centre moves to x = 99 and the quad to 95 - 103,
        // while y is unchanged. In the turned storage a horizontal flip exchanges v0 and v1.
        expectQuad(r.call(0).quad, {{95, 196}, {103, 196}, {95, 202}, {103, 202}},
                   {{u0, v1}, {u0, v0}, {u1, v1}, {u1, v0}});
    }
    // The flip has to be undone before the comparison below, since the copy is drawn unflipped.
    gem->setFlippedX(false);

    // The frame a sprite reports puts another sprite into the same state.
    Sprite* copy = Sprite::create();
    // The copy starts out empty, so region, rotation, trim offset and untrimmed size all have to
    // come from the frame.
    copy->setSpriteFrame(gem->getSpriteFrame());
    copy->setPosition(100, 200);
    EXPECT_TRUE(copy->isFrameDisplayed(SpriteFrameCache::getInstance().findSpriteFrame("gem.png")));
    scene()->addChild(copy);
    const HeadlessRenderer& r = draw();
    ASSERT_EQ(r.quadCount(), 2u);
    // Same position and same frame, so the corners must be equal without any tolerance. The gem
    // was added first and is call 0.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r.call(1).quad.v[i].pos, r.call(0).quad.v[i].pos);
        EXPECT_EQ(r.call(1).quad.v[i].uv, r.call(0).quad.v[i].uv);
    }

    // Changing the frame by name switches the region and the content size.
    ASSERT_TRUE(copy->setSpriteFrame("plain.png"));
    EXPECT_EQ(copy->getContentSize(), Size(10, 8));
    EXPECT_EQ(copy->getTextureRect(), Rect(20, 4, 10, 8));
    // The rotated state of the gem frame must not linger after switching to an upright one, or the
    // wrong region of the sheet would be shown.
    EXPECT_FALSE(copy->isTextureRectRotated());
}

TEST_F(SpriteTest, FilesTexturesAndRects) {
    Sprite* fromFile = Sprite::create("box.png");
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getContentSize(), Size(20, 10));
    EXPECT_EQ(fromFile->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // A sprite cascades neither opacity nor colour by default, so its children keep their own.
    EXPECT_FALSE(fromFile->isCascadeOpacityEnabled());
    EXPECT_FALSE(fromFile->isCascadeColorEnabled());

    Sprite* part = Sprite::createWithTexture(fromFile->getTexture(), Rect(5, 2, 10, 4));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getContentSize(), Size(10, 4));
    part->setAnchorPoint(Vec2::ZERO);
    scene()->addChild(part);
    const HeadlessRenderer& r = draw();
    ASSERT_EQ(r.quadCount(), 1u);
    // The rect is in pixels from the top-left of the 20 x 10 texture: u runs from 5 / 20 to 15 /
    // 20, v from 2 / 10 at the top to 6 / 10 at the bottom.
    expectQuad(r.call(0).quad, {{0, 0}, {10, 0}, {0, 4}, {10, 4}},
               {{0.25f, 0.6f}, {0.75f, 0.6f}, {0.25f, 0.2f}, {0.75f, 0.2f}});

    // A new texture on a sprite with a rect keeps the rect.
    part->setTexture(texture("other", 40, 40));
    EXPECT_EQ(part->getTextureRect(), Rect(5, 2, 10, 4));
    EXPECT_EQ(draw().call(0).texture, "other");

    part->setBlendMode(BlendMode::Additive);
    EXPECT_EQ(draw().call(0).blend, BlendMode::Additive);
}

TEST_F(SpriteTest, MissingImagesFramesAndMapsAnswerNothingAndLogOneLine) {
    struct Case {
        const char* name;
        // Wrapped in a function so that it runs inside the loop, after clearLog(). Called while
        // the table is built, it would have its log line wiped before the check.
        std::function<bool()> call;  // true when it answered something
    };
    const Case cases[] = {
        {"nope.png", [] { return Sprite::create("nope.png") != nullptr; }},
        {"nope.png", [] { return Sprite::create("nope.png", Rect(0, 0, 1, 1)) != nullptr; }},
        {"no-frame.png", [] { return Sprite::createWithSpriteFrameName("no-frame.png") != nullptr; }},
        {"no-frame.png", [] { return Sprite::create()->setSpriteFrame("no-frame.png"); }},
        {"nope.png", [] { return Sprite::create()->setTexture(std::string("nope.png")); }},
        {"nope.tmx", [] { return TMXTiledMap::create("nope.tmx") != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearLog();
        EXPECT_FALSE(c.call());
        // Exactly one line also means that the plain Sprite::create() used in two cases logs
        // nothing itself. It is an ASSERT because the next check reads the first line.
        ASSERT_EQ(logLines().size(), 1u);
        EXPECT_NE(logLines()[0].find(c.name), std::string::npos) << logLines()[0];
    }
    clearLog();
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    // Each of the two null arguments logs one line of its own.
    EXPECT_EQ(logLines().size(), 2u);
}

TEST_F(SpriteTest, FailedFrameChangeKeepsWhatTheSpriteShowed) {
    Sprite* s = Sprite::create("box.png");
    ASSERT_NE(s, nullptr);
    // A name that finds no frame answers false, and the checks after it expect the rect, size and
    // texture of "box.png" to be still in place.
    EXPECT_FALSE(s->setSpriteFrame("no-frame.png"));
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 20, 10));
    EXPECT_EQ(s->getContentSize(), Size(20, 10));
    EXPECT_NE(s->getTexture(), nullptr);
}
