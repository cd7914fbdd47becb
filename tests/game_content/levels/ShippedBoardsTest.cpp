// Every shipped level, selected for play and built as a board the way the game
// scene builds it: the board has its description's size, every cell that takes
// a candy has one, nothing starts as a run, and each tutorial swipe matches.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <utility>

#include "BoardTest.h"
#include "board/CandyBox.h"
#include "board/KernelGame.h"
#include "board/ObstacleBox.h"
#include "engine/FileUtils.h"
#include "level/Level.h"

namespace {

const std::string kResources = OSR_RESOURCES_DIR;

// Columns and rows of each level's board in the level description, so a map
// not rebuilt after the description changed shows up here.
const std::map<int, std::pair<int, int>>& describedSizes() {
    static const std::map<int, std::pair<int, int>> sizes = [] {
        std::map<int, std::pair<int, int>> out;
        std::ifstream in(kResources + "/../tools/levels/levels.txt");
        int level = 0;
        bool board = false;
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::string first;
            if (!(words >> first)) continue;
            if (board) {
                if (first == "end") {
                    board = false;
                    continue;
                }
                int cols = 1;
                for (std::string t; words >> t;) ++cols;
                out[level].first = cols;
                ++out[level].second;
            } else if (first == "level") {
                words >> level;
            } else if (first == "board") {
                board = true;
            }
        }
        return out;
    }();
    return sizes;
}

class ShippedBoards : public BoardTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        auto& files = eng::FileUtils::getInstance();
        files.addSearchPath(kResources + "/data", true);
        files.addSearchPath(kResources + "/map", true);
    }

    KernelGame* build(int level) { return selectLevelForPlay(level, false) ? startBoard() : nullptr; }

    // Swaps two grid cells' candies, as a swipe would, and reports whether
    // either one then stands in a run.
    static bool swapMakesRun(KernelGame* board, Cell a, Cell b) {
        auto& pa = KernelGame::CandyBox_Arr[a.first][a.second];
        auto& pb = KernelGame::CandyBox_Arr[b.first][b.second];
        if (!pa || !pb) return false;
        std::swap(pa, pb);
        std::swap(pa->m_row, pb->m_row);
        std::swap(pa->m_col, pb->m_col);
        const bool run = board->ValidationItem(a.first, a.second, false) || board->ValidationItem(b.first, b.second, false);
        std::swap(pa, pb);
        std::swap(pa->m_row, pb->m_row);
        std::swap(pa->m_col, pb->m_col);
        return run;
    }
};

TEST_P(ShippedBoards, BuildsReadyToPlay) {
    const int level = GetParam();
    KernelGame* board = build(level);
    ASSERT_NE(board, nullptr) << "level " << level << " did not build";

    const auto described = describedSizes().find(level);
    ASSERT_NE(described, describedSizes().end()) << "level " << level << " is not in levels.txt";
    EXPECT_EQ(KernelGame::Col_InMap, described->second.first) << "level" << level << ".tmx columns";
    EXPECT_EQ(KernelGame::Row_InMap, described->second.second) << "level" << level << ".tmx rows";

    for (int r = 0; r < KernelGame::Row_InMap; ++r)
        for (int c = 0; c < KernelGame::Col_InMap; ++c) {
            const ObstacleBox* obstacle = KernelGame::ObstacleBox_Arr[r][c];
            if (!obstacle || obstacle->m_kind == 63) {
                EXPECT_NE(KernelGame::CandyBox_Arr[r][c], nullptr)
                    << "level " << level << ": cell " << r << "," << c << " was left without a candy";
            }
        }
    EXPECT_FALSE(board->ValidationAll(false)) << "level " << level << " starts with a run";

    const TipCellLists& tips = board->tipCellLists();
    for (int k = 0; k < 6; ++k) {
        const CellList& swipe = tips.first[k];
        if (swipe.empty()) continue;
        ASSERT_EQ(swipe.size(), 2u) << "level " << level << " tip " << k + 1;
        EXPECT_TRUE(swapMakesRun(board, swipe[0], swipe[1]))
            << "level " << level << ": the swipe tip " << k + 1 << " shows makes no run";
    }

    // A little play time: the display slides in, the hint timer and the pieces run.
    step(1.0f);
    EXPECT_EQ(KernelGame::myKernelGame, board);
}

INSTANTIATE_TEST_SUITE_P(All, ShippedBoards, ::testing::Range(1, Level::kLevelCount + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "level" + std::to_string(info.param);
                         });

}  // namespace
