// The level rules kept by the heads-up display: stars and the bar, collected
// icons arriving in their slots, moves, and the stored result of a win.
#include <gtest/gtest.h>

#include <functional>

#include "SceneTest.h"
#include "board/KernelGame.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/UserDefault.h"
#include "level/GameScene.h"
#include "level/TopGame.h"
#include "map/LevelsScene.h"
#include "storage/PropSystemZOP.h"
#include "storage/VellumFileUtils.h"

namespace {

using eng::Vec2;

// Drives the display through a real game scene and checks what it leaves in TopGame's static
// state, its labels and its node tree. The first test needs no scene: it points the static target
// fields at its own arrays and calls the ratio functions directly. The others mostly call open(),
// feed the display by hand with calls such as CollectCandy(), and use step() to advance time until
// an animation has just not ended or has just ended. StoredResult adds a seeded store, reloaded
// after the result so that the checks see what reached the disk.
const std::vector<std::string> kSmallBoard = {"41 51 41", "51 41 51", "41 51 41"};

// The ratio is the collected sum over the target sum, with type 3 weighted double on both sides.
// For targets 20 and 40 with scores 10 and 40 that gives (20 + 40) / (40 + 40) = 0.75, one star;
// unweighted it would be 50 / 60 = 0.83, already two. The other rows sit on both sides of the
// thresholds 0.6, 0.83 and 1.18.
TEST(StarTable, BarPercentageAndStarsFromTheTargets) {
    struct Case {
        const char* what;
        std::vector<_Target> targets;
        std::vector<int> scores;
        int percent, stars;
    } cases[] = {
        {"35 of 30 red", {{11, 30}}, {35}, 80, 2},
        {"36 of 30 red", {{11, 30}}, {36}, 86, 3},
        {"cakes count double", {{3, 20}, {0, 40}}, {10, 40}, 50, 1},
        {"just below 0.6", {{11, 100}}, {59}, 26, 0},
        {"the first star steps the bar to 40", {{11, 100}}, {60}, 40, 1},
        {"just below 0.83", {{11, 100}}, {82}, 55, 1},
        {"the second star steps it to 58", {{11, 100}}, {83}, 58, 2},
        {"just below 1.18", {{11, 100}}, {117}, 80, 2},
        {"the third star steps it to 85", {{11, 100}}, {118}, 85, 3},
        {"full at 1.43", {{11, 100}}, {143}, 100, 3},
        {"beyond full is passed on", {{11, 100}}, {200}, 134, 3},
        {"nothing collected", {{11, 30}, {-1, 10}}, {0, 0}, 0, 0},
    };
    for (Case& c : cases) {
        // The static field takes a bare pointer into the case's vector, so the cases array has to
        // outlive every call that reads the targets.
        TopGame::m_targets = c.targets.data();
        TopGame::m_target_num = int(c.targets.size());
        TopGame::m_scores = c.scores;
        const float ratio = TopGame::targetRatio();
        EXPECT_EQ(TopGame::barPercentageFor(ratio), c.percent) << c.what;
        EXPECT_EQ(TopGame::starsFor(ratio), c.stars) << c.what;
    }
    // The target pointer is still set here, so the count alone must make the ratio 0 instead of
    // dividing by an empty sum.
    TopGame::m_target_num = 0;
    EXPECT_EQ(TopGame::targetRatio(), 0.f) << "no targets, no progress";
}

class Hud : public SceneTest {
protected:
    // Level 900 lies beyond the 150 records of the level table, so the level state comes from
    // these arguments and not from a record. The result can be null, which is why the tests assert
    // on it before use.
    TopGame* open(std::vector<_Target> targets, int moves = 20, int level = 900) {
        openScene(kSmallBoard, moves, std::move(targets), level);
        return TopGame::getTopGame();
    }
    eng::AudioEngine* audio() { return eng::AudioEngine::getInstance(); }
};

// Stars follow the ratio of collected to wanted candies: 20 of 30 is 0.67, past 0.6 and worth one
// star; 36 of 30 is 1.2, past 1.18 and worth three. m_star starts with the stored stars and is
// overwritten by the first award, so it drops from 2 to 1 here.
TEST_F(Hud, StarsAreAwardedInTurnAndNeverTakenBack) {
    TopGame* hud = open({{11, 30}});
    // A lit star of its own, told apart from every other placeholder.
    eng::Texture2D* texture = eng::TextureCache::getInstance().addImage("piece.png");
    eng::SpriteFrame* lit = eng::SpriteFrame::create(texture, eng::Rect(0, 0, 10, 10), false, Vec2(), eng::Size(10, 10));
    // The frame has to be in the cache under this name before the first award, because the search
    // below recognises a lit marker by this very frame.
    eng::SpriteFrameCache::getInstance().addSpriteFrame(lit, "show_star1.png");
    ASSERT_NE(hud, nullptr);
    TopGame::m_star = 2;  // the stored stars of the level, from its selection
    hud->CollectCandy(11, 20, Vec2(400, 600));
    EXPECT_EQ(hud->starsShown(), 1);
    EXPECT_EQ(TopGame::m_star, 1);
    EXPECT_EQ(hud->barPercentage(), 44);
    // The total goes from 20 to 36, so a single call crosses both remaining thresholds and has to
    // award two stars at once.
    hud->CollectCandy(11, 16, Vec2(400, 600));  // 36: straight to three
    EXPECT_EQ(hud->starsShown(), 3);
    EXPECT_EQ(TopGame::m_star, 3);
    EXPECT_EQ(hud->barPercentage(), 86);
    EXPECT_EQ(TopGame::m_last_scores[0], 36);
    // The marker lights when its burst has played.
    step(1.0f);
    int litMarkers = 0;
    // A std::function is needed because the lambda calls itself. It visits the whole tree under
    // the display, so the markers are found at any depth.
    std::function<void(eng::Node*)> count = [&](eng::Node* node) {
        if (auto* sprite = dynamic_cast<eng::Sprite*>(node); sprite && sprite->isFrameDisplayed(lit)) ++litMarkers;
        for (eng::Node* child : node->getChildren()) count(child);
    };
    count(hud);
    EXPECT_EQ(litMarkers, 3);
}

// A collected icon has two counts: m_scores changes during the call and decides the win, while
// arrivedInSlot() and the label follow when the flight ends. Keeping them apart lets the label
// wait for the icon without delaying the rules.
TEST_F(Hud, IconsArriveInTheirSlotsAndTheLabelShowsWhatIsMissing) {
    TopGame* hud = open({{11, 3}, {-1, 2}, {66, 5}});
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(TopGame::m_target_lab[0], nullptr) << "the shipped bitmap fonts were not found";
    EXPECT_EQ(TopGame::m_target_lab[0]->getString(), "3");
    // Dropping the sounds requested while the scene opened lets the later comparison demand
    // exactly one effect.
    audio()->clearRequests();

    hud->CollectCandy(11, 2, Vec2(400, 600));
    EXPECT_EQ(TopGame::m_scores[0], 2) << "counted at once";
    EXPECT_EQ(hud->arrivedInSlot(0), 0) << "shown only when the icon arrives";
    EXPECT_TRUE(audio()->playedEffects().empty());
    step(1.0f);  // the first flight lasts 0.9 + 0.1 x 2
    EXPECT_EQ(hud->arrivedInSlot(0), 0);
    // The time is now 1.2 s, past the 1.1 s flight, so both candies land together and the label
    // shows 3 - 2 = 1.
    step(0.2f);
    EXPECT_EQ(hud->arrivedInSlot(0), 2);
    EXPECT_EQ(TopGame::m_target_lab[0]->getString(), "1");
    EXPECT_EQ(audio()->playedEffects(), std::vector<std::string>{"collect.mp3"});

    // Over-collecting: the label stays at 0 and the tick stays shown.
    hud->CollectCandy(11, 1, Vec2(400, 600));
    hud->CollectCandy(11, 1, Vec2(400, 600));
    // Long enough for both flights to land. The score reaches 4 of 3, and the label is held at 0
    // instead of showing -1.
    step(1.5f);
    EXPECT_EQ(TopGame::m_scores[0], 4);
    EXPECT_EQ(TopGame::m_target_lab[0]->getString(), "0");
    EXPECT_FALSE(TopGame::m_target_lab[0]->isVisible());
    EXPECT_TRUE(TopGame::m_target_tick[0]->isVisible());

    // Jam arrives at once; sugar-packed progress is not counted here.
    hud->CollectCandy(-1, 1, Vec2(400, 600));
    EXPECT_EQ(hud->arrivedInSlot(1), 1);
    EXPECT_EQ(TopGame::m_scores[1], 1);
    hud->CollectCandy(66, 1, Vec2(400, 600));
    EXPECT_EQ(TopGame::m_scores[2], 0);
    // The flags come from the target list: 66 is in it, and no cake type is.
    EXPECT_TRUE(hud->m_hasSugarTarget);
    EXPECT_FALSE(hud->m_hasCakeTarget);
    // The scores are 4, 1 and 0 against targets of 3, 2 and 5, so one surplus does not make up for
    // the other two slots.
    EXPECT_FALSE(hud->checkWin());
    TopGame::m_scores = {3, 2, 5};
    EXPECT_TRUE(hud->checkWin());
}

// Each updateWhere() takes one move. The level starts with a single move, so the second call meets
// the lower bound and must leave both the counter and its label at 0.
TEST_F(Hud, MovesAndPoints) {
    TopGame* hud = open({{11, 3}}, 1);
    ASSERT_NE(hud, nullptr);
    hud->updateWhere();
    EXPECT_EQ(TopGame::m_moves, 0);
    hud->updateWhere();
    EXPECT_EQ(TopGame::m_moves, 0) << "no moves below 0";
    EXPECT_EQ(TopGame::lab_moves_times->getString(), "0");
    TopGame::AddScore(20);
    TopGame::AddScore(150);
    EXPECT_EQ(TopGame::Game_Score, 170);
    EXPECT_EQ(TopGame::Game_ScoreLab->getString(), "170");
}

// The bottle is used before the scene exists and is spent in two steps. Its flag is cleared as the
// banner goes, between 2.3 and 2.5 s, while the counter still shows 10; the five moves have been
// added by 3.5 s.
TEST_F(Hud, TheMovesBottleAddsFiveWhenTheGoalBannerHasGone) {
    PropSystemZOP::getInstence()->useProp_Bottlemove();
    ASSERT_TRUE(PropSystemZOP::getInstence()->getUse_bottlemove());
    writeMap(kSmallBoard, 900);
    m_show = {{11, 20}, {21, 20}, {31, 20}};
    // TopGame keeps only a pointer to these targets, so the vector must stay alive and unresized
    // while the scene runs.
    std::vector<_Target> targets = {{11, 3}};
    TopGame::m_level = 900;
    TopGame::m_show = m_show.data();
    TopGame::m_show_num = 3;
    TopGame::m_targets = targets.data();
    TopGame::m_target_num = 1;
    // One score slot for each target, in the same order as the target list.
    TopGame::m_scores = {0};
    TopGame::m_moves = 10;
    runScene(GameScene::createScene());
    step(2.3f);
    EXPECT_NE(TopGame::getTopGame()->getChildByTag(1112), nullptr) << "the goal banner is still up";
    step(0.2f);
    EXPECT_EQ(TopGame::getTopGame()->getChildByTag(1112), nullptr);
    EXPECT_FALSE(PropSystemZOP::getInstence()->getUse_bottlemove());
    EXPECT_EQ(TopGame::m_moves, 10);
    step(1.0f);
    EXPECT_EQ(TopGame::m_moves, 15);
}

// The scene is run directly so that the banner can be watched from its first frame. Positions are
// compared in world space, because the panel is a child of the dimmer and the display that carries
// both is itself sliding in.
TEST_F(Hud, TheGoalBannerRisesOnTheScreenWithEachTargetAndItsCount) {
    writeMap(kSmallBoard, 900);
    m_show = {{11, 20}, {21, 20}, {31, 20}};
    std::vector<_Target> targets = {{11, 12}, {21, 7}};
    TopGame::m_level = 900;
    TopGame::m_show = m_show.data();
    TopGame::m_show_num = 3;
    TopGame::m_targets = targets.data();
    TopGame::m_target_num = 2;
    TopGame::m_scores = {0, 0};
    TopGame::m_moves = 10;
    runScene(GameScene::createScene());
    const eng::Director* director = eng::Director::getInstance();
    const Vec2 origin = director->getVisibleOrigin();
    const eng::Size visible = director->getVisibleSize();
    auto* dimmer = TopGame::getTopGame()->getChildByTag(1112);
    ASSERT_NE(dimmer, nullptr);
    ASSERT_EQ(dimmer->getChildrenCount(), 1u);
    eng::Node* panel = dimmer->getChildren()[0];
    const Vec2 centre = origin + Vec2(visible.width / 2, visible.height / 2);
    for (float at : {0.1f, 0.6f}) {
        // Steps add up, so the second round advances only 0.5 s to reach 0.6 s.
        step(at - (at > 0.5f ? 0.1f : 0.f));
        SCOPED_TRACE(at);
        // The dimmer stays on the screen while the display slides in.
        EXPECT_NEAR(dimmer->convertToWorldSpace(Vec2::ZERO).y, origin.y, 0.5f);
    }
    // Up from 400 below the centre by 700, resting between its hops.
    EXPECT_NEAR(panel->getParent()->convertToWorldSpace(panel->getPosition()).y, centre.y + 300, 0.5f);
    EXPECT_NEAR(panel->getParent()->convertToWorldSpace(panel->getPosition()).x, centre.x, 0.5f);
    // The displayed opacity includes what a parent passes down, so 255 shows that the dimmer's
    // transparency does not reach the panel.
    EXPECT_EQ(panel->getDisplayedOpacity(), 255) << "the panel is not as see-through as the dimmer";
    std::vector<std::string> counts;
    std::function<void(eng::Node*)> walk = [&](eng::Node* n) {
        if (auto* label = dynamic_cast<eng::Label*>(n)) counts.push_back(label->getString());
        for (eng::Node* child : n->getChildren()) walk(child);
    };
    // The walk goes depth first in child order, so the expected counts also fix the order of the
    // targets on the panel.
    walk(panel);
    EXPECT_EQ(counts, (std::vector<std::string>{"12", "7"}));
}

// Marker positions are in the bar's own coordinates, which is why they are compared with its
// content size and not with the screen.
TEST_F(Hud, TheStarsSitOnTheBarBelowTheMedallionAndTheCountsBesideTheirIcons) {
    TopGame* hud = open({{11, 30}, {21, 12}});
    ASSERT_NE(hud, nullptr);
    eng::Node* bar = hud->progressBar();
    ASSERT_NE(bar, nullptr);
    const eng::Size size = bar->getContentSize();
    ASSERT_GT(size.width, 0);
    float lastX = -1;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Vec2 at = hud->starMarker(i)->getPosition();
        EXPECT_FLOAT_EQ(at.y, size.height / 2) << "on the bar, not floating below it";
        EXPECT_GT(at.x, lastX) << "left to right along the fill";
        EXPECT_LE(at.x, size.width);
        lastX = at.x;
    }
    // The medallion (the character's picture) is 190 high around (-2, -66).
    EXPECT_LT(bar->getPositionY(), -66 - 95) << "below the medallion";
    for (int i = 0; i < 2; ++i) {
        const Vec2 icon = TopGame::m_target_sp[i]->getPosition();
        const Vec2 label = TopGame::m_target_lab[i]->getPosition();
        EXPECT_GT(label.x - icon.x, 20.f) << "the count does not cover its icon's middle";
    }
}

