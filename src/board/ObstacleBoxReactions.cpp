// How each obstacle kind answers a hit. The board has already decided that
// the hit counts (once per settle step, ice only on direct hits).
#include <cstdio>
#include <string>
#include <vector>

#include "board/BoardEffects.h"
#include "board/BoardHud.h"
#include "board/BoardSound.h"
#include "board/BoardTypes.h"
#include "board/GameRandom.h"
#include "board/KernelGame.h"
#include "board/ObstacleBox.h"
#include "board/PlayState.h"
#include "engine/Actions.h"
#include "engine/Log.h"

using namespace eng;

namespace {

// Takes the obstacle out of its cell; it may still be on the board.
void leaveCell(ObstacleBox* obstacle) {
    if (!KernelGame::inGrid(obstacle->m_row, obstacle->m_col)) return;
    // A reference to the slot itself, so the assignment empties the grid. The comparison protects
    // a different obstacle that may already occupy the cell.
    ObstacleBox*& slot = KernelGame::ObstacleBox_Arr[obstacle->m_row][obstacle->m_col];
    if (slot == obstacle) slot = nullptr;
}

// Out of the cell and off the board, leaving a one-shot effect behind.
void breakAway(ObstacleBox* obstacle, const std::vector<std::string>& frames, float delay) {
    // The order matters: cell, parent and position are read while the obstacle is still attached.
    // removeFromParent() may free it, so nothing after that call may touch it.
    leaveCell(obstacle);
    playOnceAt(obstacle->getParent(), obstacle->getPosition(), 5, frames, delay);
    obstacle->removeFromParent();
    boardHud().addScore(20);
}

}  // namespace

void ObstacleBox::doActionIce() {
    playBoardSound("binsui.mp3");
    breakAway(this, numberedFrames("break_ice_%02d.png", 1, 7), 0.1f);
}

void ObstacleBox::doActionStone() { breakAway(this, numberedFrames("eff_qiaokeli_%d.png", 1, 6), 0.6f / 7.f); }

void ObstacleBox::doActionSugarPacked() {
    // The kind number doubles as the count of layers left: 69 becomes 68 and stays on the board,
    // and reaching kSugarPacked means the last layer is gone.
    --m_kind;
    setSpriteFrame(frameNameForKind(m_kind));
    std::vector<std::string> frames;
    switch (m_kind) {
        case 68: frames = numberedFrames("lolly1_%d.png", 1, 6); break;
        case 67: frames = numberedFrames("lolly3_%d.png", 1, 5); break;
        case code::kSugarPacked:
            frames = numberedFrames("lolly2_%d.png", 1, 4);
            // The cell is freed at once, while the sprite stays on the board until the effect has
            // played.
            leaveCell(this);
            // The target counts here; the display only flies the icon.
            for (int i = 0; i < PlayState::targetNum && i < int(PlayState::scores.size()); ++i)
                if (PlayState::targets && PlayState::targets[i].type == code::kSugarPacked) ++PlayState::scores[size_t(i)];
            break;
        default: break;
    }
    Node* board = getParent();
    if (board) {
        const int z = (PlayState::level == 9 || PlayState::level == 10) ? 1111 : 9;
        const bool gone = m_kind == code::kSugarPacked;
        Sprite* effect = Sprite::createWithSpriteFrameName("null.png");
        // Without an effect sprite the board runs the steps instead, so the collecting and removal
        // below still take place.
        Node* clock = effect ? static_cast<Node*>(effect) : board;
        if (effect) {
            effect->setPosition(getPosition() + Vec2(-5.5f, -3.5f));
            board->addChild(effect, z);
        }
        std::vector<FiniteTimeAction*> steps{DelayTime::create(0.2f)};
        if (!frames.empty()) steps.push_back(playFrames(frames, 0.1f));
        // The call holds the obstacle, so an effect stopped early still frees it.
        steps.push_back(CallFunc::create([self = RefPtr<ObstacleBox>(this), gone] {
            if (gone) {
                hudCollect(code::kSugarPacked, 1, self->getPosition());
                self->removeFromParent();
            }
        }));
        // Only for the effect sprite: when the board is the clock, this step would remove the
        // board itself.
        if (effect) steps.push_back(RemoveSelf::create());
        clock->runAction(Sequence::create(steps));
    }
    playBoardSound("lolly.mp3");
    boardHud().addScore(20);
}

void ObstacleBox::doActionMonster() {
    // Two hits are needed: the first turns the monster into its weak form and makes it rest, the
    // second removes it.
    if (m_kind == code::kMonster) {
        m_kind = code::kMonsterWeak;
        m_restTurn = true;
        stopAllActions();
        loopFrames(this, numberedFrames("monster_weak%d.png", 1, 4), 0.1f);
        return;
    }
    if (m_kind != code::kMonsterWeak) return;
    stopAllActions();
    // The slot is emptied before the closing animation, so the board no longer counts the monster
    // while it fades from view.
    leaveCell(this);
    runAction(Sequence::create(playFrames({"Obstacle72.png", "monster_eat7.png", "monster_weak4.png"}, 0.1f),
                               RemoveSelf::create()));
    boardHud().addScore(20);
}

