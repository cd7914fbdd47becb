/*
 * Builds the movable pieces and runs their animations: falling, the number label and the growth of
 * a cake. A piece gets its type and cell before init, which picks the frame from the type. The
 * board fills m_moveSteps and move() turns them into one action sequence and empties the list.
 * Growing a cake also touches the shared grid KernelGame::CandyBox_Arr, so it checks first that
 * the piece still holds its cell.
 */
#include "board/CandyBox.h"

#include <string>

#include "board/BoardEffects.h"
#include "board/BoardHud.h"
#include "board/BoardSound.h"
#include "board/BoardTypes.h"
#include "board/GameRandom.h"
#include "board/KernelGame.h"
#include "board/PlayState.h"
#include "board/ToolTipEff.h"
#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Label.h"

using namespace eng;

namespace {
std::string candyFrame(int type) { return "Candy" + std::to_string(type) + ".png"; }

}  // namespace

// The type must be set before init, which chooses the frame and the bomb label from it. A piece
// whose init fails is deleted and null is returned.
CandyBox* CandyBox::create(int type, int row, int col) {
    auto* piece = new CandyBox();
    piece->m_type = type;
    piece->m_row = row;
    piece->m_col = col;
    if (piece->init()) {
        piece->autorelease();
        return piece;
    }
    delete piece;
    return nullptr;
}

// With weights 30 and 70 the first kind fills places 0 to 29 and the second 30 to 99, so a draw of
// 45 gives the second. An empty pool returns null without using up a random draw.
CandyBox* CandyBox::createRandomBox(int row, int col) {
    // Each kind takes `weight` places of the pool; the shipped weights add up
    // to at most 100.
    int pool[100];
    int total = 0;
    for (int i = 0; i < PlayState::showNum; ++i) {
        const _Show& entry = PlayState::show[i];
        for (int k = 0; k < entry.weight && total < 100; ++k) pool[total++] = entry.type;
    }
    if (total == 0) return nullptr;
    return create(pool[GameRandom::below(total)], row, col);
}

// A missing frame makes creation fail, while a missing bomb font only leaves the piece without its
// counter.
bool CandyBox::init() {
    if (!Sprite::init()) return false;
    if (!setSpriteFrame(candyFrame(m_type))) return false;
    if (code::isBombCandy(m_type)) {
        m_bombLabel = Label::createWithBMFont("bomb_font.fnt", std::to_string(m_bombCount));
        if (m_bombLabel) {
            const Size size = getContentSize();
            m_bombLabel->setPosition(size.width / 2 - 5, size.height / 2 - 7);
            addChild(m_bombLabel, 2);
        }
    }
    return true;
}

Rect CandyBox::getBoxRect() const {
    return Rect(getPositionX() - kCellSize / 2, getPositionY() - kCellSize / 2, kCellSize, kCellSize);
}

// Each step is (rows, columns), so (-1, 0) moves the piece 78 down. Only the sprite moves here;
// m_row and m_col stay as they are. With no steps queued nothing runs and the callback is not
// called.
float CandyBox::move(std::function<void()> callback) {
    if (m_moveSteps.empty()) return 0.f;
    std::vector<FiniteTimeAction*> queue;
    for (const auto& [dRow, dCol] : m_moveSteps)
        queue.push_back(MoveBy::create(0.08f, Vec2(dCol * kCellSize, dRow * kCellSize)));
    // A piece that fell in is inside the board now; its landing squash may reach past the edge.
    if (hasClipRect()) queue.push_back(CallFunc::create([this] { clearClipRect(); }));
    queue.push_back(EaseSineIn::create(ScaleTo::create(0.1f, 1.15f, 0.85f)));
    queue.push_back(EaseBounceOut::create(ScaleTo::create(0.3f, 1.f, 1.f)));
    if (callback) queue.push_back(CallFunc::create(std::move(callback)));
    runAction(Sequence::create(queue));
    const float duration = 0.08f * float(m_moveSteps.size()) + 0.25f;
    // Emptied so that the next call does not replay the same fall.
    m_moveSteps.clear();
    return duration;
}

// The label is created at the first number other than 1, and later calls reuse it; 1 only hides
// it.
void CandyBox::SetLabelNumber(int n) {
    m_labelNumber = n;
    if (n == 1) {
        if (m_numberLabel) m_numberLabel->setVisible(false);
        return;
    }
    if (m_numberLabel) {
        m_numberLabel->setVisible(true);
        m_numberLabel->setString(std::to_string(n));
        m_numberLabel->runAction(Sequence::create(ScaleTo::create(0.2f, 2.f), ScaleTo::create(0.2f, 1.f)));
        return;
    }
    m_numberLabel = Label::createWithBMFont("bomb_font.fnt", std::to_string(n));
    if (!m_numberLabel) return;
    m_numberLabel->setPosition(60, 20);
    addChild(m_numberLabel);
    m_numberLabel->setScale(0.2f);
    m_numberLabel->runAction(Sequence::create(ScaleTo::create(0.2f, 2.f), ScaleTo::create(0.15f, 1.f)));
}

// Only stages 2 and 3 are accepted. The type changes at once but the picture follows later: a
// delay of 0 becomes 0.2, so the new frame shows after 0.6 seconds.
void CandyBox::ResetCandy_CakeType(int newType, float delay) {
    if (newType != 2 && newType != 3) return;
    if (delay == 0.f) delay = 0.2f;
    m_type = newType;
    KernelGame* board = KernelGame::myKernelGame;
    if (!board || KernelGame::CandyBox_Arr[m_row][m_col] != this) return;
    // A finished cake no longer holds its cell.
    if (newType == 3) KernelGame::CandyBox_Arr[m_row][m_col] = nullptr;

    const int stage = newType;
    runAction(Sequence::create(DelayTime::create(delay), Hide::create(), DelayTime::create(0.4f),
                               CallFunc::create([this, stage] {
                                   setSpriteFrame(candyFrame(stage));
                                   setVisible(true);
                                   // The board is looked up again because this runs later, when
                                   // the current board may no longer be the one seen above.
                                   if (KernelGame* b = KernelGame::myKernelGame) b->onCakeRaised(this, stage);
                                   playBoardSound("chick.mp3");
                               })));
    // The burst is only made once the cake is known to grow, so no idle
    // effect sprite is left on the board when it does not.
    playOnceAt(board, board->getPoint(m_row, m_col) + (stage == 2 ? Vec2(0, 10) : Vec2(5, 0)), 3,
               numberedFrames(stage == 2 ? "cake1_eff%02d.png" : "cake2_eff%02d.png", 1, 4), 0.1f, delay);
    boardHud().addScore(100);
}

void CandyBox::AddToolTipEff() { tooltip::add(this); }

void CandyBox::RemoveToolTip() { tooltip::remove(this); }
