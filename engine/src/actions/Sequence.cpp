#include <algorithm>

#include "actions/ActionSupport.h"

namespace eng {

using detail::PartState;

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) { return makeRef<Sequence>(actions); }

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    for (FiniteTimeAction* a : actions)
        if (!a) return false;
    double end = 0.0;
    m_actions.reserve(actions.size());
    m_ends.reserve(actions.size());
    for (FiniteTimeAction* a : actions) {
        a->retain();
        m_actions.push_back(a);
        end += a->getDuration();
        m_ends.push_back(end);
    }
    m_parts.assign(m_actions.size(), PartState::Waiting);
    return initWithDuration(static_cast<float>(end));
}

Sequence::~Sequence() {
    for (FiniteTimeAction* a : m_actions) a->release();
}

Sequence* Sequence::clone() const { return create(detail::cloneAll(m_actions)); }

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = m_actions.rbegin(); it != m_actions.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_parts.assign(m_actions.size(), PartState::Waiting);
    m_currentHint = m_finishedUpTo = 0;
}

void Sequence::stop() {
    detail::stopParts(m_actions, m_parts);
    m_currentHint = m_finishedUpTo = 0;
    ActionInterval::stop();
}

double Sequence::secondsUntilChange() const {
    const size_t current = m_currentHint;
    if (current >= m_actions.size() || !dynamic_cast<const DelayTime*>(m_actions[current])) return 0.0;
    return std::max(0.0, m_ends[current] - detail::boundaryTolerance(m_duration) - m_elapsed);
}

void Sequence::update(float t) {
    RefPtr<Sequence> keep(this);  // a call-back may drop the last reference to this sequence
    Node* const target = m_target;
    const size_t n = m_actions.size();
    const double now = static_cast<double>(t) * m_duration;
    const double tolerance = detail::boundaryTolerance(m_duration);
    const auto startOf = [&](size_t i) { return i == 0 ? 0.0 : m_ends[i - 1]; };
    const auto isInstant = [&](size_t i) { return m_ends[i] - startOf(i) <= ActionInterval::TIME_EPSILON; };

    // The first part not yet reached its end. While an ease overshoots past
    // t = 1 the last part stays current so it can follow the overshoot.
    // Ends only grow along the chain, so the part is found from where the
    // last frame was, back (an ease swung time back) or forward.
    size_t current = std::min(m_currentHint, n);
    while (current > 0 && (now < m_ends[current - 1] - tolerance || (current == n && t > 1.f))) --current;
    while (current < n && now >= m_ends[current] - tolerance && !(current + 1 == n && t > 1.f)) ++current;
    m_currentHint = current;

    // An ease can swing time back into a part already ended: rerun the timed
    // parts from there; instant ones (call-backs) never run twice.
    if (current < n && m_parts[current] == PartState::Finished && !isInstant(current)) {
        for (size_t i = current; i < n; ++i) {
            if (m_parts[i] == PartState::Running) m_actions[i]->stop();
            if (m_parts[i] == PartState::Running || !isInstant(i)) m_parts[i] = PartState::Waiting;
        }
        m_finishedUpTo = std::min(m_finishedUpTo, current);
    }

    for (size_t i = m_finishedUpTo; i < current; ++i) {
        detail::finishPart(m_actions[i], m_parts[i], target);
        if (!m_target) return;  // stopped by a call-back: later parts must not run
        // Not advanced when a call-back restarted the chain meanwhile.
        if (m_finishedUpTo == i && m_parts[i] == PartState::Finished) m_finishedUpTo = i + 1;
    }
    if (current < n && !isInstant(current)) {
        const double start = startOf(current);
        const float local = static_cast<float>((now - start) / (m_ends[current] - start));
        detail::runPart(m_actions[current], m_parts[current], target, local);
    }
}

}  // namespace eng
