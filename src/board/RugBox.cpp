#include "board/RugBox.h"

RugBox* RugBox::create(int row, int col) {
    auto* rug = new RugBox();
    rug->m_row = row;
    rug->m_col = col;
    if (rug->init()) {
        rug->autorelease();
        return rug;
    }
    delete rug;
    return nullptr;
}

bool RugBox::init() { return Sprite::init() && setSpriteFrame(std::string("guojiang.png")); }
