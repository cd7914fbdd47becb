/*
 * Keeps one maker per screen and one shop opener, and turns a request for a screen into a change
 * of scene. replace and push both build the scene through create first and touch the director only
 * when that worked. The makers must be installed before the first request; until then a request is
 * logged and refused.
 */
#include "level/SceneFlow.h"
#include "engine/Resets.h"

#include <array>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace SceneFlow {
namespace {

constexpr const char* kScreenNames[] = {"main menu", "world map", "get-lives screen"};
// Indexed by the value of Screen, as is kScreenNames: a new screen needs a place in both, in the
// enum's order.
std::array<SceneMaker, 3> g_makers;
ShopOpener g_shop;
bool g_unlockNewLevel = false;
// The installed screens stay: the program installs them once.
const eng::ResetRegistrar g_flowReset(
    "scene flow", [] { reset(); }, eng::reset_order::kGame, [] { return eng::describeValues(g_unlockNewLevel); });

}  // namespace

void install(Screen screen, SceneMaker maker) { g_makers[size_t(screen)] = std::move(maker); }

void installShop(ShopOpener opener) { g_shop = std::move(opener); }

eng::Scene* create(Screen screen) {
    const SceneMaker& maker = g_makers[size_t(screen)];
    eng::Scene* scene = maker ? maker() : nullptr;
    if (!scene) eng::log("scene flow: no %s to open", kScreenNames[size_t(screen)]);
    return scene;
}

bool replace(Screen screen, float fade) {
    eng::Scene* scene = create(screen);
    if (!scene) return false;
    eng::Director* director = eng::Director::getInstance();
    if (fade > 0.f)
        director->replaceScene(eng::TransitionFade::create(fade, scene));
    else
        director->replaceScene(scene);
    return true;
}

bool push(Screen screen) {
    eng::Scene* scene = create(screen);
    if (!scene) return false;
    eng::Director::getInstance()->pushScene(eng::TransitionFade::create(0.f, scene));
    return true;
}

bool openShop(int page, int z) {
    // An empty opener is tested before it is called, since calling an empty std::function throws.
    if (g_shop && g_shop(page, z)) return true;
    eng::log("scene flow: no shop to open on page %d", page);
    return false;
}

bool& unlockNewLevel() { return g_unlockNewLevel; }

void reset() { g_unlockNewLevel = false; }

}  // namespace SceneFlow
