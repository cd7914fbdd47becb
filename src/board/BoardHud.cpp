#include "board/BoardHud.h"

#include "board/BoardTypes.h"
#include "board/KernelGame.h"
#include "level/TopGame.h"

void hudCollect(int code, int amount, eng::Vec2 boardPoint) {
    TopGame* hud = TopGame::getTopGame();
    if (!hud) return;
    // Jam is reported without a place; a board point is turned into the world.
    KernelGame* board = KernelGame::myKernelGame;
    const eng::Vec2 world = (board && code != code::kJamTarget) ? board->convertToWorldSpace(boardPoint) : boardPoint;
    hud->CollectCandy(code, amount, world);
}

void hudPraise(int kind) {
    TopGame* hud = TopGame::getTopGame();
    if (!hud) return;
    if (kind == code::kShapeFive)
        hud->ShowPerfect();
    else if (kind == code::kShapeCross)
        hud->Showwonderful();
    else
        hud->ShowGood();
}

void hudUseMove() {
    if (TopGame* hud = TopGame::getTopGame())
        hud->updateWhere();
    else if (TopGame::m_moves > 0)
        --TopGame::m_moves;  // the count still runs out, so the bonus ends
}

void hudEndLevel() {
    if (KernelGame::levelEndObserver) KernelGame::levelEndObserver();
    if (TopGame* hud = TopGame::getTopGame()) hud->toOverScene(-1);
}

eng::Node* hudNode() { return TopGame::getTopGame(); }
