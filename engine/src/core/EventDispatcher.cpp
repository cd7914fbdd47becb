/*
 * Keeps listeners tied to a node or to a fixed priority and delivers touch, key, mouse and custom
 * events to them. For an event, dispatch builds an ordered list of matching listeners and checks
 * each again just before its call, because earlier callbacks may have removed or paused it.
 * Callbacks may add and remove listeners or dispatch further events; a depth counter delays
 * changes to the main list until the outermost dispatch ends. One touch is followed at a time, and
 * listeners that claim it when it begins receive its later phases.
 */
#include "engine/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace eng {

struct EventDispatcher::Impl {
    // Registered listeners in the order they were added (retained). During a
    // dispatch removed ones stay here unregistered until it finishes.
    std::vector<EventListener*> listeners;
    // Listeners added during a dispatch, already retained. They join the main list when it
    // finishes, so they do not receive the event in progress.
    std::vector<EventListener*> pendingAdd;
    // Depth rather than a flag, since a callback may dispatch another event.
    int dispatching = 0;
    bool enabled = true;
    // One object is reused for successive touches, and claims are stored as its address. A claim
    // left behind would therefore match the next touch too.
    Touch touch;
    bool touchActive = false;

    static bool matches(const EventListener* l, const Event& e) {
        switch (e.getType()) {
            case Event::Type::TOUCH: return l->getType() == EventListener::Type::TOUCH_ONE_BY_ONE;
            case Event::Type::KEYBOARD: return l->getType() == EventListener::Type::KEYBOARD;
            case Event::Type::MOUSE: return l->getType() == EventListener::Type::MOUSE;
            // The type test comes first because the cast to a custom listener is valid only after
            // it.
            case Event::Type::CUSTOM:
                return l->getType() == EventListener::Type::CUSTOM &&
                       static_cast<const EventListenerCustom*>(l)->getEventName() ==
                           static_cast<const EventCustom&>(e).getEventName();
        }
        return false;
    }

    // Tested right before a call, not while the list is built, so changes made by an earlier
    // callback take effect within the same event.
    static bool callable(const EventListener* l) {
        if (!l->m_registered || !l->m_enabled || l->m_paused) return false;
        return !l->m_node || l->m_node->isRunning();
    }

