// Input and custom events and their listeners. The dispatcher is in
// EventDispatcher.h.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace eng {

class Node;

// One finger (on desktop: the left mouse button). Locations are in design
// space (y up), as convertToNodeSpace expects.
class Touch {
public:
    int getId() const { return m_id; }
    Vec2 getLocation() const { return m_point; }
    Vec2 getPreviousLocation() const { return m_prevPoint; }
    Vec2 getStartLocation() const { return m_startPoint; }
    Vec2 getDelta() const { return m_point - m_prevPoint; }
    void setTouchInfo(int id, const Vec2& point, bool starting);

private:
    int m_id = 0;
    Vec2 m_point, m_prevPoint, m_startPoint;
};

enum class KeyCode {
    KEY_NONE,
    KEY_BACKSPACE,
    KEY_BACK,  // the device's back key (Escape on desktop)
    KEY_ENTER,
    KEY_SPACE,
    KEY_TAB,
    KEY_LEFT_ARROW,
    KEY_RIGHT_ARROW,
    KEY_UP_ARROW,
    KEY_DOWN_ARROW,
    KEY_0, KEY_1, KEY_2, KEY_3, KEY_4, KEY_5, KEY_6, KEY_7, KEY_8, KEY_9,
    KEY_A, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I, KEY_J, KEY_K, KEY_L, KEY_M,
    KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R, KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z,
    KEY_F1, KEY_F2, KEY_F3, KEY_F4, KEY_F5, KEY_F6, KEY_F7, KEY_F8, KEY_F9, KEY_F10, KEY_F11, KEY_F12,
    KEY_PG_UP,
    KEY_PG_DOWN,
    KEY_HOME,
    KEY_END,
    KEY_OTHER,
};

class Event {
public:
    enum class Type { TOUCH, KEYBOARD, MOUSE, CUSTOM };
    explicit Event(Type t) : m_type(t) {}
    virtual ~Event() = default;
    Type getType() const { return m_type; }
    void stopPropagation() { m_stopped = true; }
    bool isStopped() const { return m_stopped; }
    // The node of the listener being called (scene-graph listeners).
    Node* getCurrentTarget() const { return m_currentTarget; }
    void setCurrentTarget(Node* n) { m_currentTarget = n; }

private:
    Type m_type;
    bool m_stopped = false;
    Node* m_currentTarget = nullptr;
};

class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };
    EventTouch() : Event(Type::TOUCH) {}
    EventCode getEventCode() const { return m_code; }
    void setEventCode(EventCode c) { m_code = c; }
    const std::vector<Touch*>& getTouches() const { return m_touches; }
    void setTouches(std::vector<Touch*> t) { m_touches = std::move(t); }

private:
    EventCode m_code = EventCode::BEGAN;
    std::vector<Touch*> m_touches;
};

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode key, bool pressed) : Event(Type::KEYBOARD), m_key(key), m_pressed(pressed) {}
    KeyCode getKeyCode() const { return m_key; }
    bool isPressed() const { return m_pressed; }

private:
    KeyCode m_key;
    bool m_pressed;
};

// The mouse wheel (desktop only): scrollY above 0 when the wheel turns away
// from the player, which scrolls content up on a phone-like screen. The
// location is the pointer's, in design space.
class EventMouse : public Event {
public:
    EventMouse(const Vec2& location, float scrollX, float scrollY)
        : Event(Type::MOUSE), m_location(location), m_scrollX(scrollX), m_scrollY(scrollY) {}
    Vec2 getLocation() const { return m_location; }
    float getScrollX() const { return m_scrollX; }
    float getScrollY() const { return m_scrollY; }

private:
    Vec2 m_location;
    float m_scrollX, m_scrollY;
};

class EventCustom : public Event {
public:
    explicit EventCustom(std::string name) : Event(Type::CUSTOM), m_name(std::move(name)) {}
    const std::string& getEventName() const { return m_name; }
    void setUserData(void* d) { m_userData = d; }
    void* getUserData() const { return m_userData; }

private:
    std::string m_name;
    void* m_userData = nullptr;
};

class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD, MOUSE, CUSTOM };
    Type getType() const { return m_type; }
    void setEnabled(bool e) { m_enabled = e; }
    bool isEnabled() const { return m_enabled; }
    // The node a scene-graph listener is attached to (nothing for fixed priority).
    Node* getAssociatedNode() const { return m_node; }
    virtual EventListener* clone() const = 0;

protected:
    explicit EventListener(Type t) : m_type(t) {}
    Type m_type;
    bool m_enabled = true;
    Node* m_node = nullptr;
    int m_fixedPriority = 0;
    bool m_registered = false;
    // Set while the associated node is paused or off the stage.
    bool m_paused = false;
    friend class EventDispatcher;
};

// Touches one at a time. A listener whose onTouchBegan answers true claims the
// touch and alone receives its moved/ended/cancelled; with swallowing on, a
// claimed touch is not offered to the listeners beneath.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    void setSwallowTouches(bool s) { m_swallow = s; }
    bool isSwallowTouches() const { return m_swallow; }
    EventListenerTouchOneByOne* clone() const override;

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    // Touches this listener claimed and still holds.
    std::vector<Touch*> m_claimedTouches;

private:
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}
    bool m_swallow = false;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    EventListenerKeyboard* clone() const override;
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
};

class EventListenerMouse : public EventListener {
public:
    static EventListenerMouse* create();
    EventListenerMouse* clone() const override;
    std::function<void(EventMouse*)> onMouseScroll;

private:
    EventListenerMouse() : EventListener(Type::MOUSE) {}
};

class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName, std::function<void(EventCustom*)> callback);
    EventListenerCustom* clone() const override;
    const std::string& getEventName() const { return m_eventName; }
    std::function<void(EventCustom*)> onEvent;

private:
    EventListenerCustom() : EventListener(Type::CUSTOM) {}
    std::string m_eventName;
};

}  // namespace eng
