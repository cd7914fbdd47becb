/*
 * Finds the swipes the board would accept, rates them and hands one to the caller per request.
 * Both the listing and the rating try a swipe by exchanging two entries in KernelGame's shared
 * grids, asking the board's own run checks, then exchanging them back, so the grids must be left
 * as they were found. The bots build on that list and drop swipes already tried this turn, while
 * the scripted driver replays its moves without looking at the board.
 */
#include "Bots.h"

#include <algorithm>
#include <set>

#include "board/BoardTypes.h"
#include "board/CandyBox.h"
#include "board/KernelGame.h"
#include "board/ObstacleBox.h"
#include "board/RugBox.h"
#include "level/TopGame.h"

namespace playtest {

namespace {

// This order, inside the row and column scan, fixes the order of legalMoves and so which of two
// equally rated swipes the greedy bot takes.
constexpr char kDirections[] = {'w', 's', 'a', 'd'};

// Swaps the grid entries of two cells (and back), as the swap's completion does.
void exchange(int r1, int c1, int r2, int c2) {
    // References into the shared grid, so the swap changes the board itself; the same call made
    // again undoes it.
    CandyBox*& a = KernelGame::CandyBox_Arr[r1][c1];
    CandyBox*& b = KernelGame::CandyBox_Arr[r2][c2];
    std::swap(a, b);
    // Each piece's own row and column must follow its cell, or the board's checks would see a
    // piece that disagrees with the grid. Either cell may be empty.
    if (a) a->m_row = r1, a->m_col = c1;
    if (b) b->m_row = r2, b->m_col = c2;
}

bool contains(const std::vector<Move>& moves, const Move& m) {
    return std::find(moves.begin(), moves.end(), m) != moves.end();
}

bool targetWanted(int code) {
    for (int i = 0; i < TopGame::m_target_num && TopGame::m_targets; ++i) {
        // A target without a score entry yet counts as zero collected. With a count of 10, a score
        // of 9 is still wanted and 10 is not.
        const int got = size_t(i) < TopGame::m_scores.size() ? TopGame::m_scores[size_t(i)] : 0;
        if (TopGame::m_targets[i].type == code && got < TopGame::m_targets[i].count) return true;
    }
    return false;
}

// A cleared piece of this type counts towards an unmet target.
bool pieceWanted(int type) {
    for (int i = 0; i < TopGame::m_target_num && TopGame::m_targets; ++i) {
        const int target = TopGame::m_targets[i].type;
        const int got = size_t(i) < TopGame::m_scores.size() ? TopGame::m_scores[size_t(i)] : 0;
        if (got >= TopGame::m_targets[i].count || !code::isPieceTarget(target)) continue;
        // Codes below 11 match only exactly; from 11 up, isLike also lets related codes count
        // towards the target.
        if (target == type || (target >= 11 && type >= 11 && code::isLike(target, type))) return true;
    }
    return false;
}

}  // namespace

std::vector<Move> legalMoves(KernelGame& board) {
    std::vector<Move> moves;
    // While a tutorial tip dims the board only the swipe it shows may be made.
    const bool guided = board.getChildByTag(tutorial::kLayerTag) != nullptr;
    auto swappable = [&board, guided](int row, int col) {
        const CandyBox* piece = KernelGame::CandyBox_Arr[row][col];
        return piece && board.CanMove(row, col) && (!guided || piece->getLocalZOrder() > tutorial::kSwipeZ);
    };
    // A neighbouring pair is tried from each of its two cells, so one swap can be listed as two
    // moves.
    for (int row = 0; row < KernelGame::Row_InMap; ++row) {
        for (int col = 0; col < KernelGame::Col_InMap; ++col) {
            if (!swappable(row, col)) continue;
            for (char dir : kDirections) {
                const Move m{row, col, dir};
                const int r2 = targetRow(m), c2 = targetCol(m);
                if (!KernelGame::inGrid(r2, c2) || !swappable(r2, c2)) continue;
                exchange(row, col, r2, c2);
                // A run through either cell is enough, since the partner piece may be the one that
                // makes the match.
                const bool run = board.ValidationItem(row, col, false) || board.ValidationItem(r2, c2, false);
                exchange(row, col, r2, c2);
                if (run) moves.push_back(m);
            }
        }
    }
    return moves;
}

// The target cell must lie in the grid: it is not checked here, and legalMoves has already done so
// for the moves it returns.
double greedyScore(KernelGame& board, const Move& move) {
    const int r2 = targetRow(move), c2 = targetCol(move);
    exchange(move.row, move.col, r2, c2);
    // A set, because a cell shared by a vertical and a horizontal run must count once. Two
    // crossing runs of three cover five cells and score 5 + 25 = 30 before the other bonuses.
    std::set<Cell> cleared;
    double shapes = 0;
    for (const Cell& centre : {Cell{move.row, move.col}, Cell{r2, c2}}) {
        const auto v = board.scanVertical(centre.first, centre.second);
        const auto h = board.scanHorizontal(centre.first, centre.second);
        if (v.length < 3 && h.length < 3) continue;
        cleared.insert(centre);
        for (const auto* scan : {&v, &h})
            if (scan->length >= 3) cleared.insert(scan->cells.begin(), scan->cells.end());
        const int longest = std::max(v.length, h.length);
        // One shape bonus for each swapped cell, best first: a line of five that also crosses
        // another run earns 40, not 65.
        if (longest >= 5) shapes += 40;
        else if (v.length >= 3 && h.length >= 3) shapes += 25;
        else if (longest == 4) shapes += 15;
    }

    double score = double(cleared.size()) + shapes;
    const bool wantJam = targetWanted(code::kJamTarget);
    bool runTouchesJam = false;
    int lowest = kMaxGrid;
    // The pieces are still exchanged here, so each cell shows what would be cleared after the
    // swipe. A bomb with a count of 1 adds 128 and one with 10 adds 20; the floor of 1 keeps the
    // division away from zero.
    for (const Cell& cell : cleared) {
        const CandyBox* piece = KernelGame::CandyBox_Arr[cell.first][cell.second];
        if (piece && pieceWanted(piece->m_type)) score += 10;
        // A bomb loses the level when its count runs out: defuse it, the
        // sooner the nearer it is to zero.
        if (piece && piece->m_bombLabel) score += 8 + 120.0 / std::max(1, piece->m_bombCount);
        if (KernelGame::RugBox_Arr[cell.first][cell.second]) runTouchesJam = true;
        lowest = std::min(lowest, cell.first);
        // Obstacles beside the run take a hit.
        for (const Cell& d : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}}) {
            // An obstacle next to several cleared cells earns the 8 points once for each of them.
            const int r = cell.first + d.first, c = cell.second + d.second;
            if (!KernelGame::inGrid(r, c)) continue;
            if (const ObstacleBox* o = KernelGame::ObstacleBox_Arr[r][c]; o && targetWanted(o->m_kind)) score += 8;
        }
        if (const ObstacleBox* o = KernelGame::ObstacleBox_Arr[cell.first][cell.second]; o && targetWanted(o->m_kind))
            score += 8;
        // Clearing under a collectible brings it down.
        if (targetWanted(code::kCollectible))
            for (int r = cell.first + 1; r < KernelGame::Row_InMap; ++r)
                if (const CandyBox* above = KernelGame::CandyBox_Arr[r][cell.second];
                    above && above->m_type == code::kCollectible) {
                    // Only the nearest collectible above counts for a cell, but each cleared cell
                    // below it adds its own 12, so a vertical run of three under one gives 36.
                    score += 12;
                    break;
                }
    }
    // A separate pass, because whether the run touches jam is known only after all cells are seen.
    // Three cells with one on jam add 12 for the two without.
    if (wantJam && runTouchesJam)
        for (const Cell& cell : cleared)
            if (!KernelGame::RugBox_Arr[cell.first][cell.second]) score += 6;
    // Must be reached on every path, so nothing above may return early.
    exchange(move.row, move.col, r2, c2);
    // Lower rows first: their cascades stir more of the board.
    return score - 0.25 * lowest;
}

