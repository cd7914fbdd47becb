// The settle step ends every refill: it clears the runs the refill made, or
// ends the turn (turn-end actions, win, out of moves, reshuffle of a dead
// board). Also the move search behind the dead-board test and the hint.
#include <vector>

#include "board/BoardEffects.h"
#include "board/BoardHud.h"
#include "board/BoardSound.h"
#include "board/BoardTypes.h"
#include "board/CandyBox.h"
#include "board/GameRandom.h"
#include "board/KernelGame.h"
#include "board/ObstacleBox.h"
#include "board/ObstacleKinds.h"
#include "board/PlayState.h"
#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/VisibleRect.h"

using namespace eng;

namespace {

const char* const kHintTimer = "hint";

// Like pieces for the move search: colours by the tens digit; anything below
// 11 (but never 10) only with its own code. Collectibles never make a run, so
// a line of them is no move.
bool isLikeForMove(const CandyBox* piece, int type) {
    if (!piece) return false;
    const int g = piece->m_type;
    if (g == code::kCollectible) return false;
    if (g >= 11) return g / 10 == type / 10;
    return g != 10 && g == type;
}

bool noObstacle(int row, int col) { return !KernelGame::ObstacleBox_Arr[row][col]; }

// Nothing in the cell, or a cover the candy under it joins runs through (ice).
bool noObstacleOrIce(int row, int col) {
    const ObstacleBox* obstacle = KernelGame::ObstacleBox_Arr[row][col];
    return !obstacle || obstacle::kind(obstacle->m_kind).under == obstacle::Under::Held;
}

}  // namespace

// ---------------------------------------------------------------- settle step

void KernelGame::doDownKernelCenter() {
    // Once the win is announced the bonus drives the board to the level's
    // end. A refill it did not ask for (a cake finished by the bonus clears a
    // run of its own) must not unlock the board, nor end the level while the
    // moves are still being turned into markers.
    if (!m_winPending) return;
    if (FindbottomGenerateDragon()) return;  // their refill comes back here
    if (m_winPending) ControlTouch = false;
    doObstacleCenter();
    if (ValidationAll(false)) {
        playFallSound(m_combo);
        ++m_combo;
        ValidationAll(true);
        return;
    }
    BoardHud& hud = boardHud();
    const bool won = hud.targetsMet();
    if (PlayState::moves > 0) {
        if (!won) {
            if (validationBoxs()) {
                showNoMoveNotice();
                return;
            }
            endTurn();
            return;
        }
        stopHintTimer();
        announceWin();
        return;
    }
    ControlTouch = true;
    if (won) {
        announceWin();
    } else {
        hud.offerMoves();
    }
}

void KernelGame::endTurn() {
    boardHud().characterEats();
    doCandyMachineAction();
    doTangjiangcengAction();
    doMonsterEatAction();
    doBombCandyScheduleAction();
    showTurnTip();
    startHintTimer();
}

void KernelGame::showTurnTip() {
    boardHud().showTurnTip();
}

void KernelGame::announceWin() {
    BoardHud& hud = boardHud();
    if (!hud.display()) return;
    m_winPending = false;
    ControlTouch = true;
    PlayState::win = true;
    log(PlayState::moves > 0 ? "---Game Win-------" : "--Game Win----");
    hud.celebrateWin();
}

// ---------------------------------------------------------------- move search

bool KernelGame::validationBoxs() { return !findLegalMove(false); }

bool KernelGame::findLegalMove(bool show) {
    static const int kDirections[4][2] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}};
    for (int row = 0; row < Row_InMap; ++row) {
        for (int col = 0; col < Col_InMap; ++col) {
            const CandyBox* piece = CandyBox_Arr[row][col];
            if (!piece || !noObstacleOrIce(row, col)) continue;
            for (const auto& d : kDirections)
                if (isNotRestart(piece->m_type, row, col, d[0], d[1], show)) return true;
        }
    }
    return false;
}

