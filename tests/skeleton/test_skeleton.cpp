// Skeletal animation on the controllable clock: loading a character, the pose
// at given frames, looping, and what a bad description does.
#include <gtest/gtest.h>

#include <cmath>

#include "EngineTest.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/PlistReader.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "skeleton/SkeletonData.h"

using eng::SkeletonAnimation;

namespace {

class SkeletonTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::FileUtils::getInstance().setSearchPaths({std::string(OSR_FIXTURES_DIR) + "/skeleton/"});
        runScene(eng::Scene::create());
    }
    eng::Scene* scene() { return eng::Director::getInstance()->getRunningScene(); }
    // A "tiny" skeleton in the running scene, so its clock runs.
    SkeletonAnimation* loadTiny() {
        SkeletonAnimation* s = SkeletonAnimation::create("tiny");
        if (s) scene()->addChild(s);
        return s;
    }
};

bool showsFrame(eng::Node* bone, const std::string& frame) {
    auto* sprite = dynamic_cast<eng::Sprite*>(bone);
    return sprite && sprite->isFrameDisplayed(eng::SpriteFrameCache::getInstance().findSpriteFrame(frame));
}

}  // namespace

TEST_F(SkeletonTest, LoadsBonesIntoATreeInTheSetupPose) {
    SkeletonAnimation* s = loadTiny();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getAnimationCount(), 4);
    EXPECT_EQ(s->getAnimationName(0), "wave");
    EXPECT_EQ(s->getAnimationName(4), "");
    EXPECT_EQ(s->findAnimation("hop"), 1);
    EXPECT_EQ(s->findAnimation("dance"), -1);
    EXPECT_FLOAT_EQ(s->getAnimationDuration(1), 0.5f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->getCurrentAnimation(), -1);

    eng::Node* body = s->getBone("body");
    eng::Node* arm = s->getBone("arm");
    eng::Node* hat = s->getBone("hat");
    ASSERT_TRUE(body && arm && hat);
    EXPECT_EQ(s->getBone("tail"), nullptr);
    // The arm is listed before its parent in the file.
    EXPECT_EQ(body->getParent(), s);
    EXPECT_EQ(arm->getParent(), body);
    EXPECT_EQ(hat->getParent(), body);
    EXPECT_TRUE(showsFrame(body, "body.png"));
    EXPECT_TRUE(showsFrame(arm, "arm.png"));
    EXPECT_EQ(dynamic_cast<eng::Sprite*>(hat), nullptr);  // no frame: a plain node

    EXPECT_EQ(body->getPosition(), eng::Vec2(0, 20));
    EXPECT_EQ(body->getAnchorPoint(), eng::Vec2(0.5f, 0.f));
    EXPECT_EQ(arm->getPosition(), eng::Vec2(12, 8));
    EXPECT_EQ(arm->getAnchorPoint(), eng::Vec2(0.f, 0.5f));
    EXPECT_EQ(arm->getLocalZOrder(), 1);
    EXPECT_EQ(hat->getLocalZOrder(), -1);
    EXPECT_EQ(hat->getScaleX(), 2.f);
    EXPECT_EQ(hat->getScaleY(), 1.f);
    EXPECT_EQ(body->getOpacity(), 255);
    // Bones draw behind or in front of their parent's image by z.
    EXPECT_EQ(body->getChildren().front(), hat);
}

TEST_F(SkeletonTest, PoseFollowsTheKeysFrameByFrame) {
    SkeletonAnimation* s = loadTiny();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->playAnimation(0, false));
    eng::Node* arm = s->getBone("arm");
    eng::Node* body = s->getBone("body");
    struct Sample {
        int frame;  // total frames of 1/60 s stepped so far
        float rotation;
        int opacity;
        const char* bodyFrame;
    };
    const Sample samples[] = {
        {0, 0.f, 55, "body.png"},         // opacity: before its only key, held
        {14, -42.f, 55, "body.png"},
        {15, -45.f, 55, "body_blink.png"},  // the frame key at 0.25 s
        {30, -90.f, 55, "body_blink.png"},
        {45, -45.f, 55, "body.png"},        // the frame key at 0.75 s
        {59, -3.f, 55, "body.png"},
    };
    int stepped = 0;
    for (const Sample& sample : samples) {
        SCOPED_TRACE("frame " + std::to_string(sample.frame));
        frames(sample.frame - stepped);
        stepped = sample.frame;
        EXPECT_TRUE(s->isPlaying());
        EXPECT_NEAR(arm->getRotation(), sample.rotation, 1e-3);
        EXPECT_EQ(arm->getOpacity(), sample.opacity);
        EXPECT_TRUE(showsFrame(body, sample.bodyFrame));
        // Fields no key carries keep the setup pose.
        EXPECT_EQ(arm->getPosition(), eng::Vec2(12, 8));
        EXPECT_EQ(body->getPosition(), eng::Vec2(0, 20));
    }
    // Ends on the frame that reaches 1 s, in its final pose, and stays there.
    frames(1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->getAnimationTime(), 1.f);
    EXPECT_NEAR(arm->getRotation(), 0.f, 1e-4);
    frames(10);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->getCurrentAnimation(), 0);
}

