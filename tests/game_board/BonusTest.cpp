// The end-of-level bonus, played in the game scene from the moment the
// target-complete banner goes: markers left fire, moves turn into line
// markers, and the level ends once.
#include <gtest/gtest.h>

#include <algorithm>

#include "SceneTest.h"
#include "board/BoardTypes.h"
#include "board/CandyBox.h"
#include "board/EffBox.h"
#include "board/KernelGame.h"
#include "engine/Audio.h"
#include "level/TopGame.h"

namespace {

class Bonus : public SceneTest {
protected:
    // The board as the settle step leaves it when the win is announced.
    KernelGame* openWon(const std::vector<std::string>& grid, int moves) {
        if (!openScene(grid, moves)) return nullptr;
        KernelGame* board = KernelGame::myKernelGame;
        board->m_winPending = false;
        TopGame::win = true;
        KernelGame::ControlTouch = true;
        return board;
    }
    static std::vector<EffBox*> markers() {
        std::vector<EffBox*> out;
        for (auto& row : KernelGame::myKernelGame->EffBox_Arr)
            for (EffBox* m : row)
                if (m) out.push_back(m);
        return out;
    }
    // Steps frame by frame until the log shows `line` (at most `limit` s).
    bool stepUntilLogged(const std::string& line, float limit) {
        for (int f = 0; f < int(limit * 60) && !logContains(line); ++f) frames(1);
        return logContains(line);
    }
    // The bonus ends the level itself once its last runs and markers are
    // done; the result screen replaces it.
    void expectLevelEnded() {
        // Refills may cascade for a while first (colour markers hold each
        // refill back 1.1 s).
        for (int f = 0; f < 30 * 60 && KernelGame::myKernelGame; ++f) frames(1);
        EXPECT_EQ(KernelGame::myKernelGame, nullptr) << "the result screen has replaced the level";
        EXPECT_TRUE(TopGame::win);
    }
};

TEST_F(Bonus, ThreeMovesBecomeThreeLineMarkersThatFire) {
    KernelGame* board = openWon(kChecker, 3);
    ASSERT_NE(board, nullptr);
    clearLog();
    board->GameWinClearEffBox(false);
    ASSERT_TRUE(stepUntilLogged("------showMoveReward---------", 1.f));

    const auto given = markers();
    ASSERT_EQ(given.size(), 3u);
    for (const EffBox* m : given) {
        EXPECT_TRUE(m->m_kind == 12 || m->m_kind == 22) << m->m_kind;
        EXPECT_FALSE(m->isVisible()) << "hidden until its star lands";
        EXPECT_NE(KernelGame::CandyBox_Arr[m->m_row][m->m_col], nullptr) << "each under a candy";
    }
    // One move per star, 0.2 s apart.
    std::vector<int> moves;
    for (int i = 0; i < 4; ++i) {
        step(0.1f);
        moves.push_back(TopGame::m_moves);
        step(0.1f);
    }
    EXPECT_EQ(moves, (std::vector<int>{2, 1, 0, 0}));
    step(0.05f);
    EXPECT_EQ(std::count_if(given.begin(), given.end(), [](const EffBox* m) { return m->isVisible(); }), 1)
        << "the first star has landed and sparkled, the others not yet";
    EXPECT_EQ(markers().size(), 3u);
    const int score = TopGame::Game_Score;
    step(0.3f);  // 1.15 s after the reward began
    EXPECT_TRUE(markers().empty()) << "the markers fire 1.1 s after the reward began";
    EXPECT_GT(TopGame::Game_Score, score);
    EXPECT_EQ(TopGame::m_moves, 0);

    expectLevelEnded();
}

TEST_F(Bonus, WithNoMovesLeftTheMarkersFireAndTheLevelEnds) {
    KernelGame* board = openWon(kChecker, 0);
    ASSERT_NE(board, nullptr);
    board->placeMarker(12, 2, 2, 2);
    board->placeMarker(4, 0, 0, 2);
    clearLog();
    const int score = TopGame::Game_Score;
    board->GameWinClearEffBox(false);
    EXPECT_TRUE(markers().empty());
    EXPECT_GE(TopGame::Game_Score, score + 100 + 200) << "their clears score as usual";
    expectLevelEnded();
    EXPECT_FALSE(logContains("------showMoveReward---------"));
    EXPECT_EQ(TopGame::m_moves, 0);
}

TEST_F(Bonus, MarkersMadeAfterTheLastMoveFireBeforeTheLevelEnds) {
    // No move left, and a row of four lies on the board: its marker comes
    // after every move is spent.
    KernelGame* board = openWon(
        {
            "41 51 41 51 41",
            "51 41 51 41 51",
            "41 51 41 51 41",
            "51 41 51 41 51",
            "11 11 11 11 51",
        },
        0);
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->ValidationAll(false));
    int ends = 0;
    size_t markersAtEnd = 0;
    KernelGame::levelEndObserver = [&] {
        ++ends;
        markersAtEnd = markers().size();
    };
    bool markerMade = false;
    board->GameWinClearEffBox(false);
    for (int f = 0; f < 30 * 60 && KernelGame::myKernelGame; ++f) {
        frames(1);
        if (KernelGame::myKernelGame && !markers().empty()) markerMade = true;
    }
    EXPECT_TRUE(markerMade) << "the four left a marker";
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(markersAtEnd, 0u) << "every marker fired before the level ended";
    EXPECT_EQ(KernelGame::myKernelGame, nullptr) << "the result screen has replaced the level";
}

