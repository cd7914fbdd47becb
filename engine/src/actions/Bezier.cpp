/*
 * Moves a node along a cubic curve over a duration. BezierBy treats the end and control points as
 * offsets from where the node stands at start. BezierTo keeps absolute points, turns them into
 * such offsets at each start, and then shares BezierBy's update until the end. The offset for a
 * time t is computed afresh from the curve, not summed frame by frame.
 */
#include "actions/ActionSupport.h"

namespace eng {

namespace {
// Cubic Bezier from 0 through control points b, c to d.
float bezierAt(float b, float c, float d, float t) {
    const float u = 1.f - t;
    return 3.f * u * u * t * b + 3.f * u * t * t * c + t * t * t * d;
}
}  // namespace

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    return makeRef<BezierBy>(duration, config);
}
bool BezierBy::init(float duration, const BezierConfig& config) {
    m_config = config;
    return initWithDuration(duration);
}
BezierBy* BezierBy::clone() const { return create(m_duration, m_config); }
BezierBy* BezierBy::reverse() const {
    // The same path walked from its end: points taken relative to the end, in reverse order.
    const BezierConfig& c = m_config;
    // With end (10, 0) and controls (2, 4) and (8, 4), the reverse has end (-10, 0) and controls
    // (-2, 4) and (-8, 4).
    return create(m_duration, {-c.endPosition, c.controlPoint_2 - c.endPosition, c.controlPoint_1 - c.endPosition});
}
void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = m_previous = target->getPosition();
}
void BezierBy::update(float t) {
    const BezierConfig& c = m_config;
    const Vec2 offset(bezierAt(c.controlPoint_1.x, c.controlPoint_2.x, c.endPosition.x, t),
                      bezierAt(c.controlPoint_1.y, c.controlPoint_2.y, c.endPosition.y, t));
    detail::applyRelativeMove(m_target, m_start, m_previous, offset);
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    return makeRef<BezierTo>(duration, config);
}
bool BezierTo::init(float duration, const BezierConfig& config) {
    // The absolute points are kept apart because m_config is overwritten at each start; clone has
    // to copy these.
    m_absolute = config;
    return BezierBy::init(duration, config);
}
BezierTo* BezierTo::clone() const { return create(m_duration, m_absolute); }
void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    const Vec2 p = target->getPosition();
    m_config = {m_absolute.endPosition - p, m_absolute.controlPoint_1 - p, m_absolute.controlPoint_2 - p};
}
void BezierTo::update(float t) {
    // The end is set outright, so rounding in the curve cannot leave the node slightly off it.
    if (t >= 1.f)
        m_target->setPosition(m_absolute.endPosition);
    else
        BezierBy::update(t);
}

}  // namespace eng
