// The tutorial tips of the early levels: which levels show them, the guided
// swipe, the "ok" that holds the game until pressed, the last step and the
// booster lesson.
#include <gtest/gtest.h>

#include "SceneTest.h"
#include "board/BoosterTools.h"
#include "board/CandyBox.h"
#include "board/EffBox.h"
#include "board/KernelGame.h"
#include "board/ObstacleBox.h"
#include "board/RugBox.h"
#include "economy/PropDate.h"
#include "economy/PropSystem.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "level/GameScene.h"
#include "level/KeyboardPlay.h"
#include "level/TopGame.h"

namespace {

using eng::Vec2;

class Tutorial : public SceneTest {
protected:
    static KernelGame* board() { return KernelGame::myKernelGame; }
    static eng::Node* tipLayer() { return board()->getChildByTag(GameScene::kTipLayerTag); }
    static eng::Node* finger() { return board()->getChildByTag(GameScene::kFingerTag); }
    static int z(const eng::Node* node) { return node ? node->getLocalZOrder() : -1; }
    static int candyZ(int row, int col) { return z(KernelGame::CandyBox_Arr[row][col]); }

    void pressOk() {
        eng::MenuItem* ok = m_scene->tipButton();
        ASSERT_NE(ok, nullptr);
        const eng::Size size = ok->getContentSize();
        const Vec2 at = ok->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
        touchDown(at);
        touchUp(at);
        frames(2);
    }
    void tapAt(Vec2 at) {
        touchDown(at);
        touchUp(at);
    }
    // Slides the candy one cell down ('s') or right ('d').
    void swipe(int row, int col, char dir) { slide(row, col, dir == 's' ? Vec2(2, -40) : Vec2(40, 2)); }
};

// Level 1's tips: the top row's reds are tip 3 (swipe (4,2) down), the
// bottom row's blues tip 2 (swipe (1,2) down); a jam tile under (4,1).
const std::vector<std::string> kFirstLevel = {
    "11+213 11+213+-1 21+203 31 41", "31     41        11+203 51 21", "21     51        31     41 51",
    "51     31        41+202 21 31", "41+212 41+212    31+202 51 21",
};

TEST_F(Tutorial, LevelOneGuidesTwoSwipesAndEndsAtTheTargets) {
    ASSERT_NE(openScene(kFirstLevel, 20, {{41, 12}}, 1), nullptr);
    ASSERT_NE(tipLayer(), nullptr);
    EXPECT_EQ(GameScene::ShowTipNum, 3);
    EXPECT_EQ(finger(), nullptr);

    // The welcome holds the board: not even the swipe the tip will show goes.
    swipe(4, 2, 's');
    step(0.5f);
    EXPECT_EQ(TopGame::m_moves, 20);

    for (int bubble = 0; bubble < 3; ++bubble) pressOk();
    ASSERT_NE(finger(), nullptr);
    EXPECT_EQ(m_scene->tipButton(), nullptr);
    EXPECT_EQ(candyZ(4, 2), 3 + 1003 + 50);
    EXPECT_EQ(candyZ(3, 2), 3 + 1003 + 50);
    EXPECT_EQ(candyZ(4, 0), 3 + 1003);
    EXPECT_EQ(z(KernelGame::RugBox_Arr[4][1]), 2 + 1003);
    EXPECT_EQ(candyZ(1, 2), 3);

    // Only the raised pair swaps: the blues' swipe makes a run but is refused.
    swipe(1, 2, 's');
    step(0.5f);
    EXPECT_EQ(TopGame::m_moves, 20);
    EXPECT_EQ(KernelGame::CandyBox_Arr[1][2]->m_type, 41);

    swipe(4, 2, 's');
    step(0.25f);
    EXPECT_EQ(TopGame::m_moves, 19);
    // The clear took the tip away and put every piece back.
    EXPECT_EQ(tipLayer(), nullptr);
    EXPECT_EQ(finger(), nullptr);
    EXPECT_EQ(GameScene::ShowTipNum, 2);
    EXPECT_EQ(z(KernelGame::RugBox_Arr[4][1]), 2);
    EXPECT_EQ(candyZ(3, 2), 3);

    step(3.f);
    ASSERT_NE(tipLayer(), nullptr) << "the next tip comes when the board has settled";
    EXPECT_NE(finger(), nullptr);
    EXPECT_EQ(candyZ(1, 2), 3 + 1002 + 50);
    EXPECT_EQ(candyZ(0, 0), 3 + 1002);
    swipe(1, 2, 's');
    step(3.f);
    EXPECT_EQ(TopGame::m_moves, 18);

    // The last step: the targets above the dim, the arrow, "ok".
    ASSERT_NE(tipLayer(), nullptr);
    EXPECT_EQ(GameScene::ShowTipNum, 1);
    TopGame* hud = TopGame::getTopGame();
    EXPECT_EQ(z(TopGame::m_target_sp[0]), 203 + 1100);
    EXPECT_EQ(z(TopGame::m_target_lab[0]), 204 + 1100);
    EXPECT_EQ(z(hud->targetCaption()), 202 + 1050);
    EXPECT_EQ(z(hud->targetBackground()), 201 + 1050);
    EXPECT_GT(z(hud), GameScene::kTipLayerZ);
    EXPECT_TRUE(GameScene::tipsWanted(1));

    pressOk();
    EXPECT_FALSE(GameScene::tipsWanted(1));
    EXPECT_EQ(tipLayer(), nullptr);
    EXPECT_EQ(m_scene->tipButton(), nullptr);
    EXPECT_EQ(z(TopGame::m_target_sp[0]), 203);
    EXPECT_EQ(z(TopGame::m_target_lab[0]), 204);
    EXPECT_EQ(z(hud->targetCaption()), 202);
    EXPECT_EQ(z(hud->targetBackground()), 201);
    EXPECT_EQ(z(hud), 200);
    // Play is free again: any swap that makes a run is kept.
    for (int row = 0; row < 5 && TopGame::m_moves == 18; ++row)
        for (int col = 0; col < 4 && TopGame::m_moves == 18; ++col)
            if (board()->swapMakesRun({row, col}, {row, col + 1})) {
                swipe(row, col, 'd');
                step(0.5f);
            }
    EXPECT_EQ(TopGame::m_moves, 17);
}

// No run anywhere but one swap; the cells carry no tip.
const std::vector<std::string> kPlain = {
    "21 21 31 21 41", "31 41 51 31 41", "41 51 31 41 51", "51 31 11 51 31", "31 41 51 31 41",
};

TEST_F(Tutorial, OnlyTipLevelsWithTheirTutorialStillToPlayShowTips) {
    struct Case {
        int level;
        bool alreadyPlayed;
        bool shown;
    };
    const Case cases[] = {
        {1, false, true},
        {1, true, false},  // replaying level 1 after its
                           // tutorial
        {3, false, true},
        {8, false, true},
        {30, false, true},
        {4, false, false},
        {9, false, false},
        {10, false, false},
    };
    for (const Case& c : cases) {
        if (c.alreadyPlayed) GameScene::setTipsDone(c.level);
        ASSERT_NE(openScene(kPlain, 20, {{11, 10}}, c.level), nullptr);
        EXPECT_EQ(tipLayer() != nullptr, c.shown) << "level " << c.level;
        EXPECT_FALSE(m_scene->tutorialPending()) << "level " << c.level;
        if (c.alreadyPlayed) {
            EXPECT_EQ(GameScene::ShowTipNum, 0);
            // Played as any other level: the one swap goes at once.
            swipe(4, 2, 'd');
            step(0.5f);
            EXPECT_EQ(TopGame::m_moves, 19);
        }
        GameScene::resetSceneState();
    }
}

// Level 3 with a tip 2 of one swipe cell: highlighted, but nothing to show
// with the finger, so the tip is read and dismissed.
TEST_F(Tutorial, AStepWithOneSwipeCellHighlightsWithoutTheFinger) {
    const std::vector<std::string> rows = {
        "21 21 31 21 41", "31 41 51 31 41", "41+212 51+212 31+202 41 51", "51 31 11 51 31", "31 41 51 31 41",
    };
    ASSERT_NE(openScene(rows, 20, {{31, 10}}, 3), nullptr);
    ASSERT_NE(tipLayer(), nullptr);
    EXPECT_EQ(finger(), nullptr);
    EXPECT_EQ(candyZ(2, 0), 3 + 1002);
    EXPECT_EQ(candyZ(2, 2), 3 + 1002 + 50);
    pressOk();
    EXPECT_EQ(tipLayer(), nullptr);
    EXPECT_EQ(candyZ(2, 0), 3);
    EXPECT_EQ(candyZ(2, 2), 3);
    EXPECT_EQ(GameScene::ShowTipNum, 1);
    EXPECT_TRUE(GameScene::tipsWanted(3)) << "its last step is still to come";
}

TEST_F(Tutorial, TheOkHoldsTheGuidedSwipeUntilPressed) {
    // Level 20: swipe (1,2) down makes the bottom row's blue run.
    const std::vector<std::string> rows = {
        "21 21 31 21 41", "31 41 51 31 41", "21 51 31 41 51", "51 31 41+202 21 31", "41+212 41+212 31+202 51 21",
    };
    ASSERT_NE(openScene(rows, 20, {{-1, 10}}, 20), nullptr);
    ASSERT_NE(m_scene->tipButton(), nullptr);
    ASSERT_NE(finger(), nullptr);
    swipe(1, 2, 's');
    step(0.5f);
    EXPECT_EQ(TopGame::m_moves, 20);
    pressOk();
    EXPECT_NE(tipLayer(), nullptr) << "the bubble goes, the guided swipe stays";
    EXPECT_NE(finger(), nullptr);
    swipe(1, 2, 's');
    step(0.25f);
    EXPECT_EQ(TopGame::m_moves, 19);
    EXPECT_EQ(GameScene::ShowTipNum, 1);
}

// The keyboard's cursor shows on the raised pieces but under the tip's words;
// Enter presses the tip's "ok" instead of picking a candy.
TEST_F(Tutorial, TheCursorStaysUnderATipsBubbleAndEnterPressesItsOk) {
    const std::vector<std::string> rows = {
        "21 21 31 21 41", "31 41 51 31 41", "21 51 31 41 51", "51 31 41+202 21 31", "41+212 41+212 31+202 51 21",
    };
    ASSERT_NE(openScene(rows, 20, {{-1, 10}}, 20), nullptr);
    ASSERT_NE(m_scene->tipButton(), nullptr);
    pressKey(eng::KeyCode::KEY_DOWN_ARROW);
    const KeyboardPlay* keys = nullptr;
    for (eng::Node* child : board()->getChildren())
        if (auto* k = dynamic_cast<KeyboardPlay*>(child)) keys = k;
    ASSERT_NE(keys, nullptr);
    ASSERT_TRUE(keys->isCursorShown());
    const eng::Node* bubble = board()->getChildByTag(GameScene::kTipBubbleTag);
    ASSERT_NE(bubble, nullptr);
    EXPECT_GT(z(bubble), z(keys));
    EXPECT_GT(z(keys), candyZ(1, 2)) << "the cursor shows on the raised swipe";

    pressKey(eng::KeyCode::KEY_ENTER);
    frames(2);
    EXPECT_EQ(m_scene->tipButton(), nullptr);
    EXPECT_EQ(board()->getChildByTag(GameScene::kTipBubbleTag), nullptr);
    EXPECT_EQ(keys->picked(), (Cell{-1, -1})) << "Enter went to the tip, not to the board";
    EXPECT_NE(finger(), nullptr) << "the guided swipe stays";
}

// Level 3: the run of five leaves the colour marker at (2, 2); tip 1, which
// talks about it and raises nothing, keeps its bubble clear of it.
TEST_F(Tutorial, ABubbleLiesClearOfTheCellsItsTipRaises) {
    const std::vector<std::string> rows = {
        "21 31 41 21 31", "31 41 21 31 41", "11+212 11+212 21+202 11+212 11+212", "41 51 11+202 51 41",
        "51 41 31 41 51",
    };
    ASSERT_NE(openScene(rows, 20, {{31, 10}}, 3), nullptr);
    swipe(2, 2, 's');
    step(4.f);
    ASSERT_NE(board()->EffBox_Arr[2][2], nullptr) << "the colour marker";
    ASSERT_NE(m_scene->tipButton(), nullptr) << "tip 1 waits for its ok";
    const eng::Node* bubble = board()->getChildByTag(GameScene::kTipBubbleTag);
    ASSERT_NE(bubble, nullptr);
    const eng::Node* picture = bubble->getChildren().front();
    const eng::Size size = picture->getContentSize();
    const Vec2 low = picture->convertToWorldSpace(Vec2(0, 0));
    const Vec2 high = picture->convertToWorldSpace(Vec2(size.width, size.height));
    const Vec2 cell = cellOnScreen(2, 2);
    EXPECT_TRUE(low.y > cell.y + 39 || high.y < cell.y - 39)
        << "bubble " << low.y << ".." << high.y << ", cell " << cell.y - 39 << ".." << cell.y + 39;
}

TEST_F(Tutorial, LevelEightTeachesTheShovel) {
    purchase::PropDate shovel;
    shovel.name = booster::tool(booster::kShovel).stockName;
    shovel.initCount = 3;
    shovel.purchaseWay = "coins";
    shovel.price = 30;
    purchase::PropSystem::startPropSystem({&shovel});
    auto stock = [&shovel] { return purchase::PropSystem::getInstance()->getPropsCount(shovel.name); };
    // A stone at (2,1) is what the lesson raises.
    const std::vector<std::string> rows = {
        "21 21 31 21 41", "31 41 51 31 41", "41 62+211 31 41 51", "51 31 11 51 31", "31 41 51 31 41",
    };
    ASSERT_NE(openScene(rows, 20, {{11, 10}}, 8), nullptr);
    const Vec2 shovelAt = board()->convertToWorldSpace(board()->toolIcon(booster::kShovel)->getPosition());

    // The opening holds the bar too.
    tapAt(shovelAt);
    EXPECT_EQ(GameScene::m_tool_index, 0);
    pressOk();
    ASSERT_NE(tipLayer(), nullptr);
    EXPECT_EQ(GameScene::ShowTipNum, 1);
    EXPECT_GT(z(board()->toolIcon(booster::kShovel)), GameScene::kTipLayerZ);

    tapAt(shovelAt);
    ASSERT_EQ(GameScene::m_tool_index, booster::kShovel);
    ASSERT_NE(tipLayer(), nullptr) << "where to use it";
    EXPECT_GT(z(KernelGame::ObstacleBox_Arr[2][1]), GameScene::kTipLayerZ);

    // A piece the lesson did not raise is not taken.
    tapAt(cellOnScreen(3, 2));
    EXPECT_EQ(GameScene::m_tool_index, booster::kShovel);
    EXPECT_EQ(stock(), 3);

    tapAt(cellOnScreen(2, 1));
    EXPECT_EQ(GameScene::m_tool_index, 0);
    EXPECT_EQ(stock(), 2);
    EXPECT_FALSE(GameScene::tipsWanted(8));
    EXPECT_EQ(tipLayer(), nullptr);
    step(2.f);
    EXPECT_EQ(KernelGame::ObstacleBox_Arr[2][1], nullptr) << "the shovel took the stone";
}

}  // namespace
