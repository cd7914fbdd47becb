// Slides on the board turned into swaps: the thresholds, refused and reverted
// swaps, accepted swaps handing their shapes over, the move they use.
#include <gtest/gtest.h>

#include "SceneTest.h"
#include "board/CandyBox.h"
#include "board/KernelGame.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "level/GameScene.h"
#include "level/TopGame.h"

namespace {

using eng::Vec2;

// One record for each call of the shape observer, filled in while the call runs. The clear step
// changes the board soon afterwards, so a test that read the board later would no longer see what
// was handed over.
struct Handed {
    Cell centre;
    int shape;
    // What the centre held and the number flag, as the clear step got them.
    CandyBox* piece;
    bool numberTurn;
};

// Plays slides through the scene and records the shapes the board hands on. The observer keeps a
// pointer to this fixture, so it must not be called once the fixture is gone.
class Swap : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        KernelGame::shapeObserver = [this](int row, int col, const CellList&, int shape) {
            handed.push_back({{row, col}, shape, KernelGame::CandyBox_Arr[row][col],
                              KernelGame::myKernelGame->m_numberTurn});
        };
    }
    // A level far from won, so each move ends in an ordinary turn end.
    GameScene* open(const std::vector<std::string>& rows, int moves = 20, int level = 900) {
        return openScene(rows, moves, {{11, 99}}, level);
    }
    // Grows in the order of the observer's calls, so handed[0] is the shape handled first.
    // googletest builds a new fixture per test, so the list starts empty.
    std::vector<Handed> handed;
};

// Row 0 (bottom) makes a row of four when (1,2) slides down; row 4 makes one
// when (3,2) slides up; (0,0) up makes nothing.
const std::vector<std::string> kTwoFours = {
    "31 31 41 31 51",
    "41 51 31 51 41",
    "51 41 51 41 51",
    "41 51 11 41 51",
    "11 11 21 11 31",
};

