// Playing a level from the keyboard, for players without a mouse or touch
// screen: the arrow keys move a cursor over the board; Enter or Space picks
// the candy under it and the next arrow swaps it that way; 1 to 5 pick a
// booster (the same number again puts it back) and Enter or Space uses it on
// the cursor's cell; Page Up and Page Down (a gamepad's shoulder buttons)
// step through the boosters. Every action is sent as the touch a finger would make,
// through the event dispatcher, so the game scene's own handlers decide what
// happens, dialogs over the board included.
#pragma once

#include "board/BoardTypes.h"
#include "engine/Event.h"
#include "engine/Node.h"

class KernelGame;

class KeyboardPlay : public eng::Node {
public:
    // Above the board's pieces and the tutorial's dim layer, below its bubbles.
    static constexpr int kZOrder = 1400;
    // Distinct from the mouse's touch.
    static constexpr int kTouchId = 1;

    // Added to the board by the caller.
    static KeyboardPlay* create(KernelGame* board);
    void onExit() override;

    void onKeyPressed(eng::KeyCode key);

    Cell cursor() const { return m_cursor; }
    // The candy picked for a swap, (-1, -1) when none.
    Cell picked() const { return m_picked; }
    // The booster held pressed by the keyboard, 0 when none.
    int heldTool() const { return m_tool; }
    bool isCursorShown() const;

private:
    KeyboardPlay() = default;
    bool initWithBoard(KernelGame* board);
    void moveCursor(int dRow, int dCol);
    void swapPicked(char direction);
    void cycleTool(int step);
    void pickTool(int tool);
    void useTool();
    void putToolBack();
    void placeCursor();
    eng::Vec2 cellOnScreen(Cell cell) const;
    eng::Vec2 toolOnScreen(int tool) const;

    KernelGame* m_board = nullptr;
    eng::Node* m_frame = nullptr;
    Cell m_cursor{0, 0};
    Cell m_picked{-1, -1};
    int m_tool = 0;
    // The booster last picked by any key, 0 after stepping past the bar's end.
    int m_lastPicked = 0;
};
