/*
 * Turns the running game's counters and board into one JSON object, and writes lines of text to a
 * trace file. traceObject reads the shared state of TopGame and KernelGame without changing it,
 * and lays out the board through appendLayer. TraceWriter knows nothing of that format: it writes
 * whatever line it is given.
 */
#include "Trace.h"

#include "board/BoardTypes.h"
#include "board/CandyBox.h"
#include "board/EffBox.h"
#include "board/KernelGame.h"
#include "board/ObstacleBox.h"
#include "board/RugBox.h"
#include "level/TopGame.h"

namespace playtest {

namespace {

// One layer as [[row 0], [row 1], ...].
template <typename CellValue>
void appendLayer(std::string& out, const char* name, CellValue value) {
    // Starts with a comma, so a layer must follow another member of the object.
    out += ",\"";
    out += name;
    out += "\":[";
    for (int row = 0; row < KernelGame::Row_InMap; ++row) {
        if (row) out += ',';
        out += '[';
        for (int col = 0; col < KernelGame::Col_InMap; ++col) {
            if (col) out += ',';
            out += std::to_string(value(row, col));
        }
        out += ']';
    }
    out += ']';
}

}  // namespace

// The event goes between the quotes unescaped, so it must hold no quotes, backslashes or control
// characters. Empty board cells are written as 0.
std::string traceObject(const std::string& event) {
    std::string out = "{\"event\":\"" + event + "\"";
    out += ",\"level\":" + std::to_string(TopGame::m_level);
    out += ",\"moves\":" + std::to_string(TopGame::m_moves);
    out += ",\"score\":" + std::to_string(TopGame::Game_Score);
    out += ",\"stars\":" + std::to_string(TopGame::m_star);
    out += std::string(",\"win\":") + (TopGame::win ? "true" : "false");
    out += ",\"targets\":[";
    // A null m_targets ends the loop at once and leaves an empty list.
    for (int i = 0; i < TopGame::m_target_num && TopGame::m_targets; ++i) {
        if (i) out += ',';
        // m_scores may be shorter than the target list: with 3 targets and 1 score, the last two
        // report 0.
        const int got = size_t(i) < TopGame::m_scores.size() ? TopGame::m_scores[size_t(i)] : 0;
        out += "{\"code\":" + std::to_string(TopGame::m_targets[i].type) +
               ",\"count\":" + std::to_string(TopGame::m_targets[i].count) + ",\"got\":" + std::to_string(got) + "}";
    }
    out += ']';

    // The marker layer is reached through this object, unlike the others; with no board its cells
    // are all 0.
    const KernelGame* board = KernelGame::myKernelGame;
    appendLayer(out, "candy", [](int r, int c) {
        const CandyBox* p = KernelGame::CandyBox_Arr[r][c];
        return p ? p->m_type : 0;
    });
    appendLayer(out, "obstacle", [](int r, int c) {
        const ObstacleBox* o = KernelGame::ObstacleBox_Arr[r][c];
        return o ? o->m_kind : 0;
    });
    appendLayer(out, "syrup", [](int r, int c) {
        const ObstacleBox* s = KernelGame::TangjiangBox_Arr[r][c];
        return s ? s->m_kind : 0;
    });
    appendLayer(out, "jam", [](int r, int c) { return KernelGame::RugBox_Arr[r][c] ? 1 : 0; });
    appendLayer(out, "marker", [board](int r, int c) {
        const EffBox* e = board ? board->EffBox_Arr[r][c] : nullptr;
        return e ? e->m_kind : 0;
    });
    appendLayer(out, "number", [](int r, int c) {
        const CandyBox* p = KernelGame::CandyBox_Arr[r][c];
        return p ? p->m_labelNumber : 0;
    });
    appendLayer(out, "bomb", [](int r, int c) {
        const CandyBox* p = KernelGame::CandyBox_Arr[r][c];
        // The count is written for bomb candies alone; another candy shows 0 whatever its
        // m_bombCount holds.
        return p && code::isBombCandy(p->m_type) ? p->m_bombCount : 0;
    });
    out += '}';
    return out;
}

TraceWriter::TraceWriter(const std::string& path, bool append) : m_path(path) {
    // If the file cannot be opened, fopen answers null and write then quietly does nothing.
    if (!path.empty()) m_file = std::fopen(path.c_str(), append ? "a" : "w");
}

TraceWriter::~TraceWriter() {
    if (m_file) std::fclose(m_file);
}

void TraceWriter::write(const std::string& line) {
    if (!m_file) return;
    std::fputs(line.c_str(), m_file);
    std::fputc('\n', m_file);
    // Flushed line by line, so the lines survive a crash and the child's _exit, which does not
    // flush stdio.
    std::fflush(m_file);
}

}  // namespace playtest
