/*
 * Wraps a text or other node as a menu item that grows while selected and changes colour while
 * disabled. The label is a child of the item and lends it its size. Original scale and colour are
 * saved on the way into each state and put back on the way out.
 */
#include "engine/Label.h"
#include "engine/Menu.h"
#include "nodes/CreateWith.h"

namespace eng {

namespace {
constexpr float kSelectedZoom = 1.2f;
}

MenuItemLabel::MenuItemLabel() = default;

MenuItemLabel* MenuItemLabel::create(Node* label, Callback callback) {
    return createWith(new MenuItemLabel(), [&](MenuItemLabel* item) {
        return item->initWithLabel(label, std::move(callback));
    });
}

bool MenuItemLabel::initWithLabel(Node* label, Callback callback) {
    if (!label || !MenuItem::initWithCallback(std::move(callback))) return false;
    setLabel(label);
    return true;
}

void MenuItemLabel::setLabel(Node* label) {
    if (label == m_label) return;
    if (m_label) removeChild(m_label, true);
    m_label = label;
    if (!label) return;
    label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    label->setPosition(Vec2::ZERO);
    addChild(label);
    // Kept so that enabling the item can restore the label's own colour.
    m_colorBackup = label->getColor();
    setContentSize(label->getContentSize());
}

void MenuItemLabel::setString(const std::string& text) {
    auto* label = dynamic_cast<Label*>(m_label);
    // Labels that are not of type Label are left unchanged.
    if (!label) return;
    label->setString(text);
    setContentSize(label->getContentSize());
}

void MenuItemLabel::setDisabledColor(const Color3B& color) {
    m_disabledColor = color;
    if (!m_enabled && m_label) m_label->setColor(color);
}

void MenuItemLabel::selected() {
    if (!m_enabled) return;
    // The scale is saved only on entering the state. A second call at scale 1.2 would otherwise
    // save 1.2 and grow to 1.44, and unselected could not get back to 1.
    if (!m_selected) m_originalScale = getScale();
    MenuItem::selected();
    setScale(m_originalScale * kSelectedZoom);
}

void MenuItemLabel::unselected() {
    if (m_selected) setScale(m_originalScale);
    MenuItem::unselected();
}

void MenuItemLabel::setEnabled(bool enabled) {
    // Disabling twice would save the disabled colour as the backup and lose the real one.
    if (enabled == m_enabled) return;
    if (m_label) {
        if (!enabled) {
            m_colorBackup = m_label->getColor();
            m_label->setColor(m_disabledColor);
        } else {
            m_label->setColor(m_colorBackup);
        }
    }
    MenuItem::setEnabled(enabled);
}

}  // namespace eng