bool KernelGame::isNotRestart(int type, int row, int col, int rowStep, int colStep, bool show) {
    const int tRow = row + rowStep, tCol = col + colStep;
    CandyBox* a = getCandyItem(row, col);
    CandyBox* x = getCandyItem(tRow, tCol);

    // Extending a pair: A and X in line, a third like piece next to the cell
    // beyond X can be swapped into it.
    CandyBox* y = getCandyItem(tRow + rowStep, tCol + colStep);
    if (isLikeForMove(x, type) && noObstacleOrIce(tRow, tCol) && y && noObstacle(y->m_row, y->m_col) &&
        isNotRestartBox(x, y, type, show)) {
        if (show) showHint({a});
        return true;
    }

    // Moving A between a pair that lies across the cell it moves into.
    if (!a || !noObstacle(row, col) || !x || !noObstacle(tRow, tCol)) return false;
    const int sideRow = colStep, sideCol = rowStep;  // across the direction of the move
    CandyBox* left = getCandyItem(tRow - sideRow, tCol - sideCol);
    CandyBox* right = getCandyItem(tRow + sideRow, tCol + sideCol);
    if (!isLikeForMove(left, type) || !isLikeForMove(right, type)) return false;
    if (!noObstacleOrIce(left->m_row, left->m_col) || !noObstacleOrIce(right->m_row, right->m_col)) return false;
    if (show) showHint({a, left, right});
    return true;
}

CandyBox* KernelGame::findThirdPiece(const CandyBox* pair, const CandyBox* gapPiece, int type) const {
    static const int kAround[4][2] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}};  // up, down, left, right
    for (const auto& d : kAround) {
        const int r = gapPiece->m_row + d[0], c = gapPiece->m_col + d[1];
        CandyBox* z = getCandyItem(r, c);
        if (z && z != pair && isLikeForMove(z, type) && noObstacle(r, c)) return z;
    }
    return nullptr;
}

bool KernelGame::isNotRestartBox(CandyBox* piece, CandyBox* gapPiece, int type, bool show) {
    CandyBox* z = findThirdPiece(piece, gapPiece, type);
    if (z && show) showHint({z, piece});
    return z != nullptr;
}

// ------------------------------------------------------------------------ hint

void KernelGame::showHint(const std::vector<CandyBox*>& pieces) {
    // Two beats in 0.8 s: the cells light up and the pieces swell, so the
    // player sees the three that line up (a piece that vanished read as a fault).
    // The hint comes to a player who has left the board alone, so while
    // nothing else moves it may come at the calm rate: three frames a beat,
    // each swelling a piece by a few pixels and easing in and out, which
    // reads as a smooth pulse; the player's first touch brings the full rate.
    constexpr float kBeat = 0.2f;
    for (CandyBox* piece : pieces) {
        if (!piece) continue;
        Sprite* dot = guandianBox_Arr[piece->m_row][piece->m_col];
        if (dot) {
            dot->stopAllActions();
            dot->setVisible(true);
            dot->setOpacity(0);
            Action* glow = Sequence::create(FadeTo::create(kBeat, 255), FadeTo::create(kBeat, 110),
                                            FadeTo::create(kBeat, 255), FadeTo::create(kBeat, 0),
                                            CallFunc::create([dot] { dot->setVisible(false); }));
            glow->setIdleMotion(true);
            dot->runAction(glow);
        }
        Action* swell = Sequence::create(EaseSineOut::create(ScaleTo::create(kBeat, 1.15f)),
                                         EaseSineIn::create(ScaleTo::create(kBeat, 1.f)),
                                         EaseSineOut::create(ScaleTo::create(kBeat, 1.15f)),
                                         EaseSineIn::create(ScaleTo::create(kBeat, 1.f)));
        swell->setIdleMotion(true);
        piece->runAction(swell);
    }
}

// Shows the first legal move in search order, so an unchanged board shows the
// same move every time.
void KernelGame::update_Showtip(float /*dt*/) { findLegalMove(true); }

void KernelGame::startHintTimer() {
    unschedule(kHintTimer);
    schedule([this](float dt) { update_Showtip(dt); }, kHintInterval, kHintTimer);
}

void KernelGame::stopHintTimer() { unschedule(kHintTimer); }

void KernelGame::hideHintDots() {
    for (int row = 0; row < Row_InMap; ++row)
        for (int col = 0; col < Col_InMap; ++col)
            if (Sprite* dot = guandianBox_Arr[row][col]) dot->setVisible(false);
}

// ------------------------------------------------------------------- reshuffle