// Each praise has its own tag: -3665 for good, -3666 for wonderful and -3667 for perfect. A
// stronger one removes the weaker ones still showing, so at the end just the last is left.
TEST_F(Hud, PraiseReplacesWeakerPraise) {
    TopGame* hud = open({{11, 3}});
    ASSERT_NE(hud, nullptr);
    hud->ShowGood();
    hud->Showwonderful();
    EXPECT_EQ(hud->getChildByTag(-3665), nullptr);
    EXPECT_NE(hud->getChildByTag(-3666), nullptr);
    hud->ShowGood();
    hud->ShowPerfect();
    EXPECT_EQ(hud->getChildByTag(-3665), nullptr);
    EXPECT_EQ(hud->getChildByTag(-3666), nullptr);
    EXPECT_NE(hud->getChildByTag(-3667), nullptr);
    step(1.1f);
    EXPECT_EQ(hud->getChildByTag(-3667), nullptr) << "gone after 1 s";
}

TEST_F(Hud, TheTargetCompleteBannerShowsFor2_1s) {
    TopGame* hud = open({{11, 3}});
    ASSERT_NE(hud, nullptr);
    // The display already has children of its own, so the banner's three nodes are counted against
    // this baseline.
    const size_t children = hud->getChildrenCount();
    audio()->clearRequests();
    hud->showHeroTime();
    EXPECT_EQ(hud->getChildrenCount(), children + 3);
    EXPECT_EQ(audio()->playedEffects(), std::vector<std::string>{"WinComplete.mp3"});
    step(2.0f);
    EXPECT_EQ(hud->getChildrenCount(), children + 3) << "grows, settles, holds 1.5 s";
    // This brings the total to 2.15 s, just past the banner's 2.1 s, and all three nodes must have
    // removed themselves.
    step(0.15f);
    EXPECT_EQ(hud->getChildrenCount(), children);
}

