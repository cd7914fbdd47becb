// A swipe as the runner writes it: cell (row, column), row 0 at the bottom,
// slid towards 'w' (up), 's' (down), 'a' (left) or 'd' (right).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace playtest {

struct Move {
    int row = 0;
    int col = 0;
    char dir = 'd';
    bool operator==(const Move&) const = default;
};

// The neighbour cell a move swaps with.
int targetRow(const Move& m);
int targetCol(const Move& m);

// "R,C,D R,C,D ..." (blanks between moves). Nothing, with `why`, when a move
// is malformed; an empty text is an empty list.
std::optional<std::vector<Move>> parseMoves(const std::string& text, std::string& why);
std::string formatMove(const Move& m);
std::string formatMoves(const std::vector<Move>& moves);

}  // namespace playtest
