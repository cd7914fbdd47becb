// The screen a level is played on: background, board (which builds the
// heads-up display), the swipe handling that turns a slide into a swap, the
// level's sounds, the life it costs, and the five-moves banner.
#pragma once

#include <functional>
#include <string>

#include "board/BoardTypes.h"
#include "board/KernelGame.h"
#include "engine/Event.h"
#include "engine/Scene.h"

namespace eng {
class EventListenerCustom;
class LayerColor;
class MenuItem;
class MenuItemSprite;
class Node;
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

    // The board can never give a move: a short notice, the life spent on the
    // level given back, then the world map.
    void leaveDeadBoard();
    static constexpr int kDeadBoardNoticeTag = 7710;
    static constexpr float kDeadBoardNoticeSeconds = 2.5f;

    // The five-moves banner (levels 4 and above).
    void showLeftMoves();
    void hideLeftMoves();
    void showLeftMove(eng::EventCustom* event);

    bool onTouchesBegan(eng::Touch* touch, eng::Event* event);
    void onTouchesMoved(eng::Touch* touch, eng::Event* event);
    void onTouchesEnded(eng::Touch* touch, eng::Event* event);
    // The direction of a slide of (dx, dy) whole units; 0 while it is too short.
    static char slideDirection(int dx, int dy);

    // --- pace ---
    // A tap, Enter or Space while a won level runs its bonus steps the game
    // clock this much faster until the result screen: the same steps, sooner.
    static constexpr float kBonusHurry = 4.f;
    // Answers whether it hurried (only while the bonus runs).
    bool hurryBonus();
    // Back to the normal pace.
    static void endHurry();

    // --- tutorial (GameSceneTips.cpp) ---
    enum class TipBubble { Girl, Man };
    struct TipStep;
    static constexpr int kTipLayerTag = tutorial::kLayerTag;
    static constexpr int kTipLayerZ = tutorial::kLayerZ;
    static constexpr int kFingerTag = 5556;
    static constexpr int kFingerZ = 1500;
    // The speech bubble (with its "ok") lies on the board above the keyboard
    // cursor, which stays above the raised pieces; it goes with the tip layer.
    static constexpr int kTipBubbleTag = 5559;
    static constexpr int kTipBubbleZ = 1450;
    bool isTipLevel() const;
    // The stored "ShowTip_<level>": true until the level's tutorial is done.
    static bool tipsWanted(int level);
    static void setTipsDone(int level);
    // A tip level takes no touches before its opening tip has been shown.
    bool tutorialPending() const;
    void ShowTipCenter();
    void NewShowTip();
    void RemoveTip();
    // Raises the pieces of the current tip's cells above the tip layer and
    // shows the finger on its swipe; true when a swipe the board would keep
    // is shown.
    bool ShowTip_InMap();
    void ShowToolsTip(int tool);
    // A speech bubble sliding in to `position` (board space) from 300 to the
    // left (`fromLeft`) or right; `offset` shifts the text sideways.
    eng::Node* girlMessage(eng::Vec2 position, const std::string& text, bool fromLeft, float offset);
    eng::Node* manMessage(eng::Vec2 position, const std::string& text, bool fromLeft, float offset);
    eng::MenuItemSprite* createButton(const std::string& title);
    // Takes the tip layer, the finger and the arrows away and puts every
    // raised piece and the display back; the step counter stays.
    void clearTipOverlay();
    // The "ok" of the tip on screen, if one is waiting to be pressed.
    eng::MenuItem* tipButton() const { return m_tipButton; }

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

    // --- tutorial state ---
    bool m_tipsOpened = false;
    bool m_toolRaised = false;
    eng::MenuItem* m_tipButton = nullptr;
    bool m_targetsRaised = false;
    int m_hudZ = 0;
    eng::LayerColor* addTipLayer(bool besideDisplay = false);
    eng::Node* speechBubble(TipBubble who, eng::Vec2 position, const std::string& text, bool fromLeft, float offset);
    // A bubble of the step on the tip layer, its "ok" running `then`.
    eng::Node* showBubble(TipBubble who, const std::string& text, bool withOk, std::function<void()> then);
    eng::Vec2 bubblePosition() const;
    void showFollowUp(const TipStep& step);
    void showOpeningOf(int level);
    void showToolChoice();
    void showTargetsArrow();
    void raiseTargets(bool up);
    void pointArrowAt(eng::Node* parent, eng::Vec2 at, bool up);
    void finishTutorial();
    bool boosterTipLevel() const;
    // Pieces raised by the tip, cell by cell, to put back on removal.
    CellList m_raisedCells;
};
