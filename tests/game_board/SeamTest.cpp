// The board's one way out: with no level installed it plays alone, and an
// installed BoardHud hears each report at its moment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardTest.h"
#include "board/BoardHud.h"
#include "board/CandyBox.h"
#include "board/KernelGame.h"
#include "board/PlayState.h"
#include "engine/Audio.h"

namespace {

// Writes down what the board asked of it; `met` answers the win test.
class RecordingHud : public BoardHud {
public:
    eng::Node* createDisplay(eng::Node*) override { return note("display"), nullptr; }
    void addScore(int points) override { note("score " + std::to_string(points)); }
    void hideHint() override { note("hide hint"); }
    bool targetsMet() const override { return met; }
    void offerMoves() override { note("offer"); }
    void characterEats() override { note("eats"); }
    void showTurnTip() override { note("turn tip"); }

    bool met = false;
    mutable std::vector<std::string> calls;

private:
    void note(const std::string& call) const { calls.push_back(call); }
};

class Seam : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        watchShapes();
        setTargets({{11, 99}});
    }
    // The level installs its own again in the next test's set-up.
    void TearDown() override {
        installBoardHud(nullptr);
        BoardTest::TearDown();
    }
    // The 21 at (1, 2) goes; the 11 above drops in and completes the middle row.
    KernelGame* cascade() {
        KernelGame* board = buildBoard({"41 51 11", "11 11 21", "21 31 41"});
        if (!board) return nullptr;
        watchShapes();
        PlayState::moves = 7;
        CandyBox* gone = KernelGame::CandyBox_Arr[1][2];
        KernelGame::CandyBox_Arr[1][2] = nullptr;
        gone->removeFromParent();
        board->FillCandy();
        step(2.f);
        return board;
    }
};

TEST_F(Seam, WithoutALevelTheBoardPlaysAloneAndItsMovesStillRunOut) {
    installBoardHud(nullptr);
    eng::AudioEngine::getInstance()->clearRequests();
    KernelGame* board = cascade();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(boardHud().display(), nullptr);
    ASSERT_FALSE(handedShapes.empty());
    EXPECT_EQ(handedShapes[0].centre, (Cell{1, 0}));
    EXPECT_EQ(PlayState::moves, 7) << "a cascade uses no move";
    EXPECT_FALSE(eng::AudioEngine::getInstance()->playedEffects().empty()) << "the board's own sounds play";
    for (int row = 0; row < KernelGame::Row_InMap; ++row)
        for (int col = 0; col < KernelGame::Col_InMap; ++col)
            EXPECT_NE(KernelGame::CandyBox_Arr[row][col], nullptr) << row << ", " << col;
    // The end bonus counts moves down through the seam, display or not.
    PlayState::moves = 2;
    hudUseMove();
    EXPECT_EQ(PlayState::moves, 1);
    PlayState::moves = 0;
    hudUseMove();
    EXPECT_EQ(PlayState::moves, 0);
}

TEST_F(Seam, AnInstalledHudHearsTheBoardBuiltTheRunScoredAndTheOffer) {
    RecordingHud hud;
    installBoardHud(&hud);
    ASSERT_NE(cascade(), nullptr);
    ASSERT_GE(hud.calls.size(), 3u);
    EXPECT_EQ(hud.calls[0], "display");
    EXPECT_EQ(hud.calls[1], "hide hint");
    EXPECT_EQ(hud.calls[2], "score 20");
    // Out of moves with the targets unmet: the offer, and no turn end.
    KernelGame* board = buildBoard({"21 31 41", "41 51 11"});
    ASSERT_NE(board, nullptr);
    PlayState::moves = 0;
    hud.calls.clear();
    board->doDownKernelCenter();
    EXPECT_EQ(hud.calls, std::vector<std::string>{"offer"});
    // Moves left, no run and a move to make: the turn ends through the level.
    board = buildBoard({"41 51 11", "11 11 21"});
    ASSERT_NE(board, nullptr);
    PlayState::moves = 3;
    hud.calls.clear();
    board->doDownKernelCenter();
    EXPECT_EQ(hud.calls, (std::vector<std::string>{"eats", "turn tip"}));
}

}  // namespace
