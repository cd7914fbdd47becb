// What each booster does to the board once it is released over a target. The
// highlight (showTipWithTool) has already marked the pieces it acts on. A
// booster uses no move and leaves monsters and bomb countdowns alone: only a
// swap arms them. Touch stays locked until the refill has settled.
#include "board/BoardEffects.h"
#include "board/BoardSound.h"
#include "board/BoosterTools.h"
#include "board/CandyBox.h"
#include "board/EffBox.h"
#include "board/GameArt.h"
#include "board/KernelGame.h"
#include "board/ObstacleBox.h"
#include "board/PlayState.h"
#include "board/RugBox.h"
#include "board/ToolTipEff.h"
#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "host/MyJniHelper.h"

using eng::Vec2;

namespace {

// Boosters set off the marker of any kind, without jam.
constexpr int kAnyMarker = -1;
constexpr float kCleanerStep = 0.15f;
constexpr float kColourWait = 1.1f;

// Clears one highlighted candy the way every booster does: its marker first,
// then the candy itself, then its slot.
void clearHighlighted(KernelGame& board, CandyBox* candy, int row, int col, bool burst) {
    board.doEffCenter(row, col, kAnyMarker, false);
    // A line set off on the way may have taken the candy already.
    if (candy->getParent()) board.doClearCandy(candy, true, burst);
    if (KernelGame::CandyBox_Arr[row][col] == candy) KernelGame::CandyBox_Arr[row][col] = nullptr;
}

// A booster started on jam covers the jam-free cells it clears; the new tile
// shows with its splash after `showAfter`. True when the cell got jam (its
// candy then goes without a burst).
bool spreadJam(KernelGame& board, int row, int col, float showAfter) {
    if (KernelGame::RugBox_Arr[row][col]) return false;
    RugBox* jam = board.layJam(row, col);
    if (jam && showAfter > 0.f) {
        jam->setVisible(false);
        runAfter(jam, showAfter, [jam] {
            jam->setVisible(true);
            jam->ShowRugBoxAni();
        });
    } else if (jam) {
        jam->ShowRugBoxAni();
    }
    return true;
}

void shovel(KernelGame& board, int row, int col) {
    const Vec2 at = board.getPoint(row, col);
    eng::Sprite* spade = gameSprite("shove.png");
    spade->setPosition(at + Vec2(75, 75));
    board.addChild(spade, 5);
    spade->runAction(eng::Sequence::create(eng::MoveTo::create(0.3f, at + Vec2(20, 20)), eng::DelayTime::create(0.3f),
                                           eng::Hide::create(), eng::RemoveSelf::create()));

    CandyBox* candy = KernelGame::CandyBox_Arr[row][col];
    ObstacleBox* obstacle = KernelGame::ObstacleBox_Arr[row][col];
    if (candy && board.CanMove(row, col)) {
        candy->setLocalZOrder(8);
        candy->RemoveToolTip();
        runAfter(&board, 0.5f, [&board, row, col, held = eng::RefPtr<CandyBox>(candy)] {
            board.doEffCenter(row, col, kAnyMarker, false);
            if (KernelGame::CandyBox_Arr[row][col] == held.get()) KernelGame::CandyBox_Arr[row][col] = nullptr;
            if (held->getParent()) board.doClearCandy(held.get(), true, true);
            runAfter(&board, board.m_effDelay + 0.15f, [&board] { board.FillCandy(); });
            board.m_effDelay = 0.f;
        });
        eng::log("------CandyBox_Arr--shovel----");
    } else if (obstacle && !board.CanMove(row, col) && tooltip::carries(obstacle)) {
        obstacle->RemoveToolTip();
        runAfter(&board, 0.5f, [&board, row, col] {
            KernelGame::ControlTouch = false;
            board.ObstacleAction(row, col, true);
            board.FillCandy();
        });
        eng::log("------ObstacleBox_Arr----shovel----------");
    } else {
        // Nothing there to dig out: the board stays as it is.
        KernelGame::ControlTouch = false;
        board.startHintTimer();
    }
    board.m_effDelay = 0.f;
    playOnceAt(&board, at, 3, numberedFrames("game_eff_prop_w_%d.png", 1, 7), 0.1f, 0.2f);
    playBoardSound("shoves.mp3");
}

void bomb(KernelGame& board, int row, int col) {
    const bool onJam = KernelGame::RugBox_Arr[row][col] != nullptr;
    for (int r = 0; r < KernelGame::Row_InMap; ++r) {
        for (int c = 0; c < KernelGame::Col_InMap; ++c) {
            CandyBox* candy = KernelGame::CandyBox_Arr[r][c];
            if (tooltip::carries(candy)) {
                candy->RemoveToolTip();
                const bool burst = !(onJam && spreadJam(board, r, c, 0.f));
                clearHighlighted(board, candy, r, c, burst);
                eng::log("------CandyBox_Arr----Bomb--------");
            }
            ObstacleBox* obstacle = KernelGame::ObstacleBox_Arr[r][c];
            if (tooltip::carries(obstacle)) {
                obstacle->RemoveToolTip();
                board.ObstacleAction(r, c, true);
                eng::log("-----ObstacleBox_Arr----Bomb---");
            }
        }
    }
    const std::vector<std::string> blast = numberedFrames("boss_%02d.png", 1, 6);
    playOnceAt(&board, board.getPoint(row, col) - Vec2(0, 100), 10, blast, 0.1f);
    // The refill waits for the blast and then for the effects it set off.
    runAfter(&board, 0.1f * float(blast.size()) + board.m_effDelay, [&board] { board.FillCandy(); });
    board.m_effDelay = 0.f;
    playBoardSound("boom.mp3");
}

// Sweeps the row from left to right, one cell per 0.15 s, clearing each cell
// as it arrives; a colour marker on the way makes it wait for the colour.
void cleaner(KernelGame& board, int row, int col) {
    eng::Sprite* sweeper = gameSprite("Cleaner1.png");
    sweeper->setPosition(board.getPoint(row, 0) - Vec2(kCellSize, 0));
    board.addChild(sweeper, 10, booster::kSweeperTag);
    const bool onJam = KernelGame::RugBox_Arr[row][col] != nullptr;
    float d = kCleanerStep;
    float extra = 0.f;
    std::vector<eng::FiniteTimeAction*> path;
    for (int j = 0; j < KernelGame::Col_InMap; ++j) {
        CandyBox* candy = KernelGame::CandyBox_Arr[row][j];
        if (tooltip::carries(candy)) {
            candy->RemoveToolTip();
            const bool burst = !(onJam && spreadJam(board, row, j, d));
            runAfter(&board, d, [&board, row, j, burst, held = eng::RefPtr<CandyBox>(candy)] {
                clearHighlighted(board, held.get(), row, j, burst);
            });
        }
        ObstacleBox* obstacle = KernelGame::ObstacleBox_Arr[row][j];
        if (tooltip::carries(obstacle)) {
            obstacle->RemoveToolTip();
            runAfter(&board, d, [&board, row, j] { board.ObstacleAction(row, j, true); });
        }
        const EffBox* marker = board.EffBox_Arr[row][j];
        if (marker && marker->m_kind == code::kShapeFive) extra = d + kColourWait;
        path.push_back(eng::MoveTo::create(kCleanerStep, board.getPoint(row, j)));
        d += kCleanerStep;
    }
    path.push_back(eng::DelayTime::create(extra > 0.f ? extra : kCleanerStep));
    path.push_back(eng::CallFunc::create([&board] { board.FillCandy(); }));
    path.push_back(eng::RemoveSelf::create());
    sweeper->runAction(eng::Sequence::create(path));
    board.m_effDelay = 0.f;
    playBoardSound("Cleaner.mp3");
}

// One layer off every sugar-packed candy on the board.
void hammer(KernelGame& board) {
    std::vector<std::string> strike = {"Shears1.png", "Shears3.png", "Shears4.png"};
    strike.insert(strike.end(), strike.begin(), strike.end());
    const int z = PlayState::level == 14 ? 2222 : 100;
    for (int r = 0; r < KernelGame::Row_InMap; ++r) {
        for (int c = 0; c < KernelGame::Col_InMap; ++c) {
            ObstacleBox* obstacle = KernelGame::ObstacleBox_Arr[r][c];
            if (!tooltip::carries(obstacle)) continue;
            obstacle->RemoveToolTip();
            board.ObstacleAction(r, c, false);
            board.doEffCenter(r, c, kAnyMarker, false);
            playOnceAt(&board, board.getPoint(r, c) + Vec2(38, 38), z, strike, 0.1f, 0.2f);
            playBoardSound("Shears.mp3");
        }
    }
    runAfter(&board, board.m_effDelay + 0.5f, [&board] { board.FillCandy(); });
    board.m_effDelay = 0.f;
}

// Every cake one stage up.
void cream(KernelGame& board) {
    const std::vector<std::string> swirl = {"Cream_eff_1.png", "Cream_eff_2.png", "Cream_eff_4.png",
                                            "Cream_eff_6.png", "Cream_eff_7.png", "Cream_eff_8.png"};
    for (int r = 0; r < KernelGame::Row_InMap; ++r) {
        for (int c = 0; c < KernelGame::Col_InMap; ++c) {
            CandyBox* candy = KernelGame::CandyBox_Arr[r][c];
            if (!tooltip::carries(candy)) continue;
            // A covered cake keeps its stage but loses the highlight all the same.
            candy->RemoveToolTip();
            if (board.CanMove(r, c)) {
                candy->ResetCandy_CakeType(candy->m_type + 1, 0.f);
                if (eng::Sprite* s = playOnceAt(&board, board.getPoint(r, c) + Vec2(15, 15), 11111, swirl, 0.15f, 0.2f))
                    s->setScale(0.7f);
                playBoardSound("Cream.mp3");
            } else if (KernelGame::ObstacleBox_Arr[r][c]) {
                board.ObstacleAction(r, c, true);
            }
        }
    }
    runAfter(&board, board.m_effDelay + 0.7f, [&board] { board.FillCandy(); });
    board.m_effDelay = 0.f;
}

}  // namespace

void KernelGame::doTool(int tool, int row, int col) {
    if (!booster::isTool(tool) || !inGrid(row, col)) return;
    MyJniHelper::Statistics_UseProp(tool);
    if (eng::Sprite* icon = toolIcon(tool)) icon->setLocalZOrder(10);
    ControlTouch = true;
    // As for a swap that clears: no hint while the booster acts; the turn's
    // end starts the timer again.
    hideHintDots();
    stopHintTimer();
    switch (tool) {
        case booster::kShovel:
            shovel(*this, row, col);
            break;
        case booster::kBomb:
            bomb(*this, row, col);
            break;
        case booster::kCleaner:
            cleaner(*this, row, col);
            break;
        case booster::kHammer:
            hammer(*this);
            break;
        case booster::kCream:
            cream(*this);
            break;
    }
}