// ----------------------------------------------------------- stored results

class StoredResult : public Hud {
protected:
    // Wins level `level` with `stars` while `newest` is the highest playable level.
    void winLevel(int level, int stars, int newest, int storedStars = 0) {
        VellumFileUtils::saveIntegerDataToSD("SD_CURR_LEVEL_1.0", newest);
        VellumFileUtils::saveIntegerDataToSD(("SD_LEVEL_SCORE_1_" + std::to_string(level)).c_str(), storedStars);
        TopGame* hud = open({{11, 3}}, 20, level);
        ASSERT_NE(hud, nullptr);
        TopGame::m_star = stars;
        TopGame::win = true;
        hud->toOverScene(-1);
        // Counted in the store, written out with its next flush.
        passedLevels = eng::UserDefault::getInstance()->getIntegerForKey("UserGuobenciLevel", 0);
        reloadStore();  // the progress keys reached the disk at once
    }
    // A level without a stored result reads as 0 stars.
    static int stars(int level) {
        return VellumFileUtils::getIntegerDataFromSD(("SD_LEVEL_SCORE_1_" + std::to_string(level)).c_str(), 0);
    }
    // With nothing stored, level 1 counts as the newest playable level.
    static int newest() { return VellumFileUtils::getIntegerDataFromSD("SD_CURR_LEVEL_1.0", 1); }
    int passedLevels = 0;
};

