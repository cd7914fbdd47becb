#include "engine/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "SdlBlend.h"
#include "SdlPixels16.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "resources/CopiedPages.h"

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
    // Tells uploads apart when a new texture takes a freed one's address.
    uint64_t serial = 0;
    // Every pixel opaque: drawn without blending when its colour is opaque too.
    bool opaque = false;
    // Made ahead of its pixels (see reserveUpload) in `reservedFormat`;
    // filled when first drawn.
    bool reserved = false;
    Uint32 reservedFormat = 0;
};

uint64_t s_uploadSerial = 0;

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

// One quad of the frame as it goes out, and the output pixels it can touch.
struct SdlRenderer::Recorded {
    SDL_Texture* sdlTexture = nullptr;
    const Texture2D* texture = nullptr;
    uint64_t serial = 0;
    SDL_Vertex v[4];
    Color4B color;
    BlendMode blend = BlendMode::Alpha;
    SDL_Rect bounds{0, 0, 0, 0};
    // The node clip it was drawn under, within the frame (the frame when
    // unclipped), and the part of its bounds that clip leaves.
    SDL_Rect clip{0, 0, 0, 0};
    SDL_Rect area{0, 0, 0, 0};
    // Upright, unmirrored and on whole texels (software only): one copy of
    // `src` onto `dst` (a fill for a colour quad), cut to its clip when it
    // reaches past it. Worked out from the quad alone, so every tile draws it alike.
    bool copy = false;
    bool upscaled = false;
    // A scaled copy our own blend draws: the same pixels however a clip cuts it.
    bool ownBlend = false;
    SDL_Rect src{0, 0, 0, 0};
    SDL_Rect dst{0, 0, 0, 0};
    // Drawing waits for the end of the frame: a picture let go of meanwhile
    // before the frame ends must live until then.
    RefPtr<Texture2D> keep;

    // Whether the two draw the same pixels.
    bool operator==(const Recorded& o) const {
        if (sdlTexture != o.sdlTexture || texture != o.texture || serial != o.serial || blend != o.blend ||
            !(color == o.color) || !SDL_RectEquals(&clip, &o.clip))
            return false;
        // A copy is drawn from its whole pixels alone: a picture moving or
        // breathing by less than a pixel a frame leaves it, and its tiles, as they were.
        const bool plain = copy && !upscaled, otherPlain = o.copy && !o.upscaled;
        if (plain || otherPlain)
            return plain && otherPlain && SDL_RectEquals(&src, &o.src) && SDL_RectEquals(&dst, &o.dst);
        for (int i = 0; i < 4; ++i) {
            const SDL_Vertex &a = v[i], &b = o.v[i];
            if (a.position.x != b.position.x || a.position.y != b.position.y || a.tex_coord.x != b.tex_coord.x ||
                a.tex_coord.y != b.tex_coord.y)
                return false;
        }
        return true;
    }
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
    m_partial = m_software;
    if (m_software && surface) m_outputFormat = surface->format->format;
}

SdlRenderer::~SdlRenderer() {
    if (m_dropPixels) TextureCache::getInstance().setDecodedHook(nullptr);
    m_uploads->alive = false;
    for (auto& [texture, sdlTexture] : m_uploads->textures) SDL_DestroyTexture(sdlTexture);
    m_uploads->textures.clear();
    if (m_white) SDL_DestroyTexture(m_white);
    if (m_under) SDL_FreeSurface(m_under);
    if (m_scratch16) SDL_DestroyTexture(m_scratch16);
    SDL_DestroyRenderer(m_renderer);
    if (m_surface) SDL_FreeSurface(m_surface);
}

void SdlRenderer::setDropPixelsAfterUpload(bool on) {
    m_dropPixels = on;
    // A large picture costs twice its size while it is uploaded; uploading it
    // on arrival does that before the rest of the loading is held too.
    TextureCache::Callback upload;
    if (on)
        upload = [this](Texture2D* texture) {
            uint64_t serial = 0;
            bool opaque = false;
            textureFor(texture, &serial, &opaque);
        };
    TextureCache::getInstance().setDecodedHook(std::move(upload));
    TextureCache::Callback reserve;
    if (on && m_software) reserve = [this](Texture2D* texture) { reserveUpload(texture); };
    TextureCache::getInstance().setDeferredHook(std::move(reserve));
}

