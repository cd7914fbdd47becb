/*
 * Records quads as DrawCall entries instead of drawing them, so that a frame can be inspected
 * afterwards. beginFrame sets the count back to zero but keeps the entries, and drawQuad
 * overwrites them in order, while the frame and quad totals run on until clear.
 */
#include "engine/HeadlessRenderer.h"

#include "engine/Texture2D.h"

namespace eng {

void HeadlessRenderer::beginFrame(const Rect& visibleRect) {
    m_visibleRect = visibleRect;
    m_count = 0;
    m_inFrame = true;
    resetClips();
}

void HeadlessRenderer::drawQuad(const Texture2D* texture, const Quad& quad, const Color4B& color,
                                BlendMode blend) {
    if (clippedAway(quad)) return;
    // Grows only when a frame needs more entries than earlier ones did; reused entries must
    // therefore have every field written below.
    if (m_count == m_calls.size()) m_calls.emplace_back();
    DrawCall& c = m_calls[m_count++];
    if (texture)
        c.texture.assign(texture->getPath());
    else
        c.texture.clear();
    c.texturePtr = texture;
    c.quad = quad;
    c.color = color;
    c.blend = blend;
    const Rect* clip = currentClip();
    c.clipped = clip != nullptr;
    c.clip = clip ? *clip : Rect();
    ++m_totalQuads;
}

void HeadlessRenderer::endFrame() {
    m_inFrame = false;
    ++m_frames;
}

std::vector<std::string> HeadlessRenderer::texturesDrawn() const {
    std::vector<std::string> out;
    out.reserve(m_count);
    for (const DrawCall& c : calls()) out.push_back(c.texture);
    return out;
}

void HeadlessRenderer::clear() {
    m_count = 0;
    m_frames = 0;
    m_totalQuads = 0;
    m_inFrame = false;
}

}  // namespace eng
