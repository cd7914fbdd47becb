// Delivers touches, keys and custom events to listeners. Scene-graph listeners
// are offered events topmost node first (reverse drawing order); fixed-priority
// listeners run before them when their priority is below 0 and after them
// otherwise. Listeners of nodes that are not running (or are paused) are
// skipped. Adding or removing listeners during dispatch is safe: changes apply
// once the dispatch in progress finishes, and a removed listener is not called.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Event.h"

namespace eng {

class Node;

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // priority must not be 0 (reserved for scene-graph listeners).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);
    void setEnabled(bool enabled);
    bool isEnabled() const;

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // Platform input, in design-space coordinates. Only one touch is active at
    // a time; a began while one is active is ignored.
    void dispatchTouchBegan(int id, const Vec2& location);
    void dispatchTouchMoved(int id, const Vec2& location);
    void dispatchTouchEnded(int id, const Vec2& location);
    void dispatchTouchCancelled(int id, const Vec2& location);
    void dispatchKey(KeyCode key, bool pressed);
    // The mouse wheel turned by (scrollX, scrollY) notches, the pointer at `location`.
    void dispatchMouseScroll(const Vec2& location, float scrollX, float scrollY);
    bool hasActiveTouch() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace eng
