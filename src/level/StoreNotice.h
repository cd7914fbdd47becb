// Tells the player on screen what the store reported: a damaged save that was
// restored or only partly kept, or saves that keep failing. A dark band with
// one plain sentence over whatever scene runs, for a few seconds.
#pragma once

#include <string>

#include "engine/UserDefault.h"

namespace eng {
class Node;
}

class StoreNotice {
public:
    static constexpr float kSeconds = 6.f;
    static constexpr int kZOrder = 1000000;
    static constexpr int kTag = 19190;

    // The sentence shown for each problem.
    static const char* textFor(eng::UserDefault::Problem problem);
    // Makes the store report its problems here (those found already too).
    static void install();
    // Shows the band over the running scene now, or over the first one that
    // runs.
    static void show(const std::string& text);
    // The band on screen now, or nothing.
    static eng::Node* shown();
    // Forgets notices waiting for a scene (registered with the resets).
    static void reset();
};
