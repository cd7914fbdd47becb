/*
 * Answers with the system time, or with the moment in g_moment while g_overridden is true. now
 * makes that choice and localNow builds on it, so calendar fields follow an override too.
 */
#include "storage/GameClock.h"
#include "engine/Resets.h"

namespace {
bool g_overridden = false;
time_t g_moment = 0;
// Back to the calendar clock.
const eng::ResetRegistrar g_clockReset(
    "game clock", [] { GameClock::useSystemClock(); }, eng::reset_order::kGame,
    [] { return eng::describeValues(g_overridden); });
}  // namespace

time_t GameClock::now() { return g_overridden ? g_moment : std::time(nullptr); }

std::tm GameClock::localNow() {
    const time_t t = now();
    std::tm fields{};
    localtime_r(&t, &fields);
    return fields;
}

void GameClock::setNow(time_t moment) {
    g_overridden = true;
    g_moment = moment;
}

void GameClock::advance(long seconds) {
    // Advancing a running clock first freezes it at the present: advance(3600) leaves it standing
    // one hour ahead.
    if (!g_overridden) setNow(std::time(nullptr));
    g_moment += seconds;
}

void GameClock::useSystemClock() {
    g_overridden = false;
    g_moment = 0;
}

bool GameClock::isOverridden() { return g_overridden; }
