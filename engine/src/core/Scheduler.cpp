/*
 * Runs per-frame callbacks and keyed timers on behalf of opaque target pointers, along with
 * functions queued from other threads. An update scales the time step, empties the queue, calls
 * the per-frame entries by priority and then ticks the timers in scheduling order. Callbacks may
 * schedule and unschedule freely, because removal only flags an entry and purge erases it once no
 * update is running. A small state per target holds its pause flag and counts its live entries.
 * Only the queue is locked; everything else has to stay on one thread.
 */
#include "engine/Scheduler.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace eng {
namespace {
// Frames of 1/60 s added up in floats drift by a few ulps; a timer that is
// due within this margin fires now rather than one frame late.
constexpr double kTimeEpsilon = 1e-4;

// elapsed first counts towards the delay, if there is one, and afterwards towards the interval.
struct Timer {
    Scheduler::Callback callback;
    void* target = nullptr;
    std::string key;
    double interval = 0;
    double delay = 0;
    double elapsed = 0;
    unsigned repeat = 0;
    unsigned timesExecuted = 0;
    bool useDelay = false;
    bool removed = false;

    bool forever() const { return repeat == Scheduler::REPEAT_FOREVER; }
    // repeat counts the firings after the first: with a repeat of 2 the timer is done once it has
    // fired three times.
    bool exhausted() const { return !forever() && timesExecuted > repeat; }
};

struct UpdateEntry {
    Scheduler::Callback callback;
    void* target = nullptr;
    int priority = 0;
    // Such an entry is called like the others, but getTimeToNextTimer does not treat it as work
    // that is due.
    bool watching = false;
    bool removed = false;
};

// Shared by all entries of one target. The counts cover only entries that are not flagged as
// removed, and show when the state can be dropped.
struct TargetState {
    bool paused = false;
    unsigned timers = 0;
    bool hasUpdate = false;
};
}  // namespace

struct Scheduler::Impl {
    // Timers in the order they were scheduled, so each frame runs them in a
    // fixed order. Removed entries are purged when no update is running.
    std::vector<std::shared_ptr<Timer>> timers;
    // Sorted by priority, ties by arrival.
    std::vector<std::shared_ptr<UpdateEntry>> updates;
    std::unordered_map<void*, TargetState> targets;
    // The frame's copy of `updates`, kept so a frame allocates nothing. Raw
    // pointers are enough: entries leave only through purge(), never while an
    // update runs.
    std::vector<UpdateEntry*> updateSnapshot;
    bool updating = false;
    float timeScale = 1.f;

    std::mutex queueMutex;
    std::vector<std::function<void()>> mainThreadQueue;

    bool paused(void* target) const {
        auto it = targets.find(target);
        return it != targets.end() && it->second.paused;
    }
    // A paused target keeps its state even without entries, so that whatever is scheduled for it
    // later stays paused too.
    void dropStateIfIdle(void* target) {
        auto it = targets.find(target);
        if (it != targets.end() && !it->second.paused && it->second.timers == 0 && !it->second.hasUpdate)
            targets.erase(it);
    }
    std::shared_ptr<Timer> findTimer(const std::string& key, void* target) const {
        for (const auto& t : timers)
            if (!t->removed && t->target == target && t->key == key) return t;
        return nullptr;
    }
    void removeTimer(Timer& t) {
        // The early return keeps the count right when a timer is removed twice, for example by its
        // own callback and then by its owner.
        if (t.removed) return;
        // Only flagged, because tick may be in the middle of this very timer; purge frees it
        // later.
        t.removed = true;
        auto it = targets.find(t.target);
        if (it != targets.end() && it->second.timers > 0) --it->second.timers;
        dropStateIfIdle(t.target);
    }
    void removeUpdate(UpdateEntry& u) {
        if (u.removed) return;
        u.removed = true;
        auto it = targets.find(u.target);
        if (it != targets.end()) it->second.hasUpdate = false;
        dropStateIfIdle(u.target);
    }
    void purge() {
        if (updating) return;
        std::erase_if(timers, [](const auto& t) { return t->removed; });
        std::erase_if(updates, [](const auto& u) { return u->removed; });
    }
    // Runs the timer for one frame; answers after it fired as often as the
    // elapsed time allows, or once it was removed or replaced.
    void tick(Timer& t, float dt) {
        auto fire = [&](float arg) {
            // Counted before the call, so the check for exhaustion afterwards includes this
            // firing. The result tells tick whether to go on: a callback that removes the timer or
            // pauses its target stops further firings in the same frame.
            ++t.timesExecuted;
            t.callback(arg);
            if (!t.removed && t.exhausted()) removeTimer(t);
            return !t.removed && !paused(t.target);
        };
        if (t.useDelay) {
            t.elapsed += dt;
            if (t.elapsed + kTimeEpsilon < t.delay) return;
            // Time beyond the delay counts towards the first interval. With a delay of 1, an
            // interval of 0.5 and 1.6 elapsed, it fires for the delay, fires once more and keeps
            // 0.1.
            t.elapsed -= t.delay;
            t.useDelay = false;
            if (!fire(float(t.delay))) return;
            // Without an interval the timer fires once per frame from now on, so there is nothing
            // to carry over.
            if (t.interval <= 0) {
                t.elapsed = 0;
                return;
            }
        } else if (t.interval <= 0) {
            // Passes the real frame time, as there is no fixed interval to report.
            fire(dt);
            return;
        } else {
            t.elapsed += dt;
        }
        // Catches up after a long frame: an interval of 0.1 and a step of 0.35 fire three times
        // and keep 0.05. The interval is above zero here, or the loop would not end. Firing within
        // the margin leaves elapsed slightly negative, so the next firing makes up for it.
        while (t.elapsed + kTimeEpsilon >= t.interval) {
            t.elapsed -= t.interval;
            if (!fire(float(t.interval))) return;
        }
    }
};

