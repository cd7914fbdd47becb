/*
 * Changes the pace of another interval action by bending its progress. The wrapper takes over the
 * inner action's duration, keeps a reference to it, and passes start and stop on; each update()
 * runs the linear progress through ease() and hands the result to the inner update(). The curves
 * are plain functions of t, where one of an in/out pair is often the mirror image of the other,
 * and two macros turn them into classes. A successful init() must come first, because the other
 * calls use the inner action without checking it.
 */
#include "engine/ActionEase.h"

#include <cmath>

namespace eng {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kBackOvershoot = 1.70158;
// The in-out form halves its curve, so it needs a larger overshoot to look alike: 1.70158 dips
// about 0.1 below the start, while 2.5949 dips about 0.2, which halving brings back to 0.1.
constexpr double kBackInOutOvershoot = kBackOvershoot * 1.525;

double bounceOut(double t) {
    // Four parabolic arcs of falling height.
    constexpr double k = 7.5625, w = 2.75;
    // k is w squared, so the first arc reaches exactly 1 at t = 1 / w.
    if (t < 1 / w) return k * t * t;
    if (t < 2 / w) {
        // Moves t to the middle of this arc, where the height is lowest; the added constant makes
        // both arc ends reach 1. For t = 0.5, t becomes about -0.045 and the result is about
        // 0.766. The later arcs work the same way.
        t -= 1.5 / w;
        return k * t * t + 0.75;
    }
    if (t < 2.5 / w) {
        t -= 2.25 / w;
        return k * t * t + 0.9375;
    }
    t -= 2.625 / w;
    return k * t * t + 0.984375;
}
double bounceIn(double t) { return 1 - bounceOut(1 - t); }

// A decaying sine of the given period; the shift starts it at a zero crossing.
double elasticOut(double t, double period) {
    // At t = 0 the sine is -1 and cancels the + 1. At t = 1 a small remainder can stay, about
    // 0.0005 for a period of 0.3, which update() avoids by not easing the ends.
    return std::pow(2.0, -10 * t) * std::sin((t - period / 4) * 2 * kPi / period) + 1;
}
double elasticIn(double t, double period) { return 1 - elasticOut(1 - t, period); }

// Negative until t passes s / (s + 1), about 0.63 for the plain overshoot, so the inner action
// must accept progress below 0, and above 1 from backOut().
double backIn(double t, double s) { return t * t * ((s + 1) * t - s); }
double backOut(double t, double s) { return 1 - backIn(1 - t, s); }

// Gives 2^-10 rather than 0 at t = 0; the exact start comes from update().
double exponentialIn(double t) { return std::pow(2.0, 10 * (t - 1)); }
double exponentialOut(double t) { return 1 - std::pow(2.0, -10 * t); }

// In-out from an "in" curve: the first half eases in, the second mirrors it.
template <class F>
double inOut(double t, F in) {
    // With a square as the curve, 0.25 gives 0.125 and 0.75 gives 0.875. The halves join at 0.5
    // because the curve reaches 1 at its end.
    return t < 0.5 ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

}  // namespace

ActionEase::~ActionEase() {
    if (m_inner) m_inner->release();
}

bool ActionEase::init(ActionInterval* action) {
    if (!action) return false;
    m_inner = action;
    m_inner->retain();
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Only update() drives the inner action from here on; its step() is not called, so its own
    // elapsed time stays at zero.
    m_inner->startWithTarget(target);
}

void ActionEase::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The ends are passed through untouched so they stay exact.
    m_inner->update(t <= 0.f || t >= 1.f ? t : ease(t));
}

bool EaseRateAction::init(ActionInterval* action, float rate) {
    m_rate = rate;
    return ActionEase::init(action);
}

bool EaseElastic::init(ActionInterval* action, float period) {
    // elasticOut() divides by the period, so zero or less is replaced before it can get there.
    m_period = period > 0.f ? period : DEFAULT_PERIOD;
    return ActionEase::init(action);
}

