// The one place the game reads the wall clock for calendar logic (daily
// counters, lives catch-up). Tests set a fixed moment instead of waiting.
#pragma once

#include <ctime>

class GameClock {
public:
    // Seconds since the epoch: the set moment, or the system clock.
    static time_t now();
    // Local calendar fields of now().
    static std::tm localNow();
    static void setNow(time_t moment);
    static void advance(long seconds);
    // Back to the system clock (the test fixture's reset).
    static void useSystemClock();
    static bool isOverridden();
};
