/*
 * Keeps a list of menu buttons and an index into it, where -1 means no focus. Arrow keys and Tab
 * step the index to the next usable button, and Enter or Space sends a touch at the focused one.
 * Usability is checked again at each step and press, since buttons can change in between.
 */
#include "level/KeyFocus.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Menu.h"

void KeyFocus::setItems(const std::vector<eng::MenuItem*>& items) {
    // Must run before the list is emptied, because the index is needed to find the button whose
    // look is restored.
    clearFocus();
    m_items.clear();
    for (eng::MenuItem* item : items) addItem(item);
}

void KeyFocus::addItem(eng::MenuItem* item) {
    if (item) m_items.emplace_back(item);
}

bool KeyFocus::usable(const eng::MenuItem* item) const {
    if (!item || !item->isEnabled() || !item->isRunning()) return false;
    // A button can be visible itself while a parent hides it.
    for (const eng::Node* n = item; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// An unusable button yields null but keeps the index, so the next step continues from its place.
eng::MenuItem* KeyFocus::focused() const {
    if (m_index < 0 || m_index >= int(m_items.size())) return nullptr;
    eng::MenuItem* item = m_items[size_t(m_index)].get();
    return usable(item) ? item : nullptr;
}

void KeyFocus::clearFocus() {
    if (m_index >= 0 && m_index < int(m_items.size()) && m_items[size_t(m_index)]->isSelected())
        m_items[size_t(m_index)]->unselected();
    m_index = -1;
}

void KeyFocus::move(int step) {
    const int count = int(m_items.size());
    if (count == 0) return;
    // Saved first, because clearFocus resets the index to -1.
    int at = m_index;
    clearFocus();
    // From nothing, the first step lands on the first (or last) button.
    if (at < 0) at = step > 0 ? -1 : count;
    for (int tried = 0; tried < count; ++tried) {
        // Wraps both ways: with 3 buttons, stepping back from 0 gives -1, then 2. The starting
        // button is tried last.
        at = ((at + step) % count + count) % count;
        if (usable(m_items[size_t(at)].get())) {
            m_index = at;
            m_items[size_t(at)]->selected();
            return;
        }
    }
}

bool KeyFocus::pressFocused() {
    eng::MenuItem* item = focused();
    if (!item) return false;
    const eng::Vec2 at = item->convertToWorldSpaceAR(eng::Vec2::ZERO);
    // The finger finds the button itself, so the look goes back first.
    item->unselected();
    eng::EventDispatcher* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchTouchBegan(kTouchId, at);
    dispatcher->dispatchTouchEnded(kTouchId, at);
    // A button that stays shows the focus again.
    if (usable(item)) item->selected();
    return true;
}

bool KeyFocus::onKey(eng::KeyCode key) {
    using eng::KeyCode;
    switch (key) {
        case KeyCode::KEY_TAB:
        case KeyCode::KEY_RIGHT_ARROW: move(1); return true;
        case KeyCode::KEY_LEFT_ARROW: move(-1); return true;
        case KeyCode::KEY_DOWN_ARROW:
            if (!m_upDown) return false;
            move(1);
            return true;
        case KeyCode::KEY_UP_ARROW:
            if (!m_upDown) return false;
            move(-1);
            return true;
        case KeyCode::KEY_ENTER:
        case KeyCode::KEY_SPACE: return pressFocused();
        default: return false;
    }
}
