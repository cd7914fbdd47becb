// The looping highlight a booster puts on the candies and obstacles it would
// act on: a child sprite with tag 100 at the piece's centre.
#pragma once

namespace eng {
class Node;
class Sprite;
}  // namespace eng

namespace tooltip {

constexpr int kTag = 100;

// Adding it twice has no effect.
void add(eng::Sprite* piece);
void remove(eng::Node* piece);
bool carries(const eng::Node* piece);

}  // namespace tooltip