    // Lists nodes from back to front: children below z 0, the node itself, then the rest. This
    // relies on children being sorted by z. A parent P with A at -1 and B at 0 gives A, P, B, and
    // ordered walks that backwards to reach B first.
    static void drawingOrder(Node* node, std::vector<Node*>& out) {
        const auto& children = node->getChildren();
        size_t i = 0;
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) drawingOrder(children[i], out);
        out.push_back(node);
        for (; i < children.size(); ++i) drawingOrder(children[i], out);
    }

    // Fixed priorities below 0, then scene-graph listeners topmost node first
    // (a node's own listeners in the order added), then fixed priorities above 0.
    std::vector<EventListener*> ordered(const Event& e) const {
        std::vector<EventListener*> fixed;
        std::unordered_map<const Node*, std::vector<EventListener*>> byNode;
        for (EventListener* l : listeners) {
            if (!l->m_registered || !matches(l, e)) continue;
            if (l->m_node) {
                byNode[l->m_node].push_back(l);
            } else {
                fixed.push_back(l);
            }
        }
        // The sort is stable, so equal priorities keep the order in which they were added.
        // Priorities 1, -1, -5 become -5, -1, 1, with the node listeners placed between -1 and 1.
        std::stable_sort(fixed.begin(), fixed.end(),
                         [](const EventListener* a, const EventListener* b) { return a->m_fixedPriority < b->m_fixedPriority; });
        std::vector<EventListener*> out;
        out.reserve(fixed.size() + byNode.size());
        auto firstPositive = std::find_if(fixed.begin(), fixed.end(), [](auto* l) { return l->m_fixedPriority > 0; });
        out.insert(out.end(), fixed.begin(), firstPositive);
        if (!byNode.empty()) {
            // Nodes outside the running scene are not reached by this walk, so their listeners get
            // no event.
            if (Scene* scene = Director::getInstance()->getRunningScene()) {
                std::vector<Node*> nodes;
                drawingOrder(scene, nodes);
                for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
                    auto found = byNode.find(*it);
                    if (found != byNode.end()) out.insert(out.end(), found->second.begin(), found->second.end());
                }
            }
        }
        out.insert(out.end(), firstPositive, fixed.end());
        return out;
    }

    void finishDispatch() {
        // An inner dispatch stops here, because the outer ones still walk lists that point at
        // removed listeners.
        if (--dispatching > 0) return;
        std::vector<EventListener*> removed;
        std::erase_if(listeners, [&](EventListener* l) {
            // A listener removed and added back during the dispatch is registered again and keeps
            // its place.
            if (l->m_registered) return false;
            removed.push_back(l);
            return true;
        });
        listeners.insert(listeners.end(), pendingAdd.begin(), pendingAdd.end());
        pendingAdd.clear();
        // Released after both lists are settled, since a release may destroy a listener and run
        // code that calls back in here.
        for (EventListener* l : removed) l->release();
    }

    void add(EventListener* l) {
        if (!l) return;
        if (l->m_registered) {
            log("EventDispatcher: listener added twice");
            return;
        }
        // Set before the search below, so finishDispatch keeps a listener that is still in the
        // list.
        l->m_registered = true;
        // A listener starts unpaused, even if others on the same node were paused earlier.
        l->m_paused = false;
        // Removed earlier in this dispatch and added back: still held here.
        if (std::find(listeners.begin(), listeners.end(), l) != listeners.end()) return;
        // Taken once per registration. A listener found above still has its reference, so a second
        // retain would leak it.
        l->retain();
        if (dispatching > 0) {
            pendingAdd.push_back(l);
        } else {
            listeners.push_back(l);
        }
    }

    void remove(EventListener* l) {
        if (!l || !l->m_registered) return;
        l->m_registered = false;
        // No dispatch list contains a pending listener, so it can be released at once, even during
        // a dispatch.
        if (auto it = std::find(pendingAdd.begin(), pendingAdd.end(), l); it != pendingAdd.end()) {
            pendingAdd.erase(it);
            l->release();
            return;
        }
        // Clearing m_registered is enough for now: callable turns the listener away, and
        // finishDispatch erases and releases it.
        if (dispatching > 0) return;
        if (auto it = std::find(listeners.begin(), listeners.end(), l); it != listeners.end()) {
            listeners.erase(it);
            l->release();
        }
    }

    template <class Fn>
    void forEachRegistered(Fn fn) {
        // Copy: fn may remove listeners.
        std::vector<EventListener*> all = listeners;
        all.insert(all.end(), pendingAdd.begin(), pendingAdd.end());
        // The copy holds plain pointers, and outside a dispatch a removed listener may be freed at
        // once. The functions passed in here therefore remove no listener but the one they are
        // given.
        for (EventListener* l : all)
            if (l->m_registered) fn(l);
    }

    void setPaused(Node* node, bool recursive, bool paused) {
        if (!node) return;
        // Scans the whole listener list once per node, so a recursive call costs nodes times
        // listeners.
        forEachRegistered([&](EventListener* l) {
            if (l->m_node == node) l->m_paused = paused;
        });
        if (recursive)
            for (Node* child : node->getChildren()) setPaused(child, true, paused);
    }

    // Asks listeners to claim a beginning touch, then sends the later phases to those that did.
    void dispatchTouch(EventTouch& event, Touch* touch) {
        const auto code = event.getEventCode();
        for (EventListener* base : ordered(event)) {
            if (!callable(base)) continue;
            auto* l = static_cast<EventListenerTouchOneByOne*>(base);
            event.setCurrentTarget(l->m_node);
            bool claimed = false;
            if (code == EventTouch::EventCode::BEGAN) {
                // Without an onTouchBegan callback a listener cannot claim a touch, so its other
                // touch callbacks are not reached.
                claimed = l->onTouchBegan && l->onTouchBegan(touch, &event);
                // A listener that removed itself in the callback gets no claim, but its true
                // result still counts for swallowing below.
                if (claimed && l->m_registered) l->m_claimedTouches.push_back(touch);
            } else {
                auto it = std::find(l->m_claimedTouches.begin(), l->m_claimedTouches.end(), touch);
                if (it == l->m_claimedTouches.end()) continue;
                claimed = true;
                // The claim goes before the handler runs, so code called from the handler no
                // longer sees the touch as claimed.
                if (code != EventTouch::EventCode::MOVED) l->m_claimedTouches.erase(it);
                const auto& handler = code == EventTouch::EventCode::MOVED   ? l->onTouchMoved
                                      : code == EventTouch::EventCode::ENDED ? l->onTouchEnded
                                                                             : l->onTouchCancelled;
                if (handler) handler(touch, &event);
            }
            if (event.isStopped()) break;
            // Swallowing needs a claim: a swallowing listener that returned false lets the touch
            // through to the ones behind it.
            if (claimed && l->isSwallowTouches()) break;
        }
        // Listeners skipped on the way out (paused, removed) let go as well.
        if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED) releaseClaims(touch);
    }

    // Covers pending and unregistered listeners as well, since either may still hold a claim from
    // before it was removed.
    void releaseClaims(Touch* touch) {
        auto release = [touch](EventListener* base) {
            if (base->getType() != EventListener::Type::TOUCH_ONE_BY_ONE) return;
            std::erase(static_cast<EventListenerTouchOneByOne*>(base)->m_claimedTouches, touch);
        };
        for (EventListener* l : listeners) release(l);
        for (EventListener* l : pendingAdd) release(l);
    }

    void dispatch(Event& event) {
        // Paired with finishDispatch at the end. The cases leave by break, because a return would
        // keep the depth above zero and put off removals and additions from then on.
        ++dispatching;
        switch (event.getType()) {
            case Event::Type::TOUCH: {
                auto& te = static_cast<EventTouch&>(event);
                // The listener order is rebuilt for each touch. Stopping the event also skips the
                // touches that remain.
                for (Touch* t : te.getTouches()) {
                    dispatchTouch(te, t);
                    if (te.isStopped()) break;
                }
                break;
            }
            case Event::Type::KEYBOARD: {
                auto& ke = static_cast<EventKeyboard&>(event);
                for (EventListener* base : ordered(event)) {
                    if (!callable(base)) continue;
                    auto* l = static_cast<EventListenerKeyboard*>(base);
                    event.setCurrentTarget(l->m_node);
                    // Bound by reference, so the callback is not copied. The listener outlives the
                    // call because removal during a dispatch does not release it.
                    const auto& handler = ke.isPressed() ? l->onKeyPressed : l->onKeyReleased;
                    if (handler) handler(ke.getKeyCode(), &event);
                    if (event.isStopped()) break;
                }
                break;
            }
            case Event::Type::MOUSE: {
                auto& me = static_cast<EventMouse&>(event);
                for (EventListener* base : ordered(event)) {
                    if (!callable(base)) continue;
                    auto* l = static_cast<EventListenerMouse*>(base);
                    event.setCurrentTarget(l->m_node);
                    if (l->onMouseScroll) l->onMouseScroll(&me);
                    if (event.isStopped()) break;
                }
                break;
            }
            case Event::Type::CUSTOM: {
                auto& ce = static_cast<EventCustom&>(event);
                // The list belongs to this call, so a callback may dispatch another custom event
                // without disturbing the loop.
                for (EventListener* base : ordered(event)) {
                    if (!callable(base)) continue;
                    auto* l = static_cast<EventListenerCustom*>(base);
                    event.setCurrentTarget(l->m_node);
                    if (l->onEvent) l->onEvent(&ce);
                    if (event.isStopped()) break;
                }
                break;
            }
        }
        finishDispatch();
    }

    void touchPhase(EventTouch::EventCode code, int id, const Vec2& location) {
        // Ignores phases of other touches: while id 1 is down, a move or end for id 2 stops here.
        if (!touchActive || touch.getId() != id) return;
        const bool last = code != EventTouch::EventCode::MOVED;
        // Cleared before the handlers run, so hasActiveTouch is already false inside an ended or
        // cancelled callback.
        if (last) touchActive = false;
        // Updated even while disabled, so the previous point is current if events are enabled
        // again in mid-touch.
        touch.setTouchInfo(id, location, false);
        if (!enabled) {
            // No handler runs in this case, but the claims must still go, or the next touch would
            // reach these listeners without their having claimed it.
            if (last) releaseClaims(&touch);
            return;
        }
        EventTouch event;
        event.setEventCode(code);
        event.setTouches({&touch});
        dispatch(event);
    }
};

