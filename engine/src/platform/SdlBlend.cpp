#include "SdlBlend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng {

namespace {

struct Layout {
    int r = 0, g = 0, b = 0, a = 0;  // shifts
    bool alpha = false;
};

bool layoutOf(uint32_t format, Layout& out) {
    switch (format) {
        case SDL_PIXELFORMAT_ARGB8888: out = {16, 8, 0, 24, true}; return true;
        case SDL_PIXELFORMAT_RGB888: out = {16, 8, 0, 24, false}; return true;
        case SDL_PIXELFORMAT_ABGR8888: out = {0, 8, 16, 24, true}; return true;
        case SDL_PIXELFORMAT_BGR888: out = {0, 8, 16, 24, false}; return true;
        default: return false;
    }
}

// SDL's blitter divides by 255 with truncation; so must we.
inline uint32_t mul255(uint32_t a, uint32_t b) { return a * b / 255; }

// SDL's clipping of a scaled copy: the destination is cut to the clip in
// real numbers, the source follows at the scale, and both round to whole
// pixels only at the end. The kept part samples afresh over its own size.
bool clipScaled(const SDL_Rect& src, int srcW, int srcH, const SDL_Rect& dst, const SDL_Rect& clip,
                SDL_Rect& finalSrc, SDL_Rect& finalDst) {
    const double scaleW = double(dst.w) / src.w, scaleH = double(dst.h) / src.h;
    double sx0 = src.x, sy0 = src.y, sx1 = src.x + src.w, sy1 = src.y + src.h;
    double dx0 = dst.x, dy0 = dst.y, dx1 = dst.x + dst.w, dy1 = dst.y + dst.h;
    if (sx0 < 0) {
        dx0 -= sx0 * scaleW;
        sx0 = 0;
    }
    if (sx1 > srcW) {
        dx1 -= (sx1 - srcW) * scaleW;
        sx1 = srcW;
    }
    if (sy0 < 0) {
        dy0 -= sy0 * scaleH;
        sy0 = 0;
    }
    if (sy1 > srcH) {
        dy1 -= (sy1 - srcH) * scaleH;
        sy1 = srcH;
    }
    dx0 -= clip.x;
    dx1 -= clip.x;
    dy0 -= clip.y;
    dy1 -= clip.y;
    if (dx0 < 0) {
        sx0 -= dx0 / scaleW;
        dx0 = 0;
    }
    if (dx1 > clip.w) {
        sx1 -= (dx1 - clip.w) / scaleW;
        dx1 = clip.w;
    }
    if (dy0 < 0) {
        sy0 -= dy0 / scaleH;
        dy0 = 0;
    }
    if (dy1 > clip.h) {
        sy1 -= (dy1 - clip.h) / scaleH;
        dy1 = clip.h;
    }
    dx0 += clip.x;
    dx1 += clip.x;
    dy0 += clip.y;
    dy1 += clip.y;
    finalSrc = {int(std::round(sx0)), int(std::round(sy0)), int(std::round(sx1 - sx0)), int(std::round(sy1 - sy0))};
    finalDst = {int(std::round(dx0)), int(std::round(dy0)), int(std::round(dx1 - dx0)), int(std::round(dy1 - dy0))};
    const SDL_Rect whole{0, 0, srcW, srcH};
    if (!SDL_IntersectRect(&whole, &finalSrc, &finalSrc)) return false;
    if (!SDL_IntersectRect(&clip, &finalDst, &finalDst)) return false;
    return finalDst.w > 0 && finalDst.h > 0 && finalSrc.w > 0 && finalSrc.h > 0;
}

// Texel steps in 16.16 fixed point, sampled at each pixel's centre.
void sampleColumns(int texels, int pixels, std::vector<int>& out) {
    const uint32_t step = (uint32_t(texels) << 16) / uint32_t(pixels);
    out.resize(size_t(pixels));
    uint32_t at = step / 2;
    for (int i = 0; i < pixels; ++i, at += step) out[size_t(i)] = int(at >> 16);
}

template <BlendCopy Mode, bool DstAlpha>
void blendRows(const Pixels32& from, const Layout& sl, const SDL_Rect& src, const Pixels32& to, const Layout& dl,
               const SDL_Rect& dst, CopyTint tint) {
    static thread_local std::vector<int> columns, rows;
    sampleColumns(src.w, dst.w, columns);
    sampleColumns(src.h, dst.h, rows);
    const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255;
    const bool faded = tint.a != 255;
    const uint32_t colourMask = (255u << dl.r) | (255u << dl.g) | (255u << dl.b);
    for (int j = 0; j < dst.h; ++j) {
        const auto* in = reinterpret_cast<const uint32_t*>(from.pixels + size_t(src.y + rows[size_t(j)]) * size_t(from.pitch)) + src.x;
        auto* out = reinterpret_cast<uint32_t*>(to.pixels + size_t(dst.y + j) * size_t(to.pitch)) + dst.x;
        for (int i = 0; i < dst.w; ++i) {
            const uint32_t s = in[columns[size_t(i)]];
            uint32_t sr = (s >> sl.r) & 255, sg = (s >> sl.g) & 255, sb = (s >> sl.b) & 255;
            uint32_t sa = sl.alpha ? (s >> sl.a) & 255 : 255;
            if (tinted) {
                sr = mul255(sr, tint.r);
                sg = mul255(sg, tint.g);
                sb = mul255(sb, tint.b);
            }
            if (faded) sa = mul255(sa, tint.a);
            const uint32_t d = out[i];
            if (sa == 0 && Mode == BlendCopy::Blend) {
                // Nothing shows; a target without alpha still gets its spare byte cleared.
                if (!DstAlpha) out[i] = d & colourMask;
                continue;
            }
            if (sa < 255) {
                sr = mul255(sr, sa);
                sg = mul255(sg, sa);
                sb = mul255(sb, sa);
            }
            uint32_t dr = (d >> dl.r) & 255, dg = (d >> dl.g) & 255, db = (d >> dl.b) & 255;
            uint32_t da = DstAlpha ? (d >> dl.a) & 255 : 255;
            if (Mode == BlendCopy::Blend) {
                const uint32_t keep = 255 - sa;
                dr = sr + mul255(keep, dr);
                dg = sg + mul255(keep, dg);
                db = sb + mul255(keep, db);
                da = sa + mul255(keep, da);
            } else {
                dr = std::min(255u, sr + dr);
                dg = std::min(255u, sg + dg);
                db = std::min(255u, sb + db);
            }
            uint32_t p = (dr << dl.r) | (dg << dl.g) | (db << dl.b);
            if (DstAlpha) p |= da << dl.a;
            out[i] = p;
        }
    }
}

}  // namespace

