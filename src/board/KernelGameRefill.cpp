// Gravity and refill: the whole refill is worked out on the grid first (each
// piece queues its one-cell steps), then every piece plays its steps at once.
// Also the spawn of new pieces and the collectibles that leave at the bottom.
#include "board/BoardEffects.h"
#include "board/BoardHud.h"
#include "board/BoardTypes.h"
#include "board/CandyBox.h"
#include "board/GameRandom.h"
#include "board/KernelGame.h"
#include "board/ObstacleBox.h"
#include "board/ObstacleKinds.h"
#include "board/PlayState.h"
#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

using namespace eng;

namespace {

// A spawn list that cannot avoid a horizontal run would redraw for ever; give
// up after this many draws and keep the last piece.
constexpr int kMaxSpawnDraws = 1000;

// Trial fills branch three ways per row, so a large region that nothing can
// reach would be searched again and again. Answers are remembered for as long
// as the grid stays unchanged: every spawn and every move bumps the version,
// and so does every fill that starts a new search from outside.
struct FillMemo {
    unsigned version = 0;
    bool answer = false;
};
FillMemo g_memo[2][kMaxGrid][kMaxGrid];
unsigned g_gridVersion = 1;
int g_fillDepth = 0;

void gridChanged() { ++g_gridVersion; }

}  // namespace

void KernelGame::FillCandy() {
    ControlTouch = true;
    // Colour clears still to come (a wave set off by an earlier wave outlasts
    // the wait this refill was given): the refill follows the last of them.
    if (m_clearsPending > 0) {
        m_refillHeld = true;
        return;
    }
    for (int& n : m_spawnCount) n = 0;
    int row = 0, col = 0;
    while (findNeedToFill(row, col)) {
        // Only a spawn cell whose spawn failed (no piece could be made) can
        // stay empty without progress; stop rather than try it for ever.
        if (!fill(row, col, true) && !CandyBox_Arr[row][col]) {
            eng::warn("board: cell (%d, %d) cannot receive a new piece", row, col);
            break;
        }
    }
    const float duration = runAllBoxAction();
    runAfter(this, duration, [this] { afterRefill(); });
}

void KernelGame::afterRefill() {
    if (m_bonusPending) {
        m_bonusPending = false;
        GameWinClearEffBox(false);
        return;
    }
    doDownKernelCenter();
}

bool KernelGame::findNeedToFill(int& row, int& col) {
    for (int c = 0; c < Col_InMap; ++c) {
        for (int r = Row_InMap - 1; r >= 0; --r) {
            if (CandyBox_Arr[r][c] || !CanMove(r, c)) continue;
            if (r == Row_InMap - 1 || fill(r, c, false)) {
                row = r;
                col = c;
                return true;
            }
        }
    }
    return false;
}

bool KernelGame::fill(int row, int col, bool apply) {
    if (!inGrid(row, col)) return false;
    if (g_fillDepth == 0) gridChanged();  // a new search: the grid may have changed since the last one
    FillMemo& memo = g_memo[apply][row][col];
    if (memo.version == g_gridVersion) return memo.answer;
    const unsigned before = g_gridVersion;
    ++g_fillDepth;
    const bool answer = fillUncached(row, col, apply);
    --g_fillDepth;
    if (g_gridVersion == before) memo = {before, answer};
    return answer;
}

bool KernelGame::fillUncached(int row, int col, bool apply) {
    if (!isExistDown(row, col)) return false;

    // Straight down first, through gap cells.
    for (int r = row + 1; r < Row_InMap; ++r) {
        const ObstacleBox* obstacle = ObstacleBox_Arr[r][col];
        if (CandyBox_Arr[r][col]) {
            if (!CanMove(r, col)) break;
            if (apply) replare(row, col, r, col);
            return true;
        }
        if (!obstacle) {
            if (fill(r, col, apply)) return true;
            break;
        }
        if (!code::isFallThrough(obstacle->m_kind)) break;
    }

    if (row + 1 >= Row_InMap) return false;
    const int above = row + 1;
    // Then from the upper left.
    if (col - 1 >= 0) {
        if (canLeftRight(above, col - 1)) {
            if (apply) replare(row, col, above, col - 1);
            return true;
        }
        if (!CandyBox_Arr[above][col - 1] && !ObstacleBox_Arr[above][col - 1] && fill(above, col - 1, apply))
            return true;
    }
    // Then from the upper right.
    if (col + 1 < Col_InMap) {
        if (canLeftRight(above, col + 1)) {
            if (apply) replare(row, col, above, col + 1);
            return true;
        }
        if (!CandyBox_Arr[above][col + 1] && !ObstacleBox_Arr[above][col + 1]) return fill(above, col + 1, apply);
    }
    return false;
}

int KernelGame::spawnRow(int col) const {
    int row = Row_InMap - 1;
    while (row > 0 && ObstacleBox_Arr[row][col] && code::isFallThrough(ObstacleBox_Arr[row][col]->m_kind)) --row;
    return row;
}

bool KernelGame::isExistDown(int row, int col) {
    if (row == spawnRow(col)) addNewPepperBox(row, col);
    return !CandyBox_Arr[row][col];
}

bool KernelGame::canLeftRight(int row, int col) const {
    return inGrid(row, col) && CandyBox_Arr[row][col] && CanMove(row, col);
}

