// Runs through a centre: shapes, the cells handedShapes over and their order, and
// the deferral of plain runs to crossings.
#include <gtest/gtest.h>

#include "BoardTest.h"
#include "board/KernelGame.h"

namespace {

// Runs are looked for from a chosen centre, and what is found is compared as a shape number and a
// list of cells. ValidationItem() with false only answers whether the centre has a run to clear;
// with true it also hands the shape over, and watchShapes() lets handedShapes record it. The
// expected shapes are 1 for a plain three, 12 and 22 for four in a row or a column, 3 for a
// crossing and 4 for a five. ValidationAll() does the same for the whole board.
class MatchDetection : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        watchShapes();
    }
};

struct ShapeCase {
    const char* what;
    std::vector<std::string> grid;
    Cell centre;
    bool check;         // check mode at the centre
    int shape;          // 0: do mode hands over nothing
    // The centre is left out, and the order counts because the lists are compared element by
    // element.
    CellList cells;
};

// Variants such as 11, 12 and 13 match each other, but 1 and 2 do not, and 9 does not even match
// another 9. In the T, the five wins over the crossing: only the row's cells are handed over, not
// the two reds above (0,2).
TEST_F(MatchDetection, ShapesAndTheCellsHandedOver) {
    // Fillers 41/51 alternate so they never form runs of their own.
    const ShapeCase cases[] = {
        {"three, then a fourth beyond a stone",
         {"11 11 11 62 11", "41 51 41 51 41"}, {1, 0}, true, 1, {{1, 1}, {1, 2}}},
        {"four in a row from its leftmost cell",
         {"11 11 11 11 51", "41 51 41 51 41"}, {1, 0}, true, 12, {{1, 1}, {1, 2}, {1, 3}}},
        {"four in a column from its lowest cell",
         {"21 41", "21 51", "21 41", "21 51"}, {0, 0}, true, 22, {{1, 0}, {2, 0}, {3, 0}}},
        {"a five from its middle: nearest cells first, left before right",
         {"31 31 31 31 31"}, {0, 2}, true, 4, {{0, 1}, {0, 3}, {0, 0}, {0, 4}}},
        {"a T of a five and a three, scanned from the five's end",
         {"41 51 11 41 51", "51 41 11 51 41", "11 11 11 11 11"}, {0, 0}, true, 4,
         {{0, 1}, {0, 2}, {0, 3}, {0, 4}}},
        {"colour variants share a run",
         {"11 12 13 41", "51 41 51 51"}, {1, 0}, true, 1, {{1, 1}, {1, 2}}},
        {"three cake stage-1 pieces",
         {"1 1 1 41", "51 41 51 41"}, {1, 2}, true, 1, {{1, 1}, {1, 0}}},
        {"two stage-1 and one stage-2 pieces",
         {"1 1 2 41", "51 41 51 41"}, {1, 0}, false, 0, {}},
        {"a candy under ice completes a run",
         {"21 21+63 21 41", "51 41 51 51"}, {1, 0}, true, 1, {{1, 1}, {1, 2}}},
        {"the collectible breaks the line",
         {"31 31 9 31 31", "41 51 41 51 41"}, {1, 0}, false, 0, {}},
        {"a collectible centre has no run",
         {"9 9 9", "41 51 41"}, {1, 0}, false, 0, {}},
        {"a gap stops a side", {"11 11 # 11 41"}, {0, 0}, false, 0, {}},
    };
    for (const auto& c : cases) {
        KernelGame::resetBoardState();
        // Watching starts again after each reset, and the list is emptied, so the single shape
        // expected below belongs to this case.
        watchShapes();
        handedShapes.clear();
        KernelGame* board = buildBoard(c.grid);
        ASSERT_NE(board, nullptr) << c.what;
        const auto before = candyGrid();
        // Check mode goes first, while the board is untouched; the saved grid then proves that
        // asking moved nothing.
        EXPECT_EQ(board->ValidationItem(c.centre.first, c.centre.second, false), c.check) << c.what;
        EXPECT_TRUE(handedShapes.empty()) << c.what;
        EXPECT_EQ(candyGrid(), before) << c.what << ": check mode changed the board";
        EXPECT_EQ(board->ValidationItem(c.centre.first, c.centre.second, true), c.shape != 0) << c.what;
        if (c.shape == 0) {
            EXPECT_TRUE(handedShapes.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(handedShapes.size(), 1u) << c.what;
        EXPECT_EQ(handedShapes[0].centre, c.centre) << c.what;
        EXPECT_EQ(handedShapes[0].shape, c.shape) << c.what;
        EXPECT_EQ(handedShapes[0].cells, c.cells) << c.what;
    }
}

TEST_F(MatchDetection, PlainRunsDeferToTheirCrossing) {
    // Reds at (2,0) (2,1) (2,2) and (3,2) (4,2): an L with its corner at (2,2).
    KernelGame* board = buildBoard({
        "41 51 11 41",
        "51 41 11 51",
        "11 11 11 41",
        "41 51 41 51",
        "51 41 51 41",
    });
    ASSERT_NE(board, nullptr);
    // The row through (2,0) is a run of three, but its member (2,2) also ends a column of three.
    // Clearing from (2,0) would take the row alone and break the L, so the answer is left to the
    // corner.
    EXPECT_FALSE(board->ValidationItem(2, 0, false));
    EXPECT_FALSE(board->ValidationItem(2, 1, false));
    EXPECT_TRUE(board->ValidationItem(2, 2, false));
    EXPECT_TRUE(board->ValidationAll(false));
    EXPECT_FALSE(board->ValidationAll(true));  // do mode always answers false
    // Five reds give one shape, with the row's cells listed before the column's.
    ASSERT_EQ(handedShapes.size(), 1u);
    EXPECT_EQ(handedShapes[0].centre, (Cell{2, 2}));
    EXPECT_EQ(handedShapes[0].shape, 3);
    EXPECT_EQ(handedShapes[0].cells, (CellList{{2, 1}, {2, 0}, {3, 2}, {4, 2}}));
}

// ValidationX follows the column through a cell and ValidationY its row: the three 21s stand above
// each other, while row 0 reads 21 11 11 and has only a pair.
TEST_F(MatchDetection, RowAndColumnHelpers) {
    KernelGame* board = buildBoard({
        "21 41 51",
        "21 51 41",
        "21 11 11",
    });
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->ValidationX(0, 0));
    EXPECT_FALSE(board->ValidationY(0, 0));
    EXPECT_FALSE(board->ValidationY(0, 1));
}

}  // namespace
