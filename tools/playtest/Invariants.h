// What must hold whenever the board waits for a swap, and at the end of a
// run. Each check answers what broke, or nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class KernelGame;

namespace playtest {

// Every grid entry stands in its own cell, is a child of the board, and no
// piece stands in two cells.
std::optional<std::string> checkGrids(const KernelGame& board);
// No run is left on a board that waits for a swap.
std::optional<std::string> checkNoRunWhileWaiting(KernelGame& board);
// No playing cell is empty while a piece above it (or its column's spawn
// cell) could fall into it.
std::optional<std::string> checkNoReachableHole(const KernelGame& board);
// Nodes on the board outside the heads-up display.
size_t boardNodeCount(const KernelGame& board);
// How far the board has come: its pieces (cell, kind), the nodes on it
// outside the heads-up display, the score and the moves. Looping animations
// (the glow, a marker's arrows, the hint's blink) leave it as it is.
// A hash: equal for an unchanged board, and cheap, since a locked board is
// looked at every second of a run.
uint64_t progressSignature(const KernelGame& board);

// Limits of a run.
constexpr double kStuckSeconds = 60.0;
// Nodes the board may gain over its count when it first waited: a jam tile
// and a marker's share per cell, and a few effects still fading out.
constexpr size_t kNodeSlackPerCell = 2;
constexpr size_t kNodeSlack = 100;

}  // namespace playtest
