/*
 * Moves a node in a straight line. MoveBy hands its share of the delta to applyRelativeMove along
 * with the start and previous positions, while MoveTo writes the position outright at each update,
 * replacing any other move made to the node in between.
 */
#include "actions/ActionSupport.h"

namespace eng {

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return makeRef<MoveBy>(duration, delta); }
bool MoveBy::init(float duration, const Vec2& delta) {
    m_delta = delta;
    return initWithDuration(duration);
}
MoveBy* MoveBy::clone() const { return create(m_duration, m_delta); }
MoveBy* MoveBy::reverse() const { return create(m_duration, -m_delta); }
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // m_previous is reset together with m_start, so nothing from an earlier run carries into the
    // next.
    m_start = m_previous = target->getPosition();
}
void MoveBy::update(float t) { detail::applyRelativeMove(m_target, m_start, m_previous, m_delta * t); }

MoveTo* MoveTo::create(float duration, const Vec2& position) { return makeRef<MoveTo>(duration, position); }
bool MoveTo::init(float duration, const Vec2& position) {
    m_end = position;
    return initWithDuration(duration);
}
MoveTo* MoveTo::clone() const { return create(m_duration, m_end); }
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}
void MoveTo::update(float t) { m_target->setPosition(detail::lerp(m_start, m_end, t)); }

}  // namespace eng
