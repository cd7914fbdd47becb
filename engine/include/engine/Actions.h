// The concrete actions: timed changes of a node (interval actions), one-shot
// changes (instant actions) and the composites that chain, overlap and repeat
// them.
//
// Timing is measured in game time and accumulated in double precision. A frame
// that brings an action within TIME_EPSILON of its duration counts as reaching
// it, so an action of 0.2 s stepped in 1/60 s frames ends on frame 12 with its
// exact end value, whatever rounding the float frame time carries.
#pragma once

#include <functional>
#include <type_traits>
#include <vector>

#include "engine/Action.h"
#include "engine/Types.h"

namespace eng {

namespace detail {
// Where a composite is with one of its parts.
enum class PartState : uint8_t { Waiting, Running, Finished };

// A part of a composite with what the composite knows of it, side by side:
// composites are stepped every frame, and one block per composite is
// fetched faster than one list for each of these.
struct Part {
    FiniteTimeAction* action = nullptr;  // retained by the composite
    double end = 0.0;                    // in a sequence: the cumulative end time
    PartState state = PartState::Waiting;
    bool delay = false;                  // a DelayTime: it changes nothing while it runs
};
}  // namespace detail

// --- bases ---------------------------------------------------------------

class ActionInterval : public FiniteTimeAction {
public:
    static constexpr double TIME_EPSILON = 1e-6;

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return nullptr; }

    void startWithTarget(Node* target) override;
    bool isDone() const override;
    // Adds dt to the elapsed time and applies the progress min(1, elapsed / duration).
    void step(float dt) override;
    // Game time since the start; may pass the duration by the part of the last frame beyond it.
    double getElapsed() const { return m_elapsed; }

protected:
    bool initWithDuration(float duration);
    double m_elapsed = 0.0;
};

// Happens at once: the first step applies it and the action is done.
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override { return nullptr; }

    void startWithTarget(Node* target) override;
    bool isDone() const override { return m_done; }
    void step(float dt) override;

private:
    bool m_done = false;
};

// --- instant actions -----------------------------------------------------

class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }
    Show* clone() const override;
    ActionInstant* reverse() const override;  // Hide
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    Hide* clone() const override;
    ActionInstant* reverse() const override;  // Show
    void update(float t) override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    bool init() { return true; }
    ToggleVisibility* clone() const override;
    ToggleVisibility* reverse() const override;
    void update(float t) override;
};

// Removes the target from its parent; with cleanup its actions and timers stop too.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);
    RemoveSelf* clone() const override;
    void update(float t) override;

private:
    bool m_cleanup = true;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position);
    Place* clone() const override;
    void update(float t) override;

private:
    Vec2 m_position;
};

class CallFunc : public ActionInstant {
public:
    // Answers nothing for an empty function.
    static CallFunc* create(std::function<void()> fn);
    bool init(std::function<void()> fn);
    CallFunc* clone() const override;
    CallFunc* reverse() const override;  // the same call
    void update(float t) override;

private:
    std::function<void()> m_fn;
};

// Like CallFunc, handing the target to the function.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    bool init(std::function<void(Node*)> fn);
    CallFuncN* clone() const override;
    CallFuncN* reverse() const override;
    void update(float t) override;

private:
    std::function<void(Node*)> m_fn;
};

// --- interval actions ----------------------------------------------------

// Moves by a delta. Moves running at the same time on one node add up: each
// applies only the change of its own contribution since its last update.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 m_delta;
    Vec2 m_start;
    Vec2 m_previous;
};

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 m_end;
    Vec2 m_start;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float m_endX = 1.f, m_endY = 1.f;
    float m_startX = 1.f, m_startY = 1.f;
};

// Multiplies the scale the target has when it starts.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float byX, float byY);
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;

private:
    float m_byX = 1.f, m_byY = 1.f;
};

// Turns the short way round to the given angle (degrees) and ends on it exactly.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float m_end = 0.f;
    float m_start = 0.f;
    float m_diff = 0.f;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float m_angle = 0.f;
    float m_start = 0.f;
};

