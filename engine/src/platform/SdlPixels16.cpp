/*
 * Keeps RGB 5-6-5 pictures at two bytes a pixel and scales them by nearest sampling into a 32-bit
 * surface. The upload picks the texture's access mode from what the renderer supports, and the
 * blit accepts only the streaming kind, so a static texture is refused and left to the caller's
 * other paths. The blit checks everything first, works out which output pixels it owns, then looks
 * up one texel for each of them.
 */
#include "SdlPixels16.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng {

namespace {

bool rendererKeeps565(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_ACCELERATED)) return false;
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
        if (info.texture_formats[i] == SDL_PIXELFORMAT_RGB565) return true;
    return false;
}

// Output pixels [first, last) whose centres lie in [start, start + length).
void centresIn(float start, float length, int& first, int& last) {
    // A centre sits at pixel + 0.5, hence the half taken off. Start 1.2 and length 2 give
    // ceil(0.7) = 1 and ceil(2.7) = 3, so pixels 1 and 2. The half-open range keeps two pictures
    // that share an edge from both drawing a pixel there.
    first = int(std::ceil(start - 0.5f));
    last = int(std::ceil(start + length - 0.5f));
}

}  // namespace

SDL_Texture* uploadPixels16(SDL_Renderer* renderer, int width, int height, const uint8_t* pixels) {
    // Streaming, so its pixels can be read back where SDL keeps them; only
    // where SDL keeps them as 5-6-5, or each read would convert the picture.
    const int access = rendererKeeps565(renderer) ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, access, width, height);
    if (!texture) return nullptr;
    SDL_UpdateTexture(texture, nullptr, pixels, width * 2);
    return texture;
}

bool blitPixels16(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, SDL_Surface* target,
                  const SDL_Rect& clip) {
    Uint32 format = 0;
    int access = 0, tw = 0, th = 0;
    if (!texture || !target || SDL_QueryTexture(texture, &format, &access, &tw, &th) != 0 ||
        format != SDL_PIXELFORMAT_RGB565 || access != SDL_TEXTUREACCESS_STREAMING)
        return false;
    const SDL_PixelFormat* out = target->format;
    // Zero loss means a full 8 bits for each colour channel, which the shifts below rely on.
    if (out->BytesPerPixel != 4 || out->palette || out->Rloss || out->Gloss || out->Bloss) return false;
    if (src.x < 0 || src.y < 0 || src.w <= 0 || src.h <= 0 || src.x + src.w > tw || src.y + src.h > th ||
        dst.w <= 0 || dst.h <= 0)
        return false;

    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    centresIn(dst.x, dst.w, x0, x1);
    centresIn(dst.y, dst.h, y0, y1);
    SDL_Rect area{x0, y0, x1 - x0, y1 - y0};
    const SDL_Rect bounds{0, 0, target->w, target->h};
    SDL_Rect inClip, drawn;
    // Nothing visible counts as done: false would make the caller draw it another way.
    if (!SDL_IntersectRect(&clip, &bounds, &inClip) || !SDL_IntersectRect(&area, &inClip, &drawn)) return true;

    void* locked = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &locked, &pitch) != 0) return false;
    const auto* texels = static_cast<const uint8_t*>(locked);

    // The texel under each pixel's centre, from the whole destination, never the clip.
    const float ux = float(src.w) / dst.w, uy = float(src.h) / dst.h;
    // Four texels over eight pixels from 10 give scale 0.5: pixel 13 takes floor(3.5 * 0.5) = 1,
    // the second texel. The clamp stops float rounding at an edge from reaching a texel outside
    // src.
    auto texel = [](float at, float scale, float start, int first, int count) {
        const int t = int(std::floor((at + 0.5f - start) * scale));
        return first + std::clamp(t, 0, count - 1);
    };
    // Columns are the same for every row, so they are worked out once.
    std::vector<int> column(size_t(drawn.w));
    for (int i = 0; i < drawn.w; ++i) column[size_t(i)] = texel(float(drawn.x + i), ux, dst.x, src.x, src.w);

    const Uint32 alpha = out->Amask;
    const bool locking = SDL_MUSTLOCK(target);
    if (locking) SDL_LockSurface(target);
    for (int y = drawn.y; y < drawn.y + drawn.h; ++y) {
        const int ty = texel(float(y), uy, dst.y, src.y, src.h);
        const auto* row = reinterpret_cast<const uint16_t*>(texels + size_t(ty) * size_t(pitch));
        auto* line = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(target->pixels) + size_t(y) * size_t(target->pitch)) +
                     drawn.x;
        for (int i = 0; i < drawn.w; ++i) {
            const uint16_t p = row[column[size_t(i)]];
            // Five and six bits widened by repeating their top bits, as SDL does.
            const Uint32 r = (p >> 11) & 0x1f, g = (p >> 5) & 0x3f, b = p & 0x1f;
            // Full scale stays full: red 31 becomes 248 | 7 = 255, and 16 becomes 128 | 4 = 132.
            // Without an alpha channel the mask is 0 and changes nothing.
            line[i] = (((r << 3) | (r >> 2)) << out->Rshift) | (((g << 2) | (g >> 4)) << out->Gshift) |
                      (((b << 3) | (b >> 2)) << out->Bshift) | alpha;
        }
    }
    if (locking) SDL_UnlockSurface(target);
    SDL_UnlockTexture(texture);
    return true;
}

}  // namespace eng
