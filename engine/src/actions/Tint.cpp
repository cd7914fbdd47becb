/*
 * Shifts a node's color over time, each channel on its own. TintTo blends from the color at start
 * to a fixed color, while TintBy adds a signed amount per channel, scaled by t. Both compute from
 * the stored start color at every update, so rounding to bytes does not build up.
 */
#include "actions/ActionSupport.h"

namespace eng {

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return makeRef<TintTo>(duration, Color3B(r, g, b));
}
TintTo* TintTo::create(float duration, const Color3B& color) { return makeRef<TintTo>(duration, color); }
bool TintTo::init(float duration, const Color3B& color) {
    m_end = color;
    return initWithDuration(duration);
}
TintTo* TintTo::clone() const { return create(m_duration, m_end); }
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getColor();
}
void TintTo::update(float t) {
    using detail::lerp, detail::toByte;
    m_target->setColor(Color3B(toByte(lerp(m_start.r, m_end.r, t)), toByte(lerp(m_start.g, m_end.g, t)),
                               toByte(lerp(m_start.b, m_end.b, t))));
}

TintBy* TintBy::create(float duration, int16_t dr, int16_t dg, int16_t db) {
    return makeRef<TintBy>(duration, dr, dg, db);
}
bool TintBy::init(float duration, int16_t dr, int16_t dg, int16_t db) {
    m_dr = dr;
    m_dg = dg;
    m_db = db;
    return initWithDuration(duration);
}
TintBy* TintBy::clone() const { return create(m_duration, m_dr, m_dg, m_db); }
TintBy* TintBy::reverse() const {
    // Negation promotes to int, so each result is cast back to the parameter type.
    return create(m_duration, static_cast<int16_t>(-m_dr), static_cast<int16_t>(-m_dg), static_cast<int16_t>(-m_db));
}
void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getColor();
}
void TintBy::update(float t) {
    using detail::toByte;
    // The sum is made in float before toByte: a channel at 200 with a change of -100 comes to 150
    // at t = 0.5.
    m_target->setColor(Color3B(toByte(m_start.r + m_dr * t), toByte(m_start.g + m_dg * t),
                               toByte(m_start.b + m_db * t)));
}

}  // namespace eng
