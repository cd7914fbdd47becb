// The settle step after a refill, the move search behind the hint and the
// dead-board test, and the reshuffle.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "BoardTest.h"
#include "board/CandyBox.h"
#include "board/EffBox.h"
#include "board/KernelGame.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "level/TopGame.h"

namespace {

// Fixture for the tests below. Boards are written as text with the top row first, while cells
// count from the bottom, so in {"21 31 41", "11 11 11"} the run lies in row 0. A test builds a
// board, sets the moves or wave it needs, then either calls the settle step directly or lets time
// run with step() and frames(). It then reads the static grids, the handed shapes, the sounds and
// the log.
class Settle : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        watchShapes();
    }
    // A level still to win: one target far from met.
    KernelGame* build(const std::vector<std::string>& grid) {
        // The grids are static and outlive a board, so the old state is dropped before the targets
        // and the new board are set up. Several tests build more than one board in a row and
        // depend on this.
        KernelGame::resetBoardState();
        setTargets({{11, 99}});
        KernelGame* board = buildBoard(grid);
        watchShapes();
        // Cleared last, so that shapes and sounds recorded while the board was being built don't
        // count. Tests can then take handedShapes[0] and fallSounds()[0] as the first result of
        // what they did themselves.
        handedShapes.clear();
        eng::AudioEngine::getInstance()->clearRequests();
        return board;
    }
    static CandyBox* at(int row, int col) { return KernelGame::CandyBox_Arr[row][col]; }
    // Gathers the cells whose light exists and is visible. The result is a set, so a comparison
    // with the expected hint doesn't depend on the order in which the cells were lit.
    static std::set<Cell> shownDots() {
        std::set<Cell> shown;
        for (int row = 0; row < KernelGame::Row_InMap; ++row)
            for (int col = 0; col < KernelGame::Col_InMap; ++col)
                if (KernelGame::guandianBox_Arr[row][col] && KernelGame::guandianBox_Arr[row][col]->isVisible())
                    shown.insert({row, col});
        return shown;
    }
    static std::vector<std::string> fallSounds() {
        std::vector<std::string> out;
        for (const std::string& name : eng::AudioEngine::getInstance()->playedEffects())
            if (name.rfind("fall_sound", 0) == 0) out.push_back(name);
        return out;
    }
    // Counts the tagged children instead of looking up the first one, so that two symbols on the
    // board at the same time would be noticed.
    static int symbolsOn(KernelGame* board) {
        int n = 0;
        for (eng::Node* child : board->getChildren()) n += child->getTag() == KernelGame::kRestartSymbolTag;
        return n;
    }

};

TEST_F(Settle, ACascadeAfterARefillPlaysTheFallSoundOfItsWave) {
    // The 21 at (1, 2) goes; the 11 above drops into its place and completes
    // the bottom-most run of the middle row.
    KernelGame* board = build({"41 51 11", "11 11 21", "21 31 41"});
    ASSERT_NE(board, nullptr);
    TopGame::m_moves = 7;
    // The wave number picks the sound, so it is set by hand here: 1 must give fall_sound1.mp3 for
    // the run the refill completes.
    board->m_combo = 1;
    CandyBox* gone = at(1, 2);
    // The cell is emptied before the piece leaves the board, so the grid never points at a piece
    // that has been removed. The pointer has to be copied out first for that.
    KernelGame::CandyBox_Arr[1][2] = nullptr;
    gone->removeFromParent();

    board->FillCandy();
    EXPECT_TRUE(KernelGame::ControlTouch);
    // The pieces fall one step each. By the timing the refill tests expect, 0.08 s a step plus
    // 0.25 s, that takes 0.33 s, which lies between the checks at 0.3 s and 0.5 s.
    step(0.3f);
    EXPECT_TRUE(handedShapes.empty()) << "settles only when the last piece has landed";
    step(0.2f);
    ASSERT_FALSE(handedShapes.empty());
    // The run covers (1, 0) to (1, 2) and is reported by its leftmost cell.
    EXPECT_EQ(handedShapes[0].centre, (Cell{1, 0}));
    EXPECT_EQ(handedShapes[0].shape, 1);
    ASSERT_FALSE(fallSounds().empty());
    EXPECT_EQ(fallSounds()[0], "fall_sound1.mp3");
    // A lower bound, because the test fixes only the first run; the pieces that come in from above
    // may add more.
    EXPECT_GE(board->m_combo, 2);
    EXPECT_EQ(TopGame::m_moves, 7) << "a cascade uses no move";
}

