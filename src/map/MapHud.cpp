/*
 * Holds the top bar and the castle menu over the map and decides which keys they take before the
 * map sees them. Key presses and releases both go through onKey; a taken key stops there, any
 * other travels on. The focus searches from this node, so the buttons of both children are within
 * its reach.
 */
#include "map/MapHud.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Menu.h"
#include "map/CastleMenu.h"
#include "map/MapTopBar.h"

MapHud* MapHud::create() {
    auto* hud = new MapHud();
    if (hud->init()) {
        hud->autorelease();
        return hud;
    }
    delete hud;
    return nullptr;
}

bool MapHud::init() {
    if (!Node::init()) return false;
    m_bar = MapTopBar::create();
    m_castle = CastleMenu::create();
    // A missing child fails the whole HUD: create() then deletes it and returns nothing.
    if (!m_bar || !m_castle) return false;
    addChild(m_bar, 1);
    addChild(m_castle, 2);
    m_focus.setRoot(this);

    auto* keys = eng::EventListenerKeyboard::create();
    auto handle = [this](eng::KeyCode key, eng::Event* event, bool pressed) {
        // A pressed button may replace the scene: keep the bar for this call.
        retain();
        if (onKey(key, pressed)) event->stopPropagation();
        release();
    };
    keys->onKeyPressed = [handle](eng::KeyCode key, eng::Event* event) { handle(key, event, true); };
    keys->onKeyReleased = [handle](eng::KeyCode key, eng::Event* event) { handle(key, event, false); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

bool MapHud::onKey(eng::KeyCode key, bool pressed) {
    using eng::KeyCode;
    if (key == KeyCode::KEY_TAB) {
        if (pressed) {
            if (m_focus.current())
                m_focus.clear();
            else
                m_focus.move(eng::Vec2(1, 0));
        }
        // The release of Tab is taken as well, though only the press toggles the focus.
        return true;
    }
    if (!m_focus.current()) return false;
    switch (key) {
        case KeyCode::KEY_LEFT_ARROW:
        case KeyCode::KEY_RIGHT_ARROW:
        case KeyCode::KEY_UP_ARROW:
        case KeyCode::KEY_DOWN_ARROW:
        case KeyCode::KEY_ENTER:
        case KeyCode::KEY_SPACE:
            // Only the press acts, but the release is swallowed too; otherwise the map, which
            // listens for releases, would react to the same key.
            if (pressed) m_focus.handleKey(key);
            return true;
        default:
            return false;
    }
}
