// Every obstacle kind in one table: its layer, what it does to the candy under
// it, how runs, hits and boosters treat it, how it reacts and what it does at
// the end of a move. Map loading, the clear and settle steps, the booster
// tools and the level validator all read obstacles here; a new kind is a new
// row (and its picture).
#pragma once

class ObstacleBox;

namespace obstacle {

enum class Layer { Obstacle, Syrup };

// Cells that are not playing cells.
enum class Hole {
    None,
    FallThrough,  // gap: candies fall through it
    Solid,        // void: nothing passes
};

// The candy in the obstacle's cell.
enum class Under {
    Nothing,  // no candy stands there
    Held,     // a candy stays under it: it cannot be swapped but joins runs, and clearing it lifts the cover
    Free,     // a candy stands on it and moves freely (a floor)
};

// The end-of-move pass the kind takes part in.
enum class EndOfTurn { None, MachineFires, SyrupSoaks, MonsterEats };

// Which boosters reach it.
enum Booster : unsigned {
    kNoBooster = 0,
    kAimed = 1,   // the shovel, the bomb and the cleaner can be aimed at it
    kInArea = 2,  // the bomb's block and the cleaner's row hit it
    kHammer = 4,  // the hammer takes a layer off every one on the board
};

struct Kind {
    int first, last;  // the codes of the row
    const char* name;
    Layer layer;
    Hole hole;
    Under under;
    bool passesRuns;      // a run goes on through the candy under it
    bool directHitsOnly;  // a neighbour's clear does not reach it
    unsigned boosters;
    void (ObstacleBox::*reaction)();  // its answer to a hit; none for kinds without behaviour
    EndOfTurn endOfTurn;
    bool startsHidden;  // stays out of sight until something reveals it
    bool inMaps;        // a level map may place it (kinds without behaviour may not)
};

// The row of a kind; every int has one.
const Kind& kind(int code);

}  // namespace obstacle