Scheduler::Scheduler() : m_impl(std::make_unique<Impl>()) {}
Scheduler::~Scheduler() = default;

void Scheduler::schedule(Callback callback, void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    if (!callback) return;
    // Replacing a timer keeps the one that may be running intact: the old entry
    // is retired and a fresh one starts counting from now.
    if (auto old = m_impl->findTimer(key, target)) m_impl->removeTimer(*old);
    auto t = std::make_shared<Timer>();
    t->callback = std::move(callback);
    t->target = target;
    t->key = key;
    // Negative intervals and delays count as zero.
    t->interval = interval > 0 ? interval : 0;
    t->repeat = repeat;
    t->delay = delay > 0 ? delay : 0;
    t->useDelay = delay > 0;
    m_impl->timers.push_back(t);
    TargetState& state = m_impl->targets[target];
    ++state.timers;
    // Can only switch the pause on: scheduling with paused false does not wake a target that is
    // already paused.
    if (paused) state.paused = true;
    m_impl->purge();
}

void Scheduler::schedule(Callback callback, void* target, float interval, bool paused, const std::string& key) {
    schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0.f, paused, key);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (auto t = m_impl->findTimer(key, target)) {
        m_impl->removeTimer(*t);
        m_impl->purge();
    }
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    return m_impl->findTimer(key, target) != nullptr;
}

void Scheduler::scheduleUpdate(Callback callback, void* target, int priority, bool paused, bool watching) {
    if (!callback) return;
    // A target has at most one per-frame entry, and the newest one wins.
    unscheduleUpdate(target);
    auto u = std::make_shared<UpdateEntry>();
    u->callback = std::move(callback);
    u->target = target;
    u->priority = priority;
    u->watching = watching;
    auto& list = m_impl->updates;
    // upper_bound places the entry behind those of equal priority, which keeps them in order of
    // arrival.
    auto pos = std::upper_bound(list.begin(), list.end(), priority,
                                [](int p, const std::shared_ptr<UpdateEntry>& e) { return p < e->priority; });
    list.insert(pos, u);
    TargetState& state = m_impl->targets[target];
    state.hasUpdate = true;
    if (paused) state.paused = true;
}

void Scheduler::unscheduleUpdate(void* target) {
    for (const auto& u : m_impl->updates)
        if (!u->removed && u->target == target) m_impl->removeUpdate(*u);
    m_impl->purge();
}

void Scheduler::unscheduleAllForTarget(void* target) {
    // A target without state has no live entries, so the scan of both lists can be skipped.
    if (m_impl->targets.find(target) == m_impl->targets.end()) return;
    // Removing only flags entries, so the list can be iterated while this happens.
    for (const auto& t : m_impl->timers)
        if (!t->removed && t->target == target) m_impl->removeTimer(*t);
    for (const auto& u : m_impl->updates)
        if (!u->removed && u->target == target) m_impl->removeUpdate(*u);
    m_impl->purge();
}

void Scheduler::unscheduleAll() {
    for (const auto& t : m_impl->timers) t->removed = true;
    for (const auto& u : m_impl->updates) u->removed = true;
    // The counts are reset here in one go, since the flags above were set without removeTimer and
    // removeUpdate. Paused targets keep their state and stay paused.
    for (auto it = m_impl->targets.begin(); it != m_impl->targets.end();) {
        it->second.timers = 0;
        it->second.hasUpdate = false;
        it = it->second.paused ? std::next(it) : m_impl->targets.erase(it);
    }
    m_impl->purge();
}

