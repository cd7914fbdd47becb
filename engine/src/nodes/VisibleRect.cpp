/*
 * Gives the visible area and its anchor points in the Director's coordinates. Each call asks the
 * Director again, so results follow a change of the visible area, and callers that store a point
 * must fetch it anew.
 */
#include "engine/VisibleRect.h"

#include "engine/Director.h"

namespace eng {

Rect VisibleRect::getVisibleRect() {
    const Director* d = Director::getInstance();
    return Rect(d->getVisibleOrigin(), d->getVisibleSize());
}

// Depends on width alone: a visible width of 1200 gives 1.5.
float VisibleRect::getScale() { return getVisibleRect().size.width / 800.f; }

Vec2 VisibleRect::center() {
    const Rect r = getVisibleRect();
    return Vec2(r.getMidX(), r.getMidY());
}

Vec2 VisibleRect::left() {
    const Rect r = getVisibleRect();
    return Vec2(r.getMinX(), r.getMidY());
}

Vec2 VisibleRect::right() {
    const Rect r = getVisibleRect();
    return Vec2(r.getMaxX(), r.getMidY());
}

Vec2 VisibleRect::top() {
    const Rect r = getVisibleRect();
    // y grows upwards, so the top edge is the maximum y and the bottom edge the minimum.
    return Vec2(r.getMidX(), r.getMaxY());
}

Vec2 VisibleRect::bottom() {
    const Rect r = getVisibleRect();
    return Vec2(r.getMidX(), r.getMinY());
}

Vec2 VisibleRect::leftTop() {
    const Rect r = getVisibleRect();
    return Vec2(r.getMinX(), r.getMaxY());
}

Vec2 VisibleRect::rightTop() {
    const Rect r = getVisibleRect();
    return Vec2(r.getMaxX(), r.getMaxY());
}

Vec2 VisibleRect::leftBottom() { return getVisibleRect().origin; }

Vec2 VisibleRect::rightBottom() {
    const Rect r = getVisibleRect();
    return Vec2(r.getMaxX(), r.getMinY());
}

}  // namespace eng
