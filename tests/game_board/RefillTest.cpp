// Gravity and refill: where each hole takes its piece from, the steps every
// piece queues, where new pieces start, and the collectibles.
#include <gtest/gtest.h>

#include "BoardTest.h"
#include "board/CandyBox.h"
#include "board/KernelGame.h"
#include "engine/Sprite.h"
#include "level/TopGame.h"

namespace {

using Steps = std::vector<std::pair<float, float>>;

class Refill : public BoardTest {
protected:
    // Takes pieces out of their cells and off the board, as a clear would.
    static void empty(const CellList& cells) {
        for (const auto& [row, col] : cells) {
            CandyBox* piece = KernelGame::CandyBox_Arr[row][col];
            ASSERT_NE(piece, nullptr) << row << "," << col;
            KernelGame::CandyBox_Arr[row][col] = nullptr;
            piece->removeFromParent();
        }
    }
    // The grid part of the refill, without playing it.
    static void fillGrid(KernelGame* board) {
        for (int& n : board->m_spawnCount) n = 0;
        int row = 0, col = 0;
        while (board->findNeedToFill(row, col)) board->fill(row, col, true);
    }
    static CandyBox* at(int row, int col) { return KernelGame::CandyBox_Arr[row][col]; }
};

TEST_F(Refill, TwoBottomHolesInANineRowColumn) {
    // Bottom to top: 21 31 41 51 11 11 21 11 31 (one legal move, no run).
    KernelGame* board = buildBoard({"31", "11", "21", "11", "11", "51", "41", "31", "21"});
    ASSERT_NE(board, nullptr);
    std::vector<CandyBox*> above;
    for (int row = 2; row < 9; ++row) above.push_back(at(row, 0));
    empty({{0, 0}, {1, 0}});

    fillGrid(board);

    const Steps twoDown = {{-1.f, 0.f}, {-1.f, 0.f}};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(at(i, 0), above[size_t(i)]) << "row " << i;
        EXPECT_EQ(above[size_t(i)]->m_row, i);
        EXPECT_EQ(above[size_t(i)]->m_moveSteps, twoDown) << "row " << i;
        EXPECT_EQ(above[size_t(i)]->getPosition(), board->getPoint(i + 2, 0)) << "moves only when played";
    }
    // New pieces enter from 1 and 3 cells above the top cell.
    ASSERT_NE(at(7, 0), nullptr);
    ASSERT_NE(at(8, 0), nullptr);
    EXPECT_EQ(at(7, 0)->getPosition(), board->getPoint(9, 0));
    EXPECT_EQ(at(7, 0)->m_moveSteps, twoDown);
    EXPECT_EQ(at(8, 0)->getPosition(), board->getPoint(11, 0));
    EXPECT_EQ(at(8, 0)->m_moveSteps, (Steps{{-1.f, 0.f}, {-1.f, 0.f}, {-1.f, 0.f}}));
    EXPECT_EQ(board->m_spawnCount[0], 4);

    EXPECT_FLOAT_EQ(board->runAllBoxAction(), 0.08f * 3 + 0.25f);
    step(0.5f);
    for (int row = 0; row < 9; ++row) {
        EXPECT_NEAR(at(row, 0)->getPositionY(), board->getPoint(row, 0).y, 0.01f) << "row " << row;
        EXPECT_TRUE(at(row, 0)->m_moveSteps.empty());
    }
}

struct HoleCase {
    const char* what;
    std::vector<std::string> grid;
    Cell hole;
    Cell from;   // where the hole's piece comes from
    Steps steps; // the steps that piece queues
};

TEST_F(Refill, WhereAHoleTakesItsPieceFrom) {
    const HoleCase cases[] = {
        {"straight down before the diagonals", {"11 21 31", "41 21 51", "21 31 11"}, {0, 1}, {1, 1}, {{-1, 0}}},
        {"under a stone: from the upper left", {"11 21 31", "41 62 51", "21 31 11"}, {0, 1}, {1, 0}, {{-1, 1}}},
        {"under a stone, upper left frozen: from the upper right",
         {"11 21 31", "41+63 62 51", "21 31 11"}, {0, 1}, {1, 2}, {{-1, -1}}},
        {"under a gap: the piece above drops through in one step", {"11", "#", "21"}, {0, 0}, {2, 0}, {{-2, 0}}},
        {"under a void top: from a neighbouring column", {"11 X 21", "31 41 51", "21 11 31"}, {1, 1}, {2, 0},
         {{-1, 1}}},
    };
    for (const auto& c : cases) {
        KernelGame::resetBoardState();
        KernelGame* board = buildBoard(c.grid);
        ASSERT_NE(board, nullptr) << c.what;
        CandyBox* mover = at(c.from.first, c.from.second);
        ASSERT_NE(mover, nullptr) << c.what;
        empty({c.hole});
        fillGrid(board);
        EXPECT_EQ(at(c.hole.first, c.hole.second), mover) << c.what;
        EXPECT_EQ(mover->m_row, c.hole.first) << c.what;
        EXPECT_EQ(mover->m_col, c.hole.second) << c.what;
        EXPECT_EQ(mover->m_moveSteps, c.steps) << c.what;
        // Whatever the mover left behind was filled again.
        EXPECT_NE(at(c.from.first, c.from.second), nullptr) << c.what;
    }
}