bool blendScaled(const Pixels32& from, const SDL_Rect& src, const Pixels32& to, const SDL_Rect& dst,
                 const SDL_Rect& clip, BlendCopy mode, CopyTint tint) {
    Layout sl, dl;
    if (!layoutOf(from.format, sl) || !layoutOf(to.format, dl)) return false;
    if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return false;
    // An unscaled copy takes another of SDL's blitters, and one reaching past
    // the target is scaled by SDL into a temporary picture first.
    if (src.w == dst.w && src.h == dst.h) return false;
    if (dst.x < 0 || dst.y < 0 || dst.x + dst.w > to.width || dst.y + dst.h > to.height) return false;
    if (src.w > 0xffff || src.h > 0xffff || dst.w > 0xffff || dst.h > 0xffff) return false;
    const SDL_Rect bounds{0, 0, to.width, to.height};
    SDL_Rect inside;
    if (!SDL_IntersectRect(&clip, &bounds, &inside)) return true;
    SDL_Rect s, d;
    if (!clipScaled(src, from.width, from.height, dst, inside, s, d)) return true;
    if (mode == BlendCopy::Blend) {
        if (dl.alpha) blendRows<BlendCopy::Blend, true>(from, sl, s, to, dl, d, tint);
        else blendRows<BlendCopy::Blend, false>(from, sl, s, to, dl, d, tint);
    } else {
        if (dl.alpha) blendRows<BlendCopy::Add, true>(from, sl, s, to, dl, d, tint);
        else blendRows<BlendCopy::Add, false>(from, sl, s, to, dl, d, tint);
    }
    return true;
}

bool blendScaledCopy(SDL_Renderer* renderer, SDL_Surface* target, SDL_Texture* texture, const SDL_Rect& src,
                     const SDL_Rect& dst, BlendCopy mode, CopyTint tint) {
    if (!renderer || !target || !texture || SDL_GetRenderTarget(renderer)) return false;
    Uint32 format = 0;
    int access = 0, w = 0, h = 0;
    SDL_ScaleMode scale = SDL_ScaleModeLinear;
    if (SDL_QueryTexture(texture, &format, &access, &w, &h) != 0 || access != SDL_TEXTUREACCESS_STREAMING ||
        SDL_GetTextureScaleMode(texture, &scale) != 0 || scale != SDL_ScaleModeNearest)
        return false;
    Layout layout;
    if (!layoutOf(format, layout) || !layoutOf(target->format->format, layout) || SDL_MUSTLOCK(target))
        return false;
    // Our pixels are the output's own: no viewport offset, no scale.
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer, &viewport);
    float sx = 1.f, sy = 1.f;
    SDL_RenderGetScale(renderer, &sx, &sy);
    if (viewport.x != 0 || viewport.y != 0 || viewport.w != target->w || viewport.h != target->h || sx != 1.f ||
        sy != 1.f)
        return false;
    SDL_Rect clip{0, 0, target->w, target->h};
    if (SDL_RenderIsClipEnabled(renderer)) SDL_RenderGetClipRect(renderer, &clip);
    const Pixels32 to{static_cast<uint8_t*>(target->pixels), target->pitch, target->w, target->h,
                      target->format->format};
    // Whatever SDL still holds lands under this copy.
    SDL_RenderFlush(renderer);
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    const bool drawn =
        blendScaled(Pixels32{static_cast<uint8_t*>(pixels), pitch, w, h, format}, src, to, dst, clip, mode, tint);
    SDL_UnlockTexture(texture);
    return drawn;
}

}  // namespace eng
