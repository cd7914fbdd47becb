/*
 * Implements the basic pressable item and its picture variants. The base keeps the enabled and
 * selected flags and the callback; the sprite item adds up to three child images and shows the one
 * that fits those flags. Its setters and state changes therefore end in updateImagesVisibility.
 * The image item only loads sprites by file or frame name and passes them on as those children.
 */
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "nodes/CreateWith.h"

namespace eng {

// --- MenuItem ---

MenuItem::MenuItem() = default;

MenuItem* MenuItem::create(Callback callback) {
    return createWith(new MenuItem(), [&](MenuItem* item) { return item->initWithCallback(std::move(callback)); });
}

bool MenuItem::init() { return initWithCallback(nullptr); }

// Runs Node::init first and stores the callback only if that succeeds. The middle anchor makes an
// item's position its centre, which the menu alignment and the toggle item count on.
bool MenuItem::initWithCallback(Callback callback) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    m_callback = std::move(callback);
    return true;
}

void MenuItem::activate() {
    // A disabled item, or one with no callback, ignores the call without any sign to the caller.
    if (!m_enabled || !m_callback) return;
    // Copy: the callback may replace itself or release the item.
    Callback cb = m_callback;
    // Holds the item through the call, so the pointer given to the callback stays valid until it
    // returns.
    retain();
    cb(this);
    release();
}

void MenuItem::selected() { m_selected = true; }
void MenuItem::unselected() { m_selected = false; }
void MenuItem::setEnabled(bool enabled) { m_enabled = enabled; }

// --- MenuItemSprite ---

MenuItemSprite::MenuItemSprite() = default;

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Callback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    return createWith(new MenuItemSprite(), [&](MenuItemSprite* item) {
        return item->initWithNodes(normal, selected, disabled, std::move(callback));
    });
}

bool MenuItemSprite::initWithNodes(Node* normal, Node* selected, Node* disabled, Callback callback) {
    // The normal image is required, while the other two may be null. Testing it first means a
    // failed call has not yet consumed the callback or set up the node.
    if (!normal || !MenuItem::initWithCallback(std::move(callback))) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// Works directly on the member passed as slot. The slot is a plain pointer and the child list
// holds the image, so the old child must be removed before the slot is overwritten. A null image
// leaves the slot empty.
void MenuItemSprite::replaceImage(Node*& slot, Node* image, int z) {
    if (image == slot) return;
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        // With the bottom-left anchor at the origin, an image covers the item from its lower left
        // corner.
        image->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        image->setPosition(Vec2::ZERO);
        addChild(image, z);
    }
    // A newly added image may belong to a state that is not current, so visibility is worked out
    // again at once.
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(m_normal, image, 0);
    // The normal image alone sets the content size; larger selected or disabled images do not
    // change the area.
    if (m_normal) setContentSize(m_normal->getContentSize());
}
void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(m_selectedImage, image, 1); }
void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(m_disabled, image, 2); }

void MenuItemSprite::updateImagesVisibility() {
    Node* shown = m_normal;
    // Falls back to the normal image when the wanted one is missing. A disabled item without a
    // disabled image shows the normal one even while selected, since the selected image also needs
    // the item to be enabled.
    if (!m_enabled && m_disabled) shown = m_disabled;
    else if (m_enabled && m_selected && m_selectedImage) shown = m_selectedImage;
    for (Node* n : {m_normal, m_selectedImage, m_disabled})
        if (n) n->setVisible(n == shown);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    // The flag must change first, because the visibility update reads it.
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

// --- MenuItemImage ---

MenuItemImage::MenuItemImage() = default;

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     Callback callback) {
    // The empty name makes no sprite, so the disabled slot stays null.
    return create(normalFile, selectedFile, "", std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Callback callback) {
    return createWith(new MenuItemImage(), [&](MenuItemImage* item) {
        return item->initWithNames(normalFile, selectedFile, disabledFile, false, std::move(callback));
    });
}

MenuItemImage* MenuItemImage::createWithSpriteFrameNames(const std::string& normalFrame,
                                                         const std::string& selectedFrame,
                                                         const std::string& disabledFrame, Callback callback) {
    return createWith(new MenuItemImage(), [&](MenuItemImage* item) {
        return item->initWithNames(normalFrame, selectedFrame, disabledFrame, true, std::move(callback));
    });
}

bool MenuItemImage::initWithNames(const std::string& normal, const std::string& selected,
                                  const std::string& disabled, bool spriteFrames, Callback callback) {
    auto load = [spriteFrames](const std::string& name) -> Node* {
        if (name.empty()) return nullptr;
        return spriteFrames ? Sprite::createWithSpriteFrameName(name) : Sprite::create(name);
    };
    // If the normal sprite is null, initWithNodes fails and so does this; a null for the other two
    // just leaves that state without its own image.
    return initWithNodes(load(normal), load(selected), load(disabled), std::move(callback));
}

}  // namespace eng