TEST_F(Refill, ColumnTopsDecideWhereNewPiecesEnter) {
    // Two gaps on top: the third cell from the top is the spawn cell, and the
    // new piece starts one cell above it, inside the gap.
    KernelGame* board = buildBoard({"#", "#", "11", "21"});
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->spawnRow(0), 1);
    empty({{1, 0}});
    fillGrid(board);
    ASSERT_NE(at(1, 0), nullptr);
    EXPECT_EQ(at(1, 0)->getPosition(), board->getPoint(2, 0));
    EXPECT_EQ(at(1, 0)->m_moveSteps, (Steps{{-1, 0}}));
    EXPECT_EQ(at(2, 0), nullptr);
    EXPECT_EQ(at(3, 0), nullptr);

    // A column under a void gets nothing from above; with voids everywhere
    // above, its hole stays empty and the refill still ends.
    KernelGame::resetBoardState();
    board = buildBoard({"X X X", "31 41 51", "21 11 31"});
    ASSERT_NE(board, nullptr);
    empty({{1, 1}});
    board->FillCandy();
    EXPECT_EQ(at(1, 1), nullptr);
    for (int col = 0; col < 3; ++col) EXPECT_EQ(board->m_spawnCount[col], 0);
    int row = -1, col = -1;
    EXPECT_FALSE(board->findNeedToFill(row, col));
}

TEST_F(Refill, SpawnsNeverMakeAHorizontalThree) {
    // Three colours: a run is likely unless every spawn checks both its
    // neighbours in the spawn row, and there is always a colour that avoids one.
    KernelGame* board = buildBoard({". . . . . . .", ". . . . . . ."}, {{11, 34}, {21, 33}, {31, 33}});
    ASSERT_NE(board, nullptr);
    for (int round = 0; round < 60; ++round) {
        CellList holes;
        for (int col = 0; col < 7; ++col)
            if ((rng()() & 1) || col == round % 7) holes.emplace_back(1, col);
        empty(holes);
        fillGrid(board);
        for (int col = 0; col < 7; ++col) {
            ASSERT_NE(at(1, col), nullptr);
            EXPECT_FALSE(board->ValidationY(1, col)) << "round " << round << " column " << col;
            at(1, col)->m_moveSteps.clear();
        }
    }
}

TEST_F(Refill, AnArmedFlagBringsACollectibleAboveRowZeroOnly) {
    setTargets({{9, 3}});
    KernelGame* board = buildBoard({"11", "21"});
    ASSERT_NE(board, nullptr);
    TopGame::getTopGame()->m_wantCollectible = true;
    empty({{1, 0}});
    fillGrid(board);
    EXPECT_EQ(at(1, 0)->m_type, 9);

    // In a one-row board the spawn cell is in row 0: never a collectible.
    KernelGame::resetBoardState();
    board = buildBoard({"11 21 31"});
    ASSERT_NE(board, nullptr);
    for (int round = 0; round < 20; ++round) {
        TopGame::getTopGame()->m_wantCollectible = true;
        empty({{0, 1}});
        fillGrid(board);
        ASSERT_NE(at(0, 1), nullptr);
        EXPECT_NE(at(0, 1)->m_type, 9);
    }
}

TEST_F(Refill, TheSecondCollectibleNeverArmsAThird) {
    setTargets({{9, 3}});
    KernelGame* board = buildBoard({"9 11 21", "31 41 51"});
    ASSERT_NE(board, nullptr);
    for (int round = 0; round < 50; ++round) {
        TopGame::getTopGame()->m_wantCollectible = true;
        empty({{1, 1}});
        fillGrid(board);
        ASSERT_EQ(at(1, 1)->m_type, 9);
        EXPECT_EQ(TopGame::getTopGame()->m_collectibleCount, 2) << round;
        ASSERT_FALSE(TopGame::getTopGame()->m_wantCollectible) << "armed with two on the board, round " << round;
    }
}

