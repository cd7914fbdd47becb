// Points of the visible part of the design screen (from the director's
// visible origin and size) and the scale for full-screen pictures.
#pragma once

#include "engine/Types.h"

namespace eng {

class VisibleRect {
public:
    // Visible width / 800: full-screen pictures are drawn for an 800-wide screen.
    static float getScale();
    static Rect getVisibleRect();
    static Vec2 center();
    static Vec2 left();
    static Vec2 right();
    static Vec2 top();
    static Vec2 bottom();
    static Vec2 leftTop();
    static Vec2 rightTop();
    static Vec2 leftBottom();
    static Vec2 rightBottom();
};

}  // namespace eng
