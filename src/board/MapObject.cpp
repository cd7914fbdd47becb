/*
 * Turns the properties of one map object into a map code and a grid cell, or refuses it with a
 * reason. The name is checked first, then the coordinates, then the cell against the map size.
 * `out` is filled along the way, so it means something only when the result is true.
 */
#include "board/MapObject.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "board/BoardTypes.h"

namespace {

// The characters are checked by hand because strtol would skip leading blanks and stop quietly at
// trailing text.
bool wholeNumber(const std::string& text, int& out) {
    if (text.empty()) return false;
    size_t i = (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (i == text.size()) return false;
    for (size_t k = i; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9') return false;
    // strtol sets errno only on overflow, so an old value must go first. The explicit limits
    // matter where long is wider than int.
    errno = 0;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (errno == ERANGE || value < -2147483647L - 1 || value > 2147483647L) return false;
    out = int(value);
    return true;
}

// The coordinate as a finite number, or false.
bool coordinate(const eng::ValueMap& props, const char* key, double& out) {
    const eng::Value& v = eng::valueForKey(props, key);
    if (v.isNull()) return false;
    out = v.asDouble();
    return std::isfinite(out);
}

}  // namespace

bool readMapObject(const eng::ValueMap& props, int rows, int cols, MapObject& out, std::string& why) {
    const std::string name = eng::valueForKey(props, "name").asString();
    if (!wholeNumber(name, out.code)) {
        why = "name \"" + name + "\" is not a whole-number map code";
        return false;
    }
    double x = 0, y = 0;
    if (!coordinate(props, "x", x) || !coordinate(props, "y", y)) {
        why = "object \"" + name + "\" has no finite x and y";
        return false;
    }
    // Truncated before dividing, as the map content expects; only positions
    // near the map are converted at all.
    const double reach = (kMaxGrid + 2) * double(kCellSize);
    // Converting a double beyond int range is undefined, hence the test before the casts.
    const bool near = std::fabs(x) < reach && std::fabs(y) < reach;
    out.col = near ? int(x) / int(kCellSize) : -1;
    // Rows start one higher than columns: a y from 0 up to one cell gives row 1.
    out.row = near ? int(y) / int(kCellSize) + 1 : -1;
    if (out.row < 0 || out.row >= rows || out.col < 0 || out.col >= cols) {
        why = "object \"" + name + "\" at (" + std::to_string(x) + ", " + std::to_string(y) + ") lies off the map";
        return false;
    }
    return true;
}
