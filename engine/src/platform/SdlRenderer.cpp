#include "engine/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/Log.h"
#include "engine/Texture2D.h"

namespace eng {

// Textures this renderer uploaded. Shared with the release hooks so a texture
// that outlives the renderer only frees its small handle.
struct SdlRenderer::Uploads {
    SDL_Renderer* renderer = nullptr;
    bool alive = true;
    std::unordered_map<const Texture2D*, SDL_Texture*> textures;
};

namespace {

constexpr uint32_t kHandleMagic = 0x5344'4c54;  // tells our handles from anything else in the slot

struct Handle {
    uint32_t magic = kHandleMagic;
    std::shared_ptr<SdlRenderer::Uploads> owner;
    const Texture2D* texture = nullptr;
    SDL_Texture* sdlTexture = nullptr;
};

void releaseHandle(void* p) {
    auto* handle = static_cast<Handle*>(p);
    if (!handle) return;
    if (handle->owner && handle->owner->alive) {
        SDL_DestroyTexture(handle->sdlTexture);
        handle->owner->textures.erase(handle->texture);
    }
    delete handle;
}

SDL_BlendMode toSdl(BlendMode blend) {
    switch (blend) {
        case BlendMode::Additive: return SDL_BLENDMODE_ADD;
        case BlendMode::None: return SDL_BLENDMODE_NONE;
        case BlendMode::Alpha: break;
    }
    return SDL_BLENDMODE_BLEND;
}

}  // namespace

// Consecutive quads with the same texture and blend mode go out in one call.
struct SdlRenderer::Batch {
    SDL_Texture* texture = nullptr;
    BlendMode blend = BlendMode::Alpha;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    bool empty() const { return vertices.empty(); }
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface)
    : m_renderer(renderer), m_surface(surface), m_uploads(std::make_shared<Uploads>()),
      m_batch(std::make_unique<Batch>()) {
    m_uploads->renderer = renderer;
    // Colour quads are drawn with a white pixel: SDL's software renderer
    // blends textured triangles in every mode but untextured ones not additively.
    m_white = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (m_white) {
        const uint32_t white = 0xffffffffu;
        SDL_UpdateTexture(m_white, nullptr, &white, 4);
    }
    SDL_RendererInfo info;
    m_software = SDL_GetRendererInfo(renderer, &info) == 0 && !(info.flags & SDL_RENDERER_ACCELERATED);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    m_frameSize = Size(float(w), float(h));
}

SdlRenderer::~SdlRenderer() {
    m_uploads->alive = false;
    for (auto& [texture, sdlTexture] : m_uploads->textures) SDL_DestroyTexture(sdlTexture);
    m_uploads->textures.clear();
    if (m_white) SDL_DestroyTexture(m_white);
    SDL_DestroyRenderer(m_renderer);
    if (m_surface) SDL_FreeSurface(m_surface);
}

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window, bool allowAccelerated) {
    SDL_Renderer* r = nullptr;
    if (allowAccelerated) {
        // Smooth edges on rotated and scaled sprites where the GPU filters for free.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    }
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        warn("SdlRenderer: no renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, nullptr));
}

std::unique_ptr<SdlRenderer> SdlRenderer::createForSurface(int width, int height) {
    // ARGB8888 is the format SDL's software blitters are fastest on.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        warn("SdlRenderer: no %dx%d surface: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        warn("SdlRenderer: no software renderer: %s", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, surface));
}

void SdlRenderer::setFrameSize(const Size& frame) {
    m_frameSize = frame;
    m_frameSizeSet = true;
}

Letterbox SdlRenderer::getLetterbox() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    return Letterbox::fit(m_frameSizeSet ? m_frameSize : Size(float(w), float(h)), w, h);
}

size_t SdlRenderer::getUploadedTextureCount() const { return m_uploads->textures.size(); }

std::string SdlRenderer::getBackendName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(m_renderer, &info) != 0) return "unknown";
    return info.name;
}

bool SdlRenderer::isAccelerated() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(m_renderer, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED);
}

void SdlRenderer::beginFrame(const Rect& visibleRect) {
    m_visible = visibleRect;
    m_box = getLetterbox();
    m_quadCount = 0;
    m_batchCount = 0;
    m_batch->vertices.clear();
    m_batch->indices.clear();
    resetClips();
    m_clipEmpty = false;
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    // Nothing may spill into the bars around the frame.
    const SDL_Rect clip{m_box.x, m_box.y, m_box.width, m_box.height};
    SDL_RenderSetClipRect(m_renderer, &clip);
}

