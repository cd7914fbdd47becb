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
    m_actions.reserve(actions.size());
    for (FiniteTimeAction* a : actions) {
        a->retain();
        m_actions.push_back(a);
    }
    m_parts.assign(m_actions.size(), PartState::Waiting);
    return initWithDuration(longest);
}

Spawn::~Spawn() {
    for (FiniteTimeAction* a : m_actions) a->release();
}

Spawn* Spawn::clone() const { return create(detail::cloneAll(m_actions)); }

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (FiniteTimeAction* a : m_actions) {
        FiniteTimeAction* r = a->reverse();
        if (!r) return nullptr;
        // Played backwards, a shorter part starts late so that it still ends with the rest.
        const float lead = m_duration - a->getDuration();
        if (lead > ActionInterval::TIME_EPSILON) r = Sequence::create(DelayTime::create(lead), r);
        reversed.push_back(r);
    }
    return create(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_parts.assign(m_actions.size(), PartState::Waiting);
}

void Spawn::stop() {
    detail::stopParts(m_actions, m_parts);
    ActionInterval::stop();
}

void Spawn::update(float t) {
    RefPtr<Spawn> keep(this);  // a call-back may drop the last reference to this spawn
    Node* const target = m_target;
    const double now = static_cast<double>(t) * m_duration;
    const double tolerance = detail::boundaryTolerance(m_duration);
    for (size_t i = 0; i < m_actions.size(); ++i) {
        const double d = m_actions[i]->getDuration();
        // The longest part follows an ease's overshoot past t = 1 instead of ending.
        const bool overshooting = t > 1.f && d >= m_duration - tolerance;
        if (d <= ActionInterval::TIME_EPSILON || (now >= d - tolerance && !overshooting)) {
            if (m_parts[i] != PartState::Finished) detail::finishPart(m_actions[i], m_parts[i], target);
        } else {
            detail::runPart(m_actions[i], m_parts[i], target, static_cast<float>(now / d));
        }
        if (!m_target) return;  // stopped by a call-back
    }
}

}  // namespace eng
