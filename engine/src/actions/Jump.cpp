/*
 * Moves a node along a straight line with a number of equal hops added to y. JumpBy works with a
 * distance from the start. JumpTo keeps a fixed landing point, works out that distance at each
 * start, and uses JumpBy's update until the end.
 */
#include "actions/ActionSupport.h"

namespace eng {

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return makeRef<JumpBy>(duration, delta, height, jumps);
}
bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps) {
    m_delta = delta;
    m_height = height;
    // Zero jumps gives a plain straight move, as the hop then stays 0; a negative count is treated
    // the same way.
    m_jumps = std::max(0, jumps);
    return initWithDuration(duration);
}
JumpBy* JumpBy::clone() const { return create(m_duration, m_delta, m_height, m_jumps); }
JumpBy* JumpBy::reverse() const { return create(m_duration, -m_delta, m_height, m_jumps); }
void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = m_previous = target->getPosition();
}
void JumpBy::update(float t) {
    // Each hop is a parabola 4h * f * (1 - f) over its own fraction f; whole
    // numbers of hops give f = 0, so the end lands exactly on the delta.
    const float f = std::fmod(t * static_cast<float>(m_jumps), 1.f);
    // With 2 jumps and a height of 40, t = 0.25 gives f = 0.5 and hop = 40, the peak of the first
    // hop.
    const float hop = m_height * 4.f * f * (1.f - f);
    detail::applyRelativeMove(m_target, m_start, m_previous, Vec2(m_delta.x * t, m_delta.y * t + hop));
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return makeRef<JumpTo>(duration, position, height, jumps);
}
bool JumpTo::init(float duration, const Vec2& position, float height, int jumps) {
    m_end = position;
    // The distance is unknown until there is a target, so it is zero here and set in
    // startWithTarget.
    return JumpBy::init(duration, Vec2::ZERO, height, jumps);
}
JumpTo* JumpTo::clone() const { return create(m_duration, m_end, m_height, m_jumps); }
void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    m_delta = m_end - target->getPosition();
}
void JumpTo::update(float t) {
    if (t >= 1.f)
        m_target->setPosition(m_end);
    else
        JumpBy::update(t);
}

}  // namespace eng
