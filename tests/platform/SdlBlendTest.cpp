/*
 * Checks that the engine's own scaled, blended copies and its blended fills give the same pixels
 * as SDL's software renderer. Each comparison builds two Sides from one background and one
 * picture, lets SDL draw on the first and the engine's blend write into the second, then compares
 * the surfaces word by word. Copies are tried from a named table and from seeded random cases,
 * with wide vectors allowed and then not. A last group covers requests that the blend must refuse,
 * leaving the target as it was.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/SdlBlend.h"

using namespace eng;

namespace {

// One scaled copy: `src` is in texels of a texW x texH picture, `dst` and `clip` are in pixels of
// the 96 x 80 target, and `target` is that surface's pixel format.
struct Case {
    const char* name;
    int texW, texH;
    SDL_Rect src, dst, clip;
    BlendCopy mode;
    CopyTint tint;
    Uint32 target;
};

// One software renderer over its own surface, with the picture uploaded the
// way the game uploads translucent pictures.
struct Side {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;

    Side(Uint32 format, const std::vector<uint32_t>& under, int texW, int texH, const std::vector<uint32_t>& texels) {
        // At 4 bytes a pixel a row is 96 * 4 = 384 bytes with no padding, so `under` can be copied
        // in one block and pixels() can read the surface as one run. `under` must hold 96 * 80 =
        // 7680 pixels.
        surface = SDL_CreateRGBSurfaceWithFormat(0, 96, 80, 32, format);
        std::memcpy(surface->pixels, under.data(), under.size() * 4);
        renderer = SDL_CreateSoftwareRenderer(surface);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, texW, texH);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
        SDL_UpdateTexture(texture, nullptr, texels.data(), texW * 4);
    }
    // Goes in reverse order of creation: the texture belongs to the renderer, and the renderer
    // draws into the surface, which it does not free.
    ~Side() {
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // Gives SDL the mode, tint and clip of the case as texture and renderer state; blendScaled
    // gets the same values as arguments instead.
    void prepare(const Case& c) {
        SDL_SetTextureBlendMode(texture, c.mode == BlendCopy::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(texture, c.tint.r, c.tint.g, c.tint.b);
        SDL_SetTextureAlphaMod(texture, c.tint.a);
        SDL_RenderSetClipRect(renderer, &c.clip);
    }
    // A view of the surface's own memory, so what the blend writes shows up in pixels() with no
    // copy back.
    Pixels32 output() const {
        return Pixels32{static_cast<uint8_t*>(surface->pixels), surface->pitch, surface->w, surface->h,
                        surface->format->format};
    }
    std::vector<uint32_t> pixels() const {
        const auto* p = static_cast<const uint32_t*>(surface->pixels);
        return {p, p + surface->w * surface->h};
    }
};

// Texels over all alphas, 0 and 255 among them, and every third row opaque
// (as inside a button), so every branch of the blend is crossed.
std::vector<uint32_t> texelsFor(int w, int h, std::mt19937& random) {
    std::vector<uint32_t> texels(size_t(w * h));
    for (size_t i = 0; i < texels.size(); ++i) {
        uint32_t alpha = random() & 255;
        if (i % 5 == 0) alpha = 0;
        // Comes after the line that sets 0, so it wins in opaque rows: with w = 8, texel 20 is a
        // multiple of 5 but lies in row 2, and ends at 255.
        if (i % 5 == 1 || i / size_t(w) % 3 == 2) alpha = 255;
        texels[i] = (random() & 0x00ffffffu) | (alpha << 24);
    }
    return texels;
}

// Texels as the game's translucent pictures hold them.
Pixels32 pixelsOf(const std::vector<uint32_t>& texels, int w, int h) {
    // Only points into `texels`, which must outlive the result. The cast is needed because
    // Pixels32 holds a pointer to non-const bytes.
    return Pixels32{reinterpret_cast<uint8_t*>(const_cast<uint32_t*>(texels.data())), w * 4, w, h,
                    SDL_PIXELFORMAT_RGBA32};
}

// Draws one case both ways and reports the first pixel that differs. An ASSERT in here leaves just
// this function, so a caller that wants to stop has to look at HasFailure itself.
void expectSameAsSdl(const Case& c, std::mt19937& random) {
    SCOPED_TRACE(c.name);
    const std::vector<uint32_t> texels = texelsFor(c.texW, c.texH, random);
    std::vector<uint32_t> under(96 * 80);
    for (uint32_t& p : under) p = random();
    // RGB888 has no alpha, yet pixels are compared as whole 32-bit words, so the unused top byte
    // starts at zero on both sides.
    if (!SDL_ISPIXELFORMAT_ALPHA(c.target))
        for (uint32_t& p : under) p &= 0x00ffffffu;
    Side sdl(c.target, under, c.texW, c.texH, texels), ours(c.target, under, c.texW, c.texH, texels);
    // SDL draws the whole copy; ours, cut by the clip, must keep exactly its
    // pixels inside the clip (a cut copy that sampled afresh would show seams
    // where tiles meet) and leave the rest alone.
    sdl.prepare(c);
    // Has to follow prepare, which sets the clip. The cut is made afterwards, in the loop over
    // `want`.
    SDL_RenderSetClipRect(sdl.renderer, nullptr);
    ours.prepare(c);
    ASSERT_EQ(SDL_RenderCopy(sdl.renderer, sdl.texture, &c.src, &c.dst), 0);
    // SDL queues render commands, so the copy must be flushed before the surface's pixels are
    // read.
    SDL_RenderFlush(sdl.renderer);
    ASSERT_TRUE(blendScaledTakes(ours.texture, c.src, c.dst, 96, 80));
    ASSERT_TRUE(blendScaled(pixelsOf(texels, c.texW, c.texH), c.src, ours.output(), c.dst, c.clip, c.mode, c.tint));
    std::vector<uint32_t> want = sdl.pixels();
    const std::vector<uint32_t> got = ours.pixels();
    // Outside the clip the background is expected. With the clip {32, 32, 32, 32}, pixel 1940 is
    // at (20, 20), inside that case's dst but not its clip, so it must still equal under[1940].
    for (size_t i = 0; i < want.size(); ++i) {
        const SDL_Point at{int(i % 96), int(i / 96)};
        if (!SDL_PointInRect(&at, &c.clip)) want[i] = under[i];
    }
    for (size_t i = 0; i < want.size(); ++i)
        if (want[i] != got[i]) {
            ADD_FAILURE() << "pixel " << i % 96 << "," << i / 96 << " SDL " << std::hex << want[i] << " ours "
                          << got[i];
            // One differing pixel is enough; a wrong copy could otherwise print thousands of
            // lines.
            return;
        }
}

constexpr CopyTint kWhite{255, 255, 255, 255};
constexpr Uint32 kWindow = SDL_PIXELFORMAT_RGB888;
constexpr Uint32 kSurface = SDL_PIXELFORMAT_ARGB8888;
constexpr SDL_Rect kAll{0, 0, 96, 80};

void expectRandomCopiesMatchSdl() {
    // The seed is fixed, so a failing case number can be reproduced, and the wide and narrow
    // passes get the same 300 cases.
    std::mt19937 random(7);
    // Both ends are included: between(1, 70) is 1 + random() % 70.
    auto between = [&](int lo, int hi) { return lo + int(random() % unsigned(hi - lo + 1)); };
    for (int n = 0; n < 300; ++n) {
        Case c{"random", between(1, 70), between(1, 70), {}, {}, {}, BlendCopy::Blend, kWhite, kWindow};
        c.src.x = between(0, c.texW - 1);
        c.src.y = between(0, c.texH - 1);
        // The size is drawn from what is left after the origin, so src stays inside the picture:
        // with texW 10 and src.x 7, the width is 1 to 3.
        c.src.w = between(1, c.texW - c.src.x);
        c.src.h = between(1, c.texH - c.src.y);
        c.dst.w = between(1, 96);
        c.dst.h = between(1, 80);
        // An equal size would be an unscaled copy, which the blend refuses. One more column makes
        // it scaled: 20 x 20 becomes 21 x 20.
        if (c.dst.w == c.src.w && c.dst.h == c.src.h) ++c.dst.w;
        if (c.dst.w > 96) c.dst.w -= 2;
        c.dst.x = between(0, 96 - c.dst.w);
        c.dst.y = between(0, 80 - c.dst.h);
        // The clip may miss dst or reach past the target, as far as x = 90 + 64 = 154.
        c.clip = {between(0, 90), between(0, 70), between(1, 64), between(1, 64)};
        if (n % 4 == 0) c.clip = kAll;
        // Mode, tint, target and clip change at different periods, so they mix: case 15 is an
        // added, tinted copy onto kSurface under a random clip.
        c.mode = n % 3 == 0 ? BlendCopy::Add : BlendCopy::Blend;
        if (n % 2) c.tint = {uint8_t(random()), uint8_t(random()), uint8_t(random()), uint8_t(random())};
        c.target = n % 5 == 0 ? kSurface : kWindow;
        expectSameAsSdl(c, random);
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "case " << n << ": texture " << c.texW << "x" << c.texH << " src " << c.src.x << ","
                          << c.src.y << " " << c.src.w << "x" << c.src.h << " dst " << c.dst.x << "," << c.dst.y
                          << " " << c.dst.w << "x" << c.dst.h << " clip " << c.clip.x << "," << c.clip.y << " "
                          << c.clip.w << "x" << c.clip.h << " mode " << int(c.mode);
            return;
        }
    }
}

}  // namespace

TEST(SdlBlendTest, ScaledBlendedCopiesMatchSdlByteForByteWhereverCut) {
    // Some rows sit on limits: "onto one pixel" hits the target's last pixel, (95, 79), "edge of
    // the target" ends exactly at 96 x 80, and "wider only" changes one side alone, which still
    // counts as scaling.
    const Case cases[] = {
        {"shrunk", 40, 30, {0, 0, 40, 30}, {10, 8, 29, 21}, kAll, BlendCopy::Blend, kWhite, kWindow},
        {"grown", 12, 9, {0, 0, 12, 9}, {5, 4, 47, 33}, kAll, BlendCopy::Blend, kWhite, kSurface},
        {"part of a sheet", 64, 48, {13, 7, 21, 17}, {30, 20, 26, 15}, kAll, BlendCopy::Blend, kWhite, kWindow},
        {"wider only", 20, 20, {0, 0, 20, 20}, {0, 0, 41, 20}, kAll, BlendCopy::Blend, kWhite, kWindow},
        {"one texel", 3, 3, {1, 1, 1, 1}, {40, 30, 9, 7}, kAll, BlendCopy::Blend, kWhite, kSurface},
        {"onto one pixel", 30, 30, {0, 0, 30, 30}, {95, 79, 1, 1}, kAll, BlendCopy::Blend, kWhite, kWindow},
        {"cut by a tile", 25, 25, {0, 0, 25, 25}, {20, 20, 37, 31}, {32, 32, 32, 32}, BlendCopy::Blend, kWhite, kWindow},
        {"cut on all sides", 25, 25, {0, 0, 25, 25}, {10, 10, 61, 53}, {21, 17, 19, 23}, BlendCopy::Blend, kWhite,
         kSurface},
        {"clip missing it", 25, 25, {0, 0, 25, 25}, {10, 10, 20, 20}, {60, 60, 10, 10}, BlendCopy::Blend, kWhite,
         kWindow},
        {"faded", 30, 20, {0, 0, 30, 20}, {3, 3, 45, 27}, kAll, BlendCopy::Blend, {255, 255, 255, 97}, kWindow},
        {"tinted", 30, 20, {0, 0, 30, 20}, {3, 3, 19, 13}, kAll, BlendCopy::Blend, {200, 31, 128, 255}, kSurface},
        {"tinted and faded", 30, 20, {2, 1, 27, 18}, {3, 3, 50, 40}, {0, 0, 64, 64}, BlendCopy::Blend,
         {17, 250, 90, 3}, kWindow},
        {"added", 30, 20, {0, 0, 30, 20}, {3, 3, 50, 40}, kAll, BlendCopy::Add, kWhite, kWindow},
        {"added, faded and cut", 30, 20, {0, 0, 30, 20}, {3, 3, 50, 40}, {10, 0, 64, 30}, BlendCopy::Add,
         {90, 255, 140, 180}, kSurface},
        {"edge of the target", 16, 16, {0, 0, 16, 16}, {64, 48, 32, 32}, kAll, BlendCopy::Blend, kWhite, kWindow},
    };
    for (bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "widest vectors" : "narrower vectors");
        allowWideBlend(wide);
        // Seeded anew in each pass, so both vector widths blend the same texels and backgrounds.
        std::mt19937 random(24);
        for (const Case& c : cases) expectSameAsSdl(c, random);
    }
    // The setting outlives the loop, which ends with it off, so it is put back for the tests that
    // follow.
    allowWideBlend(true);
}

TEST(SdlBlendTest, RandomCopiesMatchSdlByteForByte) {
    for (bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "widest vectors" : "narrower vectors");
        allowWideBlend(wide);
        expectRandomCopiesMatchSdl();
        // HasFailure stays true once set, so a second pass would stop at its first case and blame
        // a copy that may be right.
        if (HasFailure()) break;
    }
    allowWideBlend(true);
}

TEST(SdlBlendTest, LeavesToSdlWhatItDoesNotMatch) {
    std::mt19937 random(3);
    const std::vector<uint32_t> texels = texelsFor(8, 8, random);
    const std::vector<uint32_t> under(96 * 80, 0x00406080u);
    Side side(kWindow, under, 8, 8, texels);
    const SDL_Rect src{0, 0, 8, 8};
    // Unscaled, reaching past the target or the picture, or sampled smoothly: left to SDL, nothing drawn.
    const SDL_Rect unscaled{4, 4, 8, 8}, past{-4, 4, 16, 16}, scaled{4, 4, 16, 16};
    // Shows that this texture and src are accepted at 16 x 16, so each refusal below comes from
    // the one thing changed.
    EXPECT_TRUE(blendScaledTakes(side.texture, src, scaled, 96, 80));
    for (const SDL_Rect& dst : {unscaled, past}) {
        EXPECT_FALSE(blendScaledTakes(side.texture, src, dst, 96, 80));
        EXPECT_FALSE(blendScaled(pixelsOf(texels, 8, 8), src, side.output(), dst, kAll, BlendCopy::Blend, kWhite));
    }
    // Texels past the picture's edge.
    const SDL_Rect beyond{2, 2, 8, 8};
    // src runs to texel 2 + 8 = 10 in a picture 8 wide.
    EXPECT_FALSE(blendScaledTakes(side.texture, beyond, scaled, 96, 80));
    EXPECT_FALSE(blendScaled(pixelsOf(texels, 8, 8), beyond, side.output(), scaled, kAll, BlendCopy::Blend, kWhite));
    // Comes last because the texture stays linear from here on. blendScaled is not given the
    // texture, so blendScaledTakes alone can notice the mode.
    SDL_SetTextureScaleMode(side.texture, SDL_ScaleModeLinear);
    EXPECT_FALSE(blendScaledTakes(side.texture, src, scaled, 96, 80));
    EXPECT_EQ(side.pixels(), under);
}

TEST(SdlBlendTest, BlendedFillsMatchSdlByteForByte) {
    struct Fill {
        SDL_Rect rect, clip;
        CopyTint colour;
        Uint32 target;
    };
    // The fourth fill sticks out on three sides and leaves rows 70 to 79 at full width. The last
    // leaves nothing, and blendFillPixels must still return true for it.
    const Fill fills[] = {
        {{0, 0, 96, 80}, kAll, {0, 0, 0, 160}, kWindow},           // a dimmer
        {{3, 5, 61, 33}, {32, 0, 32, 32}, {255, 128, 7, 99}, kWindow},  // cut by a tile, odd widths
        {{10, 10, 7, 3}, kAll, {12, 200, 255, 1}, kSurface},
        {{-5, 70, 200, 30}, {0, 64, 96, 16}, {90, 90, 250, 254}, kSurface},
        {{20, 20, 30, 30}, {0, 0, 10, 10}, {90, 90, 250, 128}, kWindow},  // clipped away
    };
    std::mt19937 random(11);
    for (const Fill& f : fills) {
        std::vector<uint32_t> under(96 * 80);
        for (uint32_t& p : under) p = random() & (SDL_ISPIXELFORMAT_ALPHA(f.target) ? 0xffffffffu : 0x00ffffffu);
        // Fills use no picture; this 2 x 2 one is there because Side needs one.
        const std::vector<uint32_t> texels(4, 0);
        Side sdl(f.target, under, 2, 2, texels), ours(f.target, under, 2, 2, texels);
        // Here SDL applies the clip itself: a fill has one colour and samples nothing, so cutting
        // it can't shift texels.
        SDL_RenderSetClipRect(sdl.renderer, &f.clip);
        SDL_SetRenderDrawBlendMode(sdl.renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl.renderer, f.colour.r, f.colour.g, f.colour.b, f.colour.a);
        SDL_RenderFillRect(sdl.renderer, &f.rect);
        SDL_RenderFlush(sdl.renderer);
        ASSERT_TRUE(blendFillPixels(ours.output(), f.rect, f.clip, f.colour));
        EXPECT_EQ(sdl.pixels(), ours.pixels()) << f.rect.x << "," << f.rect.y << " " << f.rect.w << "x" << f.rect.h;
    }
}
