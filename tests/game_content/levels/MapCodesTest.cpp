// Every map code, once loaded by the board and once judged by the level check:
// both send it to the same layer, and the check refuses exactly the codes the
// board has nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BoardTest.h"
#include "LevelValidator.h"
#include "board/CandyBox.h"
#include "board/KernelGame.h"
#include "board/ObstacleBox.h"
#include "board/RugBox.h"

namespace {

class MapCodes : public BoardTest {};

constexpr int kFirst = -2, kLast = 300;
constexpr int kColumns = 16;

// The codes in order, one a cell from the top left, on one board.
Cell cellOf(int mapCode, int rows) {
    const int i = mapCode - kFirst;
    return {rows - 1 - i / kColumns, i % kColumns};
}

// Where the loader put the code given for its cell.
code::MapLayer loadedLayer(const KernelGame& board, int mapCode, Cell at) {
    const auto [r, c] = at;
    if (KernelGame::RugBox_Arr[r][c]) return code::MapLayer::Jam;
    if (const ObstacleBox* syrup = KernelGame::TangjiangBox_Arr[r][c]; syrup && syrup->m_kind == mapCode)
        return code::MapLayer::Syrup;
    if (const ObstacleBox* o = KernelGame::ObstacleBox_Arr[r][c]; o && o->m_kind == mapCode)
        return code::MapLayer::Obstacle;
    if (const CandyBox* piece = KernelGame::CandyBox_Arr[r][c]; piece && piece->m_type == mapCode)
        return code::MapLayer::Piece;
    for (const CellList& lit : board.tipCellLists().second)
        if (std::find(lit.begin(), lit.end(), at) != lit.end()) return code::MapLayer::Tutorial;
    return code::MapLayer::Ignored;
}

// A loaded obstacle does something: it is a hole, a syrup tile, or a direct
// hit changes it.
bool obstacleActs(KernelGame& board, int mapCode, Cell at) {
    const auto [r, c] = at;
    if (board.isFull(r, c) || KernelGame::TangjiangBox_Arr[r][c]) return true;
    ObstacleBox* o = KernelGame::ObstacleBox_Arr[r][c];
    const int hits = o->m_hitCount;
    board.ObstacleAction(r, c, true);
    return KernelGame::ObstacleBox_Arr[r][c] != o || o->m_kind != mapCode || o->m_hitCount != hits || o->m_charged;
}

TEST_F(MapCodes, LoaderAndValidatorAgreeOnEveryCode) {
    const int count = kLast - kFirst + 1, rows = (count + kColumns - 1) / kColumns;
    std::vector<std::string> grid(static_cast<size_t>(rows));
    for (int i = 0; i < rows * kColumns; ++i) {
        std::string& line = grid[size_t(i / kColumns)];
        line += (line.empty() ? "" : " ") + (i < count ? std::to_string(kFirst + i) : std::string("."));
    }
    KernelGame* board = buildBoard(grid);
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(KernelGame::Row_InMap, rows);
    board->doObstacleCenter();
    for (int mapCode = kFirst; mapCode <= kLast; ++mapCode) {
        SCOPED_TRACE("map code " + std::to_string(mapCode));
        const levelcheck::CodeVerdict verdict = levelcheck::judgeMapCode(mapCode);
        const Cell at = cellOf(mapCode, rows);
        const code::MapLayer layer = loadedLayer(*board, mapCode, at);
        // An ignored code leaves its cell to the fill; a code naming no tip is dropped.
        const code::MapLayer expected =
            verdict.layer == code::MapLayer::Tutorial && !verdict.fault.empty() ? code::MapLayer::Ignored
                                                                                : verdict.layer;
        EXPECT_EQ(int(layer), int(expected));
        bool fine = false;
        switch (layer) {
            case code::MapLayer::Jam: fine = mapCode == code::kJamTarget; break;
            case code::MapLayer::Piece: fine = code::isCandyCode(mapCode); break;
            case code::MapLayer::Obstacle:
            case code::MapLayer::Syrup: fine = obstacleActs(*board, mapCode, at); break;
            case code::MapLayer::Tutorial: fine = mapCode <= code::kLastTutorialCode; break;
            case code::MapLayer::Ignored: fine = false; break;
        }
        EXPECT_EQ(verdict.fault.empty(), fine) << verdict.fault;
    }
}

}  // namespace