TEST_F(Settle, TheFallSoundGrowsWithEachWaveUpToTheLastOne) {
    // The number in the sound name follows the wave up to 15 and stays there: waves 16 and 40 both
    // expect fall_sound15.mp3.
    const std::pair<int, const char*> waves[] = {
        {1, "fall_sound1.mp3"},   {2, "fall_sound2.mp3"},   {12, "fall_sound12.mp3"},
        {15, "fall_sound15.mp3"}, {16, "fall_sound15.mp3"}, {40, "fall_sound15.mp3"},
    };
    for (const auto& [wave, sound] : waves) {
        KernelGame* board = build({"21 31 41", "11 11 11"});
        ASSERT_NE(board, nullptr);
        TopGame::m_moves = 3;
        board->m_combo = wave;
        // The grid already holds a run in row 0, so the settle step is called without a refill.
        // The shape and the sound are checked with no time passing, so both must come from within
        // this call.
        board->doDownKernelCenter();
        ASSERT_FALSE(fallSounds().empty()) << wave;
        EXPECT_EQ(fallSounds()[0], sound) << wave;
        EXPECT_GE(board->m_combo, wave + 1) << wave;
        ASSERT_FALSE(handedShapes.empty()) << wave;
        EXPECT_EQ(handedShapes[0].centre, (Cell{0, 0})) << wave;
    }
}

TEST_F(Settle, AWonLevelIsAnnouncedOnceThenLeftToTheBonus) {
    // A win is tried both with the moves used up and with 4 left, as the two cases log different
    // lines.
    for (int moves : {0, 4}) {
        KernelGame* board = build({"21 31 41", "41 51 11"});
        ASSERT_NE(board, nullptr);
        // Replaces the target of 99 that build() sets, so it has to come after it. A score of 3
        // against a target of 3 meets it exactly.
        setTargets({{11, 3}});
        TopGame::m_scores[0] = 3;
        TopGame::m_moves = moves;
        // Unlocked beforehand, so that finding the board locked afterwards shows that the settle
        // step did it.
        KernelGame::ControlTouch = false;
        clearLog();
        board->doDownKernelCenter();
        EXPECT_TRUE(KernelGame::ControlTouch) << moves;
        EXPECT_TRUE(TopGame::win) << moves;
        EXPECT_FALSE(board->m_winPending) << moves;
        EXPECT_TRUE(logContains(moves ? "---Game Win-------" : "--Game Win----")) << moves;
        EXPECT_FALSE(logContains("---toOverScene--------")) << moves;

        // A refill the bonus did not ask for leaves the board to the bonus:
        // still locked, the level going on.
        clearLog();
        board->doDownKernelCenter();
        EXPECT_TRUE(KernelGame::ControlTouch) << moves;
        EXPECT_FALSE(logContains("---toOverScene--------")) << moves;
        EXPECT_FALSE(logContains("Game Win")) << moves;
    }
}

TEST_F(Settle, OutOfMovesWithoutAWinLocksTheBoardForTheOffer) {
    // No run in the grid and a target far from met: the settle step has neither a cascade nor a
    // win to deal with, which leaves the lack of moves to decide.
    KernelGame* board = build({"21 31 41", "41 51 11"});
    ASSERT_NE(board, nullptr);
    TopGame::m_moves = 0;
    KernelGame::ControlTouch = false;
    clearLog();
    board->doDownKernelCenter();
    EXPECT_TRUE(KernelGame::ControlTouch);
    EXPECT_FALSE(TopGame::win);
    EXPECT_TRUE(board->m_winPending);
    EXPECT_FALSE(logContains("Game Win"));
    EXPECT_TRUE(handedShapes.empty());
}

// One board for the move search. The hint names the cells where the three pieces stand before the
// move. In the first case 11 lies at (0, 0), (0, 1) and (1, 2); the last drops to (0, 2) and
// completes the row, yet the hint holds (1, 2).
struct SearchCase {
    const char* what;
    std::vector<std::string> grid;
    std::set<Cell> hint;  // empty: no legal move
};

