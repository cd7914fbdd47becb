/*
 * Keeps the stack of clip rectangles and builds the textured quads that nodes draw. Each pushed
 * clip is already cut to the one around it, so the top entry alone decides what shows. makeQuad is
 * separate from that state: it maps a rectangle to world corners and a pixel region to texture
 * coordinates.
 */
#include "engine/Renderer.h"

#include <algorithm>
#include <utility>

#include "engine/Texture2D.h"

namespace eng {

void Renderer::pushClip(const Rect& designRect) {
    Rect r = designRect;
    if (const Rect* outer = currentClip()) {
        const float x0 = std::max(r.getMinX(), outer->getMinX()), x1 = std::min(r.getMaxX(), outer->getMaxX());
        const float y0 = std::max(r.getMinY(), outer->getMinY()), y1 = std::min(r.getMaxY(), outer->getMaxY());
        // Clips that do not meet get size 0 instead of a negative one. An outer span of 0 to 100
        // and an inner one of 80 to 150 leave 80 to 100.
        r = Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
    }
    // Pushed even when empty, so that each push still has its matching pop.
    m_clips.push_back(r);
    clipChanged();
}

void Renderer::popClip() {
    if (m_clips.empty()) return;
    m_clips.pop_back();
    clipChanged();
}

bool Renderer::clippedAway(const Quad& quad) const {
    const Rect* clip = currentClip();
    if (!clip) return false;
    // Compares the bounding box of the corners, so a turned quad may be kept although only its box
    // meets the clip, but one that shows is not dropped.
    float x0 = quad.v[0].pos.x, x1 = x0, y0 = quad.v[0].pos.y, y1 = y0;
    for (const QuadVertex& v : quad.v) {
        x0 = std::min(x0, v.pos.x);
        x1 = std::max(x1, v.pos.x);
        y0 = std::min(y0, v.pos.y);
        y1 = std::max(y1, v.pos.y);
    }
    // Touching an edge is not showing anything.
    return clip->size.width <= 0 || clip->size.height <= 0 || x1 <= clip->getMinX() || x0 >= clip->getMaxX() ||
           y1 <= clip->getMinY() || y0 >= clip->getMaxY();
}

Quad makeQuad(const AffineTransform& nodeToWorld, const Rect& drawRect, const Texture2D* texture,
              const Rect& region, bool rotated, bool flipX, bool flipY) {
    Quad q;
    const float x0 = drawRect.getMinX(), x1 = drawRect.getMaxX();
    const float y0 = drawRect.getMinY(), y1 = drawRect.getMaxY();
    q.v[0].pos = nodeToWorld.apply(Vec2(x0, y0));
    q.v[1].pos = nodeToWorld.apply(Vec2(x1, y0));
    q.v[2].pos = nodeToWorld.apply(Vec2(x0, y1));
    q.v[3].pos = nodeToWorld.apply(Vec2(x1, y1));

    // Plain colour quads stop here with positions set, and the guard also keeps the division below
    // away from zero.
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) return q;
    const float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
    const float rx = region.origin.x, ry = region.origin.y;
    const float rw = region.size.width, rh = region.size.height;

    // uv of each drawn corner, in the order bottom-left, bottom-right, top-left, top-right.
    Vec2 uv[4];
    if (!rotated) {
        // Region y counts down from the top of the texture while drawn y goes up, so the bottom
        // corners take ry + rh.
        uv[0] = Vec2(rx, ry + rh);
        uv[1] = Vec2(rx + rw, ry + rh);
        uv[2] = Vec2(rx, ry);
        uv[3] = Vec2(rx + rw, ry);
    } else {
        // Turned clockwise in the texture: the drawn image's left edge is the
        // stored top edge and its bottom edge is the stored left edge.
        uv[0] = Vec2(rx, ry);
        // The region keeps the upright size, so its width runs down the texture. A 30 by 8 region
        // at (10, 20) covers x 10 to 18 and y 20 to 50.
        uv[1] = Vec2(rx, ry + rw);
        uv[2] = Vec2(rx + rh, ry);
        uv[3] = Vec2(rx + rh, ry + rw);
    }
    // Flips swap texture corners and leave the positions alone, so the quad stays in place.
    if (flipX) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    if (flipY) {
        std::swap(uv[0], uv[2]);
        std::swap(uv[1], uv[3]);
    }
    for (int i = 0; i < 4; ++i) q.v[i].uv = Vec2(uv[i].x / tw, uv[i].y / th);
    return q;
}

}  // namespace eng
