#include "board/BoardHud.h"

#include "board/BoardTypes.h"
#include "board/KernelGame.h"
#include "board/PlayState.h"
#include "engine/Resets.h"

namespace {

BoardHud g_nothing;
BoardHud* g_hud = &g_nothing;
// The program installs its display once at start; tests install theirs again.
const eng::ResetRegistrar g_hudReset(
    "board display", [] { g_hud = &g_nothing; }, eng::reset_order::kGame,
    [] { return eng::describeValues(g_hud == &g_nothing ? "none" : "installed"); });

}  // namespace

BoardHud& boardHud() { return *g_hud; }

void installBoardHud(BoardHud* hud) { g_hud = hud ? hud : &g_nothing; }

void hudCollect(int code, int amount, eng::Vec2 boardPoint) {
    if (!g_hud->display()) return;
    // Jam is reported without a place; a board point is turned into the world.
    KernelGame* board = KernelGame::myKernelGame;
    const eng::Vec2 world = (board && code != code::kJamTarget) ? board->convertToWorldSpace(boardPoint) : boardPoint;
    g_hud->collect(code, amount, world);
}

void hudUseMove() {
    if (g_hud->useMove()) return;
    if (PlayState::moves > 0) --PlayState::moves;  // the count still runs out, so the bonus ends
}

void hudEndLevel() {
    if (KernelGame::levelEndObserver) KernelGame::levelEndObserver();
    g_hud->showResult();
}
