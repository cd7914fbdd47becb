// What nodes draw into. Everything is a quad: four corners in design space
// (y up) with texture coordinates normalised to the texture (u right, v down,
// as images are stored), one colour that multiplies the texture (or fills the
// quad when there is no texture), and a blend mode.
#pragma once

#include "engine/Types.h"

namespace eng {

class Texture2D;

struct QuadVertex {
    Vec2 pos;  // design space
    Vec2 uv;   // 0..1 across the texture
};

struct Quad {
    // Corners in the order bottom-left, bottom-right, top-left, top-right.
    QuadVertex v[4];
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // Starts a frame over the given design-space area (the visible rectangle).
    virtual void beginFrame(const Rect& visibleRect) = 0;
    virtual void drawQuad(const Texture2D* texture, const Quad& quad, const Color4B& color, BlendMode blend) = 0;
    virtual void endFrame() = 0;
};

// Builds the quad for a texture region placed at (0,0)-(size) in node space.
// `region` is in texture pixels; `rotated` means the region is stored turned
// 90 degrees clockwise in the texture (sprite sheets pack frames that way).
Quad makeQuad(const AffineTransform& nodeToWorld, const Rect& drawRect, const Texture2D* texture,
              const Rect& region, bool rotated, bool flipX, bool flipY);

}  // namespace eng
