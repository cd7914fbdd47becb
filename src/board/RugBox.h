// A jam floor tile. Tiles are never removed once laid.
#pragma once

#include "engine/Sprite.h"

class RugBox : public eng::Sprite {
public:
    static RugBox* create(int row, int col);
    bool init() override;
    // The jam splash at the tile's cell.
    void ShowRugBoxAni();

    int m_row = 0;
    int m_col = 0;

protected:
    RugBox() = default;
};
