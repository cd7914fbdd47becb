#include <algorithm>

#include "actions/ActionSupport.h"

namespace eng {

using detail::PartState;

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) { return makeRef<Sequence>(actions); }

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    for (FiniteTimeAction* a : actions)
        if (!a) return false;
    m_parts = detail::retainParts(actions);
    double end = 0.0;
    for (detail::Part& part : m_parts) {
        end += part.action->getDuration();
        part.end = end;
        // Looked up once: how long the sequence stays quiet is asked every frame.
        part.delay = dynamic_cast<const DelayTime*>(part.action) != nullptr;
    }
    return initWithDuration(static_cast<float>(end));
}

Sequence::~Sequence() { detail::releaseParts(m_parts); }

Sequence* Sequence::clone() const { return create(detail::cloneAll(m_parts)); }

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = m_parts.rbegin(); it != m_parts.rend(); ++it) {
        FiniteTimeAction* r = it->action->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    detail::resetParts(m_parts);
    m_currentHint = m_finishedUpTo = 0;
}

void Sequence::stop() {
    detail::stopParts(m_parts);
    m_currentHint = m_finishedUpTo = 0;
    ActionInterval::stop();
}

double Sequence::secondsUntilChange() const {
    const size_t current = m_currentHint;
    if (current >= m_parts.size() || !m_parts[current].delay) return 0.0;
    return std::max(0.0, m_parts[current].end - detail::boundaryTolerance(m_duration) - m_elapsed);
}

void Sequence::update(float t) {
    RefPtr<Sequence> keep(this);  // a call-back may drop the last reference to this sequence
    Node* const target = m_target;
    detail::Part* const parts = m_parts.data();
    const size_t n = m_parts.size();
    const double now = static_cast<double>(t) * m_duration;
    const double tolerance = detail::boundaryTolerance(m_duration);
    const auto startOf = [&](size_t i) { return i == 0 ? 0.0 : parts[i - 1].end; };
    const auto isInstant = [&](size_t i) { return parts[i].end - startOf(i) <= ActionInterval::TIME_EPSILON; };

    // The first part not yet reached its end. While an ease overshoots past
    // t = 1 the last part stays current so it can follow the overshoot.
    // Ends only grow along the chain, so the part is found from where the
    // last frame was, back (an ease swung time back) or forward.
    size_t current = std::min(m_currentHint, n);
    while (current > 0 && (now < parts[current - 1].end - tolerance || (current == n && t > 1.f))) --current;
    while (current < n && now >= parts[current].end - tolerance && !(current + 1 == n && t > 1.f)) ++current;
    m_currentHint = current;

    // An ease can swing time back into a part already ended: rerun the timed
    // parts from there; instant ones (call-backs) never run twice.
    if (current < n && parts[current].state == PartState::Finished && !isInstant(current)) {
        for (size_t i = current; i < n; ++i) {
            if (parts[i].state == PartState::Running) parts[i].action->stop();
            if (parts[i].state == PartState::Running || !isInstant(i)) parts[i].state = PartState::Waiting;
        }
        m_finishedUpTo = std::min(m_finishedUpTo, current);
    }

    for (size_t i = m_finishedUpTo; i < current; ++i) {
        detail::finishPart(parts[i].action, parts[i].state, target);
        if (!m_target) return;  // stopped by a call-back: later parts must not run
        // Not advanced when a call-back restarted the chain meanwhile.
        if (m_finishedUpTo == i && parts[i].state == PartState::Finished) m_finishedUpTo = i + 1;
    }
    if (current < n && !isInstant(current)) {
        const double start = startOf(current);
        const float local = static_cast<float>((now - start) / (parts[current].end - start));
        detail::runPart(parts[current].action, parts[current].state, target, local);
    }
}

}  // namespace eng