// Level 5 is both the one won and the newest, so the newest moves to 6 and the passed counter
// grows by one. The free booster flag must stay off for this level.
TEST_F(StoredResult, AWinOfTheNewestLevelUnlocksTheNext) {
    winLevel(5, 2, 5);
    EXPECT_EQ(stars(5), 2);
    EXPECT_EQ(newest(), 6);
    EXPECT_EQ(passedLevels, 1);
    EXPECT_TRUE(LevelsScene::UnlockNewLevel_bool);
    EXPECT_FALSE(eng::UserDefault::getInstance()->getBoolForKey("LevelGet_FreeProp", false));
}

// Level 2 lies below the newest level 5, so the win raises its stars from 1 to 3 but leaves the
// unlock state and the passed counter alone.
TEST_F(StoredResult, AWinOfAnOlderLevelOnlyRaisesItsStars) {
    winLevel(2, 3, 5, 1);
    EXPECT_EQ(stars(2), 3);
    EXPECT_EQ(newest(), 5);
    EXPECT_EQ(passedLevels, 0);
    EXPECT_FALSE(LevelsScene::UnlockNewLevel_bool);
}

TEST_F(StoredResult, FewerStarsThanStoredKeepTheStored) {
    winLevel(2, 2, 5, 3);
    EXPECT_EQ(stars(2), 3);
}

