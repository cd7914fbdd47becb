/*
 * Tracks touch positions and builds the listeners whose callbacks the dispatcher calls. The create
 * functions return autoreleased objects, so a listener has to be retained or registered before the
 * pool drains. A clone copies callbacks and settings but not the registration, node or claimed
 * touches, so it can be added while the original is in use.
 */
#include "engine/Event.h"

namespace eng {

void Touch::setTouchInfo(int id, const Vec2& point, bool starting) {
    m_id = id;
    // Reads the old point before it is overwritten. A touch that starts at (10, 10) and moves to
    // (15, 12) has (10, 10) as its previous point.
    m_prevPoint = starting ? point : m_point;
    m_point = point;
    if (starting) m_startPoint = point;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new EventListenerTouchOneByOne();
    l->autorelease();
    return l;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() const {
    auto* l = create();
    l->m_swallow = m_swallow;
    l->onTouchBegan = onTouchBegan;
    l->onTouchMoved = onTouchMoved;
    l->onTouchEnded = onTouchEnded;
    l->onTouchCancelled = onTouchCancelled;
    return l;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* l = new EventListenerKeyboard();
    l->autorelease();
    return l;
}

EventListenerKeyboard* EventListenerKeyboard::clone() const {
    auto* l = create();
    l->onKeyPressed = onKeyPressed;
    l->onKeyReleased = onKeyReleased;
    return l;
}

EventListenerMouse* EventListenerMouse::create() {
    auto* l = new EventListenerMouse();
    l->autorelease();
    return l;
}

EventListenerMouse* EventListenerMouse::clone() const {
    auto* l = create();
    l->onMouseScroll = onMouseScroll;
    return l;
}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 std::function<void(EventCustom*)> callback) {
    auto* l = new EventListenerCustom();
    l->m_eventName = eventName;
    l->onEvent = std::move(callback);
    l->autorelease();
    return l;
}

EventListenerCustom* EventListenerCustom::clone() const { return create(m_eventName, onEvent); }

}  // namespace eng
