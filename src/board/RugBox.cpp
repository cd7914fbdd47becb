/*
 * Creates a tile that remembers its board cell and plays a one-off splash there, handed to the
 * board rather than to the tile.
 */
#include "board/RugBox.h"

#include "board/BoardEffects.h"
#include "board/KernelGame.h"

RugBox* RugBox::create(int row, int col) {
    auto* rug = new RugBox();
    rug->m_row = row;
    rug->m_col = col;
    if (rug->init()) {
        rug->autorelease();
        return rug;
    }
    // Not autoreleased yet, so nothing else would free it.
    delete rug;
    return nullptr;
}

bool RugBox::init() { return Sprite::init() && setSpriteFrame(std::string("guojiang.png")); }

void RugBox::ShowRugBoxAni() {
    KernelGame* board = KernelGame::myKernelGame;
    if (!board) return;
    playOnceAt(board, board->getPoint(m_row, m_col), 1000, numberedFrames("guojiang_%d.png", 1, 5), 0.1f);
}