void KernelGame::replare(int row, int col, int fromRow, int fromCol) {
    CandyBox* piece = CandyBox_Arr[fromRow][fromCol];
    CandyBox_Arr[row][col] = piece;
    piece->m_row = row;
    piece->m_col = col;
    piece->m_moveSteps.emplace_back(float(row - fromRow), float(col - fromCol));
    CandyBox_Arr[fromRow][fromCol] = nullptr;
    gridChanged();
    fill(fromRow, fromCol, true);
}

bool KernelGame::addNewPepperBox(int row, int col) {
    if (CandyBox_Arr[row][col]) return false;
    CandyBox* piece = nullptr;
    if (collectibleArmed() && row != 0) piece = CandyBox::create(code::kCollectible, row, col);
    // A new collectible is counted before the flag is looked at again.
    CandyBox_Arr[row][col] = piece;
    setCollectibleArmed(needToGenerateDragonCandy());
    // Only the spawn row is tested: a vertical run is the settle step's to clear.
    for (int draw = 0; !piece && draw < kMaxSpawnDraws; ++draw) {
        CandyBox* drawn = CandyBox::createRandomBox(row, col);
        CandyBox_Arr[row][col] = drawn;
        if (!drawn) break;
        if (!ValidationY(row, col) || draw == kMaxSpawnDraws - 1) piece = drawn;
    }
    if (!piece) {
        CandyBox_Arr[row][col] = nullptr;
        return false;
    }
    const int above = m_spawnCount[col];
    piece->setPosition(getPoint(row + above + 1, col));
    for (int i = 0; i <= above; ++i) piece->m_moveSteps.emplace_back(-1.f, 0.f);
    // It enters through the top edge of its spawn cell: above that it would
    // cover the frame and whatever lies over the board.
    const Vec2 spawnCentre = getPoint(row, col);
    const float left = getPoint(0, 0).x - kCellSize / 2, bottom = getPoint(0, col).y - kCellSize / 2;
    piece->setClipRect(eng::Rect(left, bottom, float(Col_InMap) * kCellSize, spawnCentre.y + kCellSize / 2 - bottom));
    addChild(piece, 3);
    // The next piece of this column starts two cells higher, so new pieces
    // enter with a cell between them.
    m_spawnCount[col] += 2;
    gridChanged();
    return true;
}

float KernelGame::runAllBoxAction() {
    float longest = 0.f;
    for (int row = 0; row < Row_InMap; ++row)
        for (int col = 0; col < Col_InMap; ++col)
            if (CandyBox* piece = CandyBox_Arr[row][col]) longest = std::max(longest, piece->move());
    return longest;
}

// ---------------------------------------------------------------- collectibles

bool KernelGame::needGenerateDragonCandy() const {
    return PlayState::hasTarget(code::kCollectible);
}

bool KernelGame::needToGenerateDragonCandy() {
    int count = 0;
    for (int row = 0; row < Row_InMap; ++row)
        for (int col = 0; col < Col_InMap; ++col)
            if (CandyBox_Arr[row][col] && CandyBox_Arr[row][col]->m_type == code::kCollectible) ++count;
    boardHud().setCollectibles(count);
    if (!needGenerateDragonCandy()) return false;
    // 24 chances in 100, whatever the target still needs.
    return count <= 1 && GameRandom::next() % 100 > 75;
}

bool KernelGame::collectibleArmed() const {
    return boardHud().collectibleWanted();
}

void KernelGame::setCollectibleArmed(bool armed) {
    boardHud().setCollectibleWanted(armed);
}

bool KernelGame::isBottom(int row, int col) const {
    for (int r = row - 1; r >= 0; --r) {
        if (CandyBox_Arr[r][col]) return false;
        const ObstacleBox* obstacle = ObstacleBox_Arr[r][col];
        // Only a void below leaves the cell at the bottom: candies fall through gaps.
        if (obstacle && obstacle::kind(obstacle->m_kind).hole != obstacle::Hole::Solid) return false;
    }
    return true;
}

bool KernelGame::FindbottomGenerateDragon() {
    bool collected = false;
    for (int row = 0; row < Row_InMap; ++row) {
        for (int col = 0; col < Col_InMap; ++col) {
            CandyBox* piece = CandyBox_Arr[row][col];
            if (!piece || piece->m_type != code::kCollectible || !isBottom(row, col)) continue;
            CandyBox_Arr[row][col] = nullptr;
            doClearCandy(piece, true, false);
            collected = true;
        }
    }
    if (!collected) return false;
    setCollectibleArmed(needToGenerateDragonCandy());
    runAfter(this, 0.2f, [this] { FillCandy(); });
    return true;
}

void KernelGame::InitDownArrowSprite() {
    if (!needGenerateDragonCandy()) return;
    for (int row = 0; row < Row_InMap; ++row) {
        for (int col = 0; col < Col_InMap; ++col) {
            // The lowest cell of each column section: where collectibles leave.
            if (!isBottom(row, col) || isBottom(row + 1, col)) continue;
            Sprite* arrow = Sprite::create("egg_v2.png");
            if (!arrow) continue;
            arrow->setPosition(getPoint(row, col) - Vec2(0, 65));
            addChild(arrow, 5, kArrowTag);
            arrow->runAction(RepeatForever::create(JumpBy::create(0.5f, Vec2(0, 0), 5, 1)));
        }
    }
}