EventDispatcher::EventDispatcher() : m_impl(std::make_unique<Impl>()) {}

// Clears the registered mark before the release, so a listener that someone else still holds can
// be added to another dispatcher.
EventDispatcher::~EventDispatcher() {
    for (EventListener* l : m_impl->listeners) {
        l->m_registered = false;
        l->release();
    }
    for (EventListener* l : m_impl->pendingAdd) {
        l->m_registered = false;
        l->release();
    }
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        log("EventDispatcher: scene-graph listener needs a listener and a node");
        return;
    }
    // Checked here as well as in add, because the two assignments below would otherwise change the
    // node and priority of a live registration.
    if (listener->m_registered) {
        log("EventDispatcher: listener added twice");
        return;
    }
    listener->m_node = node;
    listener->m_fixedPriority = 0;
    m_impl->add(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener) return;
    // Zero is what node listeners carry. Negative priorities run before them and positive ones
    // after.
    if (priority == 0) {
        log("EventDispatcher: fixed priority 0 is reserved for scene-graph listeners");
        return;
    }
    if (listener->m_registered) {
        log("EventDispatcher: listener added twice");
        return;
    }
    listener->m_node = nullptr;
    listener->m_fixedPriority = priority;
    m_impl->add(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback) {
    EventListenerCustom* l = EventListenerCustom::create(eventName, std::move(callback));
    // Priority 1 places it after the node listeners for the same event. The dispatcher's reference
    // keeps the returned listener alive until it is removed.
    addEventListenerWithFixedPriority(l, 1);
    return l;
}

