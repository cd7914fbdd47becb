/*
 * Combines several items into one that steps to the next on each activation. All sub items are
 * retained in a list, but just the selected one is a child and gives the toggle its size.
 * Highlighting is passed to that shown item, enabling to the whole list.
 */
#include "engine/Menu.h"
#include "nodes/CreateWith.h"

namespace eng {

MenuItemToggle::MenuItemToggle() = default;

MenuItemToggle::~MenuItemToggle() {
    for (MenuItem* item : m_subItems) item->release();
}

MenuItemToggle* MenuItemToggle::createWithCallback(Callback callback, const std::vector<MenuItem*>& items) {
    return createWith(new MenuItemToggle(), [&](MenuItemToggle* toggle) {
        return toggle->initWithItems(std::move(callback), items);
    });
}

bool MenuItemToggle::initWithItems(Callback callback, const std::vector<MenuItem*>& items) {
    if (!MenuItem::initWithCallback(std::move(callback))) return false;
    for (MenuItem* item : items) addSubItem(item);
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!item) return;
    // Sub items that are not shown have no parent here to keep them alive; the destructor gives
    // this reference back.
    item->retain();
    m_subItems.push_back(item);
    if (m_subItems.size() == 1) setSelectedIndex(0);
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return m_selectedIndex < m_subItems.size() ? m_subItems[m_selectedIndex] : nullptr;
}

void MenuItemToggle::setSelectedIndex(unsigned index) {
    if (index >= m_subItems.size()) return;
    MenuItem* old = getSelectedItem();
    // The parent test covers a first item that was never attached. Cleanup is off because the
    // removed item may be shown again.
    if (old && old->getParent() == this) removeChild(old, false);
    m_selectedIndex = index;
    MenuItem* item = m_subItems[index];
    addChild(item);
    const Size& s = item->getContentSize();
    setContentSize(s);
    item->setPosition(s.width / 2.f, s.height / 2.f);
}

void MenuItemToggle::activate() {
    if (!m_enabled) return;
    // Steps before the callback runs, so the callback sees the new choice. With three items, index
    // 2 goes to (2 + 1) % 3 = 0.
    if (!m_subItems.empty()) setSelectedIndex((m_selectedIndex + 1) % unsigned(m_subItems.size()));
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    for (MenuItem* item : m_subItems) item->setEnabled(enabled);
}

}  // namespace eng
