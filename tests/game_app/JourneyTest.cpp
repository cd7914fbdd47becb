// A new player's first minutes, by touches alone: launch, loading, menu,
// level 1 won, the map with level 2's unlock and intro, back on the map, and
// level 1 played again from its node.
#include <gtest/gtest.h>

#include "FrontTest.h"
#include "app/AppDelegate.h"
#include "app/MainScene.h"
#include "board/KernelGame.h"
#include "engine/Menu.h"
#include "engine/UserDefault.h"
#include "level/GameScene.h"
#include "level/OverScene.h"
#include "level/TipScene.h"
#include "level/TopGame.h"
#include "map/DailyRewardLayer.h"
#include "map/LevelsScene.h"
#include "storage/Progress.h"

namespace {

using Journey = FrontTest;

TEST_F(Journey, FromAFreshFolderToASecondPlayOfLevelOne) {
    // Level 1: three reds wanted, and one swipe lines them up in the top row.
    writeMap({"11 21 11 41", "31 11 41 21", "21 41 31 31", "41 31 21 41"}, 1);
    // Its lessons are for the shipped board, not this one.
    GameScene::setTipsDone(1);
    AppDelegate app;
    AppDelegate::runFirstScene();
    AppDelegate::startGameServices();
    frames(1);

    ASSERT_TRUE(until([] { return find<MainScene>() != nullptr; }, 4.f));
    tap(find<MainScene>()->playButton());
    ASSERT_TRUE(until([] { return KernelGame::myKernelGame != nullptr && !KernelGame::ControlTouch; }, 5.f));
    step(2.5f);  // the goal banner
    KernelGame* board = KernelGame::myKernelGame;
    const eng::Vec2 from = board->convertToWorldSpace(board->getPoint(2, 1));
    drag(from, from + eng::Vec2(1, 40));
    ASSERT_TRUE(until([] { return OverScene::OverScene_delegete != nullptr; }, 60.f));
    EXPECT_TRUE(TopGame::win);
    step(3.f);  // the stars light up
    tap(OverScene::OverScene_delegete->nextButton());

    ASSERT_TRUE(until([] { return LevelsScene::LevelsScene_delegate != nullptr; }, 2.f));
    LevelsScene* map = LevelsScene::LevelsScene_delegate;
    EXPECT_EQ(Progress::currentLevel(), 2);
    // A newcomer is welcomed first; the unlock of level 2 follows.
    step(0.6f);
    ASSERT_NE(map->welcomeOkButton(), nullptr);
    tap(map->welcomeOkButton());
    ASSERT_TRUE(until([] { return TipScene::TipScene_Delegate != nullptr; }, 4.f));
    EXPECT_EQ(TopGame::m_level, 2);
    step(1.f);
    tap(TipScene::TipScene_Delegate->closeButton());

    ASSERT_TRUE(until([] { return LevelsScene::LevelsScene_delegate != nullptr; }, 2.f));
    // With the welcome over, the day's sign-in reward is offered: taken, then closed.
    ASSERT_TRUE(until([] { return find<DailyRewardLayer>() != nullptr; }, 1.f));
    step(1.f);
    tap(find<DailyRewardLayer>()->signInButton());
    step(2.f);  // the reward flies to its place
    tap(find<DailyRewardLayer>()->closeButton());
    ASSERT_TRUE(until([] { return find<DailyRewardLayer>() == nullptr; }, 2.f));
    EXPECT_GE(Progress::storedStars(1), 1);
    map = LevelsScene::LevelsScene_delegate;
    int stars = 0;
    for (eng::Node* child : map->levelNode(1)->getChildren()) stars += dynamic_cast<eng::Sprite*>(child) ? 1 : 0;
    EXPECT_EQ(stars, Progress::storedStars(1));
    tap(map->levelNode(1));
    ASSERT_TRUE(until([] { return TipScene::TipScene_Delegate != nullptr; }, 1.f));
    EXPECT_EQ(TopGame::m_level, 1);
    step(1.f);
    tap(TipScene::TipScene_Delegate->playButton());
    ASSERT_TRUE(until([] { return GameScene::GameScene_delegate != nullptr; }, 2.f));
    EXPECT_EQ(TopGame::m_level, 1);
}

}  // namespace
