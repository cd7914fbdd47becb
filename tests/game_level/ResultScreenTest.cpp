// The result screen: the best value, the life a win gives back, and where next
// and replay lead.
#include <gtest/gtest.h>

#include <algorithm>

#include "ScreenTest.h"
#include "dialogs/GetLifeScene.h"
#include "economy/LifeSystem.h"
#include "economy/purchaseAPI.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Audio.h"
#include "engine/UserDefault.h"
#include "level/GameScene.h"
#include "level/OverScene.h"
#include "level/TipScene.h"
#include "level/TopGame.h"
#include "map/LevelsScene.h"
#include "storage/VellumFileUtils.h"

namespace {

// Each test stages a finished play with finishPlay instead of playing the board, then checks the
// screen, the stored values and the recorded host calls.
class ResultScreen : public ScreenTest {
protected:
    // A play of `level` ends: the display stores the result and opens the
    // result screen, which has sprung into place when this answers.
    OverScene* finishPlay(int level, bool won, int stars, std::vector<int> scores) {
        EXPECT_TRUE(selectLevelForPlay(level));
        eng::Scene* scene = eng::Scene::create();
        TopGame* hud = TopGame::create();
        scene->addChild(hud);
        runScene(scene);
        // Set last, once the display is built and its scene runs, so nothing done on the way in
        // can replace them before toOverScene uses them.
        TopGame::m_scores = std::move(scores);
        TopGame::m_star = stars;
        TopGame::win = won;
        hud->toOverScene(-1);
        // Two waits in one: 0.6 s for the change of scene, then 1 s for the panel to spring in.
        step(0.6f + 1.f);
        // This is the screen's own static pointer, so callers check it for null before they use
        // it.
        return OverScene::OverScene_delegete;
    }
    // Seeds the same storage that storedInt reads. It is separate from UserDefault, which conjian
    // reads.
    static void store(const std::string& key, int value) { VellumFileUtils::saveIntegerDataToSD(key.c_str(), value); }
    static int conjian() { return eng::UserDefault::getInstance()->getIntegerForKey("userConjianLife", 0); }
};

TEST_F(ResultScreen, BestValueCountsWinsAndLosses) {
    struct Case {
        bool won;
        int first;
        int best;
    };
    // Against a stored best of 10, a loss with 25 raises it to 25, a loss with 4 leaves 10, and a
    // win with 12 raises it to 12.
    for (const Case& c : {Case{false, 25, 25}, Case{false, 4, 10}, Case{true, 12, 12}}) {
        SCOPED_TRACE(c.first);
        // Put back to 10 for each case: the 25 left by the first one would otherwise hide the 12
        // of the third.
        store(OverScene::kBestKey, 10);
        ASSERT_NE(finishPlay(2, c.won, c.won ? 2 : 0, {c.first, 0}), nullptr);
        EXPECT_EQ(storedInt(OverScene::kBestKey), c.best);
        EXPECT_TRUE(hostCalled(std::string("host: gameLevelEnd(2, ") + (c.won ? "true" : "false") + ")"));
    }
}

TEST_F(ResultScreen, AWinGivesTheLifeBackAndLightsItsStarsOneByOne) {
    startEconomy(3, 0);
    // What the game scene does when the level starts.
    ASSERT_TRUE(purchaseAPI::costOneLife());
    // Marks the life as spent on this play. Lives go from 3 to 2 here, and the win must bring them
    // back to 3.
    TopGame::m_lifeSpent = true;
    // Starts at 1 so that the 0 expected after the win proves a reset and not just the fallback.
    eng::UserDefault::getInstance()->setIntegerForKey("userConjianLife", 1);
    // Drops earlier sound requests, because the effects are counted exactly below.
    eng::AudioEngine::getInstance()->clearRequests();

    OverScene* result = finishPlay(5, true, 2, {30, 20});
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(purchaseAPI::getCurLives(), 3);
    EXPECT_EQ(conjian(), 0);
    EXPECT_TRUE(hostCalled("host: TriggerPointCallBack(4)"));
    EXPECT_TRUE(result->nextButton()->isVisible());
    EXPECT_FALSE(result->replayButton()->isVisible());
    // The stars light up after the panel has arrived, each with its own sound, so two stars need
    // this extra time and give two effects.
    step(2.f);
    EXPECT_EQ(result->litStars(), 2);
    const auto played = eng::AudioEngine::getInstance()->playedEffects();
    EXPECT_EQ(std::count(played.begin(), played.end(), "get_Star.mp3"), 2);
    EXPECT_EQ(std::count(played.begin(), played.end(), "win.mp3"), 1);
}

TEST_F(ResultScreen, ALossKeepsTheLifeAndShowsWhatIsMissing) {
    startEconomy(3, 0);
    ASSERT_TRUE(purchaseAPI::costOneLife());
    eng::UserDefault::getInstance()->setIntegerForKey("userConjianLife", 1);

    // The level table asks for 30 and 20. A score of 31 meets the first target, while 12 leaves
    // the second one 20 - 12 = 8 short.
    OverScene* result = finishPlay(5, false, 1, {31, 12});
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(purchaseAPI::getCurLives(), 2);
    EXPECT_EQ(conjian(), 1);
    EXPECT_TRUE(hostCalled("host: TriggerPointCallBack(3)"));
    EXPECT_FALSE(result->nextButton()->isVisible());
    EXPECT_TRUE(result->replayButton()->isVisible());
    // Replay takes over the place of the hidden next button.
    EXPECT_EQ(result->replayButton()->getPosition(), result->nextButton()->getPosition());
    const auto& slots = result->targetSlots();
    // Stops the test here on a wrong count, since both slots are indexed below.
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_TRUE(slots[0].met);
    EXPECT_FALSE(slots[1].met);
    EXPECT_EQ(slots[1].shown, 8);
    ASSERT_NE(slots[1].label, nullptr);
    EXPECT_EQ(slots[1].label->getString(), "8");
    EXPECT_EQ(result->litStars(), 1);
    // The score's star is shown dimmed, and nothing on the panel is lit bright.
    int dimmed = 0;
    // Looks at the panel's direct children only and counts those with exactly the dimmed opacity.
    for (eng::Node* child : result->panel()->getChildren())
        if (child->getOpacity() == OverScene::kScoreStarOpacity) ++dimmed;
    EXPECT_EQ(dimmed, 1);
}

TEST_F(ResultScreen, NextAfterTheNewestLevelGoesByTheMapAfterAnOlderOneToTheFollowingIntro) {
    struct Case {
        int current;  // highest playable level before the win
        bool viaMap;
    };
    // The newcomer's welcome would hold the unlock back.
    eng::UserDefault::getInstance()->setBoolForKey(LevelsScene::kWelcomeKey, false);
    // Level 5 is won both times. With 5 as the highest playable level the win unlocks level 6,
    // while with 9 level 6 was already open.
    for (const Case& c : {Case{5, true}, Case{9, false}}) {
        SCOPED_TRACE(c.current);
        store("SD_CURR_LEVEL_1.0", c.current);
        // Level 6's own record. finishPlay leaves m_star at 3, so the 1 expected at the end shows
        // that the intro's level was loaded.
        store("SD_LEVEL_SCORE_1_6", 1);
        clearLog();
        OverScene* result = finishPlay(5, true, 3, {40, 20});
        ASSERT_NE(result, nullptr);
        // The unlock is already flagged while the result screen is up, before next is pressed.
        EXPECT_EQ(LevelsScene::UnlockNewLevel_bool, c.viaMap);
        tap(result->nextButton());
        step(0.3f + 2 * kFrame);  // the panel's exit, then the scene change
        // While a fade runs, the transition itself is the running scene. The way to the map fades,
        // the direct way to the intro does not.
        const bool fading = dynamic_cast<eng::TransitionFade*>(eng::Director::getInstance()->getRunningScene());
        EXPECT_EQ(fading, c.viaMap);
        step(0.6f);
        EXPECT_EQ(LevelsScene::LevelsScene_delegate != nullptr, c.viaMap);
        // The map shows the unlock, then opens the new level's intro itself.
        if (c.viaMap) step(2.f);
        // The map has used up the flag by now; on the direct way it was never set.
        EXPECT_FALSE(LevelsScene::UnlockNewLevel_bool);
        EXPECT_NE(TipScene::TipScene_Delegate, nullptr);
        EXPECT_EQ(TopGame::m_level, 6);
        EXPECT_EQ(TopGame::m_star, 1);
        EXPECT_EQ(TopGame::m_moves, 20);
    }
}

TEST_F(ResultScreen, ReplayWithoutALifeStaysWithALifeStartsTheLevelAgain) {
    startEconomy(0, 0);
    // Replay builds a real board, so level 5 needs a map. No two neighbours in a row or column are
    // alike, so it starts without a run.
    writeMap({"11 21 31", "21 31 11", "31 11 21"}, 5);
    OverScene* result = finishPlay(5, false, 0, {3, 2});
    ASSERT_NE(result, nullptr);
    // Kept to show later that the same scene comes back and that its panel is at its old place.
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    const eng::Vec2 home = result->panel()->getPosition();
    tap(result->replayButton());
    step(1.f);
    GetLifeScene* getLives = find<GetLifeScene>();
    ASSERT_NE(getLives, nullptr) << "the get-lives screen is pushed over the result";
    // Without a life the level must not be reported as started.
    EXPECT_FALSE(hostCalled("host: gameLevelStart(5)"));
    tap(getLives->closeButton());
    step(0.1f);
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), scene);
    EXPECT_EQ(result->panel()->getPosition(), home);

    // One life is enough for the same button to go through now.
    purchase::LifeSystem::getInstance()->addLives(1);
    tap(result->replayButton());
    // The panel's exit takes 0.3 s and the scene change 0.6 s.
    step(0.3f + 0.6f);
    EXPECT_TRUE(hostCalled("host: gameLevelStart(5)"));
    EXPECT_NE(find<GameScene>(), nullptr);
    EXPECT_EQ(TopGame::m_level, 5);
}

