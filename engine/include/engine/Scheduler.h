// Timers: per-frame updates and interval callbacks, keyed per target. A target
// is any pointer (a node, or a singleton that lives across scenes). Scheduling
// or unscheduling from inside a callback is safe; a callback removed during the
// update is not called afterwards.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace eng {

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned REPEAT_FOREVER = 0xfffffffeu;

    Scheduler();
    ~Scheduler();

    // Calls back every `interval` seconds (0 = every frame) after `delay`;
    // `repeat` = extra calls after the first. When a frame spans several
    // intervals the callback runs once per interval passed, each time with dt =
    // the interval, so long frames do not lose ticks. Scheduling the same key on
    // the same target again replaces its interval, repeat and delay.
    void schedule(Callback callback, void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(Callback callback, void* target, float interval, bool paused, const std::string& key);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, void* target) const;

    // One per-frame update per target, called with the frame's dt. Lower
    // priority runs first; equal priorities run in the order they were added.
    // A `watching` update only looks at what input, a timer or another thread
    // changed (the store, say), all of which wake a waiting loop: it runs on
    // every frame there is but asks for none.
    void scheduleUpdate(Callback callback, void* target, int priority, bool paused, bool watching = false);
    void unscheduleUpdate(void* target);

    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Runs `fn` on the main thread at the start of the next update; safe to
    // call from any thread (the texture loader's arrivals use it).
    void performFunctionInMainThread(std::function<void()> fn);

    void setTimeScale(float scale);
    float getTimeScale() const;

    // Advances every timer by dt (scaled).
    void update(float dt);

    // True when an interval timer or per-frame update is active (not paused):
    // the desktop loop keeps drawing while something may change.
    bool hasActiveTimers() const;
    // Seconds of real time until the next interval timer fires: 0 while a
    // per-frame update (not a watching one) or a main-thread call is pending, below 0 when nothing
    // is scheduled at all. An idle desktop loop sleeps that long.
    double getTimeToNextTimer() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace eng
