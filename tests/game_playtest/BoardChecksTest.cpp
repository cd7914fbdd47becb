// What the runner reads off a board: the trace object's layers, the swipes a
// bot may choose and prefers, and the invariants catching a broken board.
#include <gtest/gtest.h>

#include <algorithm>

#include "BoardTest.h"
#include "Bots.h"
#include "Invariants.h"
#include "JsonLine.h"
#include "Trace.h"
#include "board/CandyBox.h"
#include "board/KernelGame.h"
#include "engine/LayerColor.h"
#include "level/TopGame.h"

using namespace playtest;

namespace {

class BoardChecks : public BoardTest {
protected:
    std::vector<_Target> m_targets;
    void setTargets(std::vector<_Target> targets) {
        m_targets = std::move(targets);
        TopGame::m_targets = m_targets.data();
        TopGame::m_target_num = int(m_targets.size());
        TopGame::m_scores.assign(m_targets.size(), 0);
    }
};

// Row 0 alone has a move: (0,2) and (0,3) swapped line up three reds.
const std::vector<std::string> kOneSwap = {
    "51 31 41 51",
    "31 41 51 31",
    "11 11 21 11",
};

}  // namespace

TEST_F(BoardChecks, TraceHoldsEveryLayerRowZeroFirst) {
    ASSERT_NE(buildBoard({
                  "21 31 41",
                  "11+63 -1+41 51",
                  "13 21 31",
              }),
              nullptr);
    setTargets({{11, 30}, {-1, 9}});
    TopGame::m_scores = {4, 1};
    TopGame::m_moves = 17;
    TopGame::Game_Score = 360;
    TopGame::m_star = 1;

    const std::string t = traceObject("turn");
    EXPECT_EQ(jsonString(t, "event"), "turn");
    EXPECT_EQ(jsonLong(t, "level"), 900);
    EXPECT_EQ(jsonLong(t, "moves"), 17);
    EXPECT_EQ(jsonLong(t, "score"), 360);
    EXPECT_EQ(jsonLong(t, "stars"), 1);
    EXPECT_EQ(jsonBool(t, "win"), false);
    EXPECT_EQ(jsonMember(t, "targets"), R"([{"code":11,"count":30,"got":4},{"code":-1,"count":9,"got":1}])");
    EXPECT_EQ(jsonMember(t, "candy"), "[[13,21,31],[11,41,51],[21,31,41]]");
    EXPECT_EQ(jsonMember(t, "obstacle"), "[[0,0,0],[63,0,0],[0,0,0]]");
    EXPECT_EQ(jsonMember(t, "syrup"), "[[0,0,0],[0,0,0],[0,0,0]]");
    EXPECT_EQ(jsonMember(t, "jam"), "[[0,0,0],[0,1,0],[0,0,0]]");
    EXPECT_EQ(jsonMember(t, "marker"), "[[0,0,0],[0,0,0],[0,0,0]]");
    EXPECT_EQ(jsonMember(t, "number"), "[[1,1,1],[1,1,1],[1,1,1]]");
    EXPECT_EQ(jsonMember(t, "bomb"), "[[9,0,0],[0,0,0],[0,0,0]]");  // the red bomb candy counts down from 9

    CandyBox* gone = KernelGame::CandyBox_Arr[2][2];
    KernelGame::CandyBox_Arr[2][2] = nullptr;
    gone->removeFromParent();
    const std::string after = traceObject("turn");
    EXPECT_EQ(jsonMember(after, "candy"), "[[13,21,31],[11,41,51],[21,31,0]]");
    EXPECT_EQ(jsonMember(after, "number"), "[[1,1,1],[1,1,1],[1,1,0]]");
}

TEST_F(BoardChecks, LegalMovesAreTheSwapsTheBoardKeeps) {
    KernelGame* board = buildBoard(kOneSwap);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(legalMoves(*board), (std::vector<Move>{{0, 2, 'd'}, {0, 3, 'a'}}));
    // Looking leaves the board as it was.
    EXPECT_EQ(candyGrid(), kOneSwap);

    // A piece under a stone cannot be swapped.
    board = buildBoard({
        "51 31 41 51",
        "31 41 51 31",
        "11 11 21 11+62",
    });
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(legalMoves(*board).empty());
}

