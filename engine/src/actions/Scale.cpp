/*
 * Changes a node's x and y scale independently over time. ScaleTo runs from the scale read at
 * start to a fixed end. ScaleBy computes that end at start, by multiplying, and leaves the
 * interpolation to ScaleTo.
 */
#include "actions/ActionSupport.h"

namespace eng {

ScaleTo* ScaleTo::create(float duration, float scale) { return makeRef<ScaleTo>(duration, scale, scale); }
ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return makeRef<ScaleTo>(duration, scaleX, scaleY);
}
bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    m_endX = scaleX;
    m_endY = scaleY;
    return initWithDuration(duration);
}
ScaleTo* ScaleTo::clone() const { return create(m_duration, m_endX, m_endY); }
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}
void ScaleTo::update(float t) {
    m_target->setScaleX(detail::lerp(m_startX, m_endX, t));
    m_target->setScaleY(detail::lerp(m_startY, m_endY, t));
}

ScaleBy* ScaleBy::create(float duration, float scale) { return makeRef<ScaleBy>(duration, scale, scale); }
ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return makeRef<ScaleBy>(duration, scaleX, scaleY);
}
bool ScaleBy::init(float duration, float byX, float byY) {
    m_byX = byX;
    m_byY = byY;
    // The end scales of 1 are overwritten in startWithTarget, once the target's own scale is
    // known.
    return ScaleTo::init(duration, 1.f, 1.f);
}
// Made from the factors, since m_endX and m_endY depend on the last target.
ScaleBy* ScaleBy::clone() const { return create(m_duration, m_byX, m_byY); }
ScaleBy* ScaleBy::reverse() const { return create(m_duration, 1.f / m_byX, 1.f / m_byY); }
void ScaleBy::startWithTarget(Node* target) {
    // Has to come first, as it reads the start scale used below: a start of 2 with a factor of 1.5
    // ends at 3.
    ScaleTo::startWithTarget(target);
    m_endX = m_startX * m_byX;
    m_endY = m_startY * m_byY;
}

}  // namespace eng