// Creates the state if need be, so a target can be paused before anything is scheduled for it.
void Scheduler::pauseTarget(void* target) { m_impl->targets[target].paused = true; }

void Scheduler::resumeTarget(void* target) {
    auto it = m_impl->targets.find(target);
    if (it == m_impl->targets.end()) return;
    it->second.paused = false;
    m_impl->dropStateIfIdle(target);
}

bool Scheduler::isTargetPaused(void* target) const { return m_impl->paused(target); }

void Scheduler::performFunctionInMainThread(std::function<void()> fn) {
    if (!fn) return;
    // The lock lets other threads hand over work, which runs at the start of the next update in
    // the order it was queued.
    std::lock_guard<std::mutex> lock(m_impl->queueMutex);
    m_impl->mainThreadQueue.push_back(std::move(fn));
}

void Scheduler::setTimeScale(float scale) { m_impl->timeScale = scale; }
float Scheduler::getTimeScale() const { return m_impl->timeScale; }

void Scheduler::update(float dt) {
    dt *= m_impl->timeScale;
    {
        std::vector<std::function<void()>> queued;
        {
            std::lock_guard<std::mutex> lock(m_impl->queueMutex);
            // Taking the whole queue first lets the functions run without the lock. They may queue
            // more work, which then waits for the next update.
            queued.swap(m_impl->mainThreadQueue);
        }
        for (auto& fn : queued) fn();
    }

    // Remembered so that an update called from within a callback leaves the flag set, and the
    // outer loops keep their entries until they are done.
    const bool wasUpdating = m_impl->updating;
    m_impl->updating = true;
    // Snapshots: entries added by a callback start next frame; removed ones
    // are skipped through their flag. A nested update takes a copy of its own.
    std::vector<UpdateEntry*> nested;
    std::vector<UpdateEntry*>& updates = wasUpdating ? nested : m_impl->updateSnapshot;
    updates.clear();
    for (const auto& u : m_impl->updates) updates.push_back(u.get());
    for (UpdateEntry* u : updates)
        if (!u->removed && !m_impl->paused(u->target)) u->callback(dt);

    // Timers added meanwhile go at the end, so the first `count` stay put.
    const size_t count = m_impl->timers.size();
    for (size_t i = 0; i < count; ++i) {
        // The plain pointer stays valid even if a callback schedules a timer and the vector moves
        // its storage, because the timer itself lives on the heap.
        Timer* t = m_impl->timers[i].get();
        if (!t->removed && !m_impl->paused(t->target)) m_impl->tick(*t, dt);
    }
    m_impl->updating = wasUpdating;
    m_impl->purge();
}

// Counts queued functions and unpaused entries, watching ones included, whatever the time scale
// is.
bool Scheduler::hasActiveTimers() const {
    {
        std::lock_guard<std::mutex> lock(m_impl->queueMutex);
        if (!m_impl->mainThreadQueue.empty()) return true;
    }
    for (const auto& t : m_impl->timers)
        if (!t->removed && !m_impl->paused(t->target)) return true;
    for (const auto& u : m_impl->updates)
        if (!u->removed && !m_impl->paused(u->target)) return true;
    return false;
}

// Answers in real seconds: 0 means there is work for the very next update, and -1 that nothing is
// pending.
double Scheduler::getTimeToNextTimer() const {
    {
        std::lock_guard<std::mutex> lock(m_impl->queueMutex);
        if (!m_impl->mainThreadQueue.empty()) return 0;
    }
    for (const auto& u : m_impl->updates)
        if (!u->removed && !u->watching && !m_impl->paused(u->target)) return 0;
    double next = -1;
    for (const auto& t : m_impl->timers) {
        if (t->removed || m_impl->paused(t->target)) continue;
        const double span = t->useDelay ? t->delay : t->interval;
        // Takes off the same margin that tick allows, so the answer matches the moment the timer
        // would really fire.
        double due = std::max(0.0, span - t->elapsed - kTimeEpsilon);
        // Converts to real time: 0.5 left on the timer at a time scale of 2 is due in 0.25.
        if (m_impl->timeScale > 0) due /= m_impl->timeScale;
        next = next < 0 ? due : std::min(next, due);
    }
    // A stopped clock never brings a timer closer.
    if (m_impl->timeScale <= 0 && next > 0) return -1;
    return next;
}

}  // namespace eng
