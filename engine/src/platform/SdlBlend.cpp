#include "SdlBlend.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define OSR_BLEND_AVX2 1
#include <immintrin.h>
#endif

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

// Texel steps in 16.16 fixed point, sampled at each pixel's centre.
void sampleColumns(int texels, int pixels, std::vector<int>& out) {
    const uint32_t step = (uint32_t(texels) << 16) / uint32_t(pixels);
    out.resize(size_t(pixels));
    uint32_t at = step / 2;
    for (int i = 0; i < pixels; ++i, at += step) out[size_t(i)] = int(at >> 16);
}

#if defined(__SSE2__)
// A picture's rows, as a small scaled copy steps through them, are too short
// and too far apart for the hardware to fetch ahead; we ask for the next ones.
constexpr int kRowsAhead = 6;
inline void prefetchRow(const uint8_t* row, int bytes) {
    for (int at = 0; at < bytes; at += 64) _mm_prefetch(reinterpret_cast<const char*>(row + at), _MM_HINT_T0);
}

// a * b / 255, truncated as SDL does, on 16-bit lanes: exact for 8-bit a and b.
inline __m128i mul255x8(__m128i a, __m128i b) {
    const __m128i x = _mm_mullo_epi16(a, b);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// Two pixels' channels, in the target's byte order, blended onto two target pixels.
template <BlendCopy Mode>
inline __m128i blendTwo(__m128i s, __m128i d, __m128i tint, __m128i alphaLane) {
    s = mul255x8(s, tint);
    // Colour premultiplied by alpha; the alpha lane multiplied by 255 stays itself.
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    s = mul255x8(s, _mm_or_si128(a, alphaLane));
    if (Mode == BlendCopy::Blend) {
        a = _mm_andnot_si128(a, _mm_set1_epi16(255));  // 255 - alpha
        return _mm_add_epi16(s, mul255x8(d, a));
    }
    // Added colour saturates; the target keeps its alpha.
    return _mm_min_epi16(_mm_add_epi16(_mm_andnot_si128(alphaLane, s), d), _mm_set1_epi16(255));
}
#endif

#if defined(OSR_BLEND_AVX2)
// The same sums, eight pixels at a time on processors that have AVX2: each
// step of the SSE2 path on twice the lanes, so the bytes are the same.
#define OSR_AVX2 __attribute__((target("avx2")))

OSR_AVX2 inline __m256i mul255x16(__m256i a, __m256i b) {
    const __m256i x = _mm256_mullo_epi16(a, b);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)), 8);
}

template <BlendCopy Mode>
OSR_AVX2 inline __m256i blendFour(__m256i s, __m256i d, __m256i tint, __m256i alphaLane, bool tinted) {
    if (tinted) s = mul255x16(s, tint);
    __m256i a =
        _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    s = mul255x16(s, _mm256_or_si256(a, alphaLane));
    if (Mode == BlendCopy::Blend) {
        a = _mm256_andnot_si256(a, _mm256_set1_epi16(255));
        return _mm256_add_epi16(s, mul255x16(d, a));
    }
    return _mm256_min_epi16(_mm256_add_epi16(_mm256_andnot_si256(alphaLane, s), d), _mm256_set1_epi16(255));
}

