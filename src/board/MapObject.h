// One object of a level map's "object" group, read the way the board places
// it: the name a map code, the position a cell. The level check reads objects
// through the same function.
#pragma once

#include <string>

#include "engine/Value.h"

struct MapObject {
    int code = 0;
    int row = 0;
    int col = 0;
};

// False, with the reason, for a name that is not a whole number within int
// range (no fraction, no exponent, nothing after the digits) or a position
// that is missing, not finite, or off a map of `rows` x `cols` cells.
bool readMapObject(const eng::ValueMap& props, int rows, int cols, MapObject& out, std::string& why);
