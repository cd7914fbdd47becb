/*
 * Makes changes that happen at once: each update ignores the time it is given and does its whole
 * work on the target or through a stored function. Whatever runs these has to call update once per
 * run, since a second call would toggle visibility back or invoke the function again. Show and
 * Hide reverse into each other, while toggles and function calls reverse into a copy of
 * themselves.
 */
#include "engine/Actions.h"
#include "engine/Node.h"

namespace eng {

Show* Show::create() { return makeRef<Show>(); }
Show* Show::clone() const { return create(); }
// The reverse hides the node whatever its visibility was before Show ran; no earlier state is
// kept.
ActionInstant* Show::reverse() const { return Hide::create(); }
void Show::update(float) { m_target->setVisible(true); }

Hide* Hide::create() { return makeRef<Hide>(); }
Hide* Hide::clone() const { return create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }
void Hide::update(float) { m_target->setVisible(false); }

ToggleVisibility* ToggleVisibility::create() { return makeRef<ToggleVisibility>(); }
ToggleVisibility* ToggleVisibility::clone() const { return create(); }
ToggleVisibility* ToggleVisibility::reverse() const { return create(); }
void ToggleVisibility::update(float) { m_target->setVisible(!m_target->isVisible()); }

RemoveSelf* RemoveSelf::create(bool cleanup) { return makeRef<RemoveSelf>(cleanup); }
bool RemoveSelf::init(bool cleanup) {
    m_cleanup = cleanup;
    return true;
}
RemoveSelf* RemoveSelf::clone() const { return create(m_cleanup); }
// The target may be gone once this returns.
void RemoveSelf::update(float) { m_target->removeFromParentAndCleanup(m_cleanup); }

Place* Place::create(const Vec2& position) { return makeRef<Place>(position); }
bool Place::init(const Vec2& position) {
    m_position = position;
    return true;
}
Place* Place::clone() const { return create(m_position); }
void Place::update(float) { m_target->setPosition(m_position); }

CallFunc* CallFunc::create(std::function<void()> fn) { return makeRef<CallFunc>(std::move(fn)); }
bool CallFunc::init(std::function<void()> fn) {
    m_fn = std::move(fn);
    // An empty function makes init fail, so update can call m_fn without a check.
    return static_cast<bool>(m_fn);
}
// The function object is copied, so state it captured by value is separate in the clone.
CallFunc* CallFunc::clone() const { return create(m_fn); }
CallFunc* CallFunc::reverse() const { return clone(); }
void CallFunc::update(float) { m_fn(); }

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) { return makeRef<CallFuncN>(std::move(fn)); }
bool CallFuncN::init(std::function<void(Node*)> fn) {
    m_fn = std::move(fn);
    return static_cast<bool>(m_fn);
}
CallFuncN* CallFuncN::clone() const { return create(m_fn); }
CallFuncN* CallFuncN::reverse() const { return clone(); }
void CallFuncN::update(float) { m_fn(m_target); }

}  // namespace eng