TEST_F(Settle, TheMoveSearchFindsBothPatternsAndTheHintShowsTheFirst) {
    const SearchCase cases[] = {
        {"a pair extended by a piece beside the cell beyond it",
         {"31 41 11 51", "11 11 21 41"}, {{0, 0}, {0, 1}, {1, 2}}},
        {"B B _ B with a B above the gap: the pair from its far end",
         {"31 41 11 51", "11 11 21 11"}, {{0, 0}, {0, 1}, {1, 2}}},
        {"A B _ B with a B above the gap: moving the B between the pair",
         {"31 41 11 51", "21 11 41 11"}, {{1, 2}, {0, 1}, {0, 3}}},
        {"a pair across the cell a piece moves into",
         {"41 11 51", "11 21 31", "31 11 41"}, {{1, 0}, {0, 1}, {2, 1}}},
        {"nothing lines up", {"11 21 31", "41 51 11", "21 31 41"}, {}},
        {"collectibles never line up", {"41 9 51", "9 21 9"}, {}},
        {"nor does a pair of them extended", {"9 9 21 9", "31 41 9 51"}, {}},
        {"the only third piece is frozen under ice", {"31 41 11+63 51", "11 11 21 41"}, {}},
        {"the gap cell's piece is frozen under ice", {"31 41 11 51", "11 11 21+63 41"}, {}},
    };
    for (const auto& c : cases) {
        KernelGame* board = build(c.grid);
        ASSERT_NE(board, nullptr) << c.what;
        const auto before = candyGrid();
        // validationBoxs() answers true when there is no legal move, the reverse of what a search
        // might be expected to return. An empty hint therefore goes with true.
        EXPECT_EQ(board->validationBoxs(), c.hint.empty()) << c.what;
        EXPECT_TRUE(shownDots().empty()) << c.what << ": the search alone shows nothing";
        board->update_Showtip(0);
        EXPECT_EQ(shownDots(), c.hint) << c.what;
        EXPECT_EQ(candyGrid(), before) << c.what << ": the search moves nothing";
        // The hinted pieces never vanish: they swell while their cells light up.
        bool alwaysShown = true, swelled = false;
        // Looks at the pieces after each frame, since a short disappearance or the height of the
        // swell would be missed by a check at the end. The 51 frames must outlast the hint, as the
        // lights have to be out and the scales back at 1 right after the loop.
        for (int f = 0; f < 51; ++f) {
            step(kFrame);
            for (const Cell& cell : c.hint) {
                alwaysShown = alwaysShown && at(cell.first, cell.second)->isVisible();
                swelled = swelled || at(cell.first, cell.second)->getScale() > 1.1f;
            }
        }
        EXPECT_TRUE(alwaysShown) << c.what;
        EXPECT_EQ(swelled, !c.hint.empty()) << c.what;
        EXPECT_TRUE(shownDots().empty()) << c.what << ": the cells' light goes with the last beat";
        for (const Cell& cell : c.hint) EXPECT_FLOAT_EQ(at(cell.first, cell.second)->getScale(), 1.f) << c.what;
    }
}

// The move search against every swap the board would keep, both ways, on
// random settled fillings (no run yet) of boards with ice, stone and gaps:
// three colours (one coated, one bomb), cakes and collectibles.
TEST_F(Settle, TheMoveSearchAgreesWithEverySwapOnRandomBoards) {
    // Only the ice, stones and gaps of a layout matter to the trials. The candy codes merely put a
    // piece in a cell and are overwritten before each search.
    const std::vector<std::vector<std::string>> layouts = {
        {"11 21 31 41 51", "21 31+63 41 51 11", "31 41 # 11 21", "41 51 11 21+63 31", "51 11 21 31 41"},
        {"11 21 31 41", "21 62 41 51", "31 41 51+63 11", "# 51 11 21", "51 11 21 31"},
    };
    // Repeated codes weight the draw: 11 and its variant 12 take 3 of the 12 entries, 21 and 23
    // another 3, 31 and 9 two each.
    const int codes[] = {11, 11, 12, 21, 21, 23, 31, 31, 9, 9, 1, 2};
    // A fixed seed gives the same fillings on each run, so a failing trial number can be
    // reproduced.
    std::mt19937 random(7);
    int legal = 0, dead = 0;
    for (const auto& layout : layouts) {
        KernelGame* board = build(layout);
        ASSERT_NE(board, nullptr);
        for (int trial = 0; trial < 400; ++trial) {
            // Draws a new filling until it has no run, because the search is meant for settled
            // boards.
            do {
                for (int row = 0; row < KernelGame::Row_InMap; ++row)
                    for (int col = 0; col < KernelGame::Col_InMap; ++col)
                        if (CandyBox* piece = at(row, col)) piece->m_type = codes[random() % std::size(codes)];
            } while (board->ValidationAll(false));
            bool anySwap = false;
            // Pairing each cell with the one above and the one to its right covers each
            // neighbouring pair once. At the top row and last column the partner lies off the
            // board, so swapMakesRun() must cope with such cells.
            for (int row = 0; row < KernelGame::Row_InMap; ++row)
                for (int col = 0; col < KernelGame::Col_InMap; ++col)
                    anySwap = anySwap || board->swapMakesRun({row, col}, {row + 1, col}) ||
                              board->swapMakesRun({row, col}, {row, col + 1});
            ASSERT_EQ(board->validationBoxs(), !anySwap) << "trial " << trial << "\n" << ::testing::PrintToString(candyGrid());
            (anySwap ? legal : dead) += 1;
        }
    }
    // Of the 800 trials, more than 100 must fall on each side; otherwise the agreement could rest
    // on boards of one kind.
    EXPECT_GT(legal, 100);
    EXPECT_GT(dead, 100);
}