// The first whole eights of a row of `width` pixels, texel col[i] of `in`
// onto out[i]; answers how many it did (the rest is the narrower path's).
template <BlendCopy Mode, bool DstAlpha>
OSR_AVX2 int blendRowAvx2(const uint32_t* in, const int* col, uint32_t* out, int width, bool swap, bool tinted,
                          __m128i tint4, __m128i alpha4, uint32_t keep) {
    const __m256i tint = _mm256_broadcastsi128_si256(tint4), alphaLane = _mm256_broadcastsi128_si256(alpha4);
    const __m256i keepMask = _mm256_set1_epi32(int(keep)), alphaBits = _mm256_set1_epi32(int(0xff000000u));
    const __m256i zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= width; i += 8) {
        // Plain loads: a gather is slower here than eight of them.
        const int* c = col + i;
        __m256i sp = _mm256_setr_epi32(int(in[c[0]]), int(in[c[1]]), int(in[c[2]]), int(in[c[3]]), int(in[c[4]]),
                                       int(in[c[5]]), int(in[c[6]]), int(in[c[7]]));
        const __m256i dp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + i));
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(sp, alphaBits), zero)) == -1) {
            // Nothing of the eight shows: only a spare byte to clear.
            if (!DstAlpha) _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_and_si256(dp, keepMask));
            continue;
        }
        if (swap)
            sp = _mm256_or_si256(_mm256_and_si256(sp, _mm256_set1_epi32(int(0xff00ff00u))),
                                 _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(sp, 16), _mm256_set1_epi32(0xff)),
                                                 _mm256_slli_epi32(_mm256_and_si256(sp, _mm256_set1_epi32(0xff)), 16)));
        if (Mode == BlendCopy::Blend && !tinted &&
            _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(sp, alphaBits), alphaBits)) == -1) {
            // All eight opaque and untinted: the blend gives the texels themselves.
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_and_si256(sp, keepMask));
            continue;
        }
        const __m256i lo = blendFour<Mode>(_mm256_unpacklo_epi8(sp, zero), _mm256_unpacklo_epi8(dp, zero), tint,
                                           alphaLane, tinted);
        const __m256i hi = blendFour<Mode>(_mm256_unpackhi_epi8(sp, zero), _mm256_unpackhi_epi8(dp, zero), tint,
                                           alphaLane, tinted);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            _mm256_and_si256(_mm256_packus_epi16(lo, hi), keepMask));
    }
    return i;
}

bool g_avx2Allowed = true;

bool avx2() {
    static const bool present = __builtin_cpu_supports("avx2");
    return present && g_avx2Allowed;
}
#endif

// The copy of `src` onto all of `dst`, written only inside `part` (within `dst`).
template <BlendCopy Mode, bool DstAlpha>
void blendRows(const Pixels32& from, const Layout& sl, const SDL_Rect& src, const Pixels32& to, const Layout& dl,
               const SDL_Rect& dst, const SDL_Rect& part, CopyTint tint) {
    static thread_local std::vector<int> columns, rows;
    sampleColumns(src.w, dst.w, columns);
    sampleColumns(src.h, dst.h, rows);
    const int skipX = part.x - dst.x, skipY = part.y - dst.y;
    const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255;
    const bool faded = tint.a != 255;
    const uint32_t colourMask = (255u << dl.r) | (255u << dl.g) | (255u << dl.b);
#if defined(__SSE2__)
    // Four pixels at a time where both pictures keep alpha in the top byte
    // (all four layouts do) and the source has alpha to blend with.
    const bool wide = sl.alpha && sl.a == 24 && dl.a == 24;
    const bool swap = sl.r != dl.r;
    auto lane = [&](uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        uint16_t v[4];
        v[dl.r / 8] = r;
        v[dl.g / 8] = g;
        v[dl.b / 8] = b;
        v[3] = a;
        return _mm_set_epi16(short(v[3]), short(v[2]), short(v[1]), short(v[0]), short(v[3]), short(v[2]), short(v[1]),
                             short(v[0]));
    };
    const __m128i tintLanes = lane(tint.r, tint.g, tint.b, tint.a);
    const __m128i alphaLane = lane(0, 0, 0, 255);
    const __m128i keepMask = _mm_set1_epi32(int(DstAlpha ? 0xffffffffu : colourMask));
    const __m128i alphaBits = _mm_set1_epi32(int(0xff000000u));
    const __m128i zero = _mm_setzero_si128();
#endif
    const int* row = rows.data() + skipY;
    const int* col = columns.data() + skipX;
#if defined(__SSE2__)
    // Only the texels the part samples in each row.
    const size_t aheadFrom = size_t(src.x + col[0]) * 4;
    const int aheadBytes = (col[part.w - 1] - col[0] + 1) * 4;
#endif
#if defined(OSR_BLEND_AVX2)
    const bool eight = avx2();
#endif
    for (int j = 0; j < part.h; ++j) {
        const auto* in = reinterpret_cast<const uint32_t*>(from.pixels + size_t(src.y + row[j]) * size_t(from.pitch)) + src.x;
        auto* out = reinterpret_cast<uint32_t*>(to.pixels + size_t(part.y + j) * size_t(to.pitch)) + part.x;
        int i = 0;
#if defined(__SSE2__)
        if (j == 0)
            for (int k = 1; k < std::min(kRowsAhead, part.h); ++k)
                prefetchRow(from.pixels + size_t(src.y + row[k]) * size_t(from.pitch) + aheadFrom, aheadBytes);
        if (j + kRowsAhead < part.h)
            prefetchRow(from.pixels + size_t(src.y + row[j + kRowsAhead]) * size_t(from.pitch) + aheadFrom, aheadBytes);
#if defined(OSR_BLEND_AVX2)
        if (wide && eight)
            i = blendRowAvx2<Mode, DstAlpha>(in, col, out, part.w, swap, tinted || faded, tintLanes, alphaLane,
                                             DstAlpha ? 0xffffffffu : colourMask);
#endif
        for (; wide && i + 4 <= part.w; i += 4) {
            __m128i sp = _mm_set_epi32(int(in[col[i + 3]]), int(in[col[i + 2]]), int(in[col[i + 1]]), int(in[col[i]]));
            __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
            // Nothing of the four shows: only a spare byte to clear.
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(sp, alphaBits), zero)) == 0xffff) {
                if (!DstAlpha) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_and_si128(dp, keepMask));
                continue;
            }
            if (swap)
                sp = _mm_or_si128(_mm_and_si128(sp, _mm_set1_epi32(int(0xff00ff00u))),
                                  _mm_or_si128(_mm_and_si128(_mm_srli_epi32(sp, 16), _mm_set1_epi32(0xff)),
                                               _mm_slli_epi32(_mm_and_si128(sp, _mm_set1_epi32(0xff)), 16)));
            if (Mode == BlendCopy::Blend && !tinted && !faded &&
                _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(sp, alphaBits), alphaBits)) == 0xffff) {
                // All four opaque and untinted: the blend gives the texels themselves.
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_and_si128(sp, keepMask));
                continue;
            }
            const __m128i lo = blendTwo<Mode>(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero), tintLanes,
                                              alphaLane);
            const __m128i hi = blendTwo<Mode>(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero), tintLanes,
                                              alphaLane);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_and_si128(_mm_packus_epi16(lo, hi), keepMask));
        }
