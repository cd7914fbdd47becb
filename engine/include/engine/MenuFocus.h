// Keyboard focus over the menu items beneath one node: the arrow keys move
// it to the nearest item that way, Enter or Space presses the focused item.
// The focused item shows its pressed look, so a player sees where it is.
#pragma once

#include <vector>

#include "engine/Event.h"
#include "engine/Types.h"

namespace eng {

class MenuItem;
class Node;

class MenuFocus {
public:
    explicit MenuFocus(Node* root = nullptr) : m_root(root) {}
    ~MenuFocus();
    MenuFocus(const MenuFocus&) = delete;
    MenuFocus& operator=(const MenuFocus&) = delete;

    // The root is not retained: the owner of the focus is the root or lives
    // beneath it.
    void setRoot(Node* root);

    // The items that can take the focus: enabled, shown (with every ancestor)
    // and in an enabled menu, in tree order.
    std::vector<MenuItem*> items() const;
    // The focused item, or nothing when it went away or can no longer be pressed.
    MenuItem* current() const;

    // Moves the focus to the nearest item in the direction (screen axes, y up);
    // without a focus, onto the first item. False when nothing changed.
    bool move(Vec2 direction);
    // Activates the focused item, which keeps the focus. False without one.
    bool press();
    void clear();

    // Arrows move, Enter and Space press; answers whether the key was one of them.
    bool handleKey(KeyCode key);

private:
    void focus(MenuItem* item);

    Node* m_root = nullptr;
    MenuItem* m_current = nullptr;  // retained
};

}  // namespace eng
