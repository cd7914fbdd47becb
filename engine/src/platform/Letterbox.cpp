/*
 * Centres a frame in an output area at the largest scale that fits, and maps output points back
 * into the frame.
 */
#include "engine/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace eng {

Letterbox Letterbox::fit(const Size& frame, int outputWidth, int outputHeight) {
    Letterbox box;
    if (frame.width <= 0 || frame.height <= 0 || outputWidth <= 0 || outputHeight <= 0) return box;
    box.scale = std::min(float(outputWidth) / frame.width, float(outputHeight) / frame.height);
    // An 800x600 frame in 1920x1080 gets scale 1.8, so 1440x1080 at x 240; the clamp keeps a very
    // thin frame at least one pixel wide.
    box.width = std::clamp(int(std::lround(frame.width * box.scale)), 1, outputWidth);
    box.height = std::clamp(int(std::lround(frame.height * box.scale)), 1, outputHeight);
    box.x = (outputWidth - box.width) / 2;
    box.y = (outputHeight - box.height) / 2;
    return box;
}

Vec2 Letterbox::outputToFrame(const Vec2& output) const {
    return {(output.x - float(x)) / scale, (output.y - float(y)) / scale};
}

}  // namespace eng