#endif
        for (; i < part.w; ++i) {
            const uint32_t s = in[col[i]];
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

void allowWideBlend(bool on) {
#if defined(OSR_BLEND_AVX2)
    g_avx2Allowed = on;
#else
    (void)on;
#endif
}

bool scaledCopyFits(const SDL_Rect& src, int textureW, int textureH, const SDL_Rect& dst, int targetW, int targetH) {
    if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return false;
    // An unscaled copy takes another of SDL's blitters, and one reaching past
    // the target is scaled by SDL into a temporary picture first. One reaching
    // past its picture SDL would cut, and sample afresh.
    if (src.w == dst.w && src.h == dst.h) return false;
    if (dst.x < 0 || dst.y < 0 || dst.x + dst.w > targetW || dst.y + dst.h > targetH) return false;
    if (src.x < 0 || src.y < 0 || src.x + src.w > textureW || src.y + src.h > textureH) return false;
    return src.w <= 0xffff && src.h <= 0xffff && dst.w <= 0xffff && dst.h <= 0xffff;
}

bool blendScaledTakes(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, int targetW, int targetH) {
    if (!texture) return false;
    Uint32 format = 0;
    int access = 0, w = 0, h = 0;
    SDL_ScaleMode scale = SDL_ScaleModeLinear;
    Layout layout;
    return SDL_QueryTexture(texture, &format, &access, &w, &h) == 0 && access == SDL_TEXTUREACCESS_STREAMING &&
           SDL_GetTextureScaleMode(texture, &scale) == 0 && scale == SDL_ScaleModeNearest &&
           layoutOf(format, layout) && scaledCopyFits(src, w, h, dst, targetW, targetH);
}

bool blendScaled(const Pixels32& from, const SDL_Rect& src, const Pixels32& to, const SDL_Rect& dst,
                 const SDL_Rect& clip, BlendCopy mode, CopyTint tint) {
    Layout sl, dl;
    if (!layoutOf(from.format, sl) || !layoutOf(to.format, dl)) return false;
    if (!scaledCopyFits(src, from.width, from.height, dst, to.width, to.height)) return false;
    const SDL_Rect bounds{0, 0, to.width, to.height};
    SDL_Rect inside, part;
    // The whole copy as SDL samples it unclipped; the clip only keeps part
    // of it, so a tile or a box cutting it leaves every pixel as it was.
    if (!SDL_IntersectRect(&clip, &bounds, &inside) || !SDL_IntersectRect(&dst, &inside, &part)) return true;
    if (mode == BlendCopy::Blend) {
        if (dl.alpha) blendRows<BlendCopy::Blend, true>(from, sl, src, to, dl, dst, part, tint);
        else blendRows<BlendCopy::Blend, false>(from, sl, src, to, dl, dst, part, tint);
    } else {
        if (dl.alpha) blendRows<BlendCopy::Add, true>(from, sl, src, to, dl, dst, part, tint);
        else blendRows<BlendCopy::Add, false>(from, sl, src, to, dl, dst, part, tint);
    }
    return true;
}

bool blendFillPixels(const Pixels32& to, const SDL_Rect& rect, const SDL_Rect& clip, CopyTint colour) {
    Layout dl;
    if (!layoutOf(to.format, dl)) return false;
    const SDL_Rect bounds{0, 0, to.width, to.height};
    SDL_Rect inside, area;
    if (!SDL_IntersectRect(&clip, &bounds, &inside) || !SDL_IntersectRect(&rect, &inside, &area)) return true;
    // The colour premultiplied once; each pixel keeps (255 - alpha) of itself.
    const uint32_t a = colour.a, keep = 255 - a;
    const uint32_t r = mul255(colour.r, a), g = mul255(colour.g, a), b = mul255(colour.b, a);
    const uint32_t colourMask = (255u << dl.r) | (255u << dl.g) | (255u << dl.b);
    const uint32_t spare = dl.alpha ? 0xffffffffu : colourMask;
#if defined(__SSE2__)
    uint16_t add[4] = {0, 0, 0, 0};
    add[dl.r / 8] = uint16_t(r);
    add[dl.g / 8] = uint16_t(g);
    add[dl.b / 8] = uint16_t(b);
    add[3] = uint16_t(a);
    const __m128i addLanes = _mm_set_epi16(short(add[3]), short(add[2]), short(add[1]), short(add[0]), short(add[3]),
                                           short(add[2]), short(add[1]), short(add[0]));
    const __m128i keepLanes = _mm_set1_epi16(short(keep));
    const __m128i spareMask = _mm_set1_epi32(int(spare));
    const __m128i zero = _mm_setzero_si128();
#endif
    for (int y = area.y; y < area.y + area.h; ++y) {
        auto* out = reinterpret_cast<uint32_t*>(to.pixels + size_t(y) * size_t(to.pitch)) + area.x;
        int i = 0;
#if defined(__SSE2__)
        for (; i + 4 <= area.w; i += 4) {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
            const __m128i lo = _mm_add_epi16(mul255x8(_mm_unpacklo_epi8(d, zero), keepLanes), addLanes);
            const __m128i hi = _mm_add_epi16(mul255x8(_mm_unpackhi_epi8(d, zero), keepLanes), addLanes);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_and_si128(_mm_packus_epi16(lo, hi), spareMask));
        }
#endif
        for (; i < area.w; ++i) {
            const uint32_t d = out[i];
            uint32_t p = ((mul255(keep, (d >> dl.r) & 255) + r) << dl.r) | ((mul255(keep, (d >> dl.g) & 255) + g) << dl.g) |
                         ((mul255(keep, (d >> dl.b) & 255) + b) << dl.b);
            if (dl.alpha) p |= (mul255(keep, (d >> dl.a) & 255) + a) << dl.a;
            out[i] = p;
        }
    }
    return true;
}

}  // namespace eng