TEST_F(Bonus, FewerCandiesThanMovesGiveAMarkerPerCandyAndStillEnd) {
    KernelGame* board = openWon({"41 X 51", "X X X", "62 X 62"}, 5);
    ASSERT_NE(board, nullptr);
    clearLog();
    board->GameWinClearEffBox(false);
    ASSERT_TRUE(stepUntilLogged("------showMoveReward---------", 1.f));
    EXPECT_EQ(markers().size(), 2u);
    step(1.f);
    EXPECT_EQ(TopGame::m_moves, 0) << "moves beyond the candies are used too";
    expectLevelEnded();
}

// A cake the bonus finishes finds a run and clears it on its own, with a
// refill the bonus never asked for. The settle step that refill ends in must
// leave the board to the bonus: locked from the win until the result screen
// has replaced the level, the moves all turned into markers first.
TEST_F(Bonus, TheBoardStaysLockedUntilTheResultScreenThoughACakeClearsARun) {
    KernelGame* board = openWon(
        {
            "41 51 41 51 41",
            "51 41 51 41 51",
            "2 51 41 51 2",
            "51 41 51 41 51",
            "41 51 41 51 41",
        },
        12);
    ASSERT_NE(board, nullptr);
    // A colour marker on one cake raises the other; the run it will find.
    board->placeMarker(code::kShapeFive, 2, 0, 2);
    for (int col = 0; col < 3; ++col) KernelGame::CandyBox_Arr[0][col]->m_type = 31;
    ASSERT_TRUE(board->ValidationAll(false));

    int movesAtEnd = -1, ends = 0;
    size_t markersAtEnd = 0;
    KernelGame::levelEndObserver = [&] {
        ++ends;
        movesAtEnd = TopGame::m_moves;
        markersAtEnd = markers().size();
    };
    clearLog();
    eng::AudioEngine::getInstance()->clearRequests();
    board->GameWinClearEffBox(false);
    for (int frame = 0; frame < 30 * 60 && KernelGame::myKernelGame; ++frame) {
        ASSERT_TRUE(KernelGame::ControlTouch)
            << "unlocked " << frame << " frames into the bonus, " << TopGame::m_moves << " moves left";
        // A player swiping all the while.
        slide(1, 1, {1, 40});
        frames(1);
    }
    EXPECT_EQ(KernelGame::myKernelGame, nullptr) << "the result screen has replaced the level";
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(movesAtEnd, 0) << "the level ended before the reward had used every move";
    EXPECT_EQ(markersAtEnd, 0u) << "the reward's markers had all fired";
    EXPECT_TRUE(logContains("------showMoveReward---------"));
    const auto played = eng::AudioEngine::getInstance()->playedEffects();
    EXPECT_EQ(std::count(played.begin(), played.end(), "swap_ok.mp3"), 0) << "a swipe started a swap";
    EXPECT_TRUE(TopGame::win);
}

TEST_F(Bonus, TheGlowRimsThePlayfield) {
    KernelGame* board = openWon({"41 51 41", "51 41 51", "41 51 X"}, 0);
    ASSERT_NE(board, nullptr);
    const size_t before = board->getChildrenCount();
    board->showHeroTime();
    std::vector<int> zs;
    for (const eng::Node* child : board->getChildren())
        if (child->getLocalZOrder() <= -93) zs.push_back(child->getLocalZOrder());
    std::sort(zs.begin(), zs.end());
    // Every candy but the centre touches the edge or the void.
    EXPECT_EQ(zs, (std::vector<int>{-100, -99, -98, -97, -96, -95, -94}));
    EXPECT_EQ(board->getChildrenCount(), before + 7);
}

}  // namespace