void EventDispatcher::removeEventListener(EventListener* listener) { m_impl->remove(listener); }

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    m_impl->forEachRegistered([&](EventListener* l) {
        if (l->m_node == node) m_impl->remove(l);
    });
    if (recursive)
        for (Node* child : node->getChildren()) removeEventListenersForTarget(child, true);
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    m_impl->forEachRegistered([&](EventListener* l) {
        if (l->getType() == EventListener::Type::CUSTOM &&
            static_cast<EventListenerCustom*>(l)->getEventName() == eventName)
            m_impl->remove(l);
    });
}

void EventDispatcher::removeAllEventListeners() {
    // During a dispatch the listeners are just unregistered here; the list itself is emptied when
    // that dispatch finishes.
    m_impl->forEachRegistered([&](EventListener* l) { m_impl->remove(l); });
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    m_impl->setPaused(node, recursive, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    m_impl->setPaused(node, recursive, false);
}

// Checked when an event comes in. A dispatch already under way runs to its end, and events that
// arrive while disabled are dropped, not queued.
void EventDispatcher::setEnabled(bool enabled) { m_impl->enabled = enabled; }

bool EventDispatcher::isEnabled() const { return m_impl->enabled; }

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event || !m_impl->enabled) return;
    m_impl->dispatch(*event);
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    // Lives on the stack, so a callback must not keep the event pointer. userData is passed on as
    // it is and stays the caller's.
    EventCustom event(eventName);
    event.setUserData(userData);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchTouchBegan(int id, const Vec2& location) {
    // A second finger is ignored while one is down, and its later phases fail the id check in
    // touchPhase.
    if (m_impl->touchActive) return;
    m_impl->touchActive = true;
    m_impl->touch.setTouchInfo(id, location, true);
    // The touch stays marked active although nobody is told. Having no claims, it reaches no
    // listener later, even if events are enabled before it ends.
    if (!m_impl->enabled) return;
    EventTouch event;
    event.setEventCode(EventTouch::EventCode::BEGAN);
    event.setTouches({&m_impl->touch});
    m_impl->dispatch(event);
}

void EventDispatcher::dispatchTouchMoved(int id, const Vec2& location) {
    m_impl->touchPhase(EventTouch::EventCode::MOVED, id, location);
}

void EventDispatcher::dispatchTouchEnded(int id, const Vec2& location) {
    m_impl->touchPhase(EventTouch::EventCode::ENDED, id, location);
}

void EventDispatcher::dispatchTouchCancelled(int id, const Vec2& location) {
    m_impl->touchPhase(EventTouch::EventCode::CANCELLED, id, location);
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    EventKeyboard event(key, pressed);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchMouseScroll(const Vec2& location, float scrollX, float scrollY) {
    EventMouse event(location, scrollX, scrollY);
    dispatchEvent(&event);
}

bool EventDispatcher::hasActiveTouch() const { return m_impl->touchActive; }

}  // namespace eng
