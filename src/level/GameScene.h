// The screen a level is played on: background, board (which builds the
// heads-up display), the swipe handling that turns a slide into a swap, the
// level's sounds, the life it costs, and the five-moves banner.
#pragma once

#include "board/KernelGame.h"
#include "engine/Event.h"
#include "engine/Scene.h"

namespace eng {
class EventListenerCustom;
class Sprite;
}  // namespace eng

class GameScene : public eng::Layer {
public:
    static GameScene* GameScene_delegate;
    // The booster being aimed, 0 when none.
    static int m_tool_index;
    // Step counter of the tutorial.
    static int ShowTipNum;

    static eng::Scene* createScene();
    static GameScene* create();
    bool init() override;
    ~GameScene() override;
    void onEnter() override;
    void onExit() override;
    // Keys do nothing in a level; it is left through the exit button.
    void onKeyReleased(eng::KeyCode key, eng::Event* event);

    // The five-moves banner (levels 4 and above).
    void showLeftMoves();
    void hideLeftMoves();
    void showLeftMove(eng::EventCustom* event);

    bool onTouchesBegan(eng::Touch* touch, eng::Event* event);
    void onTouchesMoved(eng::Touch* touch, eng::Event* event);
    void onTouchesEnded(eng::Touch* touch, eng::Event* event);
    // The direction of a slide of (dx, dy) whole units; 0 when dx is 0.
    static char slideDirection(int dx, int dy);

    // --- tutorial ---
    bool isTipLevel() const;
    void ShowTipCenter();
    void NewShowTip();
    void RemoveTip();
    void ShowToolsTip(int tool);

    // --- boosters: the bar's part of the touch handling ---
    // True when the touch began on a booster of the bar (then no cell is recorded).
    bool touchBeganOnTools(eng::Vec2 boardPoint);
    // A touch ended while a booster is being aimed.
    void toolTouchEnded(eng::Vec2 boardPoint);

    static const char* backgroundForLevel(int level);
    KernelGame* getBoard() const { return m_board; }
    eng::Sprite* leftMovesBanner() const { return m_leftMoves; }
    // The swipe record: begin and end cells, (-1, -1) when none.
    Cell beginCell() const { return m_begin; }
    Cell endCell() const { return m_end; }

    // The cells the map names for each tutorial tip.
    TipCellLists m_tipCells;

    // Class-wide members back to their start (tests).
    static void resetSceneState();

private:
    GameScene() = default;
    int nextZ() { return m_z++; }

    KernelGame* m_board = nullptr;
    int m_z = 0;
    eng::Vec2 m_startPoint;
    Cell m_begin{-1, -1};
    Cell m_end{-1, -1};
    eng::Sprite* m_leftMoves = nullptr;
    eng::EventListenerCustom* m_showLeftMoveListener = nullptr;
};
