/*
 * Turns a node over time. RotateTo takes the short way to a fixed angle, while RotateBy turns by
 * the full amount given, so 720 makes two complete turns.
 */
#include "actions/ActionSupport.h"

namespace eng {

RotateTo* RotateTo::create(float duration, float degrees) { return makeRef<RotateTo>(duration, degrees); }
bool RotateTo::init(float duration, float degrees) {
    m_end = degrees;
    return initWithDuration(duration);
}
RotateTo* RotateTo::clone() const { return create(m_duration, m_end); }
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
    // From 10 to 350 the plain difference is 340, which becomes -20, so the node turns back
    // through 0.
    m_diff = std::remainder(m_end - m_start, 360.f);  // the short way, within [-180, 180]
}
// In that example the turn would finish at -10, so the last step writes the requested 350 itself.
void RotateTo::update(float t) { m_target->setRotation(t >= 1.f ? m_end : m_start + m_diff * t); }

RotateBy* RotateBy::create(float duration, float degrees) { return makeRef<RotateBy>(duration, degrees); }
bool RotateBy::init(float duration, float degrees) {
    m_angle = degrees;
    return initWithDuration(duration);
}
RotateBy* RotateBy::clone() const { return create(m_duration, m_angle); }
RotateBy* RotateBy::reverse() const { return create(m_duration, -m_angle); }
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}
void RotateBy::update(float t) { m_target->setRotation(m_start + m_angle * t); }

}  // namespace eng
