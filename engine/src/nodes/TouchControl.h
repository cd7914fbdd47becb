// Touch plumbing shared by the touch-driven controls (menus, buttons).
#pragma once

#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/Node.h"

namespace eng {

// True when the node and all its ancestors are visible: a hidden parent hides
// its controls from touches too.
inline bool isShownInTree(const Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// True when a world (design-space) point lies on the node's content rectangle.
inline bool hitsContent(const Node* node, const Vec2& worldPoint) {
    const Vec2 p = node->convertToNodeSpace(worldPoint);
    const Size& s = node->getContentSize();
    return Rect(0.f, 0.f, s.width, s.height).containsPoint(p);
}

// Registers a one-by-one listener on the control's node that forwards to its
// onTouchBegan/Moved/Ended/Cancelled(Touch*).
template <class Control>
EventListenerTouchOneByOne* attachTouchListener(Control* control, bool swallow) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    listener->onTouchBegan = [control](Touch* t, Event*) { return control->onTouchBegan(t); };
    listener->onTouchMoved = [control](Touch* t, Event*) { control->onTouchMoved(t); };
    listener->onTouchEnded = [control](Touch* t, Event*) { control->onTouchEnded(t); };
    listener->onTouchCancelled = [control](Touch* t, Event*) { control->onTouchCancelled(t); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, control);
    return listener;
}

inline void detachTouchListener(EventListenerTouchOneByOne*& listener) {
    if (!listener) return;
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    listener = nullptr;
}

}  // namespace eng
