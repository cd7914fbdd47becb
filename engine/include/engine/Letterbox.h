// Where the game's frame sits inside a window of any size: scaled uniformly to
// fit, centred, with bars on the two sides that are too long. The frame keeps
// its aspect, so the design resolution's policy still holds after a resize.
#pragma once

#include "engine/Types.h"

namespace eng {

struct Letterbox {
    // The frame's rectangle in output pixels (y down), whole pixels.
    int x = 0, y = 0, width = 0, height = 0;
    // Output pixels per frame pixel.
    float scale = 1.f;

    static Letterbox fit(const Size& frame, int outputWidth, int outputHeight);
    // Output pixel (y down) -> frame pixel (y down), as Director::convertFrameToDesign expects.
    Vec2 outputToFrame(const Vec2& output) const;
};

}  // namespace eng
