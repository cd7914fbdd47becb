// Draws the engine's quads through SDL2's renderer (SDL_RenderGeometry): GL
// when the window has it, SDL's software renderer otherwise, or straight onto
// an RGBA surface for headless runs, where every frame is bit-exact.
// Textures are uploaded on first use from their pixels and kept in the
// texture's backend slot until the texture (or this renderer) goes away.
//
// In software a frame's quads are recorded and compared with the last frame's:
// only the tiles under quads that changed are drawn again, each tile clipped
// on its own, and within a tile only the boxes around what changed (grown so
// no quad whose pixels depend on its cut is cut there), so a partly redrawn
// frame is the same, pixel for pixel, as one drawn in full. The window is
// then told about those boxes alone. Each
// quad keeps the node clip it was drawn under, and is drawn inside it. A
// redrawn tile starts from the last opaque picture that covers it, or from an
// underlay holding the tile's unchanged bottom quads, and draws what lies above.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Letterbox.h"
#include "engine/Renderer.h"
#include "engine/Types.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Window;

namespace eng {

class SdlRenderer : public Renderer {
public:
    // A renderer for the window: accelerated with vsync when available,
    // SDL's software renderer otherwise. Answers nothing (and logs) when SDL
    // can give neither.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window, bool allowAccelerated = true);
    // SDL's software renderer drawing straight into the window's own surface,
    // which keeps its pixels between frames: no GL library, no shaders, and
    // the window is made once with the renderer it keeps.
    static std::unique_ptr<SdlRenderer> createForWindowSurface(SDL_Window* window);
    // Draws into an offscreen surface of frame size with the software renderer.
    static std::unique_ptr<SdlRenderer> createForSurface(int width, int height);
    ~SdlRenderer() override;

    // The frame (game pixels) that is letterboxed into the output; default the output size.
    void setFrameSize(const Size& frame);
    const Size& getFrameSize() const { return m_frameSize; }
    // Where the frame lies in the output for the current output size.
    Letterbox getLetterbox() const;

    void beginFrame(const Rect& visibleRect) override;
    void drawQuad(const Texture2D* texture, const Quad& quad, const Color4B& color, BlendMode blend) override;
    void endFrame() override;
    // Shows the drawn frame in the window (nothing to do for a surface); a
    // software window gets only the tiles that were drawn again.
    void present();

    // Frees a texture's own pixels once they are uploaded, so a picture is
    // held once (for a program with one renderer: no other can upload it then).
    // Pictures are then uploaded as they are decoded into the texture cache.
    void setDropPixelsAfterUpload(bool on);

    // Side of the square tiles a software frame is redrawn by, in output pixels.
    static constexpr int kTileSize = 64;
    // Software renderers draw only what changed (on by default); GL draws every frame in full.
    void setPartialRedraw(bool on);
    bool usesPartialRedraw() const { return m_partial; }
    // The next frame is drawn in full (the window lost what it showed).
    void invalidate() { m_fullNext = true; }
    // Output pixels drawn again by the last frame (the boxes of the tiles drawn
    // again): all of the output for a full frame, 0 when nothing changed.
    long getRedrawnPixels() const { return m_redrawnPixels; }
    // Draws the last frame's quads again over the whole output, as a frame
    // drawn in full from scratch would be (right after it, while its
    // pictures are still alive).
    void redrawAll();

    // Copy of the frame area of what was drawn last (RGBA32); the caller frees it.
    SDL_Surface* readFrame() const;
    // Writes the frame area as PNG; answers false (and logs) on failure.
    bool saveScreenshot(const std::string& path) const;

    // Quads drawn since beginFrame, and SDL draw calls they took (in software,
    // upright quads are copied one by one, so there batches are mostly calls).
    int getQuadCount() const { return m_quadCount; }
    int getBatchCount() const { return m_batchCount; }
    // Textures uploaded by this renderer and still alive.
    size_t getUploadedTextureCount() const;
    // SDL's name for the backend ("opengl", "software", ...).
    std::string getBackendName() const;
    bool isAccelerated() const;
    SDL_Renderer* getSdlRenderer() const { return m_renderer; }
    // The surface drawn into (surface renderers only).
    SDL_Surface* getSurface() const { return m_surface; }

