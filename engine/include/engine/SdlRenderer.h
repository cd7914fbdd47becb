// Draws the engine's quads through SDL2's renderer (SDL_RenderGeometry): GL
// when the window has it, SDL's software renderer otherwise, or straight onto
// an RGBA surface for headless runs, where every frame is bit-exact.
// Textures are uploaded on first use from their pixels and kept in the
// texture's backend slot until the texture (or this renderer) goes away.
#pragma once

#include <memory>
#include <string>

#include "engine/Letterbox.h"
#include "engine/Renderer.h"
#include "engine/Types.h"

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
    // Shows the drawn frame in the window (nothing to do for a surface).
    void present();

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
    void flush();
    void clipChanged() override;
    // Draws an upright, unmirrored quad as one scaled copy; false when it is not one.
    bool blitAxisAligned(SDL_Texture* sdlTexture, const Texture2D* texture, const SDL_Vertex* corners,
                         const Color4B& color, BlendMode blend);
    void* textureFor(const Texture2D* texture);

    SDL_Renderer* m_renderer = nullptr;
    SDL_Surface* m_surface = nullptr;  // owned, surface renderers only
    SDL_Texture* m_white = nullptr;
    bool m_software = false;
    Size m_frameSize;
    bool m_frameSizeSet = false;
    // Current frame's mapping from design space to output pixels.
    Rect m_visible;
    Letterbox m_box;
    bool m_clipEmpty = false;  // the clip covers no pixel
    int m_quadCount = 0;
    int m_batchCount = 0;
    std::shared_ptr<Uploads> m_uploads;
    struct Batch;
    std::unique_ptr<Batch> m_batch;
};

}  // namespace eng
