// Where the picture of a prop the player just got flies to. The world map
// installs its inventory button's collector while it is on screen; elsewhere
// nothing is installed and no picture flies.
#pragma once

#include <functional>

namespace eng {
class Sprite;
}

namespace PropFlight {

// Takes the picture over (it may re-parent it) and flies it home.
using Collector = std::function<void(eng::Sprite*)>;

// An empty collector removes the one installed.
void install(Collector collector);
bool hasTarget();
// Hands the picture to the collector; false (and the picture stays where it
// is) without one.
bool collect(eng::Sprite* picture);
void reset();

}  // namespace PropFlight
