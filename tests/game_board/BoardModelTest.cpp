// Coordinates, cell tests and the piece operations of the board model.
#include <gtest/gtest.h>

#include "BoardTest.h"
#include "board/BoardTypes.h"
#include "board/CandyBox.h"
#include "board/KernelGame.h"
#include "engine/Label.h"
#include "level/TopGame.h"

namespace {

// Adds only a suite name to BoardTest. The PieceCodes tests are plain ones, as they call functions
// that need no board.
class BoardModel : public BoardTest {};

// Builds one row of dots with a space between them and repeats it: 3 columns give ". . ." for each
// row.
std::vector<std::string> plainGrid(int rows, int cols) {
    std::string line;
    for (int c = 0; c < cols; ++c) line += c ? " ." : ".";
    return std::vector<std::string>(size_t(rows), line);
}

TEST_F(BoardModel, CellCentresOnANineByNineMap) {
    KernelGame* board = buildBoard(plainGrid(9, 9));
    ASSERT_NE(board, nullptr);
    // Centres lie 78 apart and even about the origin: column 0 is at (0 - 4) * 78 = -312 and
    // column 8 at 312. Row 0 is the bottom row.
    EXPECT_EQ(board->getPoint(0, 0), eng::Vec2(-312, -312));
    EXPECT_EQ(board->getPoint(8, 8), eng::Vec2(312, 312));
    EXPECT_EQ(board->getPoint(8, 0), eng::Vec2(-312, 312));  // top-left
    // Cells off the map count as full, and Col_InMap, one past the last column, is already off it.
    // Asking for a piece out there gives null.
    EXPECT_TRUE(board->isFull(-1, 0));
    EXPECT_TRUE(board->isFull(0, KernelGame::Col_InMap));
    EXPECT_EQ(board->getCandyItem(-1, 0), nullptr);
    EXPECT_EQ(board->getCandyItem(0, 9), nullptr);
    ASSERT_NE(board->getCandyItem(8, 8), nullptr);
    EXPECT_EQ(board->getCandyItem(8, 8)->getPosition(), eng::Vec2(312, 312));
}

TEST_F(BoardModel, MovabilityAndFullnessByObstacle) {
    // The strings run from the top down while board rows count from the bottom, so the first
    // string is row 1 and the second row 0. A code after the plus shares the cell with the piece
    // before it.
    KernelGame* board = buildBoard({
        "11+63 21+64 #",
        "62    31    X",
    });
    ASSERT_NE(board, nullptr);
    EXPECT_FALSE(board->CanMove(1, 0));  // under ice
    EXPECT_TRUE(board->CanMove(1, 1));   // syrup lives in its own layer
    EXPECT_FALSE(board->CanMove(0, 0));  // stone
    EXPECT_TRUE(board->isFull(1, 2));    // gap
    EXPECT_TRUE(board->isFull(0, 2));    // void
    EXPECT_FALSE(board->isFull(0, 0));
    EXPECT_TRUE(board->isEmptyBoxOrCrossBoder(1, 2));
    EXPECT_FALSE(board->isEmptyBoxOrCrossBoder(0, 0));  // a stone is a playing cell
}

TEST(PieceCodes, LikenessComparesTensDigitsAndCakeStages) {
    struct Case {
        int centre, other;
        bool like;
    };
    // From 10 up the tens digit decides, so 11 and 12 match and 11 and 21 do not. Below 10 a code
    // matches only itself: 2 is unlike 1, and 11 is unlike 1, whose tens digit is 0.
    const Case cases[] = {
        {11, 12, true}, {11, 13, true}, {13, 11, true}, {11, 21, false}, {11, 1, false},
        {2, 2, true},   {2, 1, false},  {1, 1, true},   {9, 9, true},    {11, 10, true},
    };
    for (const auto& c : cases) EXPECT_EQ(code::isLike(c.centre, c.other), c.like) << c.centre << " " << c.other;
}

TEST(PieceCodes, MapCodesGoToTheirLayers) {
    using code::MapLayer;
    // Single digits do not form one range: 3 and 9 are pieces, 4 and 6 obstacles. Neighbours such
    // as 63 and 64, 99 and 100, 200 and 201 pin where one layer gives way to the next.
    const std::pair<int, MapLayer> cases[] = {
        {-1, MapLayer::Jam},      {-5, MapLayer::Jam},      {0, MapLayer::Piece},       {3, MapLayer::Piece},
        {9, MapLayer::Piece},     {11, MapLayer::Piece},    {53, MapLayer::Piece},      {4, MapLayer::Obstacle},
        {6, MapLayer::Obstacle},  {14, MapLayer::Obstacle}, {60, MapLayer::Obstacle},   {63, MapLayer::Obstacle},
        {64, MapLayer::Syrup},    {65, MapLayer::Syrup},    {99, MapLayer::Obstacle},   {100, MapLayer::Ignored},
        {200, MapLayer::Ignored}, {201, MapLayer::Tutorial},
    };
    for (const auto& [mapCode, layer] : cases) EXPECT_EQ(code::layerOfMapCode(mapCode), layer) << mapCode;
}

TEST_F(BoardModel, QueuedStepsPlayAtOneCellPerStep) {
    KernelGame* board = buildBoard({"11 21 31"});
    ASSERT_NE(board, nullptr);
    CandyBox* piece = KernelGame::CandyBox_Arr[0][0];
    const eng::Vec2 start = piece->getPosition();
    bool done = false;
    // Each step is a row and a column change: two rows down and one column right, at 78 a cell,
    // add up to (78, -156).
    piece->m_moveSteps = {{-1, 0}, {-1, 0}, {0, 1}};
    // The time returned is not when the callback comes: that is later, just after 0.63 s.
    EXPECT_FLOAT_EQ(piece->move([&] { done = true; }), 0.49f);
    // The call itself empties the queue, before a single step has played.
    EXPECT_TRUE(piece->m_moveSteps.empty());
    step(0.25f);  // the three 0.08 s steps end at 0.24 s
    EXPECT_EQ(piece->getPosition(), start + eng::Vec2(78, -156));
    EXPECT_FALSE(done);
    step(0.38f);
    EXPECT_FALSE(done);  // 0.63 s: the squash still runs
    frames(1);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(piece->getScaleX(), 1.f);
    // With nothing queued there is no time to wait.
    EXPECT_FLOAT_EQ(piece->move(), 0.f);
}

TEST_F(BoardModel, NumberLabelOnlyWhenNotOne) {
    KernelGame* board = buildBoard({"11 21 31"});
    ASSERT_NE(board, nullptr);
    CandyBox* piece = KernelGame::CandyBox_Arr[0][0];
    const size_t children = piece->getChildrenCount();
    piece->SetLabelNumber(1);
    EXPECT_EQ(piece->getChildrenCount(), children);
    EXPECT_EQ(piece->m_numberLabel, nullptr);
}

TEST_F(BoardModel, FinishedCakeLeavesItsCellAtOnceAndTheBoardLater) {
    KernelGame* board = buildBoard({"2 11 21"});
    ASSERT_NE(board, nullptr);
    CandyBox* cake = KernelGame::CandyBox_Arr[0][0];
    // Held by the test, as the board lets go of the cake later and getParent is still called on it
    // after that.
    cake->retain();
    cake->ResetCandy_CakeType(3, 0);
    EXPECT_EQ(cake->m_type, 3);
    EXPECT_EQ(KernelGame::CandyBox_Arr[0][0], nullptr);
    // Compared as a total, so the score has to start from 0 here.
    EXPECT_EQ(TopGame::Game_Score, 100);
    // The cell is free at once, but the cake is still a child of the board at 0.55 s and gone by
    // 0.65 s.
    step(0.55f);
    EXPECT_EQ(cake->getParent(), board);
    step(0.1f);
    EXPECT_EQ(cake->getParent(), nullptr);
    cake->release();
}

TEST_F(BoardModel, BombCandyShowsItsCountdown) {
    KernelGame* board = buildBoard({"13 21 31"});
    ASSERT_NE(board, nullptr);
    const CandyBox* bomb = KernelGame::CandyBox_Arr[0][0];
    // A 13 on the map starts its count at 9; the label is the piece's own child, so it moves along
    // with it.
    EXPECT_EQ(bomb->m_bombCount, 9);
    ASSERT_NE(bomb->m_bombLabel, nullptr);
    EXPECT_EQ(bomb->m_bombLabel->getParent(), bomb);
}

}  // namespace
