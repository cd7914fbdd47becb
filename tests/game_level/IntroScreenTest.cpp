// The level intro: the earned stars, and play with and without a life.
#include <gtest/gtest.h>

#include "ScreenTest.h"
#include "board/KernelGame.h"
#include "dialogs/GetLifeScene.h"
#include "economy/purchaseAPI.h"
#include "engine/UserDefault.h"
#include "level/GameScene.h"
#include "engine/Menu.h"
#include "level/TipScene.h"
#include "map/LevelsScene.h"
#include "level/TopGame.h"
#include "storage/VellumFileUtils.h"

namespace {

// Opens the level intro on a chosen level and checks when its stars light and where its play
// button and keys lead. openIntro() stores the stars first, then selects the level, which reads
// them, and then runs the scene, whose instance is reached through TipScene_Delegate. The tests
// set the number of lives beforehand, press a button or key, and step past each animation to see
// which screen is left.
class IntroScreen : public ScreenTest {
protected:
    TipScene* openIntro(int level, int storedStars) {
        if (storedStars) VellumFileUtils::saveIntegerDataToSD(("SD_LEVEL_SCORE_1_" + std::to_string(level)).c_str(), storedStars);
        EXPECT_TRUE(selectLevelForPlay(level));
        runScene(TipScene::createScene());
        return TipScene::TipScene_Delegate;
    }
};

// The panel needs 0.9 s to pop in, then one star lights every 0.15 s. With two stars the counts at
// 0.9, 1.05, 1.2 and 1.35 s are 0, 1, 2 and 2.
TEST_F(IntroScreen, EarnedStarsLightOneAfterAnotherOnceThePanelHasPopped) {
    struct Case {
        int stars;
        std::vector<int> litAt;  // lit stars at 0.9 s (end of the pop-in) + 0, 0.15, 0.3, 0.45 s
    };
    int level = 7;
    for (const Case& c : {Case{0, {0, 0, 0, 0}}, Case{2, {0, 1, 2, 2}}, Case{3, {0, 1, 2, 3}}}) {
        SCOPED_TRACE(c.stars);
        m_hostCalls.clear();
        // Each case takes a fresh level, so stars stored for one case cannot show up in the next.
        TipScene* intro = openIntro(level++, c.stars);
        ASSERT_NE(intro, nullptr);
        EXPECT_TRUE(hostCalled("host: TriggerPointCallBack(2)"));
        step(0.9f);
        for (size_t i = 0; i < c.litAt.size(); ++i) {
            EXPECT_EQ(intro->litStars(), c.litAt[i]) << "step " << i;
            step(0.15f);
        }
        step(2.f);
        EXPECT_EQ(intro->litStars(), c.stars);
    }
}

TEST_F(IntroScreen, PlayWithoutALifeLeavesTheIntroInPlace) {
    startEconomy(0, 0);
    // Unlimited time would allow play with no lives, so the test means nothing unless it is off.
    ASSERT_FALSE(purchaseAPI::isInUnlimitedTime());
    TipScene* intro = openIntro(3, 0);
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    step(1.f);
    // Measured after the pop-in has ended, so a later difference can only come from the play
    // button moving the panel.
    const eng::Vec2 home = intro->panel()->getPosition();
    tap(intro->playButton());
    step(1.f);
    GetLifeScene* getLives = find<GetLifeScene>();
    ASSERT_NE(getLives, nullptr) << "the get-lives screen is pushed over the intro";
    EXPECT_FALSE(hostCalled("host: gameLevelStart(3)"));
    tap(getLives->closeButton());
    step(0.1f);
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), scene);
    EXPECT_EQ(TipScene::TipScene_Delegate, intro);
    EXPECT_EQ(intro->panel()->getPosition(), home);
    // Still usable: another press tries again.
    tap(intro->playButton());
    step(1.f);
    EXPECT_NE(find<GetLifeScene>(), nullptr);
}

// Starting happens in two stages. By 0.3 s the host has been told, the chosen tools are cleared
// and the level 4 flag is set in memory and in the store; the game scene itself appears only after
// the fade, by 0.75 s.
TEST_F(IntroScreen, PlayWithALifeStartsTheLevelAfterItsFade) {
    startEconomy(1, 0);
    writeMap({"11 21 31", "21 31 11", "31 11 21"}, 4);
    // Leftover non-zero tools, so that the zero sum below proves they were cleared.
    TopGame::m_init_tool[0] = 2;
    TopGame::m_init_tool[2] = 5;
    TipScene* intro = openIntro(4, 1);
    step(1.f);
    tap(intro->playButton());
    step(0.3f);  // the panel's exit
    EXPECT_TRUE(hostCalled("host: gameLevelStart(4)"));
    EXPECT_EQ(TopGame::m_init_tool[0] + TopGame::m_init_tool[1] + TopGame::m_init_tool[2], 0);
    EXPECT_TRUE(KernelGame::HasPlay_4_Level);
    EXPECT_TRUE(eng::UserDefault::getInstance()->getBoolForKey("HasPlay_4_Level", false));
    EXPECT_EQ(find<GameScene>(), nullptr);
    step(0.45f);  // the fade
    EXPECT_NE(find<GameScene>(), nullptr);
    EXPECT_EQ(TipScene::TipScene_Delegate, nullptr);
}

// Closing must lead back to the world map, so its delegate has to be set once the intro's is no
// longer this one.
TEST_F(IntroScreen, AnyReleasedKeyClosesTheIntro) {
    startEconomy(5, 0);
    TipScene* intro = openIntro(2, 0);
    step(1.f);
    pressKey(eng::KeyCode::KEY_SPACE);
    step(0.5f);
    EXPECT_NE(TipScene::TipScene_Delegate, intro);
    EXPECT_NE(LevelsScene::LevelsScene_delegate, nullptr);
}

}  // namespace
