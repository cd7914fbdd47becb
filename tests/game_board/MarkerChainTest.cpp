// Chains of line markers that come back round to a cell an earlier line is
// still sweeping.
#include <gtest/gtest.h>

#include "BoardTest.h"
#include "board/CandyBox.h"
#include "board/EffBox.h"
#include "board/KernelGame.h"

namespace {

class MarkerChain : public BoardTest {
protected:
    void mark(KernelGame* board, int kind, int row, int col) {
        EffBox* marker = EffBox::create(kind, row, col);
        ASSERT_NE(marker, nullptr);
        marker->attachToBoard(board, 2);
        board->EffBox_Arr[row][col] = marker;
    }
};

TEST_F(MarkerChain, ALoopOfLinesClearsEachCandyOnce) {
    KernelGame* board = buildBoard({
        "41 51 41 51 41",
        "51 41 51 41 51",
        "41 51 41 51 41",
        "51 41 51 41 51",
        "41 51 41 51 41",
    });
    ASSERT_NE(board, nullptr);
    // (0,0) clears column 0 -> (2,0) clears row 2 -> (2,3) clears column 3 ->
    // (4,3) clears row 4 -> (4,0) clears column 0 again, through (2,0).
    mark(board, 12, 0, 0);
    mark(board, 22, 2, 0);
    mark(board, 12, 2, 3);
    mark(board, 22, 4, 3);
    mark(board, 12, 4, 0);
    board->doEff_RowPower(0, 0, false);
    for (int r = 0; r < 5; ++r) EXPECT_EQ(KernelGame::CandyBox_Arr[r][0], nullptr) << r;
    for (int c = 0; c < 5; ++c) EXPECT_EQ(KernelGame::CandyBox_Arr[2][c], nullptr) << c;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) EXPECT_EQ(board->EffBox_Arr[r][c], nullptr) << r << "," << c;
    step(2.f);
}

}  // namespace
