// The end-of-level bonus: once the targets are met the board glows, fires
// every marker left, turns each move left into a line marker brought by a
// star, fires those too, and ends the level when the board is quiet.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "board/BoardEffects.h"
#include "board/BoardHud.h"
#include "board/BoardSound.h"
#include "board/BoardTypes.h"
#include "board/CandyBox.h"
#include "board/EffBox.h"
#include "board/GameRandom.h"
#include "board/KernelGame.h"
#include "board/PlayState.h"
#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

using namespace eng;

void KernelGame::showHeroTime() {
    std::vector<std::string> frames = numberedFrames("ht_%02d.png", 1, 6);
    for (int i = 5; i >= 2; --i) frames.push_back(frames[size_t(i - 1)]);
    int z = -100;
    for (int r = 0; r < Row_InMap; ++r) {
        for (int c = 0; c < Col_InMap; ++c) {
            if (!CandyBox_Arr[r][c]) continue;
            if (!isFull(r + 1, c) && !isFull(r - 1, c) && !isFull(r, c - 1) && !isFull(r, c + 1)) continue;
            Sprite* glow = Sprite::createWithSpriteFrameName("ht_01.png");
            if (!glow) continue;
            glow->setScale(0.8f);
            glow->setPosition(getPoint(r, c));
            addChild(glow, z++);
            loopFrames(glow, frames, 0.1f);
        }
    }
}

void KernelGame::GameWinClearEffBox(bool /*again*/) {
    for (int r = 0; r < Row_InMap; ++r)
        for (int c = 0; c < Col_InMap; ++c)
            if (EffBox_Arr[r][c]) doEffCenter(r, c, -1, false);
    runAfter(this, m_effDelay + 0.5f, [this] { GameWinFill(); });
}

void KernelGame::GameWinFill() {
    if (m_clearsPending > 0) {
        m_bonusFillHeld = true;  // after the colour waves still to come
        return;
    }
    for (int& n : m_spawnCount) n = 0;
    int row = 0, col = 0;
    while (findNeedToFill(row, col))
        if (!fill(row, col, true) && !CandyBox_Arr[row][col]) break;  // a spawn that made nothing
    const float duration = runAllBoxAction();
    log("GameWinFill %f", duration);
    runAfter(this, duration, [this] { doBonusStep(); });
}

void KernelGame::doBonusStep() {
    if (ValidationAll(false)) {
        // Their refill comes back to GameWinClearEffBox, not the settle step,
        // so the markers these runs leave fire too, moves left or not.
        m_bonusPending = true;
        ValidationAll(true);
        return;
    }
    if (PlayState::moves > 0) {
        log("------showMoveReward---------");
        ShowMoveReward();
        return;
    }
    log("---toOverScene--------");
    hudEndLevel();
}

void KernelGame::ShowMoveReward() {
    CellList candyCells;
    for (int r = 0; r < Row_InMap; ++r)
        for (int c = 0; c < Col_InMap; ++c)
            if (CandyBox_Arr[r][c]) candyCells.emplace_back(r, c);
    // Never more markers than candies to put them under.
    const size_t count = std::min(size_t(std::max(PlayState::moves, 0)), candyCells.size());
    CellList picks;
    while (picks.size() < count) {
        const Cell pick{GameRandom::below(Row_InMap), GameRandom::below(Col_InMap)};
        if (!CandyBox_Arr[pick.first][pick.second]) continue;
        if (std::find(picks.begin(), picks.end(), pick) != picks.end()) continue;
        picks.push_back(pick);
    }

    Node* hud = boardHud().display();
    const Vec2 hudAt = hud ? hud->getPosition() : Vec2(0, 0);
    float at = 0.f;
    for (const Cell& pick : picks) {
        const int r = pick.first, c = pick.second;  // plain names: lambdas below capture them
        const Vec2 cell = getPoint(r, c);
        const Vec2 target = cell - hudAt;
        const int kind = GameRandom::next() % 2 ? code::kShapeColumnFour : code::kShapeRowFour;
        EffBox* marker = placeMarker(kind, r, c, 1);
        if (marker) {
            marker->SetLook(false);
            marker->retain();
        }
        runAfter(this, at, [] { hudUseMove(); });

        Sprite* star = hud ? Sprite::createWithSpriteFrameName("over_eff_liuxing.png") : nullptr;
        if (star) {
            star->setAnchorPoint(Vec2(0.5f, 0.f));
            star->setPosition(Vec2(270, -93));
            hud->addChild(star, 10000);
            star->setVisible(false);
            star->setScaleY(0.1f);
            star->setRotation(float(std::atan((target.x - 240.f) / (target.y + 63.f)) * 180.0 / std::numbers::pi));
            star->runAction(Sequence::create(DelayTime::create(at), ScaleTo::create(0.3f, star->getScaleX(), 1.f)));
            star->runAction(Sequence::create(DelayTime::create(at), CallFunc::create([] {
                                                 playBoardSound("win_movestar.mp3");
                                             }),
                                             Show::create(), MoveTo::create(0.4f, target), RemoveSelf::create()));
        }
        // The marker shows once the star has landed and its sparkle is over.
        runAfter(this, at + 0.4f, [this, cell, marker, r, c] {
            playOnceAt(this, cell, 5, numberedFrames("Moteor_Eff%d.png", 1, 4), 0.1f);
            runAfter(this, 0.4f, [this, marker, r, c] {
                if (!marker) return;
                if (EffBox_Arr[r][c] == marker) marker->SetLook(true);
                marker->release();
            });
        });
        at += 0.2f;
    }
    // Moves beyond the candies there are go without a star, so the bonus
    // always runs out of moves.
    for (int left = PlayState::moves - int(picks.size()); left > 0; --left) runAfter(this, at, [] { hudUseMove(); });
    runAfter(this, at + 0.5f, [this] { GameWinClearEffBox(true); });
}
