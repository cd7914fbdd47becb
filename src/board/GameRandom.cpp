/*
 * Wraps the process-wide rand48 generator, so any seeding or draw here affects every later draw.
 */
#include "board/GameRandom.h"
#include "engine/Resets.h"

#include <cstdlib>

#include "storage/GameClock.h"

namespace {
bool g_fixed = false;
long g_fixedSeed = 0;
// The board's draws start again from one seed, with no seed fixed.
const eng::ResetRegistrar g_randomReset(
    "game random",
    [] {
        GameRandom::clearFixedSeed();
        GameRandom::seed(1);
    },
    eng::reset_order::kGame, [] { return eng::describeValues(g_fixed); });
}  // namespace

void GameRandom::seedForNewBoard() { srand48(g_fixed ? g_fixedSeed : long(GameClock::now())); }

// Seeds at once and also remembers the seed, so each later seedForNewBoard restarts the same
// sequence.
void GameRandom::setFixedSeed(long seed) {
    g_fixed = true;
    g_fixedSeed = seed;
    srand48(seed);
}

void GameRandom::clearFixedSeed() { g_fixed = false; }
bool GameRandom::hasFixedSeed() { return g_fixed; }
void GameRandom::seed(long seed) { srand48(seed); }
long GameRandom::next() { return lrand48(); }
// For n of 0 or less it answers 0 without taking a draw, leaving the sequence unshifted.
int GameRandom::below(int n) { return n > 0 ? int(lrand48() % n) : 0; }