TEST_F(StoredResult, TheFirstWinOfLevelThreeGivesAFreeBooster) {
    winLevel(3, 2, 3);
    EXPECT_TRUE(eng::UserDefault::getInstance()->getBoolForKey("LevelGet_FreeProp", false));
    EXPECT_EQ(newest(), 4);
}

// Three stars are set on purpose: had the loss stored them, stars(5) would read 3 after the reload
// instead of 0.
TEST_F(StoredResult, ALossStoresNothingAndStillOpensTheResult) {
    VellumFileUtils::saveIntegerDataToSD("SD_CURR_LEVEL_1.0", 5);
    TopGame* hud = open({{11, 3}}, 20, 5);
    ASSERT_NE(hud, nullptr);
    TopGame::m_star = 3;
    TopGame::win = false;
    // Taken before the call, as the result screen is recognised by the running scene no longer
    // being this one.
    eng::Scene* playing = eng::Director::getInstance()->getRunningScene();
    hud->toOverScene(-1);
    step(0.6f);
    EXPECT_NE(eng::Director::getInstance()->getRunningScene(), playing);
    reloadStore();
    EXPECT_EQ(stars(5), 0);
    EXPECT_EQ(newest(), 5);
    EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey("UserGuobenciLevel", 0), 0);
}

}  // namespace
