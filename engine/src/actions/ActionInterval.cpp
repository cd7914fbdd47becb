#include <algorithm>

#include "engine/Actions.h"
#include "engine/Ref.h"

namespace eng {

bool ActionInterval::initWithDuration(float duration) {
    // A negative length means "at once", like zero.
    m_duration = duration > 0.f ? duration : 0.f;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0.0;
}

bool ActionInterval::isDone() const { return m_elapsed >= m_duration - TIME_EPSILON; }

void ActionInterval::step(float dt) {
    m_elapsed += dt;
    float t = 1.f;
    if (!isDone()) t = static_cast<float>(std::max(0.0, m_elapsed / m_duration));
    update(t);
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(float) {
    RefPtr<ActionInstant> keep(this);  // a call-back may drop the last reference to this action
    m_done = true;
    update(1.f);
}

}  // namespace eng
