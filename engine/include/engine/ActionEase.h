// Eases: wrap an interval action and reshape its progress curve. Every ease
// maps 0 to 0 and 1 to 1 exactly, so an eased action still ends on its exact
// end value; in between some (back, elastic) leave [0, 1] on purpose.
#pragma once

#include "engine/Actions.h"

namespace eng {

class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    ActionInterval* getInnerAction() const { return m_inner; }
    // The eased value of progress t.
    virtual float ease(float t) const = 0;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    // Answers nothing for a missing action.
    bool init(ActionInterval* action);

protected:
    ActionInterval* m_inner = nullptr;
};

// Eases shaped by a rate (an exponent).
class EaseRateAction : public ActionEase {
public:
    bool init(ActionInterval* action, float rate);
    float getRate() const { return m_rate; }

protected:
    float m_rate = 2.f;
};

// Eases with an elastic period.
class EaseElastic : public ActionEase {
public:
    static constexpr float DEFAULT_PERIOD = 0.3f;
    bool init(ActionInterval* action, float period);
    float getPeriod() const { return m_period; }

protected:
    float m_period = DEFAULT_PERIOD;
};

// Reversing an "in" ease gives the "out" ease of the reversed action (the same
// curve played backwards) and the other way round; "in-out" stays itself.
#define ENG_DECLARE_EASE(Name)                      \
    class Name : public ActionEase {                \
    public:                                         \
        static Name* create(ActionInterval* action); \
        Name* clone() const override;               \
        ActionEase* reverse() const override;       \
        float ease(float t) const override;         \
    };
#define ENG_DECLARE_RATE_EASE(Name)                             \
    class Name : public EaseRateAction {                        \
    public:                                                     \
        static Name* create(ActionInterval* action, float rate); \
        Name* clone() const override;                           \
        ActionEase* reverse() const override;                   \
        float ease(float t) const override;                     \
    };
#define ENG_DECLARE_ELASTIC_EASE(Name)                                                  \
    class Name : public EaseElastic {                                                   \
    public:                                                                             \
        static Name* create(ActionInterval* action, float period = DEFAULT_PERIOD);     \
        Name* clone() const override;                                                   \
        ActionEase* reverse() const override;                                           \
        float ease(float t) const override;                                             \
    };

ENG_DECLARE_RATE_EASE(EaseIn)     // t^rate
ENG_DECLARE_RATE_EASE(EaseOut)    // t^(1/rate)
ENG_DECLARE_RATE_EASE(EaseInOut)  // t^rate halves joined at the middle
ENG_DECLARE_EASE(EaseSineIn)
ENG_DECLARE_EASE(EaseSineOut)
ENG_DECLARE_EASE(EaseSineInOut)
ENG_DECLARE_EASE(EaseBounceIn)
ENG_DECLARE_EASE(EaseBounceOut)
ENG_DECLARE_EASE(EaseBounceInOut)
ENG_DECLARE_ELASTIC_EASE(EaseElasticIn)
ENG_DECLARE_ELASTIC_EASE(EaseElasticOut)
ENG_DECLARE_ELASTIC_EASE(EaseElasticInOut)
ENG_DECLARE_EASE(EaseBackIn)  // pulls back before it goes
ENG_DECLARE_EASE(EaseBackOut)  // overshoots, then settles
ENG_DECLARE_EASE(EaseBackInOut)
ENG_DECLARE_EASE(EaseExponentialIn)
ENG_DECLARE_EASE(EaseExponentialOut)
ENG_DECLARE_EASE(EaseExponentialInOut)

#undef ENG_DECLARE_EASE
#undef ENG_DECLARE_RATE_EASE
#undef ENG_DECLARE_ELASTIC_EASE

}  // namespace eng
