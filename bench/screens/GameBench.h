// The shipped game, set up once for a benchmark program: the engine over the
// source tree's pictures, its screens linked as the game links them, the economy, a store in a temporary folder of its
// own, fixed random seeds, the board's sprite sheets loaded, and the game's
// log lines kept off the table.
#pragma once

namespace bench {

// The first call sets everything up; later calls do nothing.
void setUpGame();
// Frees the engine's resources and removes the store's folder (end of main,
// while every engine object still exists).
void tearDownGame();

}  // namespace bench
