/*
 * Fades a node's opacity from the value it has at start to a fixed end value. FadeIn and FadeOut
 * are each other's reverse and carry over just the duration.
 */
#include "actions/ActionSupport.h"

namespace eng {

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return makeRef<FadeTo>(duration, opacity); }
bool FadeTo::init(float duration, uint8_t opacity) {
    m_end = opacity;
    return initWithDuration(duration);
}
FadeTo* FadeTo::clone() const { return create(m_duration, m_end); }
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at start, not at creation, so a rerun or a fade later in a chain begins from the
    // opacity at that moment.
    m_start = target->getOpacity();
}
void FadeTo::update(float t) { m_target->setOpacity(detail::toByte(detail::lerp(m_start, m_end, t))); }

FadeIn* FadeIn::create(float duration) { return makeRef<FadeIn>(duration); }
FadeIn* FadeIn::clone() const { return create(m_duration); }
FadeTo* FadeIn::reverse() const { return FadeOut::create(m_duration); }

FadeOut* FadeOut::create(float duration) { return makeRef<FadeOut>(duration); }
FadeOut* FadeOut::clone() const { return create(m_duration); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(m_duration); }

}  // namespace eng