void ObstacleBox::doActionHoneyBee() {
    stopAllActions();
    // m_hitCount starts at 1, so hits run through stages 1, 2, 0 and then 1 again. Stage 0 falls
    // through to the first look and the syrup.
    const int stage = m_hitCount % 3;
    ++m_hitCount;
    if (stage == 1) {
        loopFrames(this, numberedFrames("bee_2_status_%d.png", 1, 12), 0.3f);
        return;
    }
    if (stage == 2) {
        loopFrames(this, numberedFrames("bee_3_status_%d.png", 1, 8), 0.3f);
        return;
    }
    loopFrames(this, {"Obstacle61.png", "bee_1_status_2.png", "bee_1_status_3.png"}, 0.3f);

    // Every third hit brings two hidden syrup tiles to light.
    std::vector<ObstacleBox*> hidden;
    for (int r = 0; r < KernelGame::Row_InMap; ++r)
        for (int c = 0; c < KernelGame::Col_InMap; ++c)
            if (ObstacleBox* tile = KernelGame::TangjiangBox_Arr[r][c]; tile && tile->m_kind == code::kHiddenSyrup)
                hidden.push_back(tile);
    log("---the size of Tangjiang_Vec: %d-----", int(hidden.size()));
    if (hidden.empty()) {
        log("--None Hiden Tangjiang--");
        return;
    }
    std::vector<ObstacleBox*> picked;
    if (hidden.size() == 1) {
        picked = hidden;
    } else {
        const int first = GameRandom::below(int(hidden.size()));
        // Draws from one value fewer and steps over `first`, so the two indexes differ. With four
        // tiles and `first` 1, a draw of 0 stays 0, while 1 becomes 2 and 2 becomes 3.
        int second = GameRandom::below(int(hidden.size()) - 1);
        if (second >= first) ++second;
        picked = {hidden[size_t(first)], hidden[size_t(second)]};
    }
    Node* board = getParent();
    for (ObstacleBox* tile : picked) {
        // Changed before the drop lands, so another bee hit during the flight does not pick the
        // same tile again.
        tile->m_kind = code::kSyrup;
        auto reveal = [tile] {
            tile->setSpriteFrame(frameNameForKind(code::kSyrup));
            tile->setVisible(true);
            tile->setScale(0.2f);
            tile->runAction(ScaleTo::create(0.2f, 1.f));
        };
        Sprite* drop = board ? Sprite::createWithSpriteFrameName("Obstacle64.png") : nullptr;
        // The kind has already changed, so without a drop the tile must be shown right away or it
        // would stay invisible.
        if (!drop) {
            reveal();
            continue;
        }
        drop->setPosition(getPosition());
        drop->setScale(0.2f);
        board->addChild(drop, 1);
        drop->runAction(Sequence::create(MoveTo::create(0.5f, tile->getPosition()), CallFunc::create(reveal),
                                         RemoveSelf::create()));
    }
}

void ObstacleBox::doActionCandyMachine() {
    // The kind holds two digits: 34 is colour 3 in state 4. Hits take it to 35 and then 36, and a
    // further hit charges it.
    const int colour = m_kind / 10, state = m_kind % 10;
    if (state == 4 || state == 5) {
        const int oldKind = m_kind;
        m_kind = colour * 10 + state + 1;
        stopAllActions();
        const int newKind = m_kind;
        // The board's own point for the cell, since stopping the actions may leave the sprite in
        // the middle of a movement.
        const Vec2 home = KernelGame::myKernelGame ? KernelGame::myKernelGame->getPoint(m_row, m_col) : getPosition();
        // The kind is raised at once, but the picture follows only after the old kind's frames
        // have played.
        runAction(Sequence::create(playFrames(machineFrames(oldKind), 0.1f), CallFunc::create([this, newKind, home] {
                                       setSpriteFrame(frameNameForKind(newKind));
                                       setPosition(home);
                                   })));
        return;
    }
    // m_charged lets the star and the hopping start only once, however often the machine is hit.
    if (state != 6 || m_charged) return;
    m_charged = true;
    if (Sprite* star = Sprite::createWithSpriteFrameName("null.png")) {
        star->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        addChild(star, 4, kMachineStarTag);
        loopFrames(star, numberedFrames("MacineStarEff_%d.png", 1, 5), 0.1f);
    }
    // A jump with no displacement: two hops of height 3 every 0.7 s on the spot, until the actions
    // are stopped.
    runAction(RepeatForever::create(JumpBy::create(0.7f, Vec2(0, 0), 3, 2)));
}
