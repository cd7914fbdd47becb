// What nodes draw into. Everything is a quad: four corners in design space
// (y up) with texture coordinates normalised to the texture (u right, v down,
// as images are stored), one colour that multiplies the texture (or fills the
// quad when there is no texture), and a blend mode.
#pragma once

#include <vector>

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

    // Clipping: quads drawn while a clip is pushed show only inside it (the
    // intersection of every pushed rectangle, in design space). Each renderer
    // honours the current clip in drawQuad; beginFrame starts without one.
    void pushClip(const Rect& designRect);
    void popClip();
    // The current clip, or nothing when drawing is unclipped.
    const Rect* currentClip() const { return m_clips.empty() ? nullptr : &m_clips.back(); }

protected:
    void resetClips() { m_clips.clear(); }
    // Whether a quad lies wholly outside the current clip (it then draws nothing).
    bool clippedAway(const Quad& quad) const;
    // Told after every push and pop, for renderers that set the clip up front.
    virtual void clipChanged() {}

private:
    std::vector<Rect> m_clips;
};

// Builds the quad for a texture region placed at (0,0)-(size) in node space.
// `region` is in texture pixels; `rotated` means the region is stored turned
// 90 degrees clockwise in the texture (sprite sheets pack frames that way).
Quad makeQuad(const AffineTransform& nodeToWorld, const Rect& drawRect, const Texture2D* texture,
              const Rect& region, bool rotated, bool flipX, bool flipY);

}  // namespace eng
