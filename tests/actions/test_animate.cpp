// Frame animation on a sprite: which frame shows on each game frame, loops,
// the end frame and restoring the original frame.
#include <gtest/gtest.h>

#include <vector>

#include "EngineTest.h"
#include "engine/Actions.h"
#include "engine/Animation.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"

using namespace eng;

namespace {

class AnimateTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Scene* scene = Scene::create();
        runScene(scene);
        // A 4 x 1 strip: frame i is pixel i; the sprite starts on the whole strip.
        texture = Texture2D::createWithPixels(4, 1, std::vector<uint8_t>(16, 255), "strip");
        for (int i = 0; i < 3; ++i)
            frameList.push_back(SpriteFrame::create(texture.get(), Rect(float(i), 0, 1, 1), false, Vec2(), Size(1, 1)));
        sprite = Sprite::createWithTexture(texture.get());
        scene->addChild(sprite);
    }

    // Index of the animation frame the sprite shows, -1 for none of them.
    int shown() const {
        for (size_t i = 0; i < frameList.size(); ++i)
            if (sprite->isFrameDisplayed(frameList[i].get())) return int(i);
        return -1;
    }

    RefPtr<Texture2D> texture;
    std::vector<RefPtr<SpriteFrame>> frameList;
    Sprite* sprite = nullptr;

    std::vector<SpriteFrame*> frameVector() const {
        std::vector<SpriteFrame*> out;
        for (const auto& f : frameList) out.push_back(f.get());
        return out;
    }
};

TEST_F(AnimateTest, EachFrameShowsFromItsTimeAndTheLastStaysAtTheEnd) {
    // 0.15 s per frame is 9 game frames; three loops of three frames take 81.
    // (Frame 9 is where float progress lands just short of the second frame's time.)
    sprite->runAction(Animate::create(Animation::createWithSpriteFrames(frameVector(), 0.15f, 3)));
    for (int f = 1; f <= 81; ++f) {
        frames(1);
        SCOPED_TRACE(f);
        EXPECT_EQ(shown(), std::min(f / 9, 8) % 3);
    }
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, RestoresTheOriginalFrameWhenAskedAtEndAndOnStop) {
    const Rect whole = sprite->getTextureRect();
    RefPtr<Animation> animation = Animation::createWithSpriteFrames(frameVector(), 0.1f);  // used twice
    animation->setRestoreOriginalFrame(true);
    sprite->runAction(Animate::create(animation.get()));
    frames(7);
    EXPECT_EQ(shown(), 1);
    frames(11);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(sprite->getTextureRect(), whole);

    Action* again = sprite->runAction(Animate::create(animation.get()));
    frames(3);
    EXPECT_EQ(shown(), 0);
    sprite->stopAction(again);
    EXPECT_EQ(sprite->getTextureRect(), whole);
}

TEST_F(AnimateTest, RepeatsForeverAndPlaysBackwardsWhenReversed) {
    RefPtr<Animate> forward = Animate::create(Animation::createWithSpriteFrames(frameVector(), 0.1f));
    Action* loop = sprite->runAction(RepeatForever::create(forward.get()));
    frames(61);  // the fourth run is 0.117 s in: its second frame
    EXPECT_EQ(shown(), 1);
    sprite->stopAction(loop);

    sprite->runAction(forward->reverse());
    frames(1);
    EXPECT_EQ(shown(), 2);
    frames(12);
    EXPECT_EQ(shown(), 0);
}

}  // namespace

// A waiting window sleeps until a looping animation's next frame is due:
// stepping that long shows the next frame, stepping a little less shows none.
TEST_F(AnimateTest, ALoopTellsHowLongItsFrameStillShows) {
    RefPtr<Action> loop(RepeatForever::create(Animate::create(Animation::createWithSpriteFrames(frameVector(), 0.15f))));
    sprite->runAction(loop.get());
    ActionManager* actions = Director::getInstance()->getActionManager();
    frames(1);
    for (int change = 1; change <= 7; ++change) {
        SCOPED_TRACE(change);
        const int before = shown();
        const double quiet = actions->motion().quietFor;
        ASSERT_GT(quiet, 0.01);
        ASSERT_LE(quiet, 0.15 + 1e-6);
        Director::getInstance()->mainLoop(float(quiet - 0.005));
        EXPECT_EQ(shown(), before);
        Director::getInstance()->mainLoop(0.006f);
        EXPECT_EQ(shown(), (before + 1) % 3);
    }
    // A tween changes its target every frame; a paused one moves nothing.
    sprite->runAction(ScaleTo::create(1.f, 2.f));
    EXPECT_EQ(actions->motion().quietFor, 0.0);
    EXPECT_FALSE(actions->motion().onlyIdle);
    actions->pauseTarget(sprite);
    EXPECT_FALSE(actions->motion().any);
}
