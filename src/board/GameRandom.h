// The board's random generator: the POSIX rand48 family, seeded with the time
// whenever a board is built. Tests, tools and replays fix the seed here, the
// one place that seeds it, so a level plays the same way every time.
#pragma once

class GameRandom {
public:
    // Called when a board is built: the fixed seed if one is set, else the
    // current time in seconds.
    static void seedForNewBoard();
    // Every later board (and the draws in between) starts from this seed.
    static void setFixedSeed(long seed);
    static void clearFixedSeed();
    static bool hasFixedSeed();
    static void seed(long seed);
    // A draw from 0 to 2^31 - 1.
    static long next();
    // next() % n, for n > 0.
    static int below(int n);
};
