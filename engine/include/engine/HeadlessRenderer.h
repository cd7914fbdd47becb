// A renderer that draws nothing and remembers what it was asked to draw in the
// current (or last finished) frame, so tests can check what appeared on screen
// and in which order. The benchmarks use it as a near-zero-cost sink.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/Renderer.h"

namespace eng {

class HeadlessRenderer : public Renderer {
public:
    struct DrawCall {
        std::string texture;  // full path of the texture, "" for a colour quad
        const Texture2D* texturePtr = nullptr;
        Quad quad;
        Color4B color;
        BlendMode blend = BlendMode::Alpha;
        // The clip the quad was drawn under (quads wholly outside it are not recorded).
        bool clipped = false;
        Rect clip;
    };

    void beginFrame(const Rect& visibleRect) override;
    void drawQuad(const Texture2D* texture, const Quad& quad, const Color4B& color, BlendMode blend) override;
    void endFrame() override;

    // Draw calls of the frame in progress, or of the last one once it ended.
    std::span<const DrawCall> calls() const { return {m_calls.data(), m_count}; }
    const DrawCall& call(size_t i) const { return m_calls[i]; }  // i < quadCount()
    size_t quadCount() const { return m_count; }
    // Texture paths of the frame's draw calls in drawing order ("" for colour quads).
    std::vector<std::string> texturesDrawn() const;

    const Rect& visibleRect() const { return m_visibleRect; }
    uint64_t frameCount() const { return m_frames; }
    uint64_t totalQuads() const { return m_totalQuads; }
    bool inFrame() const { return m_inFrame; }
    // Forgets the recorded frame and the counters.
    void clear();

private:
    // Entries past m_count are kept so their strings' storage is reused.
    std::vector<DrawCall> m_calls;
    size_t m_count = 0;
    Rect m_visibleRect;
    uint64_t m_frames = 0;
    uint64_t m_totalQuads = 0;
    bool m_inFrame = false;
};

}  // namespace eng