void KernelGame::showNoMoveNotice() {
    // The board stays locked while the notice runs into the reshuffle.
    ControlTouch = true;
    Sprite* dimmer = Sprite::create("h1.png");
    if (dimmer) {
        dimmer->setScale(800.f * VisibleRect::getScale() / 0.8f, 1600.f);
        addChild(dimmer, 200000);
    }
    Sprite* banner = Sprite::create("no_timp_move.png");
    auto finish = [this, dimmer, banner] {
        if (dimmer) dimmer->removeFromParent();
        if (banner) banner->removeFromParent();
        restart();
    };
    if (!banner) {
        runAfter(this, 1.35f, finish);
        return;
    }
    banner->setPosition(Vec2(800, 0));
    addChild(banner, 200000, kNoMoveNoticeTag);
    banner->runAction(Sequence::create(MoveTo::create(0.2f, Vec2(0, 0)), DelayTime::create(1.f),
                                       MoveTo::create(0.15f, Vec2(-800, 0)), CallFunc::create(finish)));
}

namespace {

// A piece the reshuffle may move: not a collectible, nothing over it.
bool shuffles(int row, int col) {
    const CandyBox* piece = KernelGame::CandyBox_Arr[row][col];
    return piece && piece->m_type != code::kCollectible && !KernelGame::ObstacleBox_Arr[row][col];
}

}  // namespace

void KernelGame::restart() {
    ControlTouch = true;
    std::vector<CandyBox*> moved;
    for (int row = 0; row < Row_InMap; ++row) {
        for (int col = 0; col < Col_InMap; ++col) {
            if (!shuffles(row, col)) continue;
            int r = 0, c = 0;
            do {
                r = GameRandom::below(Row_InMap);
                c = GameRandom::below(Col_InMap);
            } while (!shuffles(r, c));
            std::swap(CandyBox_Arr[row][col], CandyBox_Arr[r][c]);
            CandyBox_Arr[row][col]->m_row = row;
            CandyBox_Arr[row][col]->m_col = col;
            CandyBox_Arr[r][c]->m_row = r;
            CandyBox_Arr[r][c]->m_col = c;
        }
    }
    for (int row = 0; row < Row_InMap; ++row) {
        for (int col = 0; col < Col_InMap; ++col) {
            if (!shuffles(row, col)) continue;
            const Vec2 at = getPoint(row, col);
            CandyBox_Arr[row][col]->runAction(Sequence::create(MoveTo::create(0.5f, at), Place::create(at)));
        }
    }
    Sprite* symbol = Sprite::create("restart_bg.png");
    if (!symbol) symbol = Sprite::create();
    addChild(symbol, 20000, kRestartSymbolTag);
    symbol->runAction(Sequence::create(RotateBy::create(0.6f, 360.f), CallFunc::create([this, symbol] {
                                           symbol->removeFromParent();
                                           afterRestart();
                                       })));
}

bool KernelGame::redrawCandies() {
    for (int attempt = 0; attempt < kMaxRedraws; ++attempt) {
        for (int row = 0; row < Row_InMap; ++row) {
            for (int col = 0; col < Col_InMap; ++col) {
                if (!shuffles(row, col)) continue;
                CandyBox* drawn = CandyBox::createRandomBox(row, col);
                if (!drawn) return false;
                CandyBox_Arr[row][col]->removeFromParent();
                CandyBox_Arr[row][col] = drawn;
                drawn->setPosition(getPoint(row, col));
                addChild(drawn, 3);
            }
        }
        if (!validationBoxs()) return true;
    }
    return false;
}

void KernelGame::afterRestart() {
    ControlTouch = false;
    // A few reshuffles; then new candies; and a board that no arrangement of
    // them gives a move ends the level, the life kept, instead of
    // reshuffling for ever with touch locked.
    if (validationBoxs()) {
        if (++m_deadReshuffles < kMaxDeadReshuffles) {
            restart();
            return;
        }
        if (!redrawCandies()) {
            ControlTouch = true;
            warn("board: no arrangement of the candies of level %d gives a legal move; the level ends, the life kept",
                PlayState::level);
            boardHud().leaveDeadBoard();
            return;
        }
        log("board: %d reshuffles gave no legal move; the candies were drawn anew", m_deadReshuffles);
    }
    m_deadReshuffles = 0;
    if (!ValidationAll(false)) {
        doCandyMachineAction();
        // Waiting for a swap again, so the hint counts from now.
        startHintTimer();
        return;
    }
    ValidationAll(true);
    ControlTouch = true;
}
