/*
 * Checks a board's grids and node tree for states that should not occur, and condenses the board
 * into numbers a caller can compare over time. Each check returns the first fault it meets as
 * text, or nothing. The grids are mostly static members of KernelGame, so the board passed in
 * serves mainly as the expected parent and for its rule checks. The checks for runs and holes make
 * sense only once the board has settled.
 */
#include "Invariants.h"

#include <cstdint>
#include <set>

#include "board/BoardTypes.h"
#include "board/CandyBox.h"
#include "board/EffBox.h"
#include "board/KernelGame.h"
#include "board/ObstacleBox.h"
#include "board/RugBox.h"
#include "level/TopGame.h"

namespace playtest {

namespace {

std::string at(int row, int col) {
    // Built by appending: g++ 12 warns falsely about a "(" + string chain here.
    std::string text = "(";
    text.append(std::to_string(row)).append(", ").append(std::to_string(col)).append(")");
    return text;
}

// Piece has to be named by the caller, since it cannot be deduced from a lambda; the lambdas must
// capture nothing to convert to the function pointer.
template <typename Piece>
std::optional<std::string> checkLayer(const char* name, const KernelGame& board, Piece* (*entry)(int, int)) {
    // One set for each call, so different layers may share a cell but one object may not fill two
    // cells of its layer.
    std::set<const void*> seen;
    for (int row = 0; row < KernelGame::Row_InMap; ++row) {
        for (int col = 0; col < KernelGame::Col_InMap; ++col) {
            const Piece* p = entry(row, col);
            if (!p) continue;
            // A piece stored at (2, 3) and (2, 4) that says (2, 3) passes the first cell and is
            // reported here at the second.
            if (!seen.insert(p).second) return std::string(name) + " at " + at(row, col) + " stands in two cells";
            if (p->m_row != row || p->m_col != col)
                return std::string(name) + " at " + at(row, col) + " says it stands at " + at(p->m_row, p->m_col);
            if (p->getParent() != &board) return std::string(name) + " at " + at(row, col) + " is not on the board";
        }
    }
    return std::nullopt;
}

// Calls `visit` for every node under the board but the heads-up display.
template <typename Visit>
void forEachBoardNode(const eng::Node* node, Visit&& visit) {
    for (const eng::Node* child : node->getChildren()) {
        // Skips the display's whole subtree, so its changing labels affect neither the node count
        // nor the signature.
        if (child == TopGame::getTopGame()) continue;
        visit(child);
        forEachBoardNode(child, visit);
    }
}

}  // namespace

std::optional<std::string> checkGrids(const KernelGame& board) {
    if (auto f = checkLayer<CandyBox>("piece", board, [](int r, int c) { return KernelGame::CandyBox_Arr[r][c]; }))
        return f;
    if (auto f = checkLayer<ObstacleBox>("obstacle", board,
                                         [](int r, int c) { return KernelGame::ObstacleBox_Arr[r][c]; }))
        return f;
    if (auto f = checkLayer<ObstacleBox>("syrup", board,
                                         [](int r, int c) { return KernelGame::TangjiangBox_Arr[r][c]; }))
        return f;
    if (auto f = checkLayer<RugBox>("jam tile", board, [](int r, int c) { return KernelGame::RugBox_Arr[r][c]; }))
        return f;
    // Markers live in the board's own grid.
    std::set<const EffBox*> seen;
    // Repeats the tests of checkLayer, whose plain function pointer could not reach this board's
    // own member grid.
    for (int row = 0; row < KernelGame::Row_InMap; ++row) {
        for (int col = 0; col < KernelGame::Col_InMap; ++col) {
            const EffBox* e = board.EffBox_Arr[row][col];
            if (!e) continue;
            if (!seen.insert(e).second) return "marker at " + at(row, col) + " stands in two cells";
            if (e->m_row != row || e->m_col != col)
                return "marker at " + at(row, col) + " says it stands at " + at(e->m_row, e->m_col);
            if (e->getParent() != &board) return "marker at " + at(row, col) + " is not on the board";
        }
    }
    return std::nullopt;
}

std::optional<std::string> checkNoRunWhileWaiting(KernelGame& board) {
    for (int row = 0; row < KernelGame::Row_InMap; ++row)
        for (int col = 0; col < KernelGame::Col_InMap; ++col)
            if (board.ValidationItem(row, col, false))
                return "a run through " + at(row, col) + " is left while the board waits for a swap";
    return std::nullopt;
}

std::optional<std::string> checkNoReachableHole(const KernelGame& board) {
    for (int col = 0; col < KernelGame::Col_InMap; ++col) {
        // Walk down from the column's spawn cell (below any gaps at the top);
        // `feeds` is whether something above can still fall into this cell.
        int row = KernelGame::Row_InMap - 1;
        // Without this skip, an empty fall-through cell at the top would count as a blocking
        // obstacle and hide real holes below it. A column made only of such cells ends at row -1
        // and passes.
        while (row >= 0 && KernelGame::ObstacleBox_Arr[row][col] &&
               code::isFallThrough(KernelGame::ObstacleBox_Arr[row][col]->m_kind))
            --row;
        // The first cell below the gaps is where refills enter, so it counts as fed with nothing
        // above it.
        bool feeds = true;
        for (; row >= 0; --row) {
            const ObstacleBox* obstacle = KernelGame::ObstacleBox_Arr[row][col];
            const CandyBox* piece = KernelGame::CandyBox_Arr[row][col];
            if (obstacle) {
                // Only a piece that can move passes on through an obstacle's cell.
                feeds = piece && board.CanMove(row, col);
                continue;
            }
            if (!piece) {
                if (feeds) return "cell " + at(row, col) + " is empty though a refill can reach it";
                continue;  // an empty cell feeds nothing below it
            }
            // A piece outside an obstacle can drop, so the cell below it is fed again even if the
            // supply further up was cut off.
            feeds = true;
        }
    }
    return std::nullopt;
}

size_t boardNodeCount(const KernelGame& board) {
    size_t count = 0;
    // The board itself is not counted, only its descendants.
    forEachBoardNode(&board, [&count](const eng::Node*) { ++count; });
    return count;
}

uint64_t progressSignature(const KernelGame& board) {
    // FNV-1a over the values in a fixed order.
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](uint64_t value) {
        // Takes the eight bytes lowest first, so 258 enters as 2, 1 and six zeros. The
        // multiplication is meant to wrap at 64 bits.
        for (int i = 0; i < 8; ++i, value >>= 8) hash = (hash ^ (value & 0xff)) * 1099511628211ull;
    };
    mix(uint64_t(TopGame::Game_Score));
    mix(uint64_t(TopGame::m_moves));
    for (int row = 0; row < KernelGame::Row_InMap; ++row) {
        for (int col = 0; col < KernelGame::Col_InMap; ++col) {
            const CandyBox* piece = KernelGame::CandyBox_Arr[row][col];
            // The address tells a new piece from an old one of the same type. It also makes
            // signatures comparable only within one run of the program. Empty cells still mix two
            // zeros, so a piece that moves to another cell changes the result.
            mix(reinterpret_cast<uintptr_t>(piece));
            mix(piece ? uint64_t(piece->m_type) : 0);
        }
    }
    // Covers nodes that are in no grid: adding, removing or reordering them changes the signature
    // even when score, moves and pieces stay the same.
    forEachBoardNode(&board, [&mix](const eng::Node* node) { mix(reinterpret_cast<uintptr_t>(node)); });
    return hash;
}

}  // namespace playtest
