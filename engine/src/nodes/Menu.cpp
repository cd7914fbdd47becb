/*
 * Holds a row or column of items and turns touches into selection and activation. A touch that
 * begins on a usable item selects it, moves reselect whatever lies under the finger, and the end
 * activates the item still selected. Selection changes go through setSelected, which keeps one
 * retain on the selected item and its highlight in step. The touch listener is attached on enter
 * and detached on exit.
 */
#include "engine/Menu.h"

#include "nodes/TouchControl.h"
#include "nodes/CreateWith.h"

namespace eng {

Menu::Menu() = default;

Menu::~Menu() {
    if (m_selectedItem) m_selectedItem->release();
}

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    return createWith(new Menu(), [&](Menu* menu) { return menu->initWithArray(items); });
}

bool Menu::init() { return initWithArray({}); }

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    setPosition(Vec2::ZERO);
    // Rising z values keep the array order, so later items lie above earlier ones. Null entries
    // are skipped and use up no z.
    int z = 0;
    for (MenuItem* item : items)
        if (item) addChild(item, z++);
    return true;
}

void Menu::setEnabled(bool enabled) {
    m_enabled = enabled;
    if (!enabled) setSelected(nullptr);
}

void Menu::onEnter() {
    Layer::onEnter();
    if (!m_listener) m_listener = attachTouchListener(this, true);
}

void Menu::onExit() {
    detachTouchListener(m_listener);
    // A touch may be under way when the menu leaves the scene; dropping the selection here clears
    // the highlight and the retain.
    setSelected(nullptr);
    Layer::onExit();
}

void Menu::removeChild(Node* child, bool cleanup) {
    // A removed item must not stay selected (nor be activated on release).
    if (child && child == m_selectedItem) setSelected(nullptr);
    Layer::removeChild(child, cleanup);
}

void Menu::setSelected(MenuItem* item) {
    if (item == m_selectedItem) return;
    if (m_selectedItem) {
        m_selectedItem->unselected();
        m_selectedItem->release();
    }
    m_selectedItem = item;
    if (item) {
        item->retain();
        item->selected();
    }
}

MenuItem* Menu::itemForTouch(Touch* touch) const {
    const Vec2 p = touch->getLocation();
    const auto& children = getChildren();
    // Goes from the last child to the first, so where items overlap the later one gets the touch.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && hitsContent(item, p)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    if (!m_enabled || !isRunning() || !isShownInTree(this)) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    setSelected(item);
    return true;
}

// Sliding off every item passes null and clears the selection, so lifting the finger there
// activates nothing. Sliding onto another item selects that one.
void Menu::onTouchMoved(Touch* touch) { setSelected(itemForTouch(touch)); }

void Menu::onTouchEnded(Touch* /*touch*/) {
    MenuItem* item = m_selectedItem;
    if (!item) return;
    // The callback may remove the item or the whole menu; keep it alive.
    item->retain();
    // Selection is cleared before the callback runs, because no member of the menu may be touched
    // after activate.
    setSelected(nullptr);
    item->activate();
    item->release();
}

void Menu::onTouchCancelled(Touch* /*touch*/) { setSelected(nullptr); }

void Menu::alignItemsVerticallyWithPadding(float padding) {
    // Starting at minus one padding cancels the extra one added by the loop. Heights 20 and 40
    // with padding 10 give 70, so y starts at 35 and the centres land at 25 and -15.
    float height = -padding;
    for (Node* child : getChildren()) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2.f;
    for (Node* child : getChildren()) {
        const float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0.f, y - h / 2.f);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    float width = -padding;
    for (Node* child : getChildren()) width += child->getContentSize().width * child->getScaleX() + padding;
    // Widths 30 and 50 with padding 10 total 90, so x starts at -45 and the centres land at -30
    // and 20.
    float x = -width / 2.f;
    for (Node* child : getChildren()) {
        const float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + w / 2.f, 0.f);
        x += w + padding;
    }
}

}  // namespace eng
