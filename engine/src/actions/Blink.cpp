/*
 * Blinks a node by switching its visibility through equal slices of the duration, and puts back
 * the visibility read at start when the run ends or is stopped.
 */
#include "actions/ActionSupport.h"

namespace eng {

Blink* Blink::create(float duration, int times) { return makeRef<Blink>(duration, times); }
bool Blink::init(float duration, int times) {
    m_times = std::max(0, times);
    return initWithDuration(duration);
}
Blink* Blink::clone() const { return create(m_duration, m_times); }
Blink* Blink::reverse() const { return clone(); }
void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_originalVisible = target->isVisible();
}
void Blink::stop() {
    // Restored before the base stop, while m_target is still at hand.
    if (m_target) m_target->setVisible(m_originalVisible);
    ActionInterval::stop();
}
void Blink::update(float t) {
    // Zero blinks leaves here, before the division by m_times. With 2 blinks the slice is 0.5, so
    // t = 0.1 is hidden and t = 0.3 is shown.
    if (t >= 1.f || m_times == 0) {
        m_target->setVisible(m_originalVisible);
        return;
    }
    // Each blink is hidden for its first half, shown for its second.
    const float slice = 1.f / static_cast<float>(m_times);
    m_target->setVisible(std::fmod(t, slice) >= slice * 0.5f);
}

}  // namespace eng