TEST_F(Refill, TheFlagIsArmedTwentyFourTimesInAHundred) {
    setTargets({{9, 3}});
    KernelGame* board = buildBoard({"9 11 21", "31 41 51"});
    ASSERT_NE(board, nullptr);
    int armed = 0;
    for (int i = 0; i < 4000; ++i) armed += board->needToGenerateDragonCandy();
    EXPECT_EQ(TopGame::getTopGame()->m_collectibleCount, 1);
    EXPECT_NEAR(armed / 4000.0, 0.24, 0.025);

    // Two on the board: never.
    KernelGame::resetBoardState();
    board = buildBoard({"9 11 9", "31 41 51"});
    for (int i = 0; i < 500; ++i) ASSERT_FALSE(board->needToGenerateDragonCandy());
    EXPECT_EQ(TopGame::getTopGame()->m_collectibleCount, 2);

    // No collectible target: never.
    setTargets({{11, 3}});
    KernelGame::resetBoardState();
    board = buildBoard({"11 21", "31 41"});
    for (int i = 0; i < 500; ++i) ASSERT_FALSE(board->needToGenerateDragonCandy());
}

TEST_F(Refill, CollectiblesLeaveFromBottomCells) {
    struct Case {
        const char* what;
        std::vector<std::string> grid;
        Cell collectible;
        bool leaves;
    };
    const Case cases[] = {
        {"in row 0", {"11 21 31", "41 9 51"}, {0, 1}, true},
        {"above a void at the bottom of its column", {"11 9 31", "41 X 51"}, {1, 1}, true},
        {"above a candy", {"11 9 31", "41 21 51"}, {1, 1}, false},
    };
    for (const auto& c : cases) {
        KernelGame::resetBoardState();
        setTargets({{9, 2}});
        KernelGame* board = buildBoard(c.grid);
        ASSERT_NE(board, nullptr) << c.what;
        const auto [row, col] = c.collectible;
        EXPECT_EQ(board->isBottom(row, col), c.leaves) << c.what;
        KernelGame::ControlTouch = true;
        // The settle step collects first and leaves the board locked.
        board->doDownKernelCenter();
        EXPECT_EQ(at(row, col) == nullptr, c.leaves) << c.what;
        if (!c.leaves) continue;
        EXPECT_TRUE(KernelGame::ControlTouch) << c.what;
        step(0.1f);
        EXPECT_EQ(at(row, col), nullptr) << c.what << ": the refill waits 0.2 s";
        step(0.15f);
        EXPECT_NE(at(row, col), nullptr) << c.what << ": refilled";
    }
}

TEST_F(Refill, ExitArrowsMarkTheLowestCellOfEachColumn) {
    setTargets({{9, 2}});
    KernelGame* board = buildBoard({"11 21 X", "31 X 41", "X 51 X"});
    ASSERT_NE(board, nullptr);
    std::vector<eng::Node*> arrows;
    for (eng::Node* child : board->getChildren())
        if (child->getTag() == KernelGame::kArrowTag) arrows.push_back(child);
    const Cell cells[] = {{0, 1}, {1, 0}, {1, 2}};
    ASSERT_EQ(arrows.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // They hop in place, up to 5 units above their spot.
        const eng::Vec2 spot = board->getPoint(cells[i].first, cells[i].second) - eng::Vec2(0, 65);
        EXPECT_EQ(arrows[i]->getPositionX(), spot.x) << i;
        EXPECT_GE(arrows[i]->getPositionY(), spot.y - 0.01f) << i;
        EXPECT_LE(arrows[i]->getPositionY(), spot.y + 5.01f) << i;
        EXPECT_EQ(arrows[i]->getLocalZOrder(), 5);
    }

    KernelGame::resetBoardState();
    setTargets({{11, 2}});
    board = buildBoard({"11 21", "31 41"});
    for (eng::Node* child : board->getChildren()) EXPECT_NE(child->getTag(), KernelGame::kArrowTag);
}

}  // namespace

TEST_F(Refill, NewPiecesShowOnlyInsideTheBoardUntilTheyLand) {
    // Column 0 spawns below its gap, column 1 in its top cell.
    KernelGame* board = buildBoard({"# 41", "11 21", "21 31"});
    ASSERT_NE(board, nullptr);
    empty({{0, 0}, {0, 1}});
    board->FillCandy();
    const float bottom = board->getPoint(0, 0).y - 39;
    const float left = board->getPoint(0, 0).x - 39;
    struct Case {
        int col, spawnRow;
    };
    for (const Case c : {Case{0, 1}, Case{1, 2}}) {
        CandyBox* fresh = at(c.spawnRow, c.col);
        ASSERT_NE(fresh, nullptr) << c.col;
        ASSERT_TRUE(fresh->hasClipRect()) << c.col;
        EXPECT_EQ(fresh->getClipRect(),
                  eng::Rect(left, bottom, 2 * 78.f, board->getPoint(c.spawnRow, c.col).y + 39 - bottom))
            << c.col;
    }
    EXPECT_FALSE(at(0, 1)->hasClipRect()) << "pieces already on the board fall unclipped";
    step(1.f);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 2; ++col) {
            if (CandyBox* piece = at(row, col)) {
                EXPECT_FALSE(piece->hasClipRect()) << row << "," << col;
            }
        }
    }
}
