// Swapping two neighbouring pieces: the slide animation, the run test that
// keeps or reverts the swap, and the move it uses.
#include <cstdlib>

#include "board/BoardHud.h"
#include "board/BoardSound.h"
#include "board/CandyBox.h"
#include "board/KernelGame.h"
#include "board/ObstacleBox.h"
#include "board/PlayState.h"
#include "engine/Actions.h"
#include "engine/Sprite.h"

namespace {
// Un-coating a syrup-coated candy on syrup takes this long before its run goes.
constexpr float kSyrupWait = 0.45f;

// Shrink, travel and regrow take 0.05 + 0.1 + 0.05 = 0.2 s, so two pieces started together also
// arrive together.
eng::FiniteTimeAction* slideTo(eng::Vec2 target) {
    return eng::Sequence::create(eng::ScaleTo::create(0.05f, 0.5f), eng::MoveTo::create(0.1f, target),
                                 eng::ScaleTo::create(0.05f, 1.f));
}

// Keeps the grid and the piece's own row and column in step. The cell the piece came from is not
// cleared, so callers must fill both cells of a swap. The piece must not be null.
void putInCell(CandyBox* piece, int row, int col) {
    KernelGame::CandyBox_Arr[row][col] = piece;
    piece->m_row = row;
    piece->m_col = col;
}
}  // namespace

// Rows count upwards, so 'w' raises the row. An unknown letter looks up the piece's own cell.
CandyBox* KernelGame::getBox2ByDirection(CandyBox* piece, char direction) const {
    if (!piece) return nullptr;
    int row = piece->m_row, col = piece->m_col;
    switch (direction) {
        case 'w': ++row; break;
        case 's': --row; break;
        case 'a': --col; break;
        case 'd': ++col; break;
        default: break;
    }
    return getCandyItem(row, col);
}

// Returns 1 once the slide has started and 0 when the swap is refused; the combo goes back to 1
// either way.
int KernelGame::SwapBox(CandyBox* piece1, CandyBox* piece2) {
    m_combo = 1;
    if (!piece1 || !piece2) return 0;
    if (!CanMove(piece1->m_row, piece1->m_col) || !CanMove(piece2->m_row, piece2->m_col)) return 0;
    // While the tutorial layer is up, both pieces must be drawn above kSwipeZ, or the swap is
    // refused.
    if (getChildByTag(tutorial::kLayerTag) &&
        (piece1->getLocalZOrder() <= tutorial::kSwipeZ || piece2->getLocalZOrder() <= tutorial::kSwipeZ))
        return 0;

    ControlTouch = true;
    hideHintDots();
    playBoardSound("swap_ok.mp3");

    // The grid changes only when both have arrived.
    piece2->runAction(slideTo(getPoint(piece1->m_row, piece1->m_col)));
    piece1->runAction(eng::Sequence::create(slideTo(getPoint(piece2->m_row, piece2->m_col)),
                                            eng::CallFunc::create([this, piece1, piece2] {
                                                completeSwap(piece1, piece2);
                                            })));
    return 1;
}

// Tries the swap on the grid alone, with no animation or move spent, and puts both pieces back
// before returning.
bool KernelGame::swapMakesRun(Cell a, Cell b) {
    if (!inGrid(a.first, a.second) || !inGrid(b.first, b.second)) return false;
    // Only direct neighbours pass: (2,3) and (2,4) differ by 1, while the diagonal (2,3) and (3,4)
    // gives 2.
    if (std::abs(a.first - b.first) + std::abs(a.second - b.second) != 1) return false;
    CandyBox* first = CandyBox_Arr[a.first][a.second];
    CandyBox* second = CandyBox_Arr[b.first][b.second];
    if (!first || !second || !CanMove(a.first, a.second) || !CanMove(b.first, b.second)) return false;
    putInCell(second, a.first, a.second);
    putInCell(first, b.first, b.second);
    const bool run = ValidationItem(a.first, a.second, false) || ValidationItem(b.first, b.second, false);
    putInCell(first, a.first, a.second);
    putInCell(second, b.first, b.second);
    return run;
}


// Commits the swap to the grid, then either slides the pieces back at no cost or clears the runs
// and spends one move.
void KernelGame::completeSwap(CandyBox* piece1, CandyBox* piece2) {
    // Copied first because putInCell overwrites these fields, and the way back needs the old
    // cells.
    const int row1 = piece1->m_row, col1 = piece1->m_col;
    const int row2 = piece2->m_row, col2 = piece2->m_col;
    putInCell(piece2, row1, col1);
    putInCell(piece1, row2, col2);

    // Both cells are tested before either run is handled: the first run's
    // clearing may take the second one with it, and then the second call
    // finds nothing to do.
    const bool run1 = ValidationItem(row1, col1, false);
    const bool run2 = ValidationItem(row2, col2, false);
    if (!run1 && !run2) {
        // The grid stays swapped during the slide back, so touch is unlocked only after both
        // pieces are back in their cells.
        piece2->runAction(eng::MoveTo::create(0.1f, getPoint(row2, col2)));
        piece1->runAction(eng::Sequence::create(eng::MoveTo::create(0.1f, getPoint(row1, col1)),
                                                eng::CallFunc::create([piece1, piece2, row1, col1, row2, col2] {
                                                    putInCell(piece1, row1, col1);
                                                    putInCell(piece2, row2, col2);
                                                    ControlTouch = false;
                                                })));
        return;
    }

    if (run1) handleSwappedCell(row1, col1);
    if (run2) handleSwappedCell(row2, col2);

    // Reached once per successful swap, even when both cells made a run.
    boardHud().useMove();
    boardHud().movesLeft(PlayState::moves);
    m_monsterTurn = true;
    m_bombTurn = true;
}

// Clears the run through this cell, at once or after the syrup wait. The piece may be null if the
// other cell's clearing took it.
void KernelGame::handleSwappedCell(int row, int col) {
    const ObstacleBox* syrup = TangjiangBox_Arr[row][col];
    const CandyBox* piece = CandyBox_Arr[row][col];
    // Holds the cell, not the piece, so a delayed call tests whatever lies there by then.
    auto resolve = [this, row, col] {
        m_numberTurn = true;
        ValidationItem(row, col, true);
    };
    if (syrup && code::isActiveSyrup(syrup->m_kind) && piece && code::isSyrupCoated(piece->m_type)) {
        doTangjiangcengAction(row, col);
        runAction(eng::Sequence::create(eng::DelayTime::create(kSyrupWait), eng::CallFunc::create(resolve)));
        return;
    }
    resolve();
}
