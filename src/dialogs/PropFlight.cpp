#include "dialogs/PropFlight.h"

#include "engine/Resets.h"

namespace PropFlight {
namespace {

Collector g_collector;

const eng::ResetRegistrar g_flightReset(
    "prop flight", [] { reset(); }, eng::reset_order::kGame, [] { return eng::describeValues(bool(g_collector)); });

}  // namespace

void install(Collector collector) { g_collector = std::move(collector); }

bool hasTarget() { return bool(g_collector); }

bool collect(eng::Sprite* picture) {
    if (!g_collector || !picture) return false;
    // A copy: the collector may install another while it runs.
    Collector collector = g_collector;
    collector(picture);
    return true;
}

void reset() { g_collector = nullptr; }

}  // namespace PropFlight