// The formula is pasted in where `t` is a double and may read members. A reversed ease plays the
// reversed inner action with the partner curve; in-out curves name themselves as partner. If the
// inner action has no reverse, the answer is null.
#define ENG_DEFINE_EASE(Name, Reverse, formula)                                          \
    Name* Name::create(ActionInterval* action) { return makeRef<Name>(action); }       \
    Name* Name::clone() const { return create(m_inner->clone()); }                      \
    ActionEase* Name::reverse() const {                                                 \
        ActionInterval* r = m_inner->reverse();                                         \
        return r ? Reverse::create(r) : nullptr;                                        \
    }                                                                                   \
    float Name::ease(float time) const {                                                \
        const double t = time;                                                          \
        return static_cast<float>(formula);                                             \
    }
#define ENG_DEFINE_PARAM_EASE(Name, Reverse, param, formula)                                      \
    Name* Name::create(ActionInterval* action, float value) { return makeRef<Name>(action, value); } \
    Name* Name::clone() const { return create(m_inner->clone(), param); }                          \
    ActionEase* Name::reverse() const {                                                            \
        ActionInterval* r = m_inner->reverse();                                                    \
        return r ? Reverse::create(r, param) : nullptr;                                            \
    }                                                                                              \
    float Name::ease(float time) const {                                                           \
        const double t = time;                                                                     \
        return static_cast<float>(formula);                                                        \
    }

// For rate 2, EaseIn turns 0.5 into 0.25 and EaseOut turns 0.25 back into 0.5.
ENG_DEFINE_PARAM_EASE(EaseIn, EaseOut, m_rate, std::pow(t, m_rate))
ENG_DEFINE_PARAM_EASE(EaseOut, EaseIn, m_rate, std::pow(t, 1.0 / m_rate))
ENG_DEFINE_PARAM_EASE(EaseInOut, EaseInOut, m_rate, inOut(t, [this](double x) { return std::pow(x, m_rate); }))

ENG_DEFINE_EASE(EaseSineIn, EaseSineOut, 1 - std::cos(t * kPi / 2))
ENG_DEFINE_EASE(EaseSineOut, EaseSineIn, std::sin(t * kPi / 2))
ENG_DEFINE_EASE(EaseSineInOut, EaseSineInOut, (1 - std::cos(t * kPi)) / 2)

ENG_DEFINE_EASE(EaseBounceIn, EaseBounceOut, bounceIn(t))
ENG_DEFINE_EASE(EaseBounceOut, EaseBounceIn, bounceOut(t))
ENG_DEFINE_EASE(EaseBounceInOut, EaseBounceInOut, inOut(t, bounceIn))

ENG_DEFINE_PARAM_EASE(EaseElasticIn, EaseElasticOut, m_period, elasticIn(t, m_period))
ENG_DEFINE_PARAM_EASE(EaseElasticOut, EaseElasticIn, m_period, elasticOut(t, m_period))
ENG_DEFINE_PARAM_EASE(EaseElasticInOut, EaseElasticInOut, m_period,
                      inOut(t, [this](double x) { return elasticIn(x, m_period); }))

ENG_DEFINE_EASE(EaseBackIn, EaseBackOut, backIn(t, kBackOvershoot))
ENG_DEFINE_EASE(EaseBackOut, EaseBackIn, backOut(t, kBackOvershoot))
ENG_DEFINE_EASE(EaseBackInOut, EaseBackInOut, inOut(t, [](double x) { return backIn(x, kBackInOutOvershoot); }))

ENG_DEFINE_EASE(EaseExponentialIn, EaseExponentialOut, exponentialIn(t))
ENG_DEFINE_EASE(EaseExponentialOut, EaseExponentialIn, exponentialOut(t))
ENG_DEFINE_EASE(EaseExponentialInOut, EaseExponentialInOut, inOut(t, exponentialIn))

}  // namespace eng
