/*
 * Creates the markers that wait on a cell, each with a picture and up to four wiggling arrows. The
 * arrows are made in init but join the board only in attachToBoard, so the marker holds its own
 * reference to each until it is destroyed. Tags tie them together: a marker takes one tag and its
 * arrows the next four, which is how reMoveSelf finds them among the board's children. Create,
 * attach, then remove is the expected order.
 */
#include "board/EffBox.h"
#include "engine/Resets.h"

#include "board/BoardTypes.h"
#include "board/KernelGame.h"
#include "engine/Actions.h"

using namespace eng;

namespace {
// Shared by all markers and advanced by 5 for each: the first takes 20000 with arrows 20001 to
// 20004, the next starts at 20005.
int g_nextTag = EffBox::kFirstTag;
const eng::ResetRegistrar g_effectTagsReset(
    "effect tags", [] { EffBox::resetTagCounter(); }, eng::reset_order::kGame,
    [] { return eng::describeValues(g_nextTag); });

const char* imageForKind(int kind) {
    switch (kind) {
        case code::kShapeRowFour: return "line_11.png";
        case code::kShapeColumnFour: return "line_1.png";
        case code::kShapeCross: return "line_2.png";
        default: return "line_3.png";
    }
}
}  // namespace

void EffBox::resetTagCounter() { g_nextTag = kFirstTag; }

// The kind is stored before init, which needs it to choose the picture and the arrows to show.
EffBox* EffBox::create(int kind, int row, int col) {
    auto* marker = new EffBox();
    marker->m_kind = kind;
    marker->m_row = row;
    marker->m_col = col;
    if (marker->init()) {
        marker->autorelease();
        return marker;
    }
    delete marker;
    return nullptr;
}

namespace {
struct Arrow {
    const char* frame;
    Vec2 offset;
    float rotation;
    Vec2 wiggle;
};
// Left, right, up, down.
const Arrow kArrows[4] = {
    {"line_2_1.png", Vec2(-39, 0), 0, Vec2(-5, 0)},
    {"line_2_2.png", Vec2(39, 0), 0, Vec2(5, 0)},
    {"line_2_1.png", Vec2(0, 39), 90, Vec2(0, 5)},
    {"line_2_2.png", Vec2(0, -39), 90, Vec2(0, -5)},
};
}  // namespace

// Gives back the references taken in init; an arrow still on the board stays alive through its
// parent.
EffBox::~EffBox() {
    for (Sprite* arrow : m_arrows)
        if (arrow) arrow->release();
}

// The marker itself wears an empty frame and its picture is a centred child. A missing picture or
// arrow is skipped and does not fail the creation.
bool EffBox::init() {
    if (!Sprite::init() || !setSpriteFrame(std::string("null.png"))) return false;
    if (Sprite* image = Sprite::createWithSpriteFrameName(imageForKind(m_kind))) {
        image->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        addChild(image);
    }
    setTag(g_nextTag);
    g_nextTag += 5;
    for (int i = 0; i < 4; ++i) {
        Sprite* arrow = Sprite::createWithSpriteFrameName(kArrows[i].frame);
        if (!arrow) continue;
        // The arrow has no parent yet, so without this reference the autorelease pool would free
        // it before attachToBoard.
        arrow->retain();
        arrow->setRotation(kArrows[i].rotation);
        // Must match the offsets 1 to 4 that reMoveSelf searches for.
        arrow->setTag(getTag() + 1 + i);
        arrow->runAction(RepeatForever::create(Sequence::create(MoveBy::create(0.2f, kArrows[i].wiggle),
                                                                MoveBy::create(0.2f, -kArrows[i].wiggle))));
        // A row four points up and down, a column four left and right, a
        // cross everywhere, a colour marker nowhere.
        const bool horizontal = i < 2;
        const bool shown = m_kind == code::kShapeCross || (m_kind == code::kShapeRowFour && !horizontal) ||
                           (m_kind == code::kShapeColumnFour && horizontal);
        arrow->setVisible(shown);
        m_arrows[i] = arrow;
    }
    return true;
}

// Arrows are placed in board coordinates, at the cell's point plus their own offset, and at z 6
// whatever z the marker gets.
void EffBox::attachToBoard(Node* board, int z) {
    m_board = board;
    const Vec2 at = KernelGame::myKernelGame ? KernelGame::myKernelGame->getPoint(m_row, m_col) : getPosition();
    setPosition(at);
    board->addChild(this, z);
    for (int i = 0; i < 4; ++i) {
        if (!m_arrows[i]) continue;
        m_arrows[i]->setPosition(at + kArrows[i].offset);
        board->addChild(m_arrows[i], 6);
    }
}

// Detaching the marker comes last, because it may drop the final reference and destroy this
// object, and the arrow search still needs its tag.
void EffBox::reMoveSelf() {
    Node* board = m_board ? m_board : getParent();
    if (board)
        for (int i = 1; i <= 4; ++i)
            if (Node* arrow = board->getChildByTag(getTag() + i)) arrow->removeFromParent();
    removeFromParent();
}

void EffBox::SetLook(bool visible) {
    for (Sprite* arrow : m_arrows)
        if (arrow) arrow->setVisible(visible);
    // Kind 12 keeps only up and down; every other kind only left and right.
    const int hideFirst = m_kind == code::kShapeRowFour ? 0 : 2;
    for (int i = hideFirst; i < hideFirst + 2; ++i)
        if (m_arrows[i]) m_arrows[i]->setVisible(false);
    setVisible(visible);
}
