// Where the screens lead. The level screens sit below the world map, the menus
// and the dialogs in the folder layering, so they cannot name them; those
// folders install their screens here once at launch (installGameScreens in
// app), and every change of scene between the level screens and the screens
// above them goes through these calls.
#pragma once

#include <functional>

namespace eng {
class Scene;
}

namespace SceneFlow {

// Screens built above the level folder.
enum class Screen { MainMenu, WorldMap, GetLives };

using SceneMaker = std::function<eng::Scene*()>;
// Opens the shop on `page` over the running scene at z-order `z`; false when
// it could not open.
using ShopOpener = std::function<bool(int page, int z)>;

void install(Screen screen, SceneMaker maker);
void installShop(ShopOpener opener);

// The new scene of `screen`; nothing when no maker is installed or it failed.
eng::Scene* create(Screen screen);
// Replaces the running scene with `screen`, through a fade of `fade` seconds
// when above 0. False (and the running scene stays) when it could not be made.
bool replace(Screen screen, float fade);
// Pushes `screen` over the running scene without a transition, so the one
// beneath keeps its state.
bool push(Screen screen);
bool openShop(int page, int z = 1000);

// The world map's one-shot flag: a win unlocked a new level; the map animates
// the unlock and clears it.
bool& unlockNewLevel();

// The one-shot flags back to their launch values. What is installed stays:
// it is wiring, not state.
void reset();

}  // namespace SceneFlow
