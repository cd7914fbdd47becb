// Chains of markers: lines that come back round to a cell an earlier line is
// still sweeping, colour waves set off by an earlier wave.
#include <gtest/gtest.h>

#include <algorithm>

#include "BoardTest.h"
#include "board/CandyBox.h"
#include "board/EffBox.h"
#include "board/KernelGame.h"
#include "level/TopGame.h"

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

TEST_F(MarkerChain, TheRefillWaitsForAColourWaveSetOffByAnEarlierWave) {
    setTargets({{11, 99}});  // a level still to win, so the settle step unlocks
    TopGame::m_moves = 10;
    KernelGame* board = buildBoard({
        "31 51 41 51 41",
        "51 41 51 41 31",
        "21 21 21 51 41",
        "51 41 51 41 51",
        "41 51 21 51 31",
    });
    ASSERT_NE(board, nullptr);
    // The run of 21s fires a colour marker: the 21 at (0,2) goes 1.1 s
    // later and fires its cross, whose row meets a colour marker under the
    // 31 at (0,4). That second wave takes the 31s another 1.1 s on, the one
    // at (3,4) firing a row marker: row 3 empties well after the refill the
    // run asked for came due.
    mark(board, 4, 2, 0);
    mark(board, 3, 0, 2);
    mark(board, 4, 0, 4);
    mark(board, 22, 3, 4);
    ASSERT_TRUE(board->ValidationItem(2, 0, true));

    auto empties = [] {
        int n = 0;
        for (int r = 0; r < KernelGame::Row_InMap; ++r)
            for (int c = 0; c < KernelGame::Col_InMap; ++c) n += KernelGame::CandyBox_Arr[r][c] == nullptr;
        return n;
    };
    constexpr float kFrame = 1.f / 60.f;
    float now = 0.f, secondWaveAt = -1.f, refillAt = -1.f, unlockedAt = -1.f;
    int most = empties();
    for (int frame = 0; frame < 8 * 60; ++frame) {
        step(kFrame);
        now += kFrame;
        if (secondWaveAt < 0.f && !board->EffBox_Arr[3][4]) secondWaveAt = now;
        const int n = empties();
        if (refillAt < 0.f && n < most) refillAt = now;
        most = std::max(most, n);
        if (!KernelGame::ControlTouch) {
            if (unlockedAt < 0.f) unlockedAt = now;
            ASSERT_EQ(n, 0) << "the board waits for a swap with holes in it at " << now << " s";
        }
    }
    ASSERT_GT(secondWaveAt, 0.f);
    ASSERT_GT(refillAt, 0.f);
    EXPECT_NEAR(secondWaveAt, 2.2f, 2 * kFrame);
    EXPECT_NEAR(refillAt - secondWaveAt, 0.4f, 2 * kFrame) << "the refill comes the usual margin after the last wave";
    EXPECT_GT(unlockedAt, refillAt);
    EXPECT_EQ(empties(), 0);
    EXPECT_FALSE(KernelGame::ControlTouch);
}

}  // namespace