// Moves by a delta along `jumps` parabolic hops of the given height. Adds up
// with other moves the way MoveBy does.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    bool init(float duration, const Vec2& delta, float height, int jumps);
    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 m_delta;
    float m_height = 0.f;
    int m_jumps = 1;
    Vec2 m_start;
    Vec2 m_previous;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    bool init(float duration, const Vec2& position, float height, int jumps);
    JumpTo* clone() const override;
    JumpTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 m_end;
};

// A cubic Bezier path. For BezierBy the points are relative to the start
// position, for BezierTo they are absolute.
struct BezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
};

class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    bool init(float duration, const BezierConfig& config);
    BezierBy* clone() const override;
    BezierBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierConfig m_config;  // relative to m_start while running
    Vec2 m_start;
    Vec2 m_previous;
};

class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    bool init(float duration, const BezierConfig& config);
    BezierTo* clone() const override;
    BezierTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    BezierConfig m_absolute;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t m_end = 255;
    uint8_t m_start = 255;
};

// Fades from the current opacity to 255.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 255); }
    FadeIn* clone() const override;
    FadeTo* reverse() const override;  // FadeOut
};

// Fades from the current opacity to 0.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 0); }
    FadeOut* clone() const override;
    FadeTo* reverse() const override;  // FadeIn
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    static TintTo* create(float duration, const Color3B& color);
    bool init(float duration, const Color3B& color);
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B m_end;
    Color3B m_start;
};

class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int16_t dr, int16_t dg, int16_t db);
    bool init(float duration, int16_t dr, int16_t dg, int16_t db);
    TintBy* clone() const override;
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    int16_t m_dr = 0, m_dg = 0, m_db = 0;
    Color3B m_start;
};

// Hides and shows the target `times` times; the visibility it had at the start
// comes back when the blink ends or is stopped.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int times);
    bool init(float duration, int times);
    Blink* clone() const override;
    Blink* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    int m_times = 1;
    bool m_originalVisible = true;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration);
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
    void update(float) override {}
    double secondsUntilChange() const override;
};

// --- composites ------------------------------------------------------------

// Runs its actions one after another. Time is carried across: the part of a
// frame left over when one action ends goes to the next, so a chain lands on
// the frame that crosses the sum of its durations. Each instant action in it
// (call-backs among them) runs once, in order; a stopped sequence runs none of
// the ones it has not reached.
class Sequence : public ActionInterval {
public:
    template <class... Ts>
        requires(sizeof...(Ts) > 0 && (std::is_convertible_v<Ts*, FiniteTimeAction*> && ...))
    static Sequence* create(Ts*... actions) {
        return create(std::vector<FiniteTimeAction*>{actions...});
    }
    // Answers nothing when an action is missing.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;

    Sequence* clone() const override;
    // The reversed actions in reverse order; nothing when one has no reverse.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // Until the end of a delay it waits in (no change for anything else).
    double secondsUntilChange() const override;

private:
    std::vector<detail::Part> m_parts;
    // Where the last frame stopped, and how many leading parts are finished:
    // long chains are not rescanned from their start every frame.
    size_t m_currentHint = 0;
    size_t m_finishedUpTo = 0;
};

// Runs its actions together; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    template <class... Ts>
        requires(sizeof...(Ts) > 0 && (std::is_convertible_v<Ts*, FiniteTimeAction*> && ...))
    static Spawn* create(Ts*... actions) {
        return create(std::vector<FiniteTimeAction*>{actions...});
    }
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;

    Spawn* clone() const override;
    // Each reversed, shorter ones delayed so they still end together.
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<detail::Part> m_parts;
};

// Runs an action `times` times in a row (time carried across runs).
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;

    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    FiniteTimeAction* getInnerAction() const { return m_inner; }

private:
    FiniteTimeAction* m_inner = nullptr;
    unsigned m_times = 1;
    unsigned m_completed = 0;
    bool m_innerRunning = false;
};

// Runs an action again and again until stopped (time carried across runs).
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    bool init(ActionInterval* action);
    ~RepeatForever() override;

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    bool runsForever() const override { return true; }
    double secondsUntilChange() const override;
    void step(float dt) override;
    ActionInterval* getInnerAction() const { return m_inner; }

private:
    ActionInterval* m_inner = nullptr;
};

}  // namespace eng
