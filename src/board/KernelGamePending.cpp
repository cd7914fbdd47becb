// Steps of the turn that the refill, clearing and bonus modules provide. Until
// each one is in, its placeholder here logs what it was asked and keeps the
// board usable; the module that brings the real step deletes its placeholder.
#include "board/KernelGame.h"
#include "engine/Log.h"

// With nothing to refill the board is settled at once.
void KernelGame::FillCandy() {
    eng::log("board: refill requested (no refill yet); unlocking");
    ControlTouch = false;
}

void KernelGame::doTangjiangcengAction(int row, int col) {
    eng::log("board: un-coating (%d, %d) requested (no syrup rules yet)", row, col);
}

void KernelGame::showHeroTime() { eng::log("board: target-complete glow requested"); }

void KernelGame::GameWinClearEffBox(bool again) {
    eng::log("board: end-of-level bonus requested (again=%d)", int(again));
}
