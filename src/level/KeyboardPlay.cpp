#include "level/KeyboardPlay.h"

#include <algorithm>

#include "board/BoosterTools.h"
#include "board/KernelGame.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "level/GameScene.h"

using eng::Vec2;

namespace {

constexpr float kBar = 4.f;
const eng::Color3B kIdle(255, 255, 255);
const eng::Color3B kPicking(255, 210, 40);
// A slide long enough to pass the swipe thresholds; the small sideways part
// makes vertical slides count (a slide without any is ignored).
constexpr float kSlide = 40.f;

eng::EventDispatcher* dispatcher() { return eng::Director::getInstance()->getEventDispatcher(); }

}  // namespace

KeyboardPlay* KeyboardPlay::create(KernelGame* board) {
    auto* play = new KeyboardPlay();
    if (play->initWithBoard(board)) {
        play->autorelease();
        return play;
    }
    delete play;
    return nullptr;
}

bool KeyboardPlay::initWithBoard(KernelGame* board) {
    if (!board || !Node::init()) return false;
    m_board = board;
    m_cursor = Cell{KernelGame::Row_InMap / 2, KernelGame::Col_InMap / 2};

    // An outline of one cell, drawn with four thin bars.
    m_frame = eng::Node::create();
    const float half = kCellSize / 2;
    const struct {
        float x, y, w, h;
    } bars[] = {{-half, -half, kCellSize, kBar},
                {-half, half - kBar, kCellSize, kBar},
                {-half, -half, kBar, kCellSize},
                {half - kBar, -half, kBar, kCellSize}};
    for (const auto& b : bars) {
        eng::LayerColor* bar = eng::LayerColor::create(eng::Color4B(255, 255, 255, 230), b.w, b.h);
        bar->setPosition(Vec2(b.x, b.y));
        m_frame->addChild(bar);
    }
    m_frame->setVisible(false);
    addChild(m_frame);

    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](eng::KeyCode key, eng::Event*) { onKeyPressed(key); };
    dispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void KeyboardPlay::onExit() {
    // A booster still held must not keep the dispatcher's only touch.
    if (m_tool) dispatcher()->dispatchTouchCancelled(kTouchId, toolOnScreen(m_tool));
    m_tool = 0;
    Node::onExit();
}

bool KeyboardPlay::isCursorShown() const { return m_frame && m_frame->isVisible(); }

void KeyboardPlay::onKeyPressed(eng::KeyCode key) {
    using eng::KeyCode;
    if (KernelGame::Row_InMap == 0 || KernelGame::Col_InMap == 0) return;
    GameScene* scene = GameScene::GameScene_delegate;
    if ((key == KeyCode::KEY_ENTER || key == KeyCode::KEY_SPACE) && scene) {
        if (scene->hurryBonus()) return;
        // A tip waiting for its "ok" holds the board: Enter is that "ok".
        if (eng::MenuItem* ok = scene->tipButton(); ok && ok->isEnabled()) {
            ok->activate();
            return;
        }
    }
    const bool firstUse = !m_frame->isVisible();
    m_frame->setVisible(true);
    switch (key) {
        case KeyCode::KEY_UP_ARROW:
        case KeyCode::KEY_DOWN_ARROW:
        case KeyCode::KEY_LEFT_ARROW:
        case KeyCode::KEY_RIGHT_ARROW: {
            const char direction = key == KeyCode::KEY_UP_ARROW     ? 'w'
                                   : key == KeyCode::KEY_DOWN_ARROW ? 's'
                                   : key == KeyCode::KEY_LEFT_ARROW ? 'a'
                                                                    : 'd';
            if (m_picked.first >= 0) {
                swapPicked(direction);
            } else if (!firstUse) {
                // The first key only brings the cursor up where it was.
                moveCursor(direction == 'w' ? 1 : direction == 's' ? -1 : 0,
                           direction == 'd' ? 1 : direction == 'a' ? -1 : 0);
            }
            break;
        }
        case KeyCode::KEY_ENTER:
        case KeyCode::KEY_SPACE:
            if (m_tool || GameScene::m_tool_index) {
                useTool();
            } else if (m_picked == m_cursor) {
                m_picked = Cell{-1, -1};
            } else if (m_board->getCandyItem(m_cursor.first, m_cursor.second)) {
                m_picked = m_cursor;
            }
            break;
        case KeyCode::KEY_1:
        case KeyCode::KEY_2:
        case KeyCode::KEY_3:
        case KeyCode::KEY_4:
        case KeyCode::KEY_5:
            pickTool(int(key) - int(KeyCode::KEY_1) + 1);
            break;
        case KeyCode::KEY_PG_UP:
        case KeyCode::KEY_PG_DOWN:
            cycleTool(key == KeyCode::KEY_PG_DOWN ? 1 : -1);
            break;
        default:
            break;
    }
    placeCursor();
}

