// A special marker bound to a cell (not to a piece): a column, row, cross or
// colour effect waiting for the candy standing on it to be cleared. Its arrows
// are children of the board so they can sit above the candies.
#pragma once

#include "engine/Sprite.h"

class EffBox : public eng::Sprite {
public:
    static constexpr int kFirstTag = 20000;

    static EffBox* create(int kind, int row, int col);
    bool init() override;
    ~EffBox() override;
    // Places the marker and its arrows at the cell on the board.
    void attachToBoard(eng::Node* board, int z);
    // Removes the arrows still on the board, then the marker.
    void reMoveSelf();
    void SetLook(bool visible);
    // Restarts tag numbering (a new process starts at 20000).
    static void resetTagCounter();

    int m_kind = 0;
    int m_row = 0;
    int m_col = 0;

protected:
    EffBox() = default;
    eng::Sprite* m_arrows[4] = {};  // left, right, up, down
    eng::Node* m_board = nullptr;
};
