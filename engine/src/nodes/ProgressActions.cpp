/*
 * Animates the percentage of a progress bar over time. One action runs from whatever the bar shows
 * at the start, the other between two fixed values; both updates end in the same helper, which
 * does nothing for a target that is not a ProgressTimer.
 */
#include "engine/ProgressActions.h"

#include "actions/ActionSupport.h"
#include "engine/ProgressTimer.h"

namespace eng {

namespace {
void setPercentage(Node* target, float from, float to, float t) {
    if (auto* bar = dynamic_cast<ProgressTimer*>(target)) bar->setPercentage(detail::lerp(from, to, t));
}
}  // namespace

ProgressTo* ProgressTo::create(float duration, float percent) { return makeRef<ProgressTo>(duration, percent); }

bool ProgressTo::init(float duration, float percent) {
    m_to = percent;
    return initWithDuration(duration);
}

// Copies the goal only, since the starting value belongs to a run.
ProgressTo* ProgressTo::clone() const { return create(m_duration, m_to); }

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read here and not in init, so changes made to the bar before the action starts are taken
    // into account.
    if (auto* bar = dynamic_cast<ProgressTimer*>(target)) m_from = bar->getPercentage();
}

void ProgressTo::update(float t) { setPercentage(m_target, m_from, m_to, t); }

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercent, float toPercent) {
    return makeRef<ProgressFromTo>(duration, fromPercent, toPercent);
}

bool ProgressFromTo::init(float duration, float fromPercent, float toPercent) {
    m_from = fromPercent;
    m_to = toPercent;
    return initWithDuration(duration);
}

ProgressFromTo* ProgressFromTo::clone() const { return create(m_duration, m_from, m_to); }

// Possible because both ends are known up front; swapping them runs the bar backwards.
ProgressFromTo* ProgressFromTo::reverse() const { return create(m_duration, m_to, m_from); }

void ProgressFromTo::update(float t) { setPercentage(m_target, m_from, m_to, t); }

}  // namespace eng