// Zero stands for no direction. Sideways needs 15, up or down needs 16: (14, 3) gives nothing and
// (15, 3) gives 'd', while (2, 15) gives nothing and (2, 16) gives 'w'. Equal distances count as
// vertical, so (20, -20) is 's'.
TEST(SlideThresholds, DirectionByTheDominantAxisOnceFarEnough) {
    struct Case {
        int dx, dy;
        char direction;
    } cases[] = {
        {14, 3, 0},    {15, 3, 'd'},   {-14, 3, 0},   {-15, 3, 'a'},  {-30, 2, 'a'},  {2, 15, 0},
        {2, 16, 'w'},  {2, -15, 0},    {2, -16, 's'}, {0, 40, 'w'},   {0, -40, 's'},  {3, -40, 's'},
        {20, 20, 'w'}, {20, -20, 's'}, {-16, 16, 'w'}, {1, 0, 0},     {0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameScene::slideDirection(c.dx, c.dy), c.direction) << c.dx << ", " << c.dy;
}

TEST_F(Swap, TheLastMoveEventChoosesTheNeighbour) {
    ASSERT_NE(open(kTwoFours), nullptr);
    const Vec2 start = cellOnScreen(2, 2);
    touchDown(start);
    EXPECT_EQ(m_scene->beginCell(), (Cell{2, 2}));
    touchMove(start + Vec2(14, 3));  // too short: nothing yet
    EXPECT_EQ(m_scene->endCell(), (Cell{-1, -1}));
    // Too short keeps what a longer slide chose; a straight vertical drag counts.
    const struct {
        // Offset from the point first touched, not from the previous move. The order of the rows
        // matters: (14, 3) expects the cell (15, 3) chose, and (2, 15) the one (2, -16) chose.
        Vec2 by;
        Cell end;
    } moves[] = {{Vec2(15, 3), {2, 3}},  {Vec2(14, 3), {2, 3}},  {Vec2(-15, 3), {2, 1}},
                 {Vec2(2, -16), {1, 2}}, {Vec2(2, 15), {1, 2}},  {Vec2(0, 40), {3, 2}},
                 {Vec2(0, -40), {1, 2}}, {Vec2(2, 16), {3, 2}}};
    for (const auto& m : moves) {
        touchMove(start + m.by);
        EXPECT_EQ(m_scene->endCell(), m.end) << m.by.x << ", " << m.by.y;
    }
    // A touch that ends while the board is locked keeps what it recorded.
    KernelGame::ControlTouch = true;
    // The release is at the same offset as the last move in the table, so (3,2) is expected
    // whether or not the release point is looked at.
    touchUp(start + Vec2(2, 16));
    EXPECT_EQ(m_scene->beginCell(), (Cell{2, 2}));
    EXPECT_EQ(m_scene->endCell(), (Cell{3, 2}));
}

TEST_F(Swap, ANewTouchForgetsTheCellsOfOneThatEndedWhileLocked) {
    ASSERT_NE(open(kTwoFours), nullptr);
    // (1,2) down to (0,2) would make the bottom four; the touch ends locked.
    const Vec2 start = cellOnScreen(1, 2);
    touchDown(start);
    touchMove(start + Vec2(2, -40));
    // The stale pair has to be a real one, or the later tap would prove nothing.
    EXPECT_EQ(m_scene->endCell(), (Cell{0, 2}));
    KernelGame::ControlTouch = true;
    touchUp(start + Vec2(2, -40));
    KernelGame::ControlTouch = false;
    const auto before = candyGrid();
    // A plain tap on (3,4), far from (0,2): nothing to swap.
    touchDown(cellOnScreen(3, 4));
    EXPECT_EQ(m_scene->beginCell(), (Cell{3, 4}));
    EXPECT_EQ(m_scene->endCell(), (Cell{-1, -1}));
    touchUp(cellOnScreen(3, 4));
    // Longer than the 0.2 s of an accepted swap and the 0.3 s of a refused one, so a swap started
    // by mistake would have run its course.
    step(0.5f);
    EXPECT_EQ(candyGrid(), before);
    // An accepted swap would have left 19 here.
    EXPECT_EQ(TopGame::m_moves, 20);
}

// The tap is on (1,2), which has a matching swap below it, so a wrongly chosen neighbour could
// show up as a changed board.
TEST_F(Swap, TouchingWithoutSlidingSwapsNothing) {
    ASSERT_NE(open(kTwoFours), nullptr);
    const auto before = candyGrid();
    eng::AudioEngine::getInstance()->clearRequests();
    touchDown(cellOnScreen(1, 2));
    touchUp(cellOnScreen(1, 2));
    step(0.5f);
    EXPECT_EQ(candyGrid(), before);
    EXPECT_FALSE(KernelGame::ControlTouch);
    EXPECT_TRUE(eng::AudioEngine::getInstance()->playedEffects().empty());
    // A touch that ends on an unlocked board clears its begin cell, unlike one that ends while the
    // board is locked.
    EXPECT_EQ(m_scene->beginCell(), (Cell{-1, -1}));
}

TEST_F(Swap, ARefusedSwapReturnsAndUnlocks0_3sAfterTheTouchEnded) {
    ASSERT_NE(open(kTwoFours, 20), nullptr);
    const auto before = candyGrid();
    CandyBox* touched = KernelGame::CandyBox_Arr[0][0];
    slide(0, 0, Vec2(2, 40));
    EXPECT_TRUE(KernelGame::ControlTouch);
    // 17 frames and then one more make 18, which is 0.3 s at 60 frames a second. Checking on both
    // sides of the last frame catches an unlock that is too early as well as one that is too late.
    frames(17);
    EXPECT_TRUE(KernelGame::ControlTouch) << "unlocked before the pieces were back";
    frames(1);
    EXPECT_FALSE(KernelGame::ControlTouch);
    EXPECT_EQ(candyGrid(), before);
    // Comparing the pointer shows that the same piece came back, which equal candy codes alone
    // would not.
    EXPECT_EQ(KernelGame::CandyBox_Arr[0][0], touched);
    EXPECT_EQ(touched->m_row, 0);
    EXPECT_EQ(touched->getPosition(), KernelGame::myKernelGame->getPoint(0, 0));
    EXPECT_EQ(TopGame::m_moves, 20);
    EXPECT_TRUE(handed.empty());
    EXPECT_FALSE(KernelGame::myKernelGame->m_monsterTurn);
}

TEST_F(Swap, APieceUnderIceIsRefusedBeforeAnythingMoves) {
    ASSERT_NE(open({"41 51 41", "21+63 11 51", "11 21 11"}), nullptr);
    KernelGame* board = KernelGame::myKernelGame;
    eng::AudioEngine::getInstance()->clearRequests();
    // Called directly to see the result, 0. A swap that merely makes no run locks the board while
    // the pieces travel; this one must leave it unlocked and silent.
    EXPECT_EQ(board->SwapBox(KernelGame::CandyBox_Arr[1][0], KernelGame::CandyBox_Arr[0][0]), 0);
    EXPECT_FALSE(KernelGame::ControlTouch);
    EXPECT_TRUE(eng::AudioEngine::getInstance()->playedEffects().empty());
    EXPECT_EQ(board->getBox2ByDirection(nullptr, 'w'), nullptr);
    EXPECT_EQ(board->getBox2ByDirection(KernelGame::CandyBox_Arr[0][0], 's'), nullptr);  // below the grid
    // An unknown direction gives back the piece itself, not null, so a caller cannot take a
    // non-null result as proof of a neighbour.
    EXPECT_EQ(board->getBox2ByDirection(KernelGame::CandyBox_Arr[0][0], 'x'), KernelGame::CandyBox_Arr[0][0]);
}

TEST_F(Swap, ARowOfFourIsHandedOverWhereTheCandyMoved) {
    ASSERT_NE(open(kTwoFours, 20), nullptr);
    CandyBox* moved = KernelGame::CandyBox_Arr[1][2];
    moved->retain();  // the clear step takes it off the board
    eng::AudioEngine::getInstance()->clearRequests();
    // The 11 at (1,2) changes places with the 21 at (0,2), turning the bottom row 11 11 21 11 31
    // into 11 11 11 11 31.
    slide(1, 2, Vec2(2, -40));
    EXPECT_EQ(eng::AudioEngine::getInstance()->playedEffects(), std::vector<std::string>{"swap_ok.mp3"});
    // The swap takes 12 frames, 0.2 s; the shape is handed over on the last of them.
    frames(11);
    EXPECT_TRUE(handed.empty()) << "handled before the swap ended";
    frames(1);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].centre, (Cell{0, 2}));
    EXPECT_EQ(handed[0].shape, 12);
    EXPECT_EQ(handed[0].piece, moved);
    EXPECT_EQ(moved->m_row, 0);
    EXPECT_EQ(moved->m_col, 2);
    moved->release();
    EXPECT_EQ(TopGame::m_moves, 19);
    KernelGame* board = KernelGame::myKernelGame;
    EXPECT_TRUE(handed[0].numberTurn);
    EXPECT_TRUE(board->m_monsterTurn);
    EXPECT_TRUE(board->m_bombTurn);
    EXPECT_TRUE(KernelGame::ControlTouch) << "the settle step unlocks, not the swap";
}

