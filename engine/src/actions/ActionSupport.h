// Helpers shared by the action implementations.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/Actions.h"
#include "engine/Node.h"

namespace eng::detail {

// Exact at both ends: t = 0 gives a, t = 1 gives b (a + (b - a) * t is not).
inline float lerp(float a, float b, float t) { return a * (1.f - t) + b * t; }
inline Vec2 lerp(const Vec2& a, const Vec2& b, float t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)}; }

// Eases may overshoot, so colour and opacity values are clamped.
inline uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// How close composites let a moment come to a part's end before it counts as
// reached. Their progress arrives as a float fraction of the whole, whose
// rounding grows with the length of the composite.
inline double boundaryTolerance(float totalDuration) {
    return ActionInterval::TIME_EPSILON * std::max(1.0, static_cast<double>(totalDuration));
}

// Places the target at start + offset. Moves running together add up: what
// the others changed since `previous` (our last placement) shifts our start.
inline void applyRelativeMove(Node* target, Vec2& start, Vec2& previous, const Vec2& offset) {
    start += target->getPosition() - previous;
    previous = start + offset;
    target->setPosition(previous);
}

// Starts a part if it is not running and applies progress t.
inline void runPart(FiniteTimeAction* part, PartState& state, Node* target, float t) {
    if (state != PartState::Running) {
        part->startWithTarget(target);
        state = PartState::Running;
    }
    part->update(t);
}

// Brings a part to its end (starting it first if it never ran) and stops it;
// a part already finished is left alone, so its call-backs run once.
inline void finishPart(FiniteTimeAction* part, PartState& state, Node* target) {
    if (state == PartState::Finished) return;
    if (state == PartState::Waiting) part->startWithTarget(target);
    // Marked first: a call-back may stop the composite, which must not stop the part again.
    state = PartState::Finished;
    part->update(1.f);
    part->stop();
}

// Retains each action as a part of a composite, ends and states unset.
inline std::vector<Part> retainParts(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<Part> parts;
    parts.reserve(actions.size());
    for (FiniteTimeAction* a : actions) {
        a->retain();
        parts.push_back(Part{a});
    }
    return parts;
}

inline void releaseParts(const std::vector<Part>& parts) {
    for (const Part& p : parts) p.action->release();
}

inline std::vector<FiniteTimeAction*> cloneAll(const std::vector<Part>& parts) {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(parts.size());
    for (const Part& p : parts) copies.push_back(p.action->clone());
    return copies;
}

// Sets every part back to waiting, as a fresh start finds them.
inline void resetParts(std::vector<Part>& parts) {
    for (Part& p : parts) p.state = PartState::Waiting;
}

// Stops the running parts of a composite and sets every part back to waiting.
inline void stopParts(std::vector<Part>& parts) {
    for (Part& p : parts) {
        if (p.state == PartState::Running) p.action->stop();
        p.state = PartState::Waiting;
    }
}

}  // namespace eng::detail