// Without any of their pictures the screens are still built and work; each
// missing picture is only logged.
TEST_F(ResultScreen, MissingPicturesAreOnlyLogged) {
    // Takes out the placeholder frames that SetUp added.
    eng::SpriteFrameCache::getInstance().removeSpriteFrames();
    for (bool won : {true, false}) {
        SCOPED_TRACE(won);
        // Cleared for each pass, so the missing picture must be logged by the win and by the loss.
        clearLog();
        OverScene* result = finishPlay(4, won, 2, {30, 20});
        ASSERT_NE(result, nullptr);
        EXPECT_TRUE(logContains("Tipshow.png"));
        step(2.f);
        EXPECT_EQ(result->litStars(), 2);
    }
    ASSERT_TRUE(selectLevelForPlay(4));
    runScene(TipScene::createScene());
    TipScene* intro = TipScene::TipScene_Delegate;
    ASSERT_NE(intro, nullptr);
    step(2.f);
    // The intro lights as many stars as m_star holds, even with no star pictures.
    EXPECT_EQ(intro->litStars(), TopGame::m_star);
    intro->menuCloseCallback(nullptr);
    step(0.5f);
    // The closed intro may be gone, so its address is compared and never followed.
    EXPECT_NE(TipScene::TipScene_Delegate, intro);
}

}  // namespace
