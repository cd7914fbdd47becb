// Actions that move a ProgressTimer's percentage over time. On any other
// target they do nothing.
#pragma once

#include "engine/Actions.h"

namespace eng {

// From the bar's percentage at the start to `percent`.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);
    bool init(float duration, float percent);
    ProgressTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float m_from = 0.f;
    float m_to = 0.f;
};

class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercent, float toPercent);
    bool init(float duration, float fromPercent, float toPercent);
    ProgressFromTo* clone() const override;
    ProgressFromTo* reverse() const override;
    void update(float t) override;

protected:
    float m_from = 0.f;
    float m_to = 0.f;
};

}  // namespace eng