    struct Uploads;

private:
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface);
    struct Recorded;
    void flush();
    // Quads of this frame against the last one: marks the tiles they differ on.
    void markChangedTiles();
    // The tile of that index, in output pixels (reaching past the output at its edges).
    SDL_Rect tileRect(size_t index) const;
    // Whether the quad draws the same pixels however its clip cuts it.
    bool anyClipAlike(const Recorded& quad) const;
    // Calls `visit` with the index of each tile the quad reaches.
    template <typename Visit>
    void forTilesOf(const Recorded& quad, Visit&& visit) const;
    // Makes the underlay picture for the output's size; false where there is none.
    bool ensureUnderlay();
    // What the software renderer draws onto, when it is ours to read and write.
    SDL_Surface* drawnInto() const;
    // Copies pixels between the output and the underlay, after what SDL has queued.
    void copyPixels(SDL_Surface* from, SDL_Surface* to, const SDL_Rect& area);
    // Adds a box to a tile's parts, joined with the boxes it is cheaper to draw with.
    static void addPart(std::vector<SDL_Rect>& parts, SDL_Rect box);
    void drawTiles(bool all);
    void drawRecorded(const Recorded& quad, const SDL_Rect& clip);
    // A design-space rectangle in output pixels of the current frame.
    SDL_Rect toPixels(const Rect& design) const;
    // Queues a quad's triangles; a stretched one as four around its centre.
    void addQuad(const SDL_Vertex* corners, bool stretched);
    // Whether SDL's software triangles stay exact for a quad this size over this texture.
    bool softwareTriangleFits(SDL_Texture* sdlTexture, int width, int height) const;
    // Queues a quad too large for that in pieces the software triangles can take.
    void addPieces(const Recorded& quad, bool stretched, const SDL_Rect& clip);
    // Works out whether an upright quad can go out as one copy, and which.
    void planCopy(Recorded& quad) const;
    // Whether the quad goes out as that copy within this tile clip.
    static bool copies(const Recorded& quad, const SDL_Rect& clip);
    // Whether the quad overwrites every pixel of the clip.
    static bool hides(const Recorded& quad, const SDL_Rect& clip);
    // Draws the quad's copy inside `clip`.
    void drawCopy(const Recorded& quad, const SDL_Rect& clip);
    // Sets SDL's clip for what SDL draws next (our own copies take theirs directly).
    void useClip(const SDL_Rect& clip);
    // A 16-bit picture's copy, scaled by our own blit; false where it cannot be.
    bool drawCopy16(const Recorded& quad, const SDL_Rect& clip);
    void* textureFor(const Texture2D* texture, uint64_t* serial, bool* opaque);
    // Makes a deferred texture's SDL picture ahead of its pixels.
    void reserveUpload(const Texture2D* texture);

    SDL_Renderer* m_renderer = nullptr;
    SDL_Surface* m_surface = nullptr;  // owned, surface renderers only
    SDL_Window* m_window = nullptr;    // window-surface renderers only
    SDL_Texture* m_white = nullptr;
    bool m_software = false;
    // The pixel format drawn into, where known (software only): opaque pictures take it.
    uint32_t m_outputFormat = 0;
    Size m_frameSize;
    bool m_frameSizeSet = false;
    // Current frame's mapping from design space to output pixels.
    Rect m_visible;
    Letterbox m_box;
    int m_quadCount = 0;
    int m_batchCount = 0;
    std::shared_ptr<Uploads> m_uploads;
    struct Batch;
    std::unique_ptr<Batch> m_batch;

    // The clip SDL draws with now (none known: empty).
    struct {
        int x = 0, y = 0, w = 0, h = 0;
    } m_sdlClip;
    bool m_dropPixels = false;
    bool m_partial = false;
    bool m_fullNext = true;
    long m_redrawnPixels = 0;
    int m_outputW = 0, m_outputH = 0;
    int m_tilesX = 0, m_tilesY = 0;
    std::vector<uint8_t> m_dirtyTiles;
    // Per drawn tile, the parts of it drawn again: boxes around where its quads changed.
    std::vector<std::vector<SDL_Rect>> m_parts;
    std::vector<Recorded> m_frame, m_lastFrame;
    // Per tile, which of the quads between the frames' common head and tail
    // reach it, now and in the last frame; kept to save allocations.
    std::vector<std::vector<uint32_t>> m_reachNow, m_reachBefore;
    // Per tile, every quad of the frame that reaches it, for drawing.
    std::vector<std::vector<uint32_t>> m_tileQuads;
    // Each tile's bottom quads that stay the same from frame to frame (its
    // backgrounds), as they were drawn alone onto the output and kept in a
    // picture of its size: a redrawn box copies them from there and draws
    // only what lies above them.
    SDL_Surface* m_under = nullptr;
    // Where a 16-bit picture is widened, a tile at a time, on its way to the output.
    SDL_Texture* m_scratch16 = nullptr;
    std::vector<std::vector<Recorded>> m_underlays;
};

}  // namespace eng
