// Steps of the turn that the refill, clearing and bonus modules provide. Until
// each one is in, its placeholder here logs what it was asked and keeps the
// board usable; the module that brings the real step deletes its placeholder.
#include "board/BoardSound.h"
#include "board/KernelGame.h"
#include "engine/Log.h"

// With nothing to refill the board is settled at once.
void KernelGame::FillCandy() {
    eng::log("board: refill requested (no refill yet); unlocking");
    ControlTouch = false;
}

// The refill's column fill, used by the end bonus: nothing to fill yet.
bool KernelGame::findNeedToFill(int& /*row*/, int& /*col*/) { return false; }
bool KernelGame::fill(int /*row*/, int /*col*/, bool /*apply*/) { return false; }
float KernelGame::runAllBoxAction() { return 0.f; }

// Settle step: the hint timer and the dead-board notice.
void KernelGame::stopHintTimer() {}
bool KernelGame::validationBoxs() { return false; }
void KernelGame::showNoMoveNotice() { eng::log("board: no-move notice requested (no reshuffle yet)"); }
