// What the clear step reports to the level's display, played in the game
// scene: the counts towards each target.
#include <gtest/gtest.h>

#include "SceneTest.h"
#include "board/CandyBox.h"
#include "board/KernelGame.h"
#include "level/TopGame.h"

namespace {

class Collecting : public SceneTest {};

// A top row with a legal move (its 41 and right 31 swap), so the board is
// not dead and is not reshuffled while the scene opens.
const char* const kMove = "31 31 41 31";

TEST_F(Collecting, RunsCountTowardsTheirTargets) {
    struct Case {
        const char* what;
        std::vector<std::string> grid;
        _Target target;
        int labelAt01;  // number given to the candy at (0,1) first
        int counted;
    };
    const Case cases[] = {
        {"a plain run of reds", {kMove, "41 51 41 51", "11 11 11 41"}, {11, 10}, 1, 3},
        {"a syrup-coated red in the run", {kMove, "41 51 41 51", "11 12 11 41"}, {11, 10}, 1, 0},
        {"a red counting double", {kMove, "41 51 41 51", "11 11 11 41"}, {11, 10}, 2, 4},
        {"a run touching jam covers two more cells", {kMove, "41 51 41 51", "11+-1 11 11 41"}, {-1, 10}, 1, 2},
        {"the last layer of a sugar-packed candy beside the run", {kMove, "41 67 41 51", "11 11 11 41"}, {66, 5}, 1, 1},
    };
    for (const Case& c : cases) {
        KernelGame::resetBoardState();
        ASSERT_NE(openScene(c.grid, 20, {c.target}), nullptr) << c.what;
        KernelGame* board = KernelGame::myKernelGame;
        if (c.labelAt01 != 1) KernelGame::CandyBox_Arr[0][1]->SetLabelNumber(c.labelAt01);
        ASSERT_TRUE(board->ValidationItem(0, 0, true)) << c.what;
        EXPECT_EQ(TopGame::m_scores[0], c.counted) << c.what;
        step(0.7f);  // the last layer's icon has flown, the refill not yet settled
        EXPECT_EQ(TopGame::m_scores[0], c.counted) << c.what << ": nothing counted twice";
    }
}

TEST_F(Collecting, ASwapGivesNeighboursOfTheRunANumber) {
    ASSERT_NE(openScene({kMove, "21 51 41 51", "11 11 11 21"}, 20, {{21, 10}}), nullptr);
    KernelGame* board = KernelGame::myKernelGame;
    KernelGame::CandyBox_Arr[1][2]->SetLabelNumber(2);  // away from the run: back to 1
    board->m_numberTurn = true;
    ASSERT_TRUE(board->ValidationItem(0, 0, true));
    EXPECT_EQ(KernelGame::CandyBox_Arr[0][3]->m_labelNumber, 2) << "a target colour beside the run";
    EXPECT_EQ(KernelGame::CandyBox_Arr[1][0]->m_labelNumber, 2);
    EXPECT_EQ(KernelGame::CandyBox_Arr[1][1]->m_labelNumber, 1) << "not a target colour";
    EXPECT_EQ(KernelGame::CandyBox_Arr[1][2]->m_labelNumber, 1);
    EXPECT_FALSE(board->m_numberTurn);
}

}  // namespace