std::optional<Move> ScriptDriver::next(KernelGame& /*board*/, const std::vector<Move>& /*tried*/) {
    // The position advances whatever became of the last swipe, so a refused move is not repeated.
    if (m_next >= m_moves.size()) return std::nullopt;
    return m_moves[m_next++];
}

std::optional<Move> GreedyDriver::next(KernelGame& board, const std::vector<Move>& tried) {
    std::optional<Move> best;
    double bestScore = 0;
    for (const Move& m : legalMoves(board)) {
        if (contains(tried, m)) continue;
        const double s = greedyScore(board, m);
        // The first candidate is taken whatever its score; after that only a strictly higher one
        // replaces it, so ties keep the earlier move.
        if (!best || s > bestScore) {
            best = m;
            bestScore = s;
        }
    }
    return best;
}

std::optional<Move> RandomDriver::next(KernelGame& board, const std::vector<Move>& tried) {
    std::vector<Move> moves;
    for (const Move& m : legalMoves(board))
        if (!contains(tried, m)) moves.push_back(m);
    // Must come before the draw, as size() - 1 would wrap round on an empty list.
    if (moves.empty()) return std::nullopt;
    return moves[std::uniform_int_distribution<size_t>(0, moves.size() - 1)(m_rng)];
}

std::unique_ptr<Driver> makeBot(BotKind kind, int level, long seed) {
    // Each pair of seed and level gets its own repeatable sequence: seed 2 at level 5 gives
    // 2000011.
    if (kind == BotKind::Random) return std::make_unique<RandomDriver>(uint64_t(seed) * 1000003u + uint64_t(level));
    return std::make_unique<GreedyDriver>();
}

}  // namespace playtest
