// The buttons of a menu from the keyboard: Tab and the arrow keys move a focus
// over them (the focused one shows its pressed look), Enter or Space presses
// it. The press is the touch a finger would make on the button, so the menu's
// own handlers decide what happens. Hidden, disabled and departed buttons are
// passed over.
#pragma once

#include <vector>

#include "engine/Event.h"
#include "engine/Menu.h"
#include "engine/Ref.h"

class KeyFocus {
public:
    // Distinct from the mouse's touch and the board's keyboard touch.
    static constexpr int kTouchId = 2;

    // With `upDown`, Up and Down move the focus as Left and Right do; screens
    // that scroll with them leave it off.
    explicit KeyFocus(bool upDown = true) : m_upDown(upDown) {}

    // The buttons in the order the focus visits them; nothing is focused yet.
    void setItems(const std::vector<eng::MenuItem*>& items);
    void addItem(eng::MenuItem* item);
    // True when the key moved the focus or pressed a button.
    bool onKey(eng::KeyCode key);
    // Presses the focused button; false when none is focused.
    bool pressFocused();
    eng::MenuItem* focused() const;
    // Lets go of the focus (the button's normal look comes back).
    void clearFocus();

private:
    bool usable(const eng::MenuItem* item) const;
    void move(int step);

    bool m_upDown;
    std::vector<eng::RefPtr<eng::MenuItem>> m_items;
    int m_index = -1;
};
