#include "actions/ActionSupport.h"

namespace eng {

using detail::PartState;

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) { return makeRef<Spawn>(actions); }

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0.f;
    for (FiniteTimeAction* a : actions) {
        if (!a) return false;
        longest = std::max(longest, a->getDuration());
    }
    m_parts = detail::retainParts(actions);
    return initWithDuration(longest);
}

Spawn::~Spawn() { detail::releaseParts(m_parts); }

Spawn* Spawn::clone() const { return create(detail::cloneAll(m_parts)); }

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (const detail::Part& part : m_parts) {
        FiniteTimeAction* r = part.action->reverse();
        if (!r) return nullptr;
        // Played backwards, a shorter part starts late so that it still ends with the rest.
        const float lead = m_duration - part.action->getDuration();
        if (lead > ActionInterval::TIME_EPSILON) r = Sequence::create(DelayTime::create(lead), r);
        reversed.push_back(r);
    }
    return create(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    detail::resetParts(m_parts);
}

void Spawn::stop() {
    detail::stopParts(m_parts);
    ActionInterval::stop();
}

void Spawn::update(float t) {
    RefPtr<Spawn> keep(this);  // a call-back may drop the last reference to this spawn
    Node* const target = m_target;
    const double now = static_cast<double>(t) * m_duration;
    const double tolerance = detail::boundaryTolerance(m_duration);
    for (detail::Part& part : m_parts) {
        const double d = part.action->getDuration();
        // The longest part follows an ease's overshoot past t = 1 instead of ending.
        const bool overshooting = t > 1.f && d >= m_duration - tolerance;
        if (d <= ActionInterval::TIME_EPSILON || (now >= d - tolerance && !overshooting)) {
            if (part.state != PartState::Finished) detail::finishPart(part.action, part.state, target);
        } else {
            detail::runPart(part.action, part.state, target, static_cast<float>(now / d));
        }
        if (!m_target) return;  // stopped by a call-back
    }
}

}  // namespace eng
