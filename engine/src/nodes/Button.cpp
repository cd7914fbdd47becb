/*
 * Shows one of up to three child sprites according to its state, with an optional title on top,
 * and turns a touch that begins and ends on it into a click. m_tracking means that a touch began
 * here and is not over; m_highlighted means that this touch is over the button right now. Code
 * that changes these flags calls updateLooks afterwards, which derives visibility, position and
 * scale afresh from the current state. The touch listener is attached in onEnter and detached in
 * onExit.
 */
#include "engine/Button.h"

#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "nodes/TouchControl.h"
#include "nodes/CreateWith.h"

namespace eng {

Button::Button() = default;
Button::~Button() = default;

Button* Button::create(const std::string& normalImage, const std::string& pressedImage,
                       const std::string& disabledImage, TextureResType type) {
    return createWith(new Button(), [&](Button* button) {
        return button->initWithImages(normalImage, pressedImage, disabledImage, type);
    });
}

bool Button::initWithImages(const std::string& normalImage, const std::string& pressedImage,
                  const std::string& disabledImage, TextureResType type) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    // Only the normal image is required, since it also gives the button its size. The results for
    // the other two are ignored, so a button without them still works.
    if (!loadTextureNormal(normalImage, type)) return false;
    loadTexturePressed(pressedImage, type);
    loadTextureDisabled(disabledImage, type);
    return true;
}

// Replaces the sprite in one of the three slots; slot refers to the member pointer itself. An
// empty name clears the slot, while a name that cannot be loaded returns false and leaves the old
// sprite in place, because the new one is made before the old one is removed.
bool Button::loadImage(Sprite*& slot, const std::string& name, TextureResType type, int z) {
    Sprite* image = nullptr;
    if (!name.empty()) {
        image = type == TextureResType::PLIST ? Sprite::createWithSpriteFrameName(name) : Sprite::create(name);
        if (!image) return false;  // the sprite logged the name
    }
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) addChild(image, z);
    updateLooks();
    return true;
}

bool Button::loadTextureNormal(const std::string& name, TextureResType type) {
    if (name.empty() || !loadImage(m_normal, name, type, 0)) return false;
    setContentSize(m_normal->getContentSize());
    // loadImage already updated the looks, but with the old content size; the centre has to be
    // worked out again from the new one.
    updateLooks();
    return true;
}

bool Button::loadTexturePressed(const std::string& name, TextureResType type) {
    return loadImage(m_pressed, name, type, 0);
}

bool Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    return loadImage(m_disabled, name, type, 0);
}

// Chooses the sprite to show and falls back to the normal one when the image for the current state
// is missing. With m_zoomScale at 0.1, a highlighted button with zoom enabled is drawn at scale
// 1.1, title included.
void Button::updateLooks() {
    Sprite* shown = m_normal;
    if (!m_enabled && m_disabled) shown = m_disabled;
    else if (m_enabled && m_highlighted && m_pressed) shown = m_pressed;
    const Vec2 centre(getContentSize().width / 2.f, getContentSize().height / 2.f);
    const float zoom = m_highlighted && m_zoomOnPress ? 1.f + m_zoomScale : 1.f;
    for (Sprite* s : {m_normal, m_pressed, m_disabled}) {
        if (!s) continue;
        s->setVisible(s == shown);
        s->setPosition(centre);
        s->setScale(zoom);
    }
    if (m_title) {
        m_title->setPosition(centre);
        m_title->setScale(zoom);
    }
}

void Button::setEnabled(bool enabled) {
    m_enabled = enabled;
    if (!enabled) {
        // Ends a touch in progress, so lifting the finger after the button was disabled gives no
        // click.
        m_highlighted = false;
        m_tracking = false;
    }
    updateLooks();
}

void Button::setPressedActionEnabled(bool enabled) {
    m_zoomOnPress = enabled;
    updateLooks();
}

void Button::setSwallowTouches(bool swallow) {
    m_swallow = swallow;
    // Without a listener the stored flag is enough, as onEnter passes it on when it attaches one.
    if (m_listener) m_listener->setSwallowTouches(swallow);
}

void Button::setTitleText(const std::string& text) {
    m_titleText = text;
    if (m_title) m_title->setString(text);
    else rebuildTitle();
}

// Asks the label first, since its string can be changed without going through the button.
std::string Button::getTitleText() const { return m_title ? m_title->getString() : m_titleText; }

void Button::setTitleFontName(const std::string& fontName) {
    m_titleFont = fontName;
    rebuildTitle();
}

void Button::setTitleFontSize(float size) {
    m_titleSize = size;
    rebuildTitle();
}

void Button::setTitleColor(const Color3B& color) {
    m_titleColor = color;
    if (m_title) m_title->setColor(color);
}

void Button::setTitleLabel(Label* label) {
    // Setting the same label again must stop here, or it would be removed from the button and then
    // added back.
    if (label == m_title) return;
    if (m_title) removeChild(m_title, true);
    m_title = label;
    if (label) {
        m_titleText = label->getString();
        // The images sit at z 0, so 1 puts the title in front of them.
        addChild(label, 1);
    }
    updateLooks();
}

// Makes a new label from the stored text, font, size and colour and swaps it in through
// setTitleLabel, so it also replaces a label set from outside. With no text and no label it does
// nothing, and the stored settings wait for setTitleText. If no label can be made, the old one
// stays.
void Button::rebuildTitle() {
    if (m_titleText.empty() && !m_title) return;
    Label* label = nullptr;
    if (!m_titleFont.empty() && !FileUtils::getInstance().findFullPath(m_titleFont).empty())
        label = Label::createWithTTF(m_titleText, m_titleFont, m_titleSize);
    else
        label = Label::createWithSystemFont(m_titleText, m_titleFont, m_titleSize);
    if (!label) return;
    label->setColor(m_titleColor);
    setTitleLabel(label);
}

void Button::onEnter() {
    Node::onEnter();
    if (!m_listener) m_listener = attachTouchListener(this, m_swallow);
}

void Button::onExit() {
    detachTouchListener(m_listener);
    // Drops a press that was under way, so the button does not come back highlighted when it
    // enters again.
    onTouchCancelled(nullptr);
    Node::onExit();
}

// Returning true claims the touch; the move and end handlers act only after that, as they check
// m_tracking.
bool Button::onTouchBegan(Touch* touch) {
    if (!m_enabled || !isRunning() || !isShownInTree(this) || !hitsContent(this, touch->getLocation()))
        return false;
    m_tracking = true;
    m_highlighted = true;
    updateLooks();
    return true;
}

void Button::onTouchMoved(Touch* touch) {
    if (!m_tracking) return;
    const bool inside = hitsContent(this, touch->getLocation());
    // Looks are updated only when the finger crosses the edge. Sliding out removes the highlight
    // and sliding back in restores it, since tracking goes on.
    if (inside == m_highlighted) return;
    m_highlighted = inside;
    updateLooks();
}

void Button::onTouchEnded(Touch* touch) {
    if (!m_tracking) return;
    const bool inside = hitsContent(this, touch->getLocation());
    // The state is reset before the callback runs, so the callback sees a released button and may
    // disable or change it.
    m_tracking = false;
    m_highlighted = false;
    updateLooks();
    if (!inside || !m_onClick) return;
    // The callback may remove the button; keep it alive until it returns.
    ClickCallback cb = m_onClick;
    retain();
    cb(this);
    release();
}

void Button::onTouchCancelled(Touch* /*touch*/) {
    m_tracking = false;
    m_highlighted = false;
    updateLooks();
}

}  // namespace eng
