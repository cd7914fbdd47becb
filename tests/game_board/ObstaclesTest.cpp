// Obstacles: which hits count, each kind's reaction, and what machines,
// syrup, monsters and bombs do at the end of a move.
#include <gtest/gtest.h>

#include <algorithm>

#include "BoardTest.h"
#include "board/CandyBox.h"
#include "board/EffBox.h"
#include "board/GameRandom.h"
#include "board/KernelGame.h"
#include "board/ObstacleBox.h"
#include "engine/Label.h"
#include "level/TopGame.h"

namespace {

// Small boards are built and their obstacles hit directly through ObstacleAction(), whose last
// argument tells a direct hit from an indirect one. An obstacle that has reacted ignores further
// hits until doObstacleCenter() readies it, so the tests call that between hits to stand for a new
// settle step. The end-of-move passes are called by hand too; monsters and bombs act only if their
// turn flag is set, and the pass clears it. Array changes are often immediate while the visible
// effect takes time, which is what step() plays out.
class Obstacles : public BoardTest {
protected:
    static ObstacleBox* obstacle(int row, int col) { return KernelGame::ObstacleBox_Arr[row][col]; }
    // Types are compared exactly, so a bomb such as 43 is not counted as a 41.
    static int countType(int type) {
        int n = 0;
        for (int r = 0; r < KernelGame::Row_InMap; ++r)
            for (int c = 0; c < KernelGame::Col_InMap; ++c)
                if (const CandyBox* candy = KernelGame::CandyBox_Arr[r][c]; candy && candy->m_type == type) ++n;
        return n;
    }
};

TEST_F(Obstacles, EachReactsOncePerSettleStep) {
    // A row marker at (0,0) clears (0,1), hits (0,2) directly and clears (0,3):
    // three hits on the obstacle in one step.
    struct Case {
        int kind;
        int afterFirst;   // kind after the step, 0: gone
        int afterSecond;  // after one more hit in the next step
    };
    const Case cases[] = {
        {62, 0, 0}, {69, 68, 67}, {14, 15, 16}, {72, 71, 0}, {61, 61, 61},
    };
    for (const Case& c : cases) {
        KernelGame::resetBoardState();
        KernelGame* board = buildBoard({"41 51 41 51 41", "11 21 " + std::to_string(c.kind) + " 31 51"});
        ASSERT_NE(board, nullptr) << c.kind;
        board->placeMarker(22, 0, 0, 2);
        // The marker's sweep brings the three hits; a 69 that took them all would be gone, but it
        // must stop at 68.
        board->doEffCenter(0, 0, -1, false);
        ObstacleBox* o = obstacle(0, 2);
        EXPECT_EQ(o ? o->m_kind : 0, c.afterFirst) << c.kind;
        // The bee keeps its kind, so its counter is read instead: it stands at 1 at first, 2 after
        // this step and 3 after the next.
        if (c.kind == 61) {
            EXPECT_EQ(o->m_hitCount, 2) << "the bee counted one hit";
        }
        board->doObstacleCenter();
        // For the stone the cell is empty by now, so this also shows that a hit on a cell without
        // an obstacle leaves it empty.
        board->ObstacleAction(0, 2, true);
        o = obstacle(0, 2);
        EXPECT_EQ(o ? o->m_kind : 0, c.afterSecond) << c.kind;
        if (c.kind == 61) {
            EXPECT_EQ(o->m_hitCount, 3);
        }
    }
}

TEST_F(Obstacles, IceBreaksOnlyOnDirectHits) {
    KernelGame* board = buildBoard({"21+63 41"});
    ASSERT_NE(board, nullptr);
    board->ObstacleAction(0, 0, false);
    ASSERT_NE(obstacle(0, 0), nullptr);
    EXPECT_TRUE(obstacle(0, 0)->m_armed) << "an indirect hit leaves the ice ready";
    // There is no doObstacleCenter() before this hit: the ice breaks only because the indirect hit
    // did not use up its one reaction.
    board->ObstacleAction(0, 0, true);
    EXPECT_EQ(obstacle(0, 0), nullptr);
    ASSERT_NE(KernelGame::CandyBox_Arr[0][0], nullptr);
    EXPECT_TRUE(board->CanMove(0, 0)) << "the freed candy may move";
}

TEST_F(Obstacles, SugarPackedLosesALayerPerStepAndCountsItsTarget) {
    std::vector<_Target> targets{{66, 2}};
    // m_targets is a bare pointer into the vector, which therefore has to stay alive and unresized
    // while the board counts.
    TopGame::m_targets = targets.data();
    TopGame::m_target_num = 1;
    TopGame::m_scores.assign(1, 0);
    KernelGame* board = buildBoard({"69 41"});
    ASSERT_NE(board, nullptr);
    ObstacleBox* lolly = obstacle(0, 0);
    // The extra reference keeps the pointer valid after the board lets go of the obstacle, so its
    // parent can still be checked at the end.
    lolly->retain();
    // Two hits a step take 69 to 68 and then 67, and the score stays at 0: the target 66 is
    // counted when the last layer goes, not for each layer.
    for (int kind : {68, 67}) {
        board->ObstacleAction(0, 0, true);
        board->ObstacleAction(0, 0, true);  // same step: no effect
        EXPECT_EQ(lolly->m_kind, kind);
        EXPECT_EQ(TopGame::m_scores[0], 0);
        board->doObstacleCenter();
    }
    board->ObstacleAction(0, 0, true);
    EXPECT_EQ(obstacle(0, 0), nullptr) << "the last layer leaves its cell at once";
    EXPECT_EQ(TopGame::m_scores[0], 1);
    EXPECT_NE(lolly->getParent(), nullptr) << "and the board once its effect has played";
    step(0.7f);
    EXPECT_EQ(lolly->getParent(), nullptr);
    lolly->release();
}

TEST_F(Obstacles, AMonsterRestsWakesThenEatsOverThreeMoves) {
    KernelGame* board = buildBoard({"41 51 41", "51 72 51", "41 51 41"});
    ASSERT_NE(board, nullptr);
    ObstacleBox* monster = obstacle(1, 1);
    board->ObstacleAction(1, 1, true);
    EXPECT_EQ(monster->m_kind, 71);

    // Setting the flag plays the part of a swap. The pass must clear it, or one swap would let the
    // monster act again.
    auto endMove = [&] {
        board->m_monsterTurn = true;
        board->doMonsterEatAction();
        EXPECT_FALSE(board->m_monsterTurn);
    };
    endMove();  // the move it was hit in: rests
    EXPECT_EQ(monster->m_kind, 71);
    // The monster has four 51s beside it and four 41s at the corners, so eight candies means
    // nothing was eaten.
    EXPECT_EQ(countType(41) + countType(51), 8);
    endMove();  // the next: wakes, does not eat
    EXPECT_EQ(monster->m_kind, 72);
    EXPECT_EQ(countType(41) + countType(51), 8);
    board->doMonsterEatAction();  // no swap since: nothing
    EXPECT_EQ(countType(51), 4);
    endMove();  // the third: eats one neighbour
    EXPECT_EQ(countType(51), 3) << "a neighbour's cell is emptied at once";
    // The monster has left its old cell in the array already, but it appears in the new one only
    // after its move, hence the wait below.
    EXPECT_EQ(obstacle(1, 1), nullptr);
    EXPECT_TRUE(KernelGame::ControlTouch);
    step(0.85f);
    int found = 0;
    // Any of the four neighbours may be the one eaten, so all are searched and exactly one must
    // hold the monster, with its own row and column matching the slot.
    for (const Cell& n : {Cell{0, 1}, Cell{2, 1}, Cell{1, 0}, Cell{1, 2}})
        if (obstacle(n.first, n.second) == monster) {
            ++found;
            EXPECT_EQ(monster->m_row, n.first);
            EXPECT_EQ(monster->m_col, n.second);
        }
    EXPECT_EQ(found, 1) << "the monster sits where it ate";
}

// The neighbours of (1,1) are three 9s and a 31 under ice, so there is nothing to eat. Swapping
// the 21 and 11 at the right of row 0 would complete a column of 11s; with that legal move on the
// board, a dead board cannot be what locks it.
TEST_F(Obstacles, AMonsterSparesTheCollectibleAndCandiesUnderIce) {
    KernelGame* board = buildBoard({"41 9 41 11 41", "9 72 31+63 11 51", "41 9 41 21 11"});  // (0,3) and (0,4) swap
    ASSERT_NE(board, nullptr);
    board->m_monsterTurn = true;
    board->doMonsterEatAction();
    EXPECT_EQ(obstacle(1, 1)->m_kind, 72);
    EXPECT_EQ(countType(9), 3);
    EXPECT_EQ(countType(31), 1);
    EXPECT_FALSE(KernelGame::ControlTouch);
}

TEST_F(Obstacles, AWeakenedMonsterHitAgainDies) {
    KernelGame* board = buildBoard({"72 41"});
    ASSERT_NE(board, nullptr);
    // Indirect hits are enough for a monster, unlike ice: 72 becomes 71, and after the new step
    // the second hit removes it.
    board->ObstacleAction(0, 0, false);
    board->doObstacleCenter();
    board->ObstacleAction(0, 0, false);
    EXPECT_EQ(obstacle(0, 0), nullptr);
}

// Kind 65 is hidden syrup and 64 visible syrup. A third hit turns at most two of them over: of
// three hidden, two appear and one stays; with one hidden, one appears; with none, only the
// message is logged.
TEST_F(Obstacles, TheBeeRevealsSyrupOnEveryThirdHit) {
    struct Case {
        int hidden;
        int revealed;
    };
    for (const Case& c : {Case{3, 2}, Case{1, 1}, Case{0, 0}}) {
        KernelGame::resetBoardState();
        // Each case looks for the message, so lines from the case before must not remain.
        clearLog();
        std::string row = "61";
        for (int i = 0; i < 3; ++i) row += i < c.hidden ? " 41+65" : " 41";
        KernelGame* board = buildBoard({row});
        ASSERT_NE(board, nullptr);
        auto visible = [] {
            int n = 0;
            for (int col = 1; col < 4; ++col)
                if (const ObstacleBox* t = KernelGame::TangjiangBox_Arr[0][col]; t && t->m_kind == 64) ++n;
            return n;
        };
        for (int hit = 1; hit <= 3; ++hit) {
            // Without this the bee would ignore the second and third hits and never reach its
            // count.
            board->doObstacleCenter();
            board->ObstacleAction(0, 0, false);
            EXPECT_EQ(visible(), hit < 3 ? 0 : c.revealed) << c.hidden << " hidden, hit " << hit;
        }
        EXPECT_EQ(logContains("--None Hiden Tangjiang--"), c.hidden == 0);
        // The kind changed at the hit itself, but the syrup's node is checked for visibility only
        // once the effect has had time to play.
        step(0.8f);
        for (int col = 1; col < 4; ++col)
            if (const ObstacleBox* t = KernelGame::TangjiangBox_Arr[0][col]; t && t->m_kind == 64) {
                EXPECT_TRUE(t->isVisible());
            }
    }
}

TEST_F(Obstacles, AChargedMachineRecoloursThreeCandiesNeverBombs) {
    // No two candies touch, so the new reds cannot line up.
    const std::vector<std::string> grid = {
        "41 X 51 X 43",
        "X 41 X 51 X",
        "51 X 43 X 41",
        "X 14 X 31 X",
    };
    KernelGame* board = buildBoard(grid);
    ASSERT_NE(board, nullptr);
    ObstacleBox* machine = obstacle(0, 1);
    // The first two hits raise 14 to 15 and 16, the third charges the machine without changing its
    // kind, and the fourth finds it full.
    for (int kind : {15, 16, 16, 16}) {
        board->doObstacleCenter();
        board->ObstacleAction(0, 1, false);
        EXPECT_EQ(machine->m_kind, kind);
    }
    EXPECT_TRUE(machine->m_charged);
    EXPECT_NE(machine->getChildByTag(ObstacleBox::kMachineStarTag), nullptr);

    board->doCandyMachineAction();
    EXPECT_EQ(machine->m_kind, 14);
    EXPECT_FALSE(machine->m_charged);
    EXPECT_EQ(machine->getChildByTag(ObstacleBox::kMachineStarTag), nullptr);
    EXPECT_TRUE(KernelGame::ControlTouch);
    EXPECT_EQ(countType(11), 0) << "the candies change as the flyers land";
    step(0.85f);
    // Seven candies are no bombs, and three of them become 11, the colour of machine 14. Both 43s
    // must be left.
    EXPECT_EQ(countType(11), 3);
    EXPECT_EQ(countType(43), 2);

    board->doCandyMachineAction();
    step(0.85f);
    EXPECT_EQ(countType(11), 3) << "an uncharged machine does nothing";
}

TEST_F(Obstacles, AMachineTakesWhatThereIsWhenFewerThanThree) {
    KernelGame* board = buildBoard({"41 X 43", "X 24 X", "51 X 43"});
    ASSERT_NE(board, nullptr);
    // Setting the kind skips the two hits that lead from 24 to 26, so one hit charges it. Only the
    // 41 and the 51 can be taken, which gives two 21s instead of three.
    obstacle(1, 1)->m_kind = 26;
    board->ObstacleAction(1, 1, false);
    ASSERT_TRUE(obstacle(1, 1)->m_charged);
    board->doCandyMachineAction();
    step(0.85f);
    EXPECT_EQ(countType(21), 2);
    EXPECT_EQ(countType(43), 2);
}

TEST_F(Obstacles, BombsCountDownOnSwapsAndEndTheLevelOnce) {
    KernelGame* board = buildBoard({"43 41 13", "51 41 51"});
    ASSERT_NE(board, nullptr);
    int ends = 0;
    // The observer counts how often the level ends, so a second call by the second bomb would
    // show.
    KernelGame::levelEndObserver = [&ends] { ++ends; };
    CandyBox* first = KernelGame::CandyBox_Arr[1][0];
    CandyBox* second = KernelGame::CandyBox_Arr[1][2];
    ASSERT_NE(first->m_bombLabel, nullptr);

    board->doBombCandyScheduleAction();  // no swap: no tick
    EXPECT_EQ(first->m_bombCount, 9);
    board->m_bombTurn = true;
    board->doBombCandyScheduleAction();
    EXPECT_EQ(first->m_bombCount, 8);
    EXPECT_EQ(first->m_bombLabel->getString(), "8");
    EXPECT_FALSE(board->m_bombTurn);

    // Both counters reach 0 in the same pass, the case in which the level could end twice. win
    // starts as true so that the explosion has something to overturn.
    first->m_bombCount = 1;
    second->m_bombCount = 1;
    TopGame::win = true;
    board->m_bombTurn = true;
    board->doBombCandyScheduleAction();
    EXPECT_TRUE(KernelGame::ControlTouch);
    EXPECT_EQ(ends, 0) << "the explosion plays first";
    step(0.75f);
    EXPECT_EQ(ends, 1) << "two bombs, one result screen";
    EXPECT_FALSE(TopGame::win);
    // Each bomb still plays its own explosion, although the level ends once.
    EXPECT_EQ(std::count_if(logLines().begin(), logLines().end(),
                            [](const std::string& l) { return l.find("bomb_explode") != std::string::npos; }),
              2);
}

TEST_F(Obstacles, SyrupUncoatsAndRaisesTargetNumbers) {
    // The targets are set before the build because the syrup pass that runs there already needs
    // them.
    std::vector<_Target> targets{{21, 10}};
    TopGame::m_targets = targets.data();
    TopGame::m_target_num = 1;
    TopGame::m_scores.assign(1, 0);
    KernelGame* board = buildBoard({"12+64 21+64 31+64 42+65", "51 41 51 41"});
    ASSERT_NE(board, nullptr);
    // The pass runs once as the board is built, then at the end of each move.
    EXPECT_EQ(candyGrid()[0], "11 21 31 42");
    EXPECT_EQ(KernelGame::CandyBox_Arr[1][1]->m_labelNumber, 3) << "a collected colour on syrup counts three";
    EXPECT_EQ(KernelGame::CandyBox_Arr[1][2]->m_labelNumber, 1) << "a colour the level does not collect";
    board->doTangjiangcengAction();
    EXPECT_EQ(KernelGame::CandyBox_Arr[1][1]->m_labelNumber, 3) << "only a number of 1 is raised";
}

// The monster at (2,3) can eat (1,3) or (2,4). Row 0 is out of its reach, and there swapping the
// 53 with the 11 on its right still makes three 11s. The 53s are bombs, so the machine leaves them
// alone.
TEST_F(Obstacles, AMachineLeavesTheBoardLockedWhileAMonstersMealAwaitsItsRefill) {
    // Every candy the red machine may take is red already, and the bottom row
    // keeps a legal move whatever the monster eats: only the pending refill
    // can keep the board locked once the machine is done.
    KernelGame* board = buildBoard({"X 16 X 72 11", "11 11 53 11 X", "11 11 53 11 X"});
    ASSERT_NE(board, nullptr);
    board->ObstacleAction(2, 1, false);
    ASSERT_TRUE(obstacle(2, 1)->m_charged);
    // The end of a move: machines first, then monsters.
    board->doCandyMachineAction();
    board->m_monsterTurn = true;
    board->doMonsterEatAction();
    ASSERT_EQ(obstacle(2, 3), nullptr) << "the monster has eaten";
    step(0.85f);
    EXPECT_TRUE(KernelGame::ControlTouch) << "the meal's refill is still to come";
}

}  // namespace