TEST_F(Swap, RunsThroughBothCellsAreHandledCellOneFirst) {
    ASSERT_NE(open({
                  "41 51 41 51 41 51",
                  "51 41 51 41 51 41",
                  "11 11 21 11 21 21",
              }),
              nullptr);
    slide(0, 2, Vec2(40, 0));  // the touched 21 goes right, the 11 comes left
    // Just past the 0.2 s of the swap. The bottom row is then 11 11 11 21 21 21, one run of three
    // through each swapped cell.
    step(0.25f);
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[0].centre, (Cell{0, 2}));
    EXPECT_EQ(handed[1].centre, (Cell{0, 3}));
    EXPECT_EQ(handed[0].shape, 1);
    EXPECT_EQ(TopGame::m_moves, 19) << "one move for the swap, whatever it cleared";
}

TEST_F(Swap, ACoatedCandyOnSyrupIsUncoatedFirstAndItsRunWaits) {
    ASSERT_NE(open({
                  "51 41 51 41",
                  "41 51 12 51",
                  "11 11 21+64 41",
              }),
              nullptr);
    // The 12 lands on the syrup cell beside 11 11. Once it has become an 11, the bottom row holds
    // a run of three.
    slide(1, 2, Vec2(2, -40));
    frames(12);
    EXPECT_TRUE(handed.empty());
    ASSERT_NE(KernelGame::CandyBox_Arr[0][2], nullptr);
    EXPECT_EQ(KernelGame::CandyBox_Arr[0][2]->m_type, 11) << "un-coated at once";
    // The wait starts when the swap ends at frame 12 and lasts 27 frames, so the run is handled at
    // frame 39.
    frames(26);
    EXPECT_TRUE(handed.empty()) << "run handled before the un-coating had its time";
    frames(1);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].centre, (Cell{0, 2}));
}

TEST_F(Swap, FiveMovesLeftShowsTheNoticeAndFourHidesIt) {
    ASSERT_NE(open(kTwoFours, 6, 4), nullptr);
    slide(1, 2, Vec2(2, -40));
    step(0.25f);
    EXPECT_EQ(TopGame::m_moves, 5);
    eng::RefPtr<eng::Sprite> banner(m_scene->leftMovesBanner());  // outlives its removal
    ASSERT_TRUE(banner);
    step(1.f);
    const float shownX = banner->getPositionX();
    EXPECT_FLOAT_EQ(shownX, eng::Director::getInstance()->getVisibleSize().width + 20);

    // The four fell by one row with the refill; the board has settled.
    EXPECT_FALSE(KernelGame::ControlTouch);
    // This slide starts at (2,2), one row below the (3,2) where the 31 stood when the board was
    // opened. It needs the unlocked board checked just above.
    slide(2, 2, Vec2(2, 40));
    step(0.25f);
    EXPECT_EQ(TopGame::m_moves, 4);
    // The scene lets go of the notice as soon as the count is 4, while its sprite may still be
    // leaving. That is why the end of the exit is checked through the sprite's parent.
    EXPECT_EQ(m_scene->leftMovesBanner(), nullptr);
    step(1.1f);
    EXPECT_EQ(banner->getParent(), nullptr) << "the notice left the screen";
}

TEST_F(Swap, TheFirstLevelsNeverShowTheNotice) {
    // Level 3's tutorial has been played already.
    GameScene::setTipsDone(3);
    // The same board and six moves as in the test before, where level 4 shows the notice, so the
    // level makes the difference.
    ASSERT_NE(open(kTwoFours, 6, 3), nullptr);
    slide(1, 2, Vec2(2, -40));
    step(0.25f);
    EXPECT_EQ(TopGame::m_moves, 5);
    EXPECT_EQ(m_scene->leftMovesBanner(), nullptr);
}

}  // namespace