void KeyboardPlay::moveCursor(int dRow, int dCol) {
    m_cursor.first = std::clamp(m_cursor.first + dRow, 0, KernelGame::Row_InMap - 1);
    m_cursor.second = std::clamp(m_cursor.second + dCol, 0, KernelGame::Col_InMap - 1);
    // A held booster shows what it would act on here.
    if (m_tool && GameScene::m_tool_index == m_tool)
        m_board->showTipWithTool(m_tool, m_board->getPoint(m_cursor.first, m_cursor.second));
}

// A slide from the picked candy towards its neighbour, as a finger makes it.
void KeyboardPlay::swapPicked(char direction) {
    const Cell from = m_picked;
    m_picked = Cell{-1, -1};
    if (m_tool || dispatcher()->hasActiveTouch()) return;
    const Vec2 start = cellOnScreen(from);
    const Vec2 by = direction == 'w' ? Vec2(0, kSlide)
                    : direction == 's' ? Vec2(0, -kSlide)
                    : direction == 'a' ? Vec2(-kSlide, 0)
                                       : Vec2(kSlide, 0);
    dispatcher()->dispatchTouchBegan(kTouchId, start);
    dispatcher()->dispatchTouchMoved(kTouchId, start + by);
    dispatcher()->dispatchTouchEnded(kTouchId, start + by);
    m_cursor = from;
    moveCursor(direction == 'w' ? 1 : direction == 's' ? -1 : 0, direction == 'd' ? 1 : direction == 'a' ? -1 : 0);
}

// The next or previous booster of the bar, in the number keys' order; a step
// past either end puts the held one back. It goes on from the last one picked,
// so a booster that was refused (none left) is stepped over next time.
void KeyboardPlay::cycleTool(int step) {
    int tool = m_tool ? m_tool : m_lastPicked;
    do {
        tool += step;
    } while (tool >= 1 && tool <= booster::kCount && !m_board->toolIcon(tool));
    if (tool < 1 || tool > booster::kCount) {
        m_lastPicked = 0;
        m_picked = Cell{-1, -1};
        if (m_tool) putToolBack();
        return;
    }
    pickTool(tool);
}

// Presses the tool and keeps it pressed until it is used or put back.
void KeyboardPlay::pickTool(int tool) {
    m_picked = Cell{-1, -1};
    m_lastPicked = tool;
    if (m_tool) {
        const int held = m_tool;
        putToolBack();
        if (held == tool) return;
    }
    if (dispatcher()->hasActiveTouch() || !m_board->toolIcon(tool)) return;
    const Vec2 at = toolOnScreen(tool);
    dispatcher()->dispatchTouchBegan(kTouchId, at);
    if (GameScene::m_tool_index == tool) {
        m_tool = tool;
        m_board->showTipWithTool(tool, m_board->getPoint(m_cursor.first, m_cursor.second));
    } else {
        // Refused (none left, or not for this level): the press ends on the tool.
        dispatcher()->dispatchTouchEnded(kTouchId, at);
    }
}

// Releases the held tool over the cursor's cell.
void KeyboardPlay::useTool() {
    const Vec2 at = cellOnScreen(m_cursor);
    if (m_tool) {
        m_tool = 0;
        dispatcher()->dispatchTouchMoved(kTouchId, at);
        dispatcher()->dispatchTouchEnded(kTouchId, at);
    } else if (!dispatcher()->hasActiveTouch()) {
        // A tool the tutorial keeps selected: one more tap on the cell.
        dispatcher()->dispatchTouchBegan(kTouchId, at);
        dispatcher()->dispatchTouchEnded(kTouchId, at);
    }
}

// Released on the tool itself, which uses nothing.
void KeyboardPlay::putToolBack() {
    const int tool = m_tool;
    m_tool = 0;
    dispatcher()->dispatchTouchEnded(kTouchId, toolOnScreen(tool));
}

void KeyboardPlay::placeCursor() {
    m_frame->setPosition(m_board->getPoint(m_cursor.first, m_cursor.second));
    const eng::Color3B colour = m_picked.first >= 0 ? kPicking : kIdle;
    for (eng::Node* bar : m_frame->getChildren()) bar->setColor(colour);
}

Vec2 KeyboardPlay::cellOnScreen(Cell cell) const {
    return m_board->convertToWorldSpace(m_board->getPoint(cell.first, cell.second));
}

Vec2 KeyboardPlay::toolOnScreen(int tool) const {
    const eng::Sprite* icon = m_board->toolIcon(tool);
    return m_board->convertToWorldSpace(icon ? icon->getPosition() : Vec2());
}
