/*
 * Gives menu items below a root node a keyboard focus. Key presses become moves or a press; a move
 * gathers the items that can be pressed now, scores them against the direction and hands the best
 * to focus. The focused item is retained, so its pointer stays valid after it leaves the tree, but
 * it is tested again before each use.
 */
#include "engine/MenuFocus.h"

#include <cmath>
#include <limits>

#include "engine/Menu.h"
#include "engine/Node.h"

namespace eng {

namespace {

bool shown(const Node* node, const Node* root) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
        if (node == root) return true;
    }
    // The parent chain ended before reaching the root, so a detached item, or a null root, counts
    // as not shown.
    return false;
}

bool pressable(const MenuItem* item, const Node* root) {
    if (!item || !item->isEnabled() || !item->isRunning() || !shown(item, root)) return false;
    // Only the direct parent is asked: an item in a disabled Menu is refused, one held by some
    // other node needs just its own enabled flag.
    const auto* menu = dynamic_cast<const Menu*>(item->getParent());
    return !menu || menu->isEnabled();
}

void collect(Node* node, const Node* root, std::vector<MenuItem*>& out) {
    for (Node* child : node->getChildren()) {
        // Skipping a hidden child skips its whole subtree as well.
        if (!child->isVisible()) continue;
        if (auto* item = dynamic_cast<MenuItem*>(child); item && pressable(item, root)) out.push_back(item);
        collect(child, root, out);
    }
}

Vec2 centreOf(const MenuItem* item) {
    const Size& size = item->getContentSize();
    return item->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

}  // namespace

MenuFocus::~MenuFocus() { clear(); }

void MenuFocus::setRoot(Node* root) {
    clear();
    m_root = root;
}

std::vector<MenuItem*> MenuFocus::items() const {
    std::vector<MenuItem*> out;
    if (m_root) collect(m_root, m_root, out);
    return out;
}

MenuItem* MenuFocus::current() const { return pressable(m_current, m_root) ? m_current : nullptr; }

void MenuFocus::focus(MenuItem* item) {
    if (item == m_current) return;
    // Retaining the new item before releasing the old one keeps it alive if the old one was what
    // held it.
    if (item) item->retain();
    if (m_current) {
        // Something else, such as a touch, may already have ended the highlight, so it is not
        // ended twice.
        if (m_current->isSelected()) m_current->unselected();
        m_current->release();
    }
    m_current = item;
    if (m_current) m_current->selected();
}

bool MenuFocus::move(Vec2 direction) {
    const std::vector<MenuItem*> candidates = items();
    MenuItem* from = current();
    // With no usable focus, the first move in whatever direction just lands on the first item
    // found.
    if (!from) {
        if (candidates.empty()) return false;
        focus(candidates.front());
        return true;
    }
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (length <= 0.f) return false;
    const Vec2 dir(direction.x / length, direction.y / length);
    const Vec2 start = centreOf(from);
    MenuItem* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (MenuItem* item : candidates) {
        if (item == from) continue;
        const Vec2 d = centreOf(item) - start;
        const float along = d.x * dir.x + d.y * dir.y;
        // Items sharing a place (one shown at a time) are no step at all.
        if (along < 1.f) continue;
        // Straight ahead beats nearer but far to the side.
        const float aside = std::fabs(d.x * dir.y - d.y * dir.x);
        // Lower is better. Moving right, an item at (100, 0) scores 100, while one at (50, 40)
        // scores 50 + 80 = 130 and loses although it is nearer.
        const float score = along + 2.f * aside;
        if (score < bestScore) {
            bestScore = score;
            best = item;
        }
    }
    if (!best) return false;
    focus(best);
    return true;
}

bool MenuFocus::press() {
    MenuItem* item = current();
    if (!item) return false;
    // The callback may remove the item, or close what holds it.
    item->retain();
    item->unselected();
    item->activate();
    // The callback may have moved the focus or hidden the item, so the highlight returns only if
    // neither happened.
    if (item == m_current && pressable(item, m_root)) item->selected();
    item->release();
    return true;
}

void MenuFocus::clear() { focus(nullptr); }

bool MenuFocus::handleKey(KeyCode key) {
    switch (key) {
        // Arrows count as handled even when there is nowhere to go.
        case KeyCode::KEY_UP_ARROW: move(Vec2(0, 1)); return true;
        case KeyCode::KEY_DOWN_ARROW: move(Vec2(0, -1)); return true;
        case KeyCode::KEY_LEFT_ARROW: move(Vec2(-1, 0)); return true;
        case KeyCode::KEY_RIGHT_ARROW: move(Vec2(1, 0)); return true;
        case KeyCode::KEY_ENTER:
        case KeyCode::KEY_SPACE: press(); return true;
        default: return false;
    }
}

}  // namespace eng