TEST_F(Settle, TheHintComesAfterTwelveIdleSecondsAndAgainTwelveLater) {
    KernelGame* board = build({"31 41 11 51", "11 11 21 41"});
    ASSERT_NE(board, nullptr);
    TopGame::m_moves = 5;
    const std::set<Cell> hint = {{0, 0}, {0, 1}, {1, 2}};
    step(6.f);
    // A turn ends: the board unlocks and the hint timer starts over.
    KernelGame::ControlTouch = true;
    board->doDownKernelCenter();
    EXPECT_FALSE(KernelGame::ControlTouch);
    EXPECT_TRUE(handedShapes.empty());
    step(6.5f);
    EXPECT_TRUE(shownDots().empty()) << "12 s after the board was built, but only 6.5 s after the turn";
    // Now 12.1 s after the turn, so the first hint is showing. The later steps of 1 s and 11 s
    // lead to 24.1 s, just past the second twelve.
    step(5.6f);
    EXPECT_EQ(shownDots(), hint);
    // It decorates a wait, so a window left alone may draw it at its calm
    // rate, and the stock check does not keep that window awake.
    const eng::ActionManager::Motion motion = eng::Director::getInstance()->getActionManager()->motion();
    EXPECT_TRUE(motion.any);
    EXPECT_TRUE(motion.onlyIdle);
    EXPECT_GT(eng::Director::getInstance()->getScheduler()->getTimeToNextTimer(), 0.0);
    step(1.f);
    EXPECT_TRUE(shownDots().empty());
    step(11.f);
    EXPECT_EQ(shownDots(), hint) << "the same move again on an unchanged board";

    board->stopHintTimer();
    // Longer than one period of 12 s, so a timer still running would have fired again.
    step(13.f);
    EXPECT_TRUE(shownDots().empty());
}

TEST_F(Settle, TheReshuffleKeepsCollectiblesCoveredPiecesAndMarkersInPlace) {
    KernelGame* board = build({"11 9 21 31", "41+63 51 11 62", "21 31 9 41"});
    ASSERT_NE(board, nullptr);
    CandyBox* collectibleA = at(2, 1);
    CandyBox* collectibleB = at(0, 2);
    CandyBox* underIce = at(1, 0);
    EffBox* marker = EffBox::create(12, 1, 2);
    ASSERT_NE(marker, nullptr);
    // The marker sits on a cell whose candy may be moved by the reshuffle, which shows that
    // markers belong to the cell and don't travel with the piece.
    board->EffBox_Arr[1][2] = marker;
    marker->attachToBoard(board, 2);
    // A multiset keeps how often each type occurs but not where, which is what a reshuffle must
    // preserve: here eleven pieces, two each of 11, 21, 31, 41 and 9 and one 51.
    std::multiset<int> typesBefore;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            if (at(row, col)) typesBefore.insert(at(row, col)->m_type);

    // The grid and each piece's m_row and m_col change within this call, while the pictures take
    // about half a second to get there. Positions are therefore compared only after the step
    // below.
    board->restart();
    EXPECT_TRUE(KernelGame::ControlTouch);
    EXPECT_EQ(at(2, 1), collectibleA);
    EXPECT_EQ(at(0, 2), collectibleB);
    EXPECT_EQ(at(1, 0), underIce);
    EXPECT_EQ(at(1, 3), nullptr) << "nothing under the stone";
    EXPECT_EQ(board->EffBox_Arr[1][2], marker);
    std::multiset<int> typesAfter;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            CandyBox* piece = at(row, col);
            if (!piece) continue;
            typesAfter.insert(piece->m_type);
            EXPECT_EQ(piece->m_row, row);
            EXPECT_EQ(piece->m_col, col);
        }
    }
    EXPECT_EQ(typesAfter, typesBefore);
    EXPECT_EQ(symbolsOn(board), 1);
    step(0.52f);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            if (at(row, col)) {
                EXPECT_EQ(at(row, col)->getPosition(), board->getPoint(row, col)) << row << "," << col;
            }
        }
    }
}