void SdlRenderer::reserveUpload(const Texture2D* texture) {
    if (texture->getBackendHandle()) return;
    const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    // SDL clears a software picture as it makes it, which makes every page of
    // it resident: done now, before the pixels exist, and given straight
    // back, filling it later costs the picture once instead of twice.
    // A JPEG is opaque: it takes the output's own format, as opaque pictures do.
    const std::string& path = texture->getPath();
    const bool jpeg = path.size() > 4 && (SDL_strcasecmp(path.c_str() + path.size() - 4, ".jpg") == 0 ||
                                          SDL_strcasecmp(path.c_str() + path.size() - 5, ".jpeg") == 0);
    const Uint32 format = jpeg && m_outputFormat != 0 ? m_outputFormat : Uint32(SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* sdlTexture = SDL_CreateTexture(m_renderer, format, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!sdlTexture) return;
    void* target = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(sdlTexture, nullptr, &target, &pitch) != 0) {
        SDL_DestroyTexture(sdlTexture);
        return;
    }
    releaseZeroPages(target, size_t(pitch) * size_t(h));
    SDL_UnlockTexture(sdlTexture);
    auto* fresh = new Handle();
    fresh->owner = m_uploads;
    fresh->texture = texture;
    fresh->sdlTexture = sdlTexture;
    fresh->reserved = true;
    fresh->reservedFormat = format;
    m_uploads->textures[texture] = sdlTexture;
    const_cast<Texture2D*>(texture)->setBackendHandle(fresh, releaseHandle);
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

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindowSurface(SDL_Window* window) {
    // The window's own X11 (or other native) framebuffer, not a GL texture
    // standing in for it: GL is what this renderer is there to avoid.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        log("SdlRenderer: no software renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    auto renderer = std::unique_ptr<SdlRenderer>(new SdlRenderer(r, nullptr));
    renderer->m_window = window;
    const Uint32 windowFormat = SDL_GetWindowPixelFormat(window);
    if (SDL_BYTESPERPIXEL(windowFormat) == 4 && !SDL_ISPIXELFORMAT_INDEXED(windowFormat))
        renderer->m_outputFormat = windowFormat;
    return renderer;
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

void SdlRenderer::setPartialRedraw(bool on) {
    m_partial = on && m_software;
    m_fullNext = true;
}

void SdlRenderer::beginFrame(const Rect& visibleRect) {
    const Letterbox box = getLetterbox();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    // A new output size or mapping moves every pixel.
    if (w != m_outputW || h != m_outputH || box.x != m_box.x || box.y != m_box.y || box.width != m_box.width ||
        box.height != m_box.height || !(visibleRect.origin == m_visible.origin) ||
        visibleRect.size.width != m_visible.size.width || visibleRect.size.height != m_visible.size.height)
        m_fullNext = true;
    m_visible = visibleRect;
    m_box = box;
    m_outputW = w;
    m_outputH = h;
    m_quadCount = 0;
    m_batchCount = 0;
    m_batch->vertices.clear();
    m_batch->indices.clear();
    resetClips();
    m_lastFrame.swap(m_frame);
    m_frame.clear();
}

void* SdlRenderer::textureFor(const Texture2D* texture, uint64_t* serial, bool* opaque) {
    auto* handle = static_cast<Handle*>(texture->getBackendHandle());
    Handle* reserved = nullptr;
    if (handle && handle->magic == kHandleMagic) {
        if (handle->owner == m_uploads && handle->reserved) {
            reserved = handle;
        } else if (handle->owner == m_uploads) {
            *serial = handle->serial;
            *opaque = handle->opaque;
            return handle->sdlTexture;
        } else if (handle->owner->alive) {
            // Uploaded by another renderer that is still alive: one owner per texture.
            static bool logged = false;
            if (!logged) warn("SdlRenderer: texture %s belongs to another renderer", texture->getPath().c_str());
            logged = true;
            return nullptr;
        }
    }
    // A picture whose decode was put off is decoded (or waited for) now:
    // drawn late rather than blank.
    if (texture->pixelsPending()) TextureCache::getInstance().ensurePixels(const_cast<Texture2D*>(texture));
    const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    const auto& pixels = texture->getPixels();
    const bool bits16 = texture->getPixelFormat() == PixelFormat::RGB565;
    if (w <= 0 || h <= 0 || pixels.size() < size_t(w) * size_t(h) * size_t(bits16 ? 2 : 4)) return nullptr;
    bool opaquePixels = true;
    for (size_t i = 3; !bits16 && i < pixels.size() && opaquePixels; i += 4) opaquePixels = pixels[i] == 255;
    // An opaque picture in the output's own format lets SDL's software
    // renderer copy it, scaled or not, with its plain stretch and no per-pixel
    // conversion: backgrounds cost a fraction. It is converted straight into
    // the texture. Others keep the byte order the pixels already have: no
    // converted copy of a large picture on the way.
    // A reserved picture was made before its pixels were known, in the
    // format it was given then.
    const bool native = reserved ? reserved->reservedFormat != Uint32(SDL_PIXELFORMAT_RGBA32)
                                 : m_software && opaquePixels && m_outputFormat != 0 && !bits16;
    const Uint32 format = reserved ? reserved->reservedFormat
                          : native ? m_outputFormat
                                   : Uint32(SDL_PIXELFORMAT_RGBA32);
    // The software renderer's pictures are written through a lock, straight
    // into the memory it keeps; so is the opaque native one.
    const bool locked = native || reserved || m_software;
    // 16-bit pictures stay 16-bit: converting them would double what they hold.
    SDL_Texture* sdlTexture =
        reserved ? reserved->sdlTexture
        : bits16 ? uploadPixels16(m_renderer, w, h, pixels.data())
                 : SDL_CreateTexture(m_renderer, format,
                                     locked ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, w, h);
    if (!sdlTexture) {
        warn("SdlRenderer: cannot upload %s (%dx%d): %s", texture->getPath().c_str(), w, h, SDL_GetError());
        return nullptr;
    }
    void* target = nullptr;
    int pitch = 0;
    if (bits16 && !reserved) {
        // uploadPixels16 has filled it.
    } else if (reserved && bits16) {
        // Only RGBA pictures are reserved; a 16-bit one keeps its plain upload.
        warn("SdlRenderer: %s came 16-bit into an RGBA picture", texture->getPath().c_str());
        return nullptr;
    } else {
        // Our pixels go once uploaded, so their pages go band by band as SDL
        // gets its copy: a large sheet is never held twice whole.
        const size_t rowBytes = size_t(w) * 4;
        const uint8_t* from = pixels.data();
        const auto band = [&](auto copyRows) { copyInBands(h, rowBytes, m_dropPixels ? from : nullptr, copyRows); };
        if (locked && SDL_LockTexture(sdlTexture, nullptr, &target, &pitch) == 0) {
            // SDL has just cleared a fresh software picture, which made it all
            // resident on top of ours; its pages come back as our rows go.
            if (m_software && !reserved) releaseZeroPages(target, size_t(pitch) * size_t(h));
            band([&](int row, int rows) {
                SDL_ConvertPixels(w, rows, SDL_PIXELFORMAT_RGBA32, from + size_t(row) * rowBytes, int(rowBytes),
                                  format, static_cast<uint8_t*>(target) + size_t(row) * size_t(pitch), pitch);
            });
            SDL_UnlockTexture(sdlTexture);
        } else {
            band([&](int row, int rows) {
                const SDL_Rect rect{0, row, w, rows};
                SDL_UpdateTexture(sdlTexture, &rect, from + size_t(row) * rowBytes, int(rowBytes));
            });
        }
    }
    Handle* fresh = reserved ? reserved : new Handle();
    fresh->owner = m_uploads;
    fresh->texture = texture;
    fresh->sdlTexture = sdlTexture;
    fresh->serial = ++s_uploadSerial;
    *serial = fresh->serial;
    fresh->opaque = opaquePixels;
    *opaque = fresh->opaque;
    fresh->reserved = false;
    m_uploads->textures[texture] = sdlTexture;
    // The slot is the texture's own bookkeeping; replacing a stale handle is
    // what the setter is for, so it stays callable on a const texture here.
    if (!reserved) const_cast<Texture2D*>(texture)->setBackendHandle(fresh, releaseHandle);
    if (m_dropPixels) const_cast<Texture2D*>(texture)->dropPixels();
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

void SdlRenderer::planCopy(Recorded& r) const {
    auto same = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
    const SDL_Vertex* v = r.v;
    if (!same(v[0].position.y, v[1].position.y) || !same(v[2].position.y, v[3].position.y) ||
        !same(v[0].position.x, v[2].position.x) || !same(v[1].position.x, v[3].position.x))
        return;
    for (const SDL_Vertex& p : r.v)
        if (std::fabs(p.position.x) > 1e6f || std::fabs(p.position.y) > 1e6f) return;
    const SDL_FRect d{std::min(v[0].position.x, v[1].position.x), std::min(v[0].position.y, v[2].position.y),
                      std::fabs(v[1].position.x - v[0].position.x), std::fabs(v[0].position.y - v[2].position.y)};
    // Whole pixels as SDL's software renderer takes them, so what a copy
    // covers is known before it is drawn.
    SDL_Rect dst{int(d.x), int(d.y), int(d.w), int(d.h)};
    if (!r.texture) {
        // A plain fill: the same pixels however the tile cuts it.
        dst.w = std::max(dst.w, 1);
        dst.h = std::max(dst.h, 1);
        r.copy = true;
        r.dst = dst;
        return;
    }
    const SDL_FPoint* t[4] = {&v[0].tex_coord, &v[1].tex_coord, &v[2].tex_coord, &v[3].tex_coord};
    if (!same(t[0]->y, t[1]->y) || !same(t[2]->y, t[3]->y) || !same(t[0]->x, t[2]->x) || !same(t[1]->x, t[3]->x))
        return;
    // Mirrored quads keep the triangle path: SDL's software flip copies the image each time.
    if ((v[1].position.x < v[0].position.x) != (t[1]->x < t[0]->x)) return;
    if ((v[0].position.y < v[2].position.y) != (t[0]->y < t[2]->y)) return;
    const float w = float(r.texture->getPixelsWide()), h = float(r.texture->getPixelsHigh());
    const float x0 = std::min(t[0]->x, t[1]->x) * w, x1 = std::max(t[0]->x, t[1]->x) * w;
    const float y0 = std::min(t[0]->y, t[2]->y) * h, y1 = std::max(t[0]->y, t[2]->y) * h;
    // Only whole texel regions; anything else is sampled by the triangle path.
    for (float e : {x0, x1, y0, y1})
        if (!same(e, std::round(e))) return;
    SDL_Rect src{int(std::lround(x0)), int(std::lround(y0)), int(std::lround(x1 - x0)), int(std::lround(y1 - y0))};
    if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return;
    const bool upscaled = d.w > float(src.w) + 0.5f || d.h > float(src.h) + 0.5f;
    if (!SDL_RectEquals(&dst, &r.clip)) {
        SDL_Rect kept;
        if (!SDL_IntersectRect(&dst, &r.clip, &kept)) return;
        if (!SDL_RectEquals(&kept, &dst)) {
            // A background wider than the window: SDL would scale all of it
            // into a temporary picture for every tile. Only the texels that
            // land inside the clip are copied, onto the pixels they land on.
            auto cut = [](int from, int length, int texel0, int texels, int at) {
                return texel0 + int(std::lround(double(at - from) * double(texels) / double(length)));
            };
            const int sx0 = cut(dst.x, dst.w, src.x, src.w, kept.x);
            const int sx1 = cut(dst.x, dst.w, src.x, src.w, kept.x + kept.w);
            const int sy0 = cut(dst.y, dst.h, src.y, src.h, kept.y);
            const int sy1 = cut(dst.y, dst.h, src.y, src.h, kept.y + kept.h);
            if (sx1 <= sx0 || sy1 <= sy0) return;
            src = {sx0, sy0, sx1 - sx0, sy1 - sy0};
            dst = kept;
        }
    }
    r.copy = true;
    r.upscaled = upscaled;
    r.src = src;
    r.dst = dst;
    // What drawCopy hands to our blend; an upscaled copy cut by a tile goes
    // through the triangles instead (see copies()).
    const SDL_Surface* target = drawnInto();
    r.ownBlend = !upscaled && r.blend != BlendMode::None && target &&
                 r.texture->getPixelFormat() != PixelFormat::RGB565 &&
                 blendScaledTakes(r.sdlTexture, src, dst, target->w, target->h);
}

bool SdlRenderer::copies(const Recorded& r, const SDL_Rect& clip) {
    // A copy cut by the tile samples the part it keeps afresh: harmless when
    // the picture shrinks or keeps its size, but a stretched one would come
    // apart at the tile's edge. Those go through the triangles, which sample
    // the same texel for a pixel wherever the tile lies.
    if (!r.copy) return false;
    if (!r.upscaled) return true;
    SDL_Rect inside;
    return SDL_IntersectRect(&r.dst, &clip, &inside) && SDL_RectEquals(&inside, &r.dst);
}

bool SdlRenderer::hides(const Recorded& r, const SDL_Rect& clip) {
    // Written over without blending: nothing drawn under it shows.
    if (r.blend != BlendMode::None || !copies(r, clip)) return false;
    SDL_Rect covered;
    return SDL_IntersectRect(&r.dst, &clip, &covered) && SDL_RectEquals(&covered, &clip) &&
           SDL_IntersectRect(&r.clip, &clip, &covered) && SDL_RectEquals(&covered, &clip);
}

void SdlRenderer::useClip(const SDL_Rect& clip) {
    if (clip.x == m_sdlClip.x && clip.y == m_sdlClip.y && clip.w == m_sdlClip.w && clip.h == m_sdlClip.h) return;
    // What is queued was meant for the clip before; the software
    // renderer applies a clip when it runs its queue.
    flush();
    SDL_RenderFlush(m_renderer);
    SDL_RenderSetClipRect(m_renderer, &clip);
    m_sdlClip = {clip.x, clip.y, clip.w, clip.h};
}

void SdlRenderer::drawCopy(const Recorded& r, const SDL_Rect& clip) {
    flush();
    SDL_Surface* target = drawnInto();
    const CopyTint tint{r.color.r, r.color.g, r.color.b, r.color.a};
    // Ours draw straight onto the output, cut to the clip they are given:
    // whatever SDL still holds lands first, and SDL's own clip stays as it is.
    auto output = [&] {
        SDL_RenderFlush(m_renderer);
        return Pixels32{static_cast<uint8_t*>(target->pixels), target->pitch, target->w, target->h,
                        target->format->format};
    };
    if (!r.texture) {
        // A dimmer over the screen blends onto every tile: SDL's blended fill is scalar.
        if (r.blend == BlendMode::Alpha && target && blendFillPixels(output(), r.dst, clip, tint)) {
            ++m_batchCount;
            return;
        }
        useClip(clip);
        SDL_SetRenderDrawBlendMode(m_renderer, toSdl(r.blend));
        SDL_SetRenderDrawColor(m_renderer, r.color.r, r.color.g, r.color.b, r.color.a);
        SDL_RenderFillRect(m_renderer, &r.dst);
        ++m_batchCount;
        return;
    }
    if (r.ownBlend) {
        // SDL's generic blitter is slow on a scaled blended copy; ours gives its bytes.
        const Pixels32 to = output();
        void* pixels = nullptr;
        int pitch = 0, w = 0, h = 0;
        Uint32 format = 0;
        if (SDL_QueryTexture(r.sdlTexture, &format, nullptr, &w, &h) == 0 &&
            SDL_LockTexture(r.sdlTexture, nullptr, &pixels, &pitch) == 0) {
            const BlendCopy mode = r.blend == BlendMode::Additive ? BlendCopy::Add : BlendCopy::Blend;
            const bool drawn = blendScaled(Pixels32{static_cast<uint8_t*>(pixels), pitch, w, h, format}, r.src, to,
                                           r.dst, clip, mode, tint);
            SDL_UnlockTexture(r.sdlTexture);
            if (drawn) {
                ++m_batchCount;
                return;
            }
        }
    }
    useClip(clip);
    SDL_SetTextureBlendMode(r.sdlTexture, toSdl(r.blend));
    SDL_SetTextureColorMod(r.sdlTexture, r.color.r, r.color.g, r.color.b);
    SDL_SetTextureAlphaMod(r.sdlTexture, r.color.a);
    SDL_RenderCopy(m_renderer, r.sdlTexture, &r.src, &r.dst);
    // Run it now: the triangle path must find the texture's modulation untouched.
    SDL_RenderFlush(m_renderer);
    SDL_SetTextureColorMod(r.sdlTexture, 255, 255, 255);
    SDL_SetTextureAlphaMod(r.sdlTexture, 255);
    ++m_batchCount;
}

SDL_Rect SdlRenderer::toPixels(const Rect& design) const {
    const float sx = m_visible.size.width > 0 ? float(m_box.width) / m_visible.size.width : 1.f;
    const float sy = m_visible.size.height > 0 ? float(m_box.height) / m_visible.size.height : 1.f;
    const int x0 = m_box.x + int(std::lround((design.getMinX() - m_visible.getMinX()) * sx));
    const int x1 = m_box.x + int(std::lround((design.getMaxX() - m_visible.getMinX()) * sx));
    const int y0 = m_box.y + int(std::lround((m_visible.getMaxY() - design.getMaxY()) * sy));
    const int y1 = m_box.y + int(std::lround((m_visible.getMaxY() - design.getMinY()) * sy));
    return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void SdlRenderer::drawQuad(const Texture2D* texture, const Quad& quad, const Color4B& color, BlendMode blend) {
    uint64_t serial = 0;
    bool opaque = true;
    SDL_Texture* sdlTexture = texture ? static_cast<SDL_Texture*>(textureFor(texture, &serial, &opaque)) : m_white;
    if (!sdlTexture) return;
    if (color.a == 0 && blend != BlendMode::None) return;
    if (clippedAway(quad)) return;
    SDL_Rect clip{m_box.x, m_box.y, m_box.width, m_box.height};
    if (const Rect* wanted = currentClip()) {
        // Never outside the frame: the bars stay black.
        const SDL_Rect frame = clip;
        const SDL_Rect inPixels = toPixels(*wanted);
        if (!SDL_IntersectRect(&frame, &inPixels, &clip)) return;
    }
    // An opaque quad covers what is below whatever the mode says; not
    // blending it saves the software renderer a full-screen blend per background.
    if (opaque && color.a == 255 && blend == BlendMode::Alpha) blend = BlendMode::None;

    // Design space (y up) over the visible rectangle -> output pixels (y down) of the letterbox.
    const float sx = m_visible.size.width > 0 ? float(m_box.width) / m_visible.size.width : 1.f;
    const float sy = m_visible.size.height > 0 ? float(m_box.height) / m_visible.size.height : 1.f;
    const SDL_Color c{color.r, color.g, color.b, color.a};
    // Colour quads span the white pixel corner to corner: SDL skips
    // triangles whose texture coordinates have no area.
    static constexpr Vec2 kWhiteUv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    Recorded& r = m_frame.emplace_back();
    r.sdlTexture = sdlTexture;
    r.texture = texture;
    r.keep = RefPtr<Texture2D>(const_cast<Texture2D*>(texture));
    r.serial = serial;
    r.color = color;
    r.blend = blend;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (int i = 0; i < 4; ++i) {
        const QuadVertex& v = quad.v[i];
        const Vec2 uv = texture ? v.uv : kWhiteUv[i];
        SDL_Vertex& out = r.v[i];
        out.position.x = float(m_box.x) + (v.pos.x - m_visible.getMinX()) * sx;
        out.position.y = float(m_box.y) + (m_visible.getMaxY() - v.pos.y) * sy;
        out.color = c;
        out.tex_coord.x = uv.x;
        out.tex_coord.y = uv.y;
        minX = std::min(minX, out.position.x);
        maxX = std::max(maxX, out.position.x);
        minY = std::min(minY, out.position.y);
        maxY = std::max(maxY, out.position.y);
    }
    // A pixel of margin: rounding in the rasteriser may touch the next one.
    const float lo = -1e6f, hi = 1e6f;
    const int x0 = int(std::floor(std::clamp(minX, lo, hi))) - 1, y0 = int(std::floor(std::clamp(minY, lo, hi))) - 1;
    const int x1 = int(std::ceil(std::clamp(maxX, lo, hi))) + 1, y1 = int(std::ceil(std::clamp(maxY, lo, hi))) + 1;
    r.bounds = {x0, y0, x1 - x0, y1 - y0};
    r.clip = clip;
    if (!SDL_IntersectRect(&r.bounds, &clip, &r.area)) {
        // Clipped away once rounded to pixels.
        m_frame.pop_back();
        return;
    }
    if (m_software) planCopy(r);
    ++m_quadCount;
}

bool SdlRenderer::drawCopy16(const Recorded& r, const SDL_Rect& clip) {
    if (!m_scratch16) {
        const Uint32 format = m_outputFormat ? m_outputFormat : Uint32(SDL_PIXELFORMAT_ARGB8888);
        m_scratch16 = SDL_CreateTexture(m_renderer, format, SDL_TEXTUREACCESS_STREAMING, kTileSize, kTileSize);
        if (!m_scratch16) return false;
        SDL_SetTextureBlendMode(m_scratch16, SDL_BLENDMODE_NONE);
    }
    flush();
    // The blit covers exactly the pixels of the whole-pixel destination.
    SDL_Rect area;
    if (!SDL_IntersectRect(&clip, &r.dst, &area)) return true;
    // Each piece is widened into the scratch picture, then copied one to one;
    // the pixels come out the same whichever target or tile they go to.
    const SDL_FRect dst{float(r.dst.x), float(r.dst.y), float(r.dst.w), float(r.dst.h)};
    Uint32 format = 0;
    if (SDL_QueryTexture(m_scratch16, &format, nullptr, nullptr, nullptr) != 0) return false;
    // Pieces lie on the tiles' grid whatever the clip: a pixel is worked out
    // from the same offsets, to the last bit of the float, however it is cut.
    const int gx0 = area.x - ((area.x % kTileSize) + kTileSize) % kTileSize;
    const int gy0 = area.y - ((area.y % kTileSize) + kTileSize) % kTileSize;
    for (int y = gy0; y < area.y + area.h; y += kTileSize)
        for (int x = gx0; x < area.x + area.w; x += kTileSize) {
            const SDL_Rect cell{x, y, kTileSize, kTileSize};
            SDL_Rect piece;
            if (!SDL_IntersectRect(&cell, &area, &piece)) continue;
            void* pixels = nullptr;
            int pitch = 0;
            if (SDL_LockTexture(m_scratch16, nullptr, &pixels, &pitch) != 0) return false;
            SDL_Surface* into = SDL_CreateRGBSurfaceWithFormatFrom(pixels, kTileSize, kTileSize, 32, pitch, format);
            const SDL_FRect shifted{dst.x - float(x), dst.y - float(y), dst.w, dst.h};
            const SDL_Rect local{piece.x - x, piece.y - y, piece.w, piece.h};
            const bool drawn = into && blitPixels16(r.sdlTexture, r.src, shifted, into, local);
            if (into) SDL_FreeSurface(into);
            SDL_UnlockTexture(m_scratch16);
            if (!drawn) return false;
            SDL_RenderCopy(m_renderer, m_scratch16, &local, &piece);
            // The scratch picture is written again for the next piece.
            SDL_RenderFlush(m_renderer);
        }
    ++m_batchCount;
    return true;
}

void SdlRenderer::drawRecorded(const Recorded& r, const SDL_Rect& clip) {
    // Upright opaque 16-bit pictures (the map's pages): SDL has no fast
    // scaled copy from 16 bits, and our blit samples the same texel for a
    // pixel wherever the tile lies, stretched or not.
    if (m_software && r.copy && r.texture && r.texture->getPixelFormat() == PixelFormat::RGB565 &&
        r.blend == BlendMode::None && r.color == Color4B::WHITE) {
        useClip(clip);
        if (drawCopy16(r, clip)) return;
    }
    // In software an upright quad is a scaled copy, several times cheaper than two triangles.
    if (m_software && copies(r, clip)) {
        drawCopy(r, clip);
        return;
    }
    useClip(clip);
    Batch& b = *m_batch;
    if (!b.empty() && (b.texture != r.sdlTexture || b.blend != r.blend)) flush();
    b.texture = r.sdlTexture;
    b.blend = r.blend;
    if (m_software && !softwareTriangleFits(r.sdlTexture, r.bounds.w, r.bounds.h)) {
        addPieces(r, r.copy, clip);
        return;
    }
    addQuad(r.v, r.copy);
}

void SdlRenderer::addQuad(const SDL_Vertex* v, bool stretched) {
    Batch& b = *m_batch;
    const int base = int(b.vertices.size());
    b.vertices.insert(b.vertices.end(), v, v + 4);
    if (stretched) {
        // Four triangles around the centre: SDL's software renderer turns a
        // pair that makes an upright rectangle back into a blit.
        SDL_Vertex centre = v[0];
        centre.position = {(v[0].position.x + v[3].position.x) / 2, (v[0].position.y + v[3].position.y) / 2};
        centre.tex_coord = {(v[0].tex_coord.x + v[3].tex_coord.x) / 2, (v[0].tex_coord.y + v[3].tex_coord.y) / 2};
        b.vertices.push_back(centre);
        for (int i : {4, 0, 1, 4, 1, 3, 4, 3, 2, 4, 2, 0}) b.indices.push_back(base + i);
        return;
    }
    // Corners are bottom-left, bottom-right, top-left, top-right.
    for (int i : {0, 1, 2, 2, 1, 3}) b.indices.push_back(base + i);
}

namespace {

// SDL's software triangle setup multiplies a texture coordinate (in half
// texels) by the triangle's area (in quarter pixels) in 32 bits: a large
// triangle over a large picture wraps around and reads far outside the
// pixels. Below this product it stays exact, with a factor of two to spare.
constexpr double kTriangleProductLimit = double(1u << 30);

// The longest side, in output pixels, a piece may have over a picture whose
// longer side has `texels` texels.
float pieceSide(int texels) {
    return float(std::sqrt(kTriangleProductLimit / (2.0 * std::max(texels, 1))) / 2.0);
}

// Where to cut [0, 1] of a side whose texture coordinates run from a to b
// (in texels) so no piece is longer than `side` of its `length` pixels. Cuts
// fall on whole texels so each piece samples what the whole quad would.
std::vector<float> cuts(float a, float b, float length, float side) {
    std::vector<float> at{0.f};
    const int pieces = int(std::ceil(length / side));
    if (pieces > 1) {
        const float span = std::fabs(b - a);
        const float step = std::floor(span / float(pieces));
        if (step >= 1.f) {
            const float dir = b > a ? 1.f : -1.f;
            for (float c = (dir > 0 ? std::floor(a) : std::ceil(a)) + dir * step; (c - b) * dir < 0.f;
                 c += dir * step)
                if ((c - a) * dir > 0.f) at.push_back((c - a) / (b - a));
        } else {
            // A texel wider than a piece: no whole-texel cut is short enough.
            for (int i = 1; i < pieces; ++i) at.push_back(float(i) / float(pieces));
        }
    }
    at.push_back(1.f);
    return at;
}

// The quad's point at (s, t), s along the bottom edge and t up its left one.
SDL_Vertex lerpQuad(const SDL_Vertex* v, float s, float t) {
    auto mix = [](const SDL_FPoint& p, const SDL_FPoint& q, float f) {
        return SDL_FPoint{p.x + (q.x - p.x) * f, p.y + (q.y - p.y) * f};
    };
    SDL_Vertex out = v[0];
    out.position = mix(mix(v[0].position, v[1].position, s), mix(v[2].position, v[3].position, s), t);
    out.tex_coord = mix(mix(v[0].tex_coord, v[1].tex_coord, s), mix(v[2].tex_coord, v[3].tex_coord, s), t);
    return out;
}

}  // namespace

bool SdlRenderer::softwareTriangleFits(SDL_Texture* sdlTexture, int width, int height) const {
    int tw = 1, th = 1;
    SDL_QueryTexture(sdlTexture, nullptr, nullptr, &tw, &th);
    const float side = pieceSide(std::max(tw, th));
    return float(width) <= side && float(height) <= side;
}

void SdlRenderer::addPieces(const Recorded& r, bool stretched, const SDL_Rect& clip) {
    int tw = 1, th = 1;
    SDL_QueryTexture(r.sdlTexture, nullptr, nullptr, &tw, &th);
    const float side = pieceSide(std::max(tw, th));
    const SDL_Vertex* v = r.v;
    auto length = [](const SDL_FPoint& p, const SDL_FPoint& q) { return std::hypot(q.x - p.x, q.y - p.y); };
    const float lenS = std::max(length(v[0].position, v[1].position), length(v[2].position, v[3].position));
    const float lenT = std::max(length(v[0].position, v[2].position), length(v[1].position, v[3].position));
    // The pieces depend on the quad alone, never on the tile: a pixel comes
    // out the same whichever tile draws it.
    const std::vector<float> s =
        cuts(v[0].tex_coord.x * float(tw), v[1].tex_coord.x * float(tw), lenS, side);
    const std::vector<float> t =
        cuts(v[0].tex_coord.y * float(th), v[2].tex_coord.y * float(th), lenT, side);
    for (size_t j = 0; j + 1 < t.size(); ++j)
        for (size_t i = 0; i + 1 < s.size(); ++i) {
            const SDL_Vertex piece[4] = {lerpQuad(v, s[i], t[j]), lerpQuad(v, s[i + 1], t[j]),
                                         lerpQuad(v, s[i], t[j + 1]), lerpQuad(v, s[i + 1], t[j + 1])};
            float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
            for (const SDL_Vertex& p : piece) {
                minX = std::min(minX, p.position.x);
                maxX = std::max(maxX, p.position.x);
                minY = std::min(minY, p.position.y);
                maxY = std::max(maxY, p.position.y);
            }
            // Pieces that cannot reach the clip are left out; a pixel of margin as for whole quads.
            if (maxX + 1.f < float(clip.x) || maxY + 1.f < float(clip.y) || minX - 1.f > float(clip.x + clip.w) ||
                minY - 1.f > float(clip.y + clip.h))
                continue;
            addQuad(piece, stretched);
        }
}

template <typename Visit>
void SdlRenderer::forTilesOf(const Recorded& r, Visit&& visit) const {
    // Within its clip, so a clip that changes marks the tiles of both areas.
    const SDL_Rect& area = r.area;
    if (area.w <= 0 || area.h <= 0) return;
    const int tx0 = std::max(0, area.x / kTileSize), tx1 = std::min(m_tilesX - 1, (area.x + area.w - 1) / kTileSize);
    const int ty0 = std::max(0, area.y / kTileSize), ty1 = std::min(m_tilesY - 1, (area.y + area.h - 1) / kTileSize);
    for (int ty = ty0; ty <= ty1; ++ty)
        for (int tx = tx0; tx <= tx1; ++tx) visit(size_t(ty * m_tilesX + tx));
}

void SdlRenderer::markChangedTiles() {
    // What both frames share at their start and their end is drawn alike.
    const size_t n = m_frame.size(), m = m_lastFrame.size();
    size_t head = 0;
    while (head < n && head < m && m_frame[head] == m_lastFrame[head]) ++head;
    size_t tail = 0;
    while (tail < n - head && tail < m - head && m_frame[n - 1 - tail] == m_lastFrame[m - 1 - tail]) ++tail;
    // In between, a tile comes out as before when the quads reaching it are
    // the same, in the same order: a change far off in the drawing order, or a
    // quad that moved up or down the stack elsewhere, leaves it alone.
    const size_t tiles = m_dirtyTiles.size();
    auto gather = [&](const std::vector<Recorded>& quads, size_t from, size_t to,
                      std::vector<std::vector<uint32_t>>& reach) {
        reach.resize(tiles);
        for (auto& list : reach) list.clear();
        for (size_t i = from; i < to; ++i)
            forTilesOf(quads[i], [&](size_t tile) { reach[tile].push_back(uint32_t(i)); });
    };
    gather(m_frame, head, n - tail, m_reachNow);
    gather(m_lastFrame, head, m - tail, m_reachBefore);
    // Within a tile, only the pixels under the quads that differ (where they
    // were and where they are) can come out otherwise; the quads the two
    // lists share at their start and end are drawn there alike.
    for (size_t t = 0; t < tiles; ++t) {
        const std::vector<uint32_t>& now = m_reachNow[t];
        const std::vector<uint32_t>& before = m_reachBefore[t];
        size_t first = 0;
        while (first < now.size() && first < before.size() && m_frame[now[first]] == m_lastFrame[before[first]])
            ++first;
        if (first == now.size() && first == before.size()) continue;
        size_t last = 0;
        while (last < now.size() - first && last < before.size() - first &&
               m_frame[now[now.size() - 1 - last]] == m_lastFrame[before[before.size() - 1 - last]])
            ++last;
        const SDL_Rect tile = tileRect(t);
        std::vector<SDL_Rect>& parts = m_parts[t];
        auto add = [&](const Recorded& r) {
            SDL_Rect part;
            if (SDL_IntersectRect(&r.area, &tile, &part)) addPart(parts, part);
        };
        for (size_t k = first; k < now.size() - last; ++k) add(m_frame[now[k]]);
        for (size_t k = first; k < before.size() - last; ++k) add(m_lastFrame[before[k]]);
        if (!parts.empty()) m_dirtyTiles[t] = 1;
    }
}

namespace {

long areaOf(const SDL_Rect& r) { return long(r.w) * long(r.h); }

// What one more box costs to draw, in pixels drawn: its pass over the tile's
// quads, its clip and its copy from the underlay.
constexpr long kBoxCost = 512;

}  // namespace

void SdlRenderer::addPart(std::vector<SDL_Rect>& parts, SDL_Rect box) {
    // Two boxes become one when that draws fewer pixels, the cost of a box
    // counted in: sprites side by side share a box, ones far apart keep their own.
    for (size_t i = 0; i < parts.size();) {
        SDL_Rect both;
        SDL_UnionRect(&parts[i], &box, &both);
        if (areaOf(both) > areaOf(parts[i]) + areaOf(box) + kBoxCost) {
            ++i;
            continue;
        }
        box = both;
        parts[i] = parts.back();
        parts.pop_back();
        i = 0;
    }
    parts.push_back(box);
}

SDL_Rect SdlRenderer::tileRect(size_t index) const {
    const int tx = int(index % size_t(m_tilesX)), ty = int(index / size_t(m_tilesX));
    return SDL_Rect{tx * kTileSize, ty * kTileSize, kTileSize, kTileSize};
}

bool SdlRenderer::anyClipAlike(const Recorded& r) const {
    // Fills, copies texel for pixel, our blend and our 16-bit blit work pixel
    // by pixel from the whole quad. A scaled copy SDL cuts to its clip samples the
    // kept part afresh, and triangles are left alone to be safe: those are
    // only ever cut where a tile cuts them.
    if (!m_software || !r.copy) return false;
    if (!r.texture || r.ownBlend) return true;
    if (r.texture->getPixelFormat() == PixelFormat::RGB565 && r.blend == BlendMode::None && r.color == Color4B::WHITE)
        return true;
    return r.src.w == r.dst.w && r.src.h == r.dst.h;
}

SDL_Surface* SdlRenderer::drawnInto() const {
    SDL_Surface* target =
        !m_software ? nullptr : m_surface ? m_surface : m_window ? SDL_GetWindowSurface(m_window) : nullptr;
    // Pixels that must be locked first are SDL's alone to touch.
    return target && !SDL_MUSTLOCK(target) ? target : nullptr;
}

bool SdlRenderer::ensureUnderlay() {
    SDL_Surface* target = drawnInto();
    if (!target) {
        if (m_under) SDL_FreeSurface(m_under);
        m_under = nullptr;
        return false;
    }
    if (m_under && m_under->w == target->w && m_under->h == target->h &&
        m_under->format->format == target->format->format)
        return true;
    if (m_under) SDL_FreeSurface(m_under);
    m_under = SDL_CreateRGBSurfaceWithFormat(0, target->w, target->h, target->format->BitsPerPixel,
                                             target->format->format);
    m_underlays.assign(m_dirtyTiles.size(), {});
    return m_under != nullptr;
}

void SdlRenderer::copyPixels(SDL_Surface* from, SDL_Surface* to, const SDL_Rect& area) {
    // What SDL has queued lands first; then plain rows, which stay in the
    // cache for the blending that follows at once.
    flush();
    SDL_RenderFlush(m_renderer);
    const int bytes = to->format->BytesPerPixel;
    const size_t rowBytes = size_t(area.w * bytes);
    auto rowOf = [&](SDL_Surface* s, int y) {
        return static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch) + size_t(area.x * bytes);
    };
    // A box's rows lie a whole output row apart, too far for the hardware to
    // fetch ahead on its own; the next few are asked for as each is copied.
    constexpr int kAhead = 4;
    auto ask = [&](int y) {
        for (size_t at = 0; at < rowBytes; at += 64) {
            __builtin_prefetch(rowOf(from, y) + at, 0);
            __builtin_prefetch(rowOf(to, y) + at, 1);
        }
    };
    for (int y = area.y; y < std::min(area.y + kAhead, area.y + area.h); ++y) ask(y);
    for (int y = area.y; y < area.y + area.h; ++y) {
        if (y + kAhead < area.y + area.h) ask(y + kAhead);
        std::memcpy(rowOf(to, y), rowOf(from, y), rowBytes);
    }
}

void SdlRenderer::drawTiles(bool all) {
    m_redrawnPixels = 0;
    if (all) {
        // The bars around the frame too.
        SDL_RenderSetClipRect(m_renderer, nullptr);
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
    }
    const SDL_Rect frame{m_box.x, m_box.y, m_box.width, m_box.height};
    // Set afresh before SDL next draws.
    m_sdlClip = {};
    // Quads seq[from, to) of the frame over the box, from the last of them
    // that hides all of it; `clear` when nothing lies under them yet.
    auto drawRange = [&](const SDL_Rect& box, const std::vector<size_t>& seq, size_t from, size_t to, bool clear) {
        size_t first = from;
        bool hidden = false;
        for (size_t k = to; m_software && k-- > from && !hidden;)
            if (hides(m_frame[seq[k]], box)) {
                first = k;
                hidden = true;
            }
        if (clear && !hidden) {
            useClip(box);
            SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
            SDL_RenderFillRect(m_renderer, &box);
        }
        for (size_t k = first; k < to; ++k) {
            const Recorded& r = m_frame[seq[k]];
            // Each quad inside the box and its own node clip.
            SDL_Rect clip;
            if (!SDL_HasIntersection(&r.area, &box) || !SDL_IntersectRect(&box, &r.clip, &clip)) continue;
            drawRecorded(r, clip);
        }
        flush();
    };
    SDL_Surface* target = drawnInto();
    // How many of the tile's quads, from its bottom, come from the underlay:
    // the ones it was drawn with while they stay the same, or else those the
    // tile showed unchanged since the last frame. Those are drawn over the
    // whole tile then and kept; the rest must then go over the whole tile too.
    auto underlayFor = [&](const SDL_Rect& tile, size_t index, const std::vector<size_t>& seq,
                           std::vector<SDL_Rect>& parts) -> size_t {
        std::vector<Recorded>& layers = m_underlays[index];
        size_t same = 0;
        while (same < layers.size() && same < seq.size() && layers[same] == m_frame[seq[same]]) ++same;
        if (same > 0 && same == layers.size()) return same;
        size_t kept = 0;
        for (const Recorded& r : m_lastFrame) {
            if (kept == seq.size()) break;
            if (!SDL_HasIntersection(&r.area, &tile)) continue;
            // Below the picture the tile now starts from, the last frame may have had more.
            if (!(r == m_frame[seq[kept]])) {
                if (kept == 0) continue;
                break;
            }
            ++kept;
        }
        layers.clear();
        if (kept == 0) return 0;
        drawRange(tile, seq, 0, kept, true);
        copyPixels(target, m_under, tile);
        for (size_t k = 0; k < kept; ++k) {
            layers.push_back(m_frame[seq[k]]);
            layers.back().keep = nullptr;
        }
        parts.assign(1, tile);
        return kept;
    };
    const bool underlay = !all && m_partial && m_under && target;
    std::vector<size_t> seq;
    std::vector<SDL_Rect> joined;
    // Draws the parts of the tile again, each grown so no quad that comes out
    // otherwise when cut is cut by it; leaves in `parts` what was drawn.
    auto drawClipped = [&](const SDL_Rect& tile, std::vector<SDL_Rect>& parts, size_t index) {
        seq.clear();
        if (m_partial) {
            seq.assign(m_tileQuads[index].begin(), m_tileQuads[index].end());
        } else {
            for (size_t i = 0; i < m_frame.size(); ++i)
                if (SDL_HasIntersection(&m_frame[i].area, &tile)) seq.push_back(i);
        }
        // Nothing under the last picture that hides the whole tile shows.
        for (size_t k = seq.size(); m_software && k-- > 0;)
            if (hides(m_frame[seq[k]], tile)) {
                seq.erase(seq.begin(), seq.begin() + std::ptrdiff_t(k));
                break;
            }
        for (bool grown = true; grown;) {
            grown = false;
            for (SDL_Rect& drawn : parts)
                for (size_t i : seq) {
                    const Recorded& r = m_frame[i];
                    SDL_Rect part, both;
                    if (anyClipAlike(r) || !SDL_IntersectRect(&r.area, &tile, &part) ||
                        !SDL_HasIntersection(&part, &drawn))
                        continue;
                    SDL_UnionRect(&part, &drawn, &both);
                    if (SDL_RectEquals(&both, &drawn)) continue;
                    drawn = both;
                    grown = true;
                }
            if (!grown || parts.size() < 2) continue;
            // Grown boxes may now overlap or sit close: joined, and grown again.
            joined.clear();
            for (const SDL_Rect& box : parts) addPart(joined, box);
            parts.swap(joined);
        }
        const size_t under = underlay ? underlayFor(tile, index, seq, parts) : 0;
        for (const SDL_Rect& box : parts) {
            m_redrawnPixels += areaOf(box);
            if (under == 0) {
                drawRange(box, seq, 0, seq.size(), !all);
                continue;
            }
            copyPixels(m_under, target, box);
            drawRange(box, seq, under, seq.size(), false);
        }
    };
    if (!m_partial) {
        // Nothing may spill into the bars around the frame.
        std::vector<SDL_Rect> whole{frame};
        drawClipped(frame, whole, 0);
        return;
    }
    // Each tile's quads, in drawing order, found once for the frame.
    m_tileQuads.resize(m_dirtyTiles.size());
    for (auto& quads : m_tileQuads) quads.clear();
    for (size_t i = 0; i < m_frame.size(); ++i)
        forTilesOf(m_frame[i], [&](size_t tile) { m_tileQuads[tile].push_back(uint32_t(i)); });
    for (size_t index = 0; index < m_dirtyTiles.size(); ++index) {
        if (!all && !m_dirtyTiles[index]) continue;
        const SDL_Rect tile = tileRect(index);
        std::vector<SDL_Rect>& parts = m_parts[index];
        SDL_Rect clip;
        if (!SDL_IntersectRect(&tile, &frame, &clip)) {
            parts.clear();
            continue;
        }
        // The parts that lie in the frame; all of it for a full frame.
        size_t kept = 0;
        for (size_t k = 0; !all && k < parts.size(); ++k) {
            SDL_Rect inside;
            if (SDL_IntersectRect(&parts[k], &clip, &inside)) parts[kept++] = inside;
        }
        parts.resize(kept);
        if (parts.empty()) parts.assign(1, clip);
        drawClipped(clip, parts, index);
    }
}

void SdlRenderer::redrawAll() {
    m_batch->vertices.clear();
    m_batch->indices.clear();
    drawTiles(true);
    SDL_RenderFlush(m_renderer);
    std::fill(m_dirtyTiles.begin(), m_dirtyTiles.end(), uint8_t(1));
}

void SdlRenderer::endFrame() {
    m_tilesX = (m_outputW + kTileSize - 1) / kTileSize;
    m_tilesY = (m_outputH + kTileSize - 1) / kTileSize;
    m_dirtyTiles.assign(size_t(m_tilesX) * size_t(m_tilesY), 0);
    m_parts.resize(m_dirtyTiles.size());
    for (auto& parts : m_parts) parts.clear();
    const bool all = m_fullNext || !m_partial;
    if (all) {
        std::fill(m_dirtyTiles.begin(), m_dirtyTiles.end(), uint8_t(1));
        for (auto& layers : m_underlays) layers.clear();
    } else {
        markChangedTiles();
        ensureUnderlay();
    }
    m_fullNext = false;
    drawTiles(all);
    SDL_RenderFlush(m_renderer);
    // Past here the quads are only compared, never drawn from.
    for (Recorded& r : m_frame) r.keep = nullptr;
}

void SdlRenderer::present() {
    if (!m_window || !m_partial) {
        SDL_RenderPresent(m_renderer);
        return;
    }
    // The parts drawn of each tile; parts that meet across a row of tiles
    // with the same height go out as one rectangle.
    std::vector<SDL_Rect> rects;
    for (size_t index = 0; index < m_dirtyTiles.size(); ++index) {
        if (!m_dirtyTiles[index]) continue;
        for (const SDL_Rect& part : m_parts[index]) {
            if (part.w <= 0 || part.h <= 0) continue;
            if (!rects.empty()) {
                SDL_Rect& run = rects.back();
                if (run.x + run.w == part.x && run.y == part.y && run.h == part.h) {
                    run.w += part.w;
                    continue;
                }
            }
            rects.push_back(part);
        }
    }
    if (!rects.empty()) SDL_UpdateWindowSurfaceRects(m_window, rects.data(), int(rects.size()));
}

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
