#include "actions/ActionSupport.h"

namespace eng {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) { return makeRef<Repeat>(action, times); }

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action) return false;
    m_inner = action;
    m_inner->retain();
    m_times = times;
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

Repeat::~Repeat() {
    if (m_inner) m_inner->release();
}

Repeat* Repeat::clone() const { return create(m_inner->clone(), m_times); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = m_inner->reverse();
    return r ? create(r, m_times) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_completed = 0;
    m_innerRunning = false;
}

void Repeat::stop() {
    if (m_innerRunning) m_inner->stop();
    m_innerRunning = false;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (m_times == 0) return;
    RefPtr<Repeat> keep(this);  // a call-back may drop the last reference to this action
    Node* const target = m_target;
    const double d = m_inner->getDuration();
    const double now = static_cast<double>(t) * m_duration;

    unsigned passed;  // runs that have reached their end by now
    if (d <= ActionInterval::TIME_EPSILON)
        passed = t >= 1.f ? m_times : 0;
    else
        passed = static_cast<unsigned>(
            std::clamp(std::floor((now + detail::boundaryTolerance(m_duration)) / d), 0.0, double(m_times)));
    if (t > 1.f && passed == m_times) passed = m_times - 1;  // an overshooting ease stays in the last run

    if (passed < m_completed) {  // an ease swung time back: redo from that run
        if (m_innerRunning) m_inner->stop();
        m_innerRunning = false;
        m_completed = passed;
    }
    while (m_completed < passed) {
        if (!m_innerRunning) m_inner->startWithTarget(target);
        m_innerRunning = false;  // cleared first: a call-back may stop this action
        m_inner->update(1.f);
        m_inner->stop();
        ++m_completed;
        if (!m_target) return;  // stopped by a call-back
    }
    if (m_completed < m_times && d > ActionInterval::TIME_EPSILON) {
        if (!m_innerRunning) {
            m_inner->startWithTarget(target);
            m_innerRunning = true;
        }
        m_inner->update(static_cast<float>((now - m_completed * d) / d));
    }
}

RepeatForever* RepeatForever::create(ActionInterval* action) { return makeRef<RepeatForever>(action); }

bool RepeatForever::init(ActionInterval* action) {
    if (!action) return false;
    m_inner = action;
    m_inner->retain();
    return true;
}

RepeatForever::~RepeatForever() {
    if (m_inner) m_inner->release();
}

RepeatForever* RepeatForever::clone() const { return create(m_inner->clone()); }

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = m_inner->reverse();
    return r ? create(r) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
    m_inner->stop();
    Action::stop();
}

double RepeatForever::secondsUntilChange() const { return m_inner->secondsUntilChange(); }

void RepeatForever::step(float dt) {
    RefPtr<RepeatForever> keep(this);  // a call-back may drop the last reference to this action
    m_inner->step(dt);
    // The part of the frame beyond the end of a run goes to the next run.
    while (m_target && m_inner->isDone()) {
        const double leftover = m_inner->getElapsed() - m_inner->getDuration();
        m_inner->stop();
        m_inner->startWithTarget(m_target);
        // A run of no length goes once per frame, not endlessly.
        if (m_inner->getDuration() <= ActionInterval::TIME_EPSILON) break;
        m_inner->step(static_cast<float>(std::max(0.0, leftover)));
    }
}

}  // namespace eng