TEST_F(Settle, ADeadBoardShowsTheNoticeThenReshufflesOncePerTurnOfTheSymbol) {
    // Two cells can never hold a run: a few reshuffles, one turn of the
    // symbol each, then the board gives up rather than loop.
    clearLog();
    KernelGame* board = build({"11 21"});
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(KernelGame::ControlTouch);
    eng::Node* banner = board->getChildByTag(KernelGame::kNoMoveNoticeTag);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->getLocalZOrder(), 200000);
    step(0.2f);
    EXPECT_NEAR(banner->getPositionX(), 0.f, 0.01f);
    step(0.9f);
    EXPECT_NEAR(banner->getPositionX(), 0.f, 0.01f) << "stays for a second";
    EXPECT_EQ(symbolsOn(board), 0);

    // A new symbol starts its turn again from 0 degrees.
    int reshuffles = 0;
    // -1 stands for no symbol in the previous frame. A reshuffle is counted when a symbol appears
    // after such a frame, or when its angle is smaller than before, which means a new symbol took
    // over from the old one between two frames.
    float lastTurn = -1.f;
    for (int frame = 0; frame < 6 * 60; ++frame) {
        frames(1);
        ASSERT_LE(symbolsOn(board), 1);
        eng::Node* symbol = board->getChildByTag(KernelGame::kRestartSymbolTag);
        const float turn = symbol ? symbol->getRotation() : -1.f;
        if (symbol && (lastTurn < 0 || turn < lastTurn)) ++reshuffles;
        lastTurn = turn;
    }
    EXPECT_EQ(board->getChildByTag(KernelGame::kNoMoveNoticeTag), nullptr);
    EXPECT_EQ(reshuffles, KernelGame::kMaxDeadReshuffles);
    EXPECT_EQ(symbolsOn(board), 0);
    EXPECT_TRUE(KernelGame::ControlTouch);
    EXPECT_TRUE(logContains("gives a legal move; the level ends, the life kept"));
}

TEST_F(Settle, ABoardThatNoReshuffleHelpsGetsNewCandiesFromTheSpawnList) {
    // Only red comes twice: no arrangement of these six makes a move.
    KernelGame* board = build({"11 21 31", "41 51 11"});
    ASSERT_NE(board, nullptr);
    // Covers the notice (1.35 s) and 0.6 s for each reshuffle, with 0.1 s to spare.
    step(1.35f + 0.6f * KernelGame::kMaxDeadReshuffles + 0.1f);
    // How long the new candies take to settle isn't fixed, so the board is polled until it
    // unlocks. The limit of 600 frames turns a board that stays locked into a failed check instead
    // of an endless loop.
    for (int f = 0; f < 10 * 60 && KernelGame::ControlTouch; ++f) frames(1);
    EXPECT_FALSE(KernelGame::ControlTouch) << "waiting for a swap";
    EXPECT_FALSE(board->validationBoxs()) << "a legal move";
    EXPECT_EQ(symbolsOn(board), 0);
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col) {
            ASSERT_NE(at(row, col), nullptr);
            EXPECT_EQ(at(row, col)->getParent(), board);
            EXPECT_EQ(at(row, col)->getPosition(), board->getPoint(row, col));
        }
    }
}

TEST_F(Settle, RunsLeftByAReshuffleAreClearedAtOnce) {
    // Eight reds on nine cells: every arrangement has a run and a legal move.
    KernelGame* board = build({"11 11 11", "11 21 11", "11 11 11"});
    ASSERT_NE(board, nullptr);
    board->restart();
    step(0.55f);
    EXPECT_TRUE(handedShapes.empty());
    step(0.1f);
    EXPECT_FALSE(handedShapes.empty());
    EXPECT_TRUE(KernelGame::ControlTouch);
    EXPECT_EQ(symbolsOn(board), 0);
}

