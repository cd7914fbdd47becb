/*
 * Converts swipes between their text form and Move values, and works out the cell a swipe reaches.
 * Parsing is all or nothing: the first bad token discards the moves already read.
 */
#include "Moves.h"

#include <sstream>

#include "JsonLine.h"

namespace playtest {

int targetRow(const Move& m) { return m.row + (m.dir == 'w' ? 1 : m.dir == 's' ? -1 : 0); }
// The result can leave the 0-19 that parseMoves accepts: 'd' from column 19 gives 20.
int targetCol(const Move& m) { return m.col + (m.dir == 'd' ? 1 : m.dir == 'a' ? -1 : 0); }

namespace {
bool parseCell(const std::string& text, int& out) {
    const auto v = wholeNumber(text);
    if (!v || *v < 0 || *v >= 20) return false;
    out = int(*v);
    return true;
}
}  // namespace

std::optional<std::vector<Move>> parseMoves(const std::string& text, std::string& why) {
    std::vector<Move> moves;
    std::istringstream in(text);
    for (std::string token; in >> token;) {
        const auto c1 = token.find(',');
        const auto c2 = c1 == std::string::npos ? c1 : token.find(',', c1 + 1);
        Move m;
        // The comma test has to come first, because the later operands count from c2. In "3,12,w"
        // c1 is 1, c2 is 4 and the size is 6, so exactly one character follows the second comma.
        if (c2 == std::string::npos || !parseCell(token.substr(0, c1), m.row) ||
            !parseCell(token.substr(c1 + 1, c2 - c1 - 1), m.col) || token.size() != c2 + 2 ||
            std::string("wsad").find(token[c2 + 1]) == std::string::npos) {
            why = "bad move \"" + token + "\" (want ROW,COL,DIR with ROW and COL 0-19 and DIR one of w s a d)";
            return std::nullopt;
        }
        m.dir = token[c2 + 1];
        moves.push_back(m);
    }
    return moves;
}

std::string formatMove(const Move& m) {
    return std::to_string(m.row) + "," + std::to_string(m.col) + "," + m.dir;
}

std::string formatMoves(const std::vector<Move>& moves) {
    std::string out;
    for (const Move& m : moves) {
        if (!out.empty()) out += ' ';
        out += formatMove(m);
    }
    return out;
}

}  // namespace playtest