TEST_F(SkeletonTest, LoopingWrapsAndSwitchingResetsToTheSetupPose) {
    SkeletonAnimation* s = loadTiny();
    ASSERT_NE(s, nullptr);
    eng::Node* body = s->getBone("body");
    ASSERT_TRUE(s->playAnimation(1, true));  // hop, 0.5 s
    frames(15);
    EXPECT_NEAR(body->getPositionY(), 60.f, 1e-3);
    EXPECT_NEAR(body->getScaleY(), 0.5f, 1e-4);
    frames(30);  // one loop later: 0.25 s into it again
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->getAnimationTime(), 0.25f, 1e-4);
    EXPECT_NEAR(body->getPositionY(), 60.f, 1e-3);

    // Mid-hop, the wave starts from the setup pose: the body is back down.
    ASSERT_TRUE(s->playAnimation(0, true));
    EXPECT_EQ(body->getPosition(), eng::Vec2(0, 20));
    EXPECT_EQ(body->getScaleY(), 1.f);
    EXPECT_EQ(s->getAnimationTime(), 0.f);
    frames(120);
    EXPECT_TRUE(s->isPlaying());

    // An index out of range changes nothing.
    clearLog();
    EXPECT_FALSE(s->playAnimation(s->getAnimationCount(), false));
    EXPECT_FALSE(s->playAnimation(-1, false));
    EXPECT_EQ(logLines().size(), 2u);
    EXPECT_EQ(s->getCurrentAnimation(), 0);
    EXPECT_TRUE(s->isPlaying());

    s->stopAnimation();
    EXPECT_FALSE(s->isPlaying());
    const float rotation = s->getBone("arm")->getRotation();
    frames(10);
    EXPECT_EQ(s->getBone("arm")->getRotation(), rotation);

    // An animation of no length ends on the next frame.
    ASSERT_TRUE(s->playAnimation(2, false));
    EXPECT_TRUE(s->isPlaying());
    frames(1);
    EXPECT_FALSE(s->isPlaying());
}

