// What makes the world map lively without any game effect: looping frame
// animations standing on the pages, and sweets drifting over the map.
#pragma once

#include <vector>

#include "engine/Types.h"

namespace eng {
class Node;
}

namespace MapDecorations {

// Marks the decorations, so a page out of view can pause them.
inline constexpr int kTag = 7001;
// How often a new flight of drifting sweets starts, and its rounds.
inline constexpr float kDriftInterval = 2.0f;
inline constexpr int kDriftRounds = 10;

// Adds the looping animations to the page groups (one group a page, bottom
// first, positions in map design units scaled by `s`).
void addToPages(const std::vector<eng::Node*>& pages, float s);
// One flight: each round two sweets drifting sideways and one falling, at
// random places of `area` (container coordinates); each goes when it is done.
void spawnDrift(eng::Node* map, const eng::Rect& area);

}  // namespace MapDecorations