// Turn after turn on a board with stones, ice and a gap: every settled board
// is full, without runs, and each piece sits on its own cell.
TEST_F(Settle, TurnAfterTurnTheBoardSettlesFullAndTidy) {
    KernelGame* board = build({
        ". . . . . . .",
        ". . # . . . .",
        ". . . . 62 . .",
        ". 63 . . . . .",
        ". . . . . 62 .",
        ". . . . . . .",
    });
    ASSERT_NE(board, nullptr);
    TopGame::m_moves = 30;
    // Runs frames until the board unlocks, 1200 at most, and returns whether it did.
    auto settled = [&] {
        for (int f = 0; f < 20 * 60 && KernelGame::ControlTouch; ++f) frames(1);
        return !KernelGame::ControlTouch;
    };
    // Tries a swap in the grid alone and puts the pointers back before returning. The pieces' own
    // m_row and m_col aren't touched, so leaving out the second swap would make them disagree with
    // the grid. It indexes the arrays directly, so callers must pass cells on the board.
    auto swapMakesRun = [&](int r1, int c1, int r2, int c2) {
        std::swap(KernelGame::CandyBox_Arr[r1][c1], KernelGame::CandyBox_Arr[r2][c2]);
        const bool run = board->ValidationItem(r1, c1, false) || board->ValidationItem(r2, c2, false);
        std::swap(KernelGame::CandyBox_Arr[r1][c1], KernelGame::CandyBox_Arr[r2][c2]);
        return run;
    };
    int turns = 0;
    for (; turns < 25 && TopGame::m_moves > 0; ++turns) {
        ASSERT_TRUE(settled()) << "turn " << turns;
        step(0.5f);  // let the last squash end
        for (int row = 0; row < KernelGame::Row_InMap; ++row) {
            for (int col = 0; col < KernelGame::Col_InMap; ++col) {
                CandyBox* piece = at(row, col);
                // Two kinds of cell must be empty: those isFull() reports, and those with an
                // obstacle and no piece, like a stone. A piece under ice has an obstacle too, but
                // goes on to the checks below.
                if (board->isFull(row, col) || (KernelGame::ObstacleBox_Arr[row][col] && !piece)) {
                    EXPECT_EQ(piece, nullptr);
                    continue;
                }
                ASSERT_NE(piece, nullptr) << "turn " << turns << " cell " << row << "," << col;
                EXPECT_EQ(piece->m_row, row);
                EXPECT_EQ(piece->m_col, col);
                EXPECT_EQ(piece->getParent(), board);
                EXPECT_EQ(piece->getPosition(), board->getPoint(row, col)) << "turn " << turns;
            }
        }
        ASSERT_FALSE(board->ValidationAll(false)) << "turn " << turns;
        // The first swap the player could make, found the slow way.
        bool swapped = false;
        for (int row = 0; row < KernelGame::Row_InMap && !swapped; ++row) {
            for (int col = 0; col < KernelGame::Col_InMap && !swapped; ++col) {
                for (const Cell& d : {Cell{0, 1}, Cell{1, 0}}) {
                    const int r2 = row + d.first, c2 = col + d.second;
                    // The order matters: getCandyItem() rejects a neighbour that is missing or off
                    // the board before swapMakesRun() indexes the arrays with it.
                    if (!at(row, col) || !board->getCandyItem(r2, c2) || !board->CanMove(row, col) ||
                        !board->CanMove(r2, c2) || !swapMakesRun(row, col, r2, c2))
                        continue;
                    EXPECT_FALSE(board->validationBoxs()) << "the search missed a legal swap";
                    ASSERT_EQ(board->SwapBox(at(row, col), at(r2, c2)), 1);
                    swapped = true;
                    break;
                }
            }
        }
        // The slow search found nothing, so the quick one must report a dead board as well. Such a
        // round still counts as a turn, and the next one begins by waiting for the board to
        // unlock.
        if (!swapped) {
            EXPECT_TRUE(board->validationBoxs());
            step(2.5f);  // the notice and a reshuffle
        }
    }
    // Guards against a loop that ended early and checked only a few settled boards.
    EXPECT_GE(turns, 10);
}

}  // namespace