TEST_F(BoardChecks, DuringATipOnlyTheRaisedPiecesMaySwap) {
    KernelGame* board = buildBoard({
        "51 31 41 51 31",
        "31 41 11 31 41",
        "11 11 21 11 11",
    });
    ASSERT_NE(board, nullptr);
    EXPECT_GT(legalMoves(*board).size(), 2u);
    board->addChild(eng::LayerColor::create(eng::Color4B(0, 0, 0, 150)), tutorial::kLayerZ, tutorial::kLayerTag);
    KernelGame::CandyBox_Arr[0][1]->setLocalZOrder(1103);
    KernelGame::CandyBox_Arr[0][2]->setLocalZOrder(1103);
    EXPECT_EQ(legalMoves(*board), (std::vector<Move>{{0, 1, 'd'}, {0, 2, 'a'}}));
}

TEST_F(BoardChecks, GreedyPrefersLongerRunsThenTargetsThenLowerRows) {
    // Three ways to finish reds in row 0; sliding the red of row 1 down makes five.
    KernelGame* board = buildBoard({
        "51 31 41 51 31",
        "31 41 11 31 41",
        "11 11 21 11 11",
    });
    ASSERT_NE(board, nullptr);
    const auto five = GreedyDriver().next(*board, {});
    ASSERT_TRUE(five);
    EXPECT_TRUE(*five == (Move{0, 2, 'w'}) || *five == (Move{1, 2, 's'})) << formatMove(*five);
    // Once that swipe was refused, another legal one.
    const auto other = GreedyDriver().next(*board, {{0, 2, 'w'}, {1, 2, 's'}});
    ASSERT_TRUE(other);
    EXPECT_EQ(other->row, 0);

    // Greens up top or reds at the bottom: the bottom first, unless greens are wanted.
    board = buildBoard({
        "41 41 51 41",
        "31 51 31 21",
        "11 11 21 11",
    });
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(GreedyDriver().next(*board, {})->row, 0);
    setTargets({{41, 10}});
    EXPECT_EQ(GreedyDriver().next(*board, {})->row, 2);

    // The random bot picks among the same moves, the same way for the same seed.
    RandomDriver a(5), b(5);
    const auto legal = legalMoves(*board);
    for (int i = 0; i < 8; ++i) {
        const auto m = a.next(*board, {});
        ASSERT_TRUE(m);
        EXPECT_NE(std::find(legal.begin(), legal.end(), *m), legal.end());
        EXPECT_EQ(*m, *b.next(*board, {}));
    }
}

TEST_F(BoardChecks, InvariantsNameWhatBroke) {
    KernelGame* board = buildBoard(kOneSwap);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(checkGrids(*board), std::nullopt);
    EXPECT_EQ(checkNoRunWhileWaiting(*board), std::nullopt);
    EXPECT_EQ(checkNoReachableHole(*board), std::nullopt);

    CandyBox* piece = KernelGame::CandyBox_Arr[1][1];
    piece->m_col = 2;
    EXPECT_EQ(checkGrids(*board), "piece at (1, 1) says it stands at (1, 2)");
    piece->m_col = 1;
    KernelGame::CandyBox_Arr[2][3] = piece;
    EXPECT_EQ(checkGrids(*board), "piece at (2, 3) stands in two cells");

    board = buildBoard(kOneSwap);
    ASSERT_NE(board, nullptr);
    CandyBox* hole = KernelGame::CandyBox_Arr[0][1];
    KernelGame::CandyBox_Arr[0][1] = nullptr;
    hole->removeFromParent();
    EXPECT_EQ(checkNoReachableHole(*board), "cell (0, 1) is empty though a refill can reach it");
    // A piece taken off the grid but left on the board is not bound to a cell.
    piece = KernelGame::CandyBox_Arr[2][2];
    piece->retain();
    piece->removeFromParent();
    EXPECT_EQ(checkGrids(*board), "piece at (2, 2) is not on the board");
    board->addChild(piece);
    piece->release();

    // Below a stone nothing can fall in.
    board = buildBoard({
        "51 31 41",
        "62 41 51",
        "11 21 11",
    });
    ASSERT_NE(board, nullptr);
    hole = KernelGame::CandyBox_Arr[0][0];
    KernelGame::CandyBox_Arr[0][0] = nullptr;
    hole->removeFromParent();
    EXPECT_EQ(checkNoReachableHole(*board), std::nullopt);

    board = buildBoard({
        "51 31 41",
        "31 41 51",
        "11 11 11",
    });
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(checkNoRunWhileWaiting(*board), "a run through (0, 0) is left while the board waits for a swap");
}