// A waiting window sleeps as long as the pose stays as it is: stepping that
// long changes it, stepping a little less changes nothing, not even the
// scene's revision (which would draw a frame for nothing).
TEST_F(SkeletonTest, ThePoseTellsHowLongItStaysAsItIs) {
    SkeletonAnimation* s = loadTiny();
    ASSERT_NE(s, nullptr);
    eng::Node* body = s->getBone("body");
    eng::ActionManager* actions = eng::Director::getInstance()->getActionManager();
    ASSERT_TRUE(s->playAnimation(s->findAnimation("rest"), false, true));
    EXPECT_TRUE(actions->motion().onlyIdle);
    struct Change {
        double quiet;  // how long the pose holds from here
        float y;       // then the body's height
        const char* frame;
    };
    const Change changes[] = {
        {0.5, 22.5f, "body.png"},         // held to 0.4 s, shown from the step after it
        {0.05, 22.5f, "body_blink.png"},  // the frame key between two steps
        {0.05, 25.f, "body_blink.png"},   // one step of the rate
        {0.1, 27.5f, "body_blink.png"},
        {0.1, 30.f, "body_blink.png"},
    };
    double late = 0;  // how far each step went past the change before
    for (const Change& change : changes) {
        SCOPED_TRACE(change.y);
        ASSERT_NEAR(actions->motion().quietFor, change.quiet - late, 1e-4);
        const uint64_t revision = eng::Node::sceneRevision();
        eng::Director::getInstance()->mainLoop(float(change.quiet - late - 0.005));
        EXPECT_EQ(eng::Node::sceneRevision(), revision);
        eng::Director::getInstance()->mainLoop(0.006f);
        EXPECT_NEAR(body->getPositionY(), change.y, 1e-3);
        EXPECT_TRUE(showsFrame(body, change.frame));
        late = 0.001;
    }
    // Held to the end, then nothing is left to wait for.
    EXPECT_NEAR(actions->motion().quietFor, 0.2 - 0.001, 1e-3);
    eng::Director::getInstance()->mainLoop(0.2f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(actions->motion().any);

    // An animation that is not idle keeps the window at its full rate, and
    // removing the node's actions stops it.
    ASSERT_TRUE(s->playAnimation(0, false));
    EXPECT_FALSE(actions->motion().onlyIdle);
    EXPECT_EQ(actions->motion().quietFor, 0.0);
    s->stopAllActions();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(SkeletonTest, TimeStandsStillOffStage) {
    SkeletonAnimation* s = SkeletonAnimation::create("tiny");
    ASSERT_NE(s, nullptr);
    eng::RefPtr<SkeletonAnimation> keep(s);
    s->playAnimation(0, false);
    frames(30);
    EXPECT_EQ(s->getAnimationTime(), 0.f);
    scene()->addChild(s);
    frames(30);
    EXPECT_NEAR(s->getAnimationTime(), 0.5f, 1e-4);
}

TEST_F(SkeletonTest, MissingFilesAnswerNothingAndNameTheFile) {
    clearLog();
    EXPECT_EQ(SkeletonAnimation::create("nobody"), nullptr);
    ASSERT_FALSE(logLines().empty());
    EXPECT_NE(logLines()[0].find("nobody.skel"), std::string::npos) << logLines()[0];
    // A description whose sheet is missing.
    clearLog();
    EXPECT_EQ(SkeletonAnimation::create("nosheet"), nullptr);
    ASSERT_FALSE(logLines().empty());
    EXPECT_NE(logLines()[0].find("nosheet0.plist"), std::string::npos) << logLines()[0];
}

TEST(SkeletonData, MalformedDescriptionsAreRefused) {
    const auto bones = [](const std::string& inner) {
        return "<plist><dict><key>bones</key><array>" + inner + "</array>" +
               "<key>animations</key><array/></dict></plist>";
    };
    const auto bone = [](const std::string& name, const std::string& parent) {
        return "<dict><key>name</key><string>" + name + "</string><key>parent</key><string>" + parent +
               "</string></dict>";
    };
    const auto withAnimation = [&](const std::string& anim) {
        return "<plist><dict><key>bones</key><array>" + bone("a", "") + "</array>" +
               "<key>animations</key><array>" + anim + "</array></dict></plist>";
    };
    struct Case {
        std::string text;
        std::string error;  // part of the message
    };
    const Case cases[] = {
        {"<plist><array/></plist>", "root"},
        {"<plist><dict/></plist>", "bones"},
        {"<plist><dict><key>bones</key><string>x</string></dict></plist>", "bones"},
        {bones("<dict/>"), "no name"},
        {bones(bone("a", "") + bone("a", "")), "twice"},
        {bones(bone("a", "ghost")), "ghost"},
        {bones(bone("a", "b") + bone("b", "c") + bone("c", "a")), "ancestor"},
        {bones(bone("a", "a")), "ancestor"},
        {withAnimation("<dict><key>duration</key><real>-1</real></dict>"), "negative"},
        {withAnimation("<dict><key>rate</key><real>-10</real></dict>"), "negative rate"},
        {withAnimation("<dict><key>tracks</key><array><dict><key>bone</key><string>z</string></dict></array></dict>"),
         "\"z\""},
        {withAnimation("<dict><key>tracks</key><array><dict><key>bone</key><string>a</string><key>keys</key>"
                       "<array><dict><key>x</key><real>1</real></dict></array></dict></array></dict>"),
         "\"t\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        eng::Value root;
        std::string error;
        ASSERT_TRUE(eng::PlistReader::readString(c.text, root, &error)) << error;
        eng::SkeletonData data;
        EXPECT_FALSE(eng::parseSkeleton(root, data, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_TRUE(data.bones.empty());
    }
}
