// Building a board from its map: layers by code, first object wins, the fill
// and the frame.
#include <gtest/gtest.h>

#include "BoardTest.h"
#include "board/CandyBox.h"
#include "board/GameRandom.h"
#include "level/TopGame.h"
#include "board/KernelGame.h"
#include "board/MapObject.h"
#include "board/ObstacleBox.h"
#include "board/RugBox.h"
#include "engine/Value.h"

namespace {

// Small text maps are built into boards, and KernelGame's layer arrays are then read cell by cell.
// The last line of a map is row 0 and the first line the highest row; a plus sign puts several
// objects on one cell, a dot leaves the candy to the random fill, and # and X hold no candy. The
// arrays and the map size are static, so a test that builds a second board calls resetBoardState()
// in between. A seed has to be set before the build, because the fill draws from it while the
// board is made.
class MapLoading : public BoardTest {};

// The code picks the array: -1 goes to RugBox_Arr, 64 to TangjiangBox_Arr, 62 and 63 to
// ObstacleBox_Arr. The layers are independent, so the jam and the 21 share cell (1,1).
TEST_F(MapLoading, ObjectsGoToTheLayerTheirCodeNames) {
    // Row 1 (top line): candy, jam, ignored, syrup, ice (filled under), stone.
    KernelGame* board = buildBoard({
        "11 -1+21 150 64 63 62",
        "21 31    41  51 11 21",
    });
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(KernelGame::CandyBox_Arr[1][0]->m_type, 11);
    EXPECT_NE(KernelGame::RugBox_Arr[1][1], nullptr);
    EXPECT_EQ(KernelGame::CandyBox_Arr[1][1]->m_type, 21);
    EXPECT_EQ(KernelGame::ObstacleBox_Arr[1][2], nullptr);  // 150: nothing, the fill puts a candy
    EXPECT_NE(KernelGame::CandyBox_Arr[1][2], nullptr);
    ASSERT_NE(KernelGame::TangjiangBox_Arr[1][3], nullptr);
    EXPECT_EQ(KernelGame::TangjiangBox_Arr[1][3]->m_kind, 64);
    EXPECT_EQ(KernelGame::ObstacleBox_Arr[1][3], nullptr);
    ASSERT_NE(KernelGame::ObstacleBox_Arr[1][4], nullptr);
    EXPECT_EQ(KernelGame::ObstacleBox_Arr[1][4]->m_kind, 63);
    EXPECT_NE(KernelGame::CandyBox_Arr[1][4], nullptr);  // a random candy under the ice
    EXPECT_EQ(KernelGame::ObstacleBox_Arr[1][5]->m_kind, 62);
    EXPECT_EQ(KernelGame::CandyBox_Arr[1][5], nullptr);  // nothing under a stone
    // Pieces sit on their cells, on the layers' z-orders.
    EXPECT_EQ(KernelGame::CandyBox_Arr[1][0]->getPosition(), board->getPoint(1, 0));
    // From lowest to highest the orders are syrup 1, jam 2, candy 3 and obstacle 4, so changing
    // one number can move a layer past its neighbour.
    EXPECT_EQ(KernelGame::CandyBox_Arr[1][0]->getLocalZOrder(), 3);
    EXPECT_EQ(KernelGame::ObstacleBox_Arr[1][5]->getLocalZOrder(), 4);
    EXPECT_EQ(KernelGame::TangjiangBox_Arr[1][3]->getLocalZOrder(), 1);
    EXPECT_EQ(KernelGame::RugBox_Arr[1][1]->getLocalZOrder(), 2);
}

// Both codes belong to the candy layer, so they compete for one slot; the 21 that comes second
// must not replace the 11.
TEST_F(MapLoading, TheFirstObjectOfACellStays) {
    buildBoard({"11+21 31 41"});
    EXPECT_EQ(KernelGame::CandyBox_Arr[0][0]->m_type, 11);
}

// The last digit chooses the list: 203 and 213 go to index 2, 201 to index 0. A 203 cell enters
// both first and second, a 213 cell only second, which is why second[2] holds two cells and
// first[2] one.
TEST_F(MapLoading, TutorialCellsFillTheTipLists) {
    KernelGame* board = buildBoard({
        "203+11 213+21 . ",
        ".      .      201",
    });
    ASSERT_NE(board, nullptr);
    const TipCellLists& tips = board->tipCellLists();
    EXPECT_EQ(tips.first[2], (CellList{{1, 0}}));
    EXPECT_EQ(tips.second[2], (CellList{{1, 0}, {1, 1}}));
    EXPECT_EQ(tips.first[0], (CellList{{0, 2}}));
    EXPECT_TRUE(tips.first[1].empty());
}

TEST_F(MapLoading, GapsAndVoidsStayEmpty) {
    buildBoard({
        "# . X",
        ". . .",
    });
    EXPECT_EQ(KernelGame::CandyBox_Arr[1][0], nullptr);
    EXPECT_EQ(KernelGame::CandyBox_Arr[1][2], nullptr);
    EXPECT_NE(KernelGame::CandyBox_Arr[1][1], nullptr);
}

TEST_F(MapLoading, TheRandomFillNeverLeavesARun) {
    const std::vector<std::string> nine(9, ". . . . . . . . .");
    std::vector<std::string> twenty(20, std::string());
    // Twenty cells a side is the largest map the board accepts.
    for (auto& line : twenty)
        for (int c = 0; c < 20; ++c) line += c ? " ." : ".";
    // Three colours make runs likely, so the redraws are exercised.
    const std::vector<_Show> three{{11, 30}, {21, 30}, {31, 30}};
    for (long seed = 1; seed <= 10; ++seed) {
        const std::vector<std::string>* grids[] = {&nine, &twenty};
        for (const auto* grid : grids) {
            // Ten seeds and two sizes make twenty boards in one test, so the static arrays are
            // emptied before each build.
            KernelGame::resetBoardState();
            GameRandom::setFixedSeed(seed);
            KernelGame* board = buildBoard(*grid, three);
            ASSERT_NE(board, nullptr);
            // Check mode only asks whether a run exists, so the board is still as the fill left it
            // for the loop below.
            EXPECT_FALSE(board->ValidationAll(false)) << "seed " << seed << " size " << grid->size();
            // A fill could also avoid runs by leaving holes, which the check above would not
            // notice.
            for (int r = 0; r < KernelGame::Row_InMap; ++r)
                for (int c = 0; c < KernelGame::Col_InMap; ++c) ASSERT_NE(KernelGame::CandyBox_Arr[r][c], nullptr);
        }
    }
}

TEST_F(MapLoading, SameSeedSameBoard) {
    const std::vector<std::string> grid(6, ". . . . . .");
    GameRandom::setFixedSeed(42);
    buildBoard(grid);
    // The grid is saved before the reset empties the arrays. The seed is then set again, since the
    // first build has already drawn numbers from the sequence.
    const auto first = candyGrid();
    KernelGame::resetBoardState();
    GameRandom::setFixedSeed(42);
    buildBoard(grid);
    EXPECT_EQ(candyGrid(), first);
}

// Frame pieces are told apart by z-order alone: edges lie at 1 and corners at 0. A word other than
// "edge" counts the pieces at 0.
size_t framePieces(KernelGame* board, const char* which) {
    size_t n = 0;
    for (eng::Node* piece : board->m_frameNode->getChildren())
        if (piece->getLocalZOrder() == (std::string(which) == "edge" ? 1 : 0)) ++n;
    return n;
}

TEST_F(MapLoading, FrameAroundAOneCellArea) {
    KernelGame* board = buildBoard({"."});
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(framePieces(board, "edge"), 4u);
    EXPECT_EQ(framePieces(board, "corner"), 4u);
}

TEST_F(MapLoading, FrameAroundAVoidHole) {
    // A 3 x 3 area with a void centre: 12 outer edges + 4 around the hole, 4
    // outer corners and 4 inner ones at the hole's corners.
    KernelGame* board = buildBoard({
        ". . .",
        ". X .",
        ". . .",
    });
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(framePieces(board, "edge"), 16u);
    EXPECT_EQ(framePieces(board, "corner"), 8u);
}

// On this map of 3 rows and 5 columns a cell is 78 units wide, the column is x / 78 and the row y
// / 78 + 1: x 156, y 0 gives row 1, column 2. The limits are exclusive, so x 390 (5 * 78) and y
// 234 (3 * 78) already lie outside. A sign is accepted in a name, but an exponent, a decimal
// point, a space or trailing letters are not. 2147483647 is the largest value a 32-bit int holds;
// 3000000000 does not fit.
TEST(MapObjects, NamesAreWholeNumbersAndPositionsLieOnTheMap) {
    struct Case {
        const char* name;
        double x, y;
        bool read;
        int code, row, col;
    } cases[] = {
        {"11", 156, 0, true, 11, 1, 2},   {"-1", 156, 0, true, -1, 1, 2},   {"+63", 0, 78, true, 63, 2, 0},
        {"1e10", 0, 0, false, 0, 0, 0},   {"inf", 0, 0, false, 0, 0, 0},    {"3000000000", 0, 0, false, 0, 0, 0},
        {"abc", 0, 0, false, 0, 0, 0},    {"", 0, 0, false, 0, 0, 0},       {"11abc", 0, 0, false, 0, 0, 0},
        {"11.0", 0, 0, false, 0, 0, 0},   {" 11", 0, 0, false, 0, 0, 0},    {"11", 1e30, 0, false, 0, 0, 0},
        {"11", 0, -1e30, false, 0, 0, 0}, {"11", 390, 0, false, 0, 0, 0},   {"11", 0, 234, false, 0, 0, 0},
        {"2147483647", 0, 0, true, 2147483647, 1, 0},
    };
    for (const Case& c : cases) {
        const eng::ValueMap props = {{"name", eng::Value(c.name)}, {"x", eng::Value(c.x)}, {"y", eng::Value(c.y)}};
        MapObject read;
        std::string why;
        ASSERT_EQ(readMapObject(props, 3, 5, read, why), c.read) << c.name << " at " << c.x << ", " << c.y;
        // A refused object must give a reason; its code, row and column are not looked at.
        if (!c.read) {
            EXPECT_FALSE(why.empty());
            continue;
        }
        EXPECT_EQ(read.code, c.code) << c.name;
        EXPECT_EQ(read.row, c.row) << c.name;
        EXPECT_EQ(read.col, c.col) << c.name;
    }
    // Without x and y the object is refused rather than placed at 0, 0, which would be a valid
    // position.
    const eng::ValueMap nowhere = {{"name", eng::Value("11")}};
    MapObject read;
    std::string why;
    EXPECT_FALSE(readMapObject(nowhere, 3, 5, read, why));
}

TEST_F(MapLoading, ObjectsWithoutAWholeNumberNameAreSkippedAndLogged) {
    // The log is emptied first, so the messages found below come from this build.
    clearLog();
    KernelGame* board = buildBoard({"1e10 inf 3000000000 abc 11abc 21"});
    ASSERT_NE(board, nullptr);
    for (int col = 0; col < 5; ++col) {
        EXPECT_EQ(KernelGame::RugBox_Arr[0][col], nullptr) << col;
        EXPECT_EQ(KernelGame::ObstacleBox_Arr[0][col], nullptr) << col;
        ASSERT_NE(KernelGame::CandyBox_Arr[0][col], nullptr) << "filled at random, " << col;
    }
    // One bad name costs only its own object: the 21 after five of them is still placed.
    EXPECT_EQ(KernelGame::CandyBox_Arr[0][5]->m_type, 21);
    EXPECT_TRUE(logContains("name \"11abc\" is not a whole-number map code; skipped"));
    EXPECT_TRUE(logContains("level900.tmx"));
}

TEST_F(MapLoading, AMapOverTwentyCellsIsNotPlayed) {
    clearLog();
    std::string wide = "11";
    // The line already starts with one cell, so twenty more make 21, one past the limit. The
    // colours alternate to keep runs out of it.
    for (int col = 1; col < 21; ++col) wide += col % 2 ? " 21" : " 11";
    buildBoard({wide});
    EXPECT_EQ(KernelGame::Row_InMap, 0);
    EXPECT_EQ(KernelGame::Col_InMap, 0);
    // The message gives columns before rows, the reverse of the (row, column) order used for
    // cells.
    EXPECT_TRUE(logContains("level900.tmx is 21 x 1 cells, outside the board's 1 x 1 to 20 x 20"));
}

TEST_F(MapLoading, MissingMapLeavesAnEmptyBoard) {
    TopGame::m_level = 777;
    // The board is made by hand here, and myKernelGame is set before init() runs. A missing map is
    // no failure of init(): it still returns true, with zero rows.
    auto* board = new KernelGame();
    KernelGame::myKernelGame = board;
    EXPECT_TRUE(board->init());
    EXPECT_EQ(KernelGame::Row_InMap, 0);
    board->release();
}

}  // namespace