void SdlRenderer::clipChanged() {
    // What was queued was drawn under the clip before.
    flush();
    SDL_Rect clip{m_box.x, m_box.y, m_box.width, m_box.height};
    if (const Rect* r = currentClip()) {
        const float sx = m_visible.size.width > 0 ? float(m_box.width) / m_visible.size.width : 1.f;
        const float sy = m_visible.size.height > 0 ? float(m_box.height) / m_visible.size.height : 1.f;
        const int x0 = m_box.x + int(std::lround((r->getMinX() - m_visible.getMinX()) * sx));
        const int x1 = m_box.x + int(std::lround((r->getMaxX() - m_visible.getMinX()) * sx));
        const int y0 = m_box.y + int(std::lround((m_visible.getMaxY() - r->getMaxY()) * sy));
        const int y1 = m_box.y + int(std::lround((m_visible.getMaxY() - r->getMinY()) * sy));
        const SDL_Rect wanted{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        // Never outside the frame: the bars stay black.
        const SDL_Rect frame = clip;
        m_clipEmpty = !SDL_IntersectRect(&frame, &wanted, &clip);
    } else {
        m_clipEmpty = false;
    }
    // The software renderer applies the clip when it runs its queue. An
    // empty rectangle would switch clipping off: such quads are dropped instead.
    SDL_RenderFlush(m_renderer);
    if (!m_clipEmpty) SDL_RenderSetClipRect(m_renderer, &clip);
}

void* SdlRenderer::textureFor(const Texture2D* texture) {
    auto* handle = static_cast<Handle*>(texture->getBackendHandle());
    if (handle && handle->magic == kHandleMagic) {
        if (handle->owner == m_uploads) return handle->sdlTexture;
        if (handle->owner->alive) {
            // Uploaded by another renderer that is still alive: one owner per texture.
            static bool logged = false;
            if (!logged) warn("SdlRenderer: texture %s belongs to another renderer", texture->getPath().c_str());
            logged = true;
            return nullptr;
        }
    }
    const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    const auto& pixels = texture->getPixels();
    if (w <= 0 || h <= 0 || pixels.size() < size_t(w) * size_t(h) * 4) return nullptr;
    SDL_Texture* sdlTexture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!sdlTexture) {
        warn("SdlRenderer: cannot upload %s (%dx%d): %s", texture->getPath().c_str(), w, h, SDL_GetError());
        return nullptr;
    }
    std::vector<uint8_t> argb(size_t(w) * size_t(h) * 4);
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4, SDL_PIXELFORMAT_ARGB8888, argb.data(), w * 4);
    SDL_UpdateTexture(sdlTexture, nullptr, argb.data(), w * 4);
    auto* fresh = new Handle();
    fresh->owner = m_uploads;
    fresh->texture = texture;
    fresh->sdlTexture = sdlTexture;
    m_uploads->textures[texture] = sdlTexture;
    // The slot is the texture's own bookkeeping; replacing a stale handle is
    // what the setter is for, so it stays callable on a const texture here.
    const_cast<Texture2D*>(texture)->setBackendHandle(fresh, releaseHandle);
    return sdlTexture;
}

void SdlRenderer::flush() {
    Batch& b = *m_batch;
    if (b.empty()) return;
    // SDL's software renderer reads a texture's blend mode when it runs its
    // queued commands, not when they were queued: run them before a change.
    SDL_BlendMode current;
    const SDL_BlendMode wanted = toSdl(b.blend);
    if (SDL_GetTextureBlendMode(b.texture, &current) != 0 || current != wanted) {
        SDL_RenderFlush(m_renderer);
        SDL_SetTextureBlendMode(b.texture, wanted);
    }
    SDL_RenderGeometry(m_renderer, b.texture, b.vertices.data(), int(b.vertices.size()), b.indices.data(),
                       int(b.indices.size()));
    ++m_batchCount;
    b.vertices.clear();
    b.indices.clear();
}

