/*
 * Waits for a duration; reversing gives a plain copy, as a wait is the same both ways.
 */
#include <algorithm>

#include "actions/ActionSupport.h"

namespace eng {

DelayTime* DelayTime::create(float duration) { return makeRef<DelayTime>(duration); }
bool DelayTime::init(float duration) { return initWithDuration(duration); }
DelayTime* DelayTime::clone() const { return create(m_duration); }
DelayTime* DelayTime::reverse() const { return clone(); }
// Falls short of the true remainder by TIME_EPSILON and stops at 0.
double DelayTime::secondsUntilChange() const { return std::max(0.0, m_duration - m_elapsed - TIME_EPSILON); }

}  // namespace eng
