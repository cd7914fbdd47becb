// Small helpers for the board's one-shot visuals: frame lists, frame
// animations that keep their length when the art is missing, sprites that play
// once and go, and delayed calls on a node.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace eng {
class FiniteTimeAction;
class Node;
class Sprite;
}  // namespace eng

// Frame names from a printf pattern with one number, first to last inclusive.
std::vector<std::string> numberedFrames(const char* pattern, int first, int last);

// Plays the frames once at `delay` per frame; without any of the frames it is
// a plain wait of the same length, so the logic timed on it stays on time.
eng::FiniteTimeAction* playFrames(const std::vector<std::string>& frames, float delay);
// The same frames looped for ever on `sprite` (nothing without art).
void loopFrames(eng::Sprite* sprite, const std::vector<std::string>& frames, float delay);

// A sprite (frame "null.png" unless given) on `parent` at `at`, z `z`, that
// waits `wait`, plays the frames once and removes itself. Answers the sprite
// (nothing without art).
eng::Sprite* playOnceAt(eng::Node* parent, eng::Vec2 at, int z, const std::vector<std::string>& frames,
                        float delay, float wait = 0.f, const std::string& firstFrame = "null.png");

// Runs `fn` on `node`'s clock after `seconds`.
void runAfter(eng::Node* node, float seconds, std::function<void()> fn);

// The seven frames of a candy machine's effect for its kind.
std::vector<std::string> machineFrames(int kind);
