/*
 * Builds a dialog in a fixed order and takes it down through one closing path. init runs the
 * overridable steps from swallow layer to opening animation, giving up when the panel or its
 * content fails. Close button and back key both lead to onCloseButton unless a subclass redirects
 * them, and closeThen plays the closing animation before the dialog is dismissed. m_closing is the
 * shared guard: once set, further close requests and keys have no effect.
 */
#include "level/DialogLayer.h"

#include "board/BoardSound.h"
#include "board/GameArt.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/VisibleRect.h"

using eng::Vec2;

namespace {

bool isBackKey(eng::KeyCode key) { return key == eng::KeyCode::KEY_BACK || key == eng::KeyCode::KEY_BACKSPACE; }

}  // namespace

bool DialogLayer::init() {
    if (!Layer::init()) return false;
    m_focus.setRoot(this);
    m_swallow = addSwallowLayer();
    m_panel = buildPanel();
    if (!m_panel || !buildContent()) return false;
    // Must follow buildContent: BuyStepPanel creates its close button there and only hands it back
    // here.
    m_closeButton = buildCloseButton();
    listenToKeys();
    runOpening();
    return true;
}

eng::SwallowLayer* DialogLayer::addSwallowLayer() {
    eng::SwallowLayer* layer = eng::SwallowLayer::create();
    if (layer) addChild(layer, kSwallowZ);
    return layer;
}

eng::Node* DialogLayer::buildPanel() {
    const char* picture = panelPicture();
    // Without a picture an empty sprite still serves as the node that carries the content and the
    // animations.
    eng::Sprite* panel = picture ? gameSprite(picture) : eng::Sprite::create();
    if (!panel) return nullptr;
    panel->setPosition(panelCentre());
    addChild(panel, kPanelZ);
    return panel;
}

Vec2 DialogLayer::panelCentre() const { return eng::VisibleRect::center(); }

eng::MenuItem* DialogLayer::buildCloseButton() {
    eng::MenuItem* close =
        gameButton("btn_cancel1.png", "btn_cancel2.png", [this](eng::Ref* sender) { onCloseButton(sender); });
    close->setPosition(closeButtonPlace());
    m_panel->addChild(eng::Menu::create(close), kCloseMenuZ);
    return close;
}

Vec2 DialogLayer::closeButtonPlace() const {
    const eng::Size& size = m_panel->getContentSize();
    // Measured from the panel's lower left corner: a 620 x 640 panel puts the button at (550,
    // 570).
    return Vec2(size.width - 70, size.height - 70);
}

void DialogLayer::onCloseButton(eng::Ref*) {
    if (m_closing) return;
    playBoardSound("btn_click.mp3");
    close();
}

void DialogLayer::runOpening() {
    m_panel->setScale(kOpenFromScale);
    m_panel->runAction(eng::ScaleTo::create(kOpenTime, 1.f));
}

eng::FiniteTimeAction* DialogLayer::closingAnimation() { return eng::ScaleTo::create(kCloseTime, kClosedScale); }

void DialogLayer::dismiss() { removeFromParent(); }

// The callback runs after the animation and onClosed but before dismiss, so the dialog still
// exists while it works. A call made during closing is ignored and its callback dropped.
void DialogLayer::closeThen(std::function<void()> then) {
    if (m_closing || !m_panel) return;
    m_closing = true;
    m_focus.clear();
    // Whatever the panel was still doing (its opening) gives way to the closing.
    m_panel->stopAllActions();
    m_panel->runAction(eng::Sequence::create(closingAnimation(), eng::CallFunc::create([this, then = std::move(then)] {
        // Removal may free the dialog: keep it for the rest of this call.
        retain();
        onClosed();
        if (then) then();
        // If onClosed or the callback has cleared the flag, the dialog stays in place.
        if (m_closing) dismiss();
        release();
    })));
}

void DialogLayer::onBackKey() { onCloseButton(nullptr); }

// Answering true stops the key from travelling on. That holds for unused keys and during closing
// too, so nothing behind the dialog reacts.
bool DialogLayer::onKey(eng::KeyCode key, bool pressed) {
    if (m_closing) return true;
    if (isBackKey(key)) {
        // On release, as every screen takes its back key.
        if (!pressed) onBackKey();
        return true;
    }
    if (pressed) m_focus.handleKey(key);
    return true;
}

void DialogLayer::listenToKeys() {
    auto* keys = eng::EventListenerKeyboard::create();
    auto handle = [this](eng::KeyCode key, eng::Event* event, bool pressed) {
        // A hidden dialog leaves the key to the other listeners.
        if (!isVisible()) return;
        // A pressed button may close the dialog: keep it for the rest of this call.
        retain();
        if (onKey(key, pressed)) event->stopPropagation();
        release();
    };
    keys->onKeyPressed = [handle](eng::KeyCode key, eng::Event* event) { handle(key, event, true); };
    keys->onKeyReleased = [handle](eng::KeyCode key, eng::Event* event) { handle(key, event, false); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
}