bool SdlRenderer::blitAxisAligned(SDL_Texture* sdlTexture, const Texture2D* texture, const SDL_Vertex* v,
                                  const Color4B& color, BlendMode blend) {
    auto same = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
    if (!same(v[0].position.y, v[1].position.y) || !same(v[2].position.y, v[3].position.y) ||
        !same(v[0].position.x, v[2].position.x) || !same(v[1].position.x, v[3].position.x))
        return false;
    SDL_Rect src{0, 0, 1, 1};
    if (texture) {
        const SDL_FPoint* t[4] = {&v[0].tex_coord, &v[1].tex_coord, &v[2].tex_coord, &v[3].tex_coord};
        if (!same(t[0]->y, t[1]->y) || !same(t[2]->y, t[3]->y) || !same(t[0]->x, t[2]->x) || !same(t[1]->x, t[3]->x))
            return false;
        // Mirrored quads keep the triangle path: SDL's software flip copies the image each time.
        if ((v[1].position.x < v[0].position.x) != (t[1]->x < t[0]->x)) return false;
        if ((v[0].position.y < v[2].position.y) != (t[0]->y < t[2]->y)) return false;
        const float w = float(texture->getPixelsWide()), h = float(texture->getPixelsHigh());
        const float x0 = std::min(t[0]->x, t[1]->x) * w, x1 = std::max(t[0]->x, t[1]->x) * w;
        const float y0 = std::min(t[0]->y, t[2]->y) * h, y1 = std::max(t[0]->y, t[2]->y) * h;
        // Only whole texel regions; anything else is sampled by the triangle path.
        for (float e : {x0, x1, y0, y1})
            if (!same(e, std::round(e))) return false;
        src = {int(std::lround(x0)), int(std::lround(y0)), int(std::lround(x1 - x0)), int(std::lround(y1 - y0))};
        if (src.w <= 0 || src.h <= 0) return false;
    }
    const SDL_FRect dst{std::min(v[0].position.x, v[1].position.x), std::min(v[0].position.y, v[2].position.y),
                        std::fabs(v[1].position.x - v[0].position.x), std::fabs(v[0].position.y - v[2].position.y)};
    flush();
    SDL_SetTextureBlendMode(sdlTexture, toSdl(blend));
    SDL_SetTextureColorMod(sdlTexture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(sdlTexture, color.a);
    SDL_RenderCopyF(m_renderer, sdlTexture, &src, &dst);
    // Run it now: the triangle path must find the texture's modulation untouched.
    SDL_RenderFlush(m_renderer);
    SDL_SetTextureColorMod(sdlTexture, 255, 255, 255);
    SDL_SetTextureAlphaMod(sdlTexture, 255);
    ++m_batchCount;
    return true;
}

void SdlRenderer::drawQuad(const Texture2D* texture, const Quad& quad, const Color4B& color, BlendMode blend) {
    SDL_Texture* sdlTexture = texture ? static_cast<SDL_Texture*>(textureFor(texture)) : m_white;
    if (!sdlTexture) return;
    if (color.a == 0 && blend != BlendMode::None) return;
    if (m_clipEmpty || clippedAway(quad)) return;
    // An opaque colour quad covers what is below whatever the mode says;
    // not blending it saves the software renderer a full-screen blend per background.
    if (!texture && color.a == 255 && blend == BlendMode::Alpha) blend = BlendMode::None;

    // Design space (y up) over the visible rectangle -> output pixels (y down) of the letterbox.
    const float sx = m_visible.size.width > 0 ? float(m_box.width) / m_visible.size.width : 1.f;
    const float sy = m_visible.size.height > 0 ? float(m_box.height) / m_visible.size.height : 1.f;
    const SDL_Color c{color.r, color.g, color.b, color.a};
    // Colour quads span the white pixel corner to corner: SDL skips
    // triangles whose texture coordinates have no area.
    static constexpr Vec2 kWhiteUv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    SDL_Vertex out[4];
    for (int i = 0; i < 4; ++i) {
        const QuadVertex& v = quad.v[i];
        const Vec2 uv = texture ? v.uv : kWhiteUv[i];
        out[i].position.x = float(m_box.x) + (v.pos.x - m_visible.getMinX()) * sx;
        out[i].position.y = float(m_box.y) + (m_visible.getMaxY() - v.pos.y) * sy;
        out[i].color = c;
        out[i].tex_coord.x = uv.x;
        out[i].tex_coord.y = uv.y;
    }
    ++m_quadCount;
    // In software an upright quad is a scaled blit, several times cheaper than two triangles.
    if (m_software && blitAxisAligned(sdlTexture, texture, out, color, blend)) return;

    Batch& b = *m_batch;
    if (!b.empty() && (b.texture != sdlTexture || b.blend != blend)) flush();
    b.texture = sdlTexture;
    b.blend = blend;
    const int base = int(b.vertices.size());
    b.vertices.insert(b.vertices.end(), out, out + 4);
    // Corners are bottom-left, bottom-right, top-left, top-right.
    for (int i : {0, 1, 2, 2, 1, 3}) b.indices.push_back(base + i);
}

void SdlRenderer::endFrame() {
    flush();
    SDL_RenderFlush(m_renderer);
}

void SdlRenderer::present() { SDL_RenderPresent(m_renderer); }

SDL_Surface* SdlRenderer::readFrame() const {
    const Letterbox box = getLetterbox();
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, box.width, box.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) return nullptr;
    const SDL_Rect rect{box.x, box.y, box.width, box.height};
    if (SDL_RenderReadPixels(m_renderer, &rect, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) != 0) {
        warn("SdlRenderer: cannot read the frame: %s", SDL_GetError());
        SDL_FreeSurface(shot);
        return nullptr;
    }
    return shot;
}

bool SdlRenderer::saveScreenshot(const std::string& path) const {
    SDL_Surface* shot = readFrame();
    if (!shot) return false;
    const bool ok = IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok) warn("SdlRenderer: cannot write %s: %s", path.c_str(), IMG_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace eng
