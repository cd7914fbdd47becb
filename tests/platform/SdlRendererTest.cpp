#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "FullRedrawCheck.h"
#include "engine/SdlRenderer.h"
#include "engine/Texture2D.h"

using namespace eng;

namespace {

// Corners bottom-left, bottom-right, top-left, top-right; uv with v down.
Quad rectQuad(float x, float y, float w, float h) {
    Quad q;
    q.v[0] = {{x, y}, {0, 1}};
    q.v[1] = {{x + w, y}, {1, 1}};
    q.v[2] = {{x, y + h}, {0, 0}};
    q.v[3] = {{x + w, y + h}, {1, 0}};
    return q;
}

// A square of half-diagonal r turned 45 degrees, centred on (x, y).
Quad diamondQuad(float x, float y, float r) {
    Quad q;
    q.v[0] = {{x, y - r}, {0, 1}};
    q.v[1] = {{x + r, y}, {1, 1}};
    q.v[2] = {{x - r, y}, {0, 0}};
    q.v[3] = {{x, y + r}, {1, 0}};
    return q;
}

RefPtr<Texture2D> solidTexture(std::vector<Color4B> pixels, int w, int h, const char* key) {
    std::vector<uint8_t> rgba;
    for (const auto& c : pixels) rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
    return RefPtr<Texture2D>(Texture2D::createWithPixels(w, h, std::move(rgba), key));
}

class SdlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = SdlRenderer::createForSurface(100, 100);
        ASSERT_TRUE(renderer);
    }
    // Pixel at design point (x, y) of a 100 x 100 frame over design (0,0)-(100,100).
    Color4B at(float x, float y) const {
        SDL_Surface* s = renderer->getSurface();
        const int px = int(x), py = 100 - 1 - int(y);
        const uint32_t v = static_cast<const uint32_t*>(s->pixels)[py * (s->pitch / 4) + px];
        uint8_t r, g, b, a;
        SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
        return {r, g, b, a};
    }
    std::unique_ptr<SdlRenderer> renderer;
};

void expectNearAt(int line, const Color4B& got, const Color4B& want, int tolerance = 2) {
    SCOPED_TRACE("checked on line " + std::to_string(line));
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
}
#define expectNear(got, ...) expectNearAt(__LINE__, got, __VA_ARGS__)

}  // namespace

TEST_F(SdlRendererTest, ColouredQuadsLandWhereDesignSpaceSaysWithYUp) {
    renderer->beginFrame(Rect(0, 0, 100, 100));
    renderer->drawQuad(nullptr, rectQuad(10, 10, 20, 20), Color4B(255, 0, 0, 255), BlendMode::Alpha);
    renderer->drawQuad(nullptr, rectQuad(60, 70, 20, 20), Color4B(0, 0, 255, 255), BlendMode::Alpha);
    renderer->endFrame();
    EXPECT_EQ(renderer->getQuadCount(), 2);
    expectNear(at(20, 20), {255, 0, 0, 255}, 0);
    expectNear(at(70, 80), {0, 0, 255, 255}, 0);
    expectNear(at(50, 50), {0, 0, 0, 255}, 0);
    expectNear(at(20, 80), {0, 0, 0, 255}, 0);
}

TEST_F(SdlRendererTest, TexturesKeepTheirOrientationAndTakeTintAndOpacity) {
    // Two rows: red on top, green below (row 0 is the top of the image).
    auto tex = solidTexture({{255, 0, 0, 255}, {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 255, 0, 255}}, 2, 2, "rg");
    ASSERT_TRUE(tex);
    auto white = solidTexture({{255, 255, 255, 255}}, 1, 1, "white");
    renderer->beginFrame(Rect(0, 0, 100, 100));
    renderer->drawQuad(tex.get(), rectQuad(0, 50, 40, 40), Color4B::WHITE, BlendMode::Alpha);
    // Tint: white texture times orange.
    renderer->drawQuad(white.get(), rectQuad(50, 50, 40, 40), Color4B(255, 128, 0, 255), BlendMode::Alpha);
    // Half opacity over blue.
    renderer->drawQuad(nullptr, rectQuad(0, 0, 40, 40), Color4B(0, 0, 255, 255), BlendMode::Alpha);
    renderer->drawQuad(white.get(), rectQuad(0, 0, 40, 40), Color4B(255, 255, 255, 128), BlendMode::Alpha);
    // Additive: green onto red makes yellow.
    renderer->drawQuad(nullptr, rectQuad(50, 0, 40, 40), Color4B(255, 0, 0, 255), BlendMode::Alpha);
    renderer->drawQuad(nullptr, rectQuad(50, 0, 40, 40), Color4B(0, 255, 0, 255), BlendMode::Additive);
    renderer->endFrame();
    expectNear(at(20, 80), {255, 0, 0, 255});
    expectNear(at(20, 60), {0, 255, 0, 255});
    expectNear(at(70, 70), {255, 128, 0, 255});
    expectNear(at(20, 20), {128, 128, 255, 255});
    expectNear(at(70, 20), {255, 255, 0, 255});
}

TEST_F(SdlRendererTest, ScreenshotsHoldOnlyTheFrameInsideTheBars) {
    auto wide = SdlRenderer::createForSurface(200, 100);
    wide->setFrameSize(Size(100, 100));
    wide->beginFrame(Rect(0, 0, 100, 100));
    wide->drawQuad(nullptr, rectQuad(0, 0, 100, 100), Color4B(0, 200, 0, 255), BlendMode::Alpha);
    wide->endFrame();
    const Letterbox box = wide->getLetterbox();
    EXPECT_EQ(box.x, 50);
    EXPECT_EQ(box.width, 100);
    SDL_Surface* shot = wide->readFrame();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->w, 100);
    EXPECT_EQ(shot->h, 100);
    const uint8_t* p = static_cast<const uint8_t*>(shot->pixels);
    EXPECT_EQ(p[1], 200);  // RGBA: green inside the frame
    SDL_FreeSurface(shot);
    // The bar itself stays black.
    const uint32_t bar = static_cast<const uint32_t*>(wide->getSurface()->pixels)[10];
    uint8_t r, g, b;
    SDL_GetRGB(bar, wide->getSurface()->format, &r, &g, &b);
    EXPECT_EQ(g, 0);
}

TEST_F(SdlRendererTest, TurnedQuadsBatchUntilTextureOrBlendChanges) {
    auto a = solidTexture({{255, 0, 0, 255}}, 1, 1, "a");
    auto b = solidTexture({{0, 255, 0, 255}}, 1, 1, "b");
    renderer->beginFrame(Rect(0, 0, 100, 100));
    for (int i = 0; i < 3; ++i) renderer->drawQuad(a.get(), diamondQuad(10.f + i * 20.f, 20, 8), Color4B::WHITE, BlendMode::Alpha);
    renderer->drawQuad(b.get(), diamondQuad(10, 60, 8), Color4B::WHITE, BlendMode::Alpha);
    renderer->drawQuad(b.get(), diamondQuad(30, 60, 8), Color4B::WHITE, BlendMode::Additive);
    renderer->endFrame();
    EXPECT_EQ(renderer->getQuadCount(), 5);
    EXPECT_EQ(renderer->getBatchCount(), 3);
    expectNear(at(50, 20), {255, 0, 0, 255}, 0);
    expectNear(at(56, 26), {0, 0, 0, 255}, 0);  // a corner of the square's box, outside the diamond
}

TEST_F(SdlRendererTest, UprightQuadsMatchTheTrianglePathPixelForPixel) {
    // Sprite-sheet region (texels 1..3 of a 4 x 2 strip), tinted, half transparent, over grey.
    std::vector<Color4B> strip;
    for (int i = 0; i < 8; ++i) strip.push_back(i % 4 == 0 ? Color4B(255, 0, 0, 255) : Color4B(20, 200, 90, 255));
    // One texture per renderer: a texture lives in one renderer at a time.
    auto tex = solidTexture(strip, 4, 2, "strip");
    auto sameTex = solidTexture(strip, 4, 2, "strip-again");
    auto draw = [&](SdlRenderer& r, Texture2D* t, const Quad& q) {
        r.beginFrame(Rect(0, 0, 100, 100));
        r.drawQuad(nullptr, rectQuad(0, 0, 100, 100), Color4B(128, 128, 128, 255), BlendMode::Alpha);
        r.drawQuad(t, q, Color4B(255, 200, 100, 160), BlendMode::Alpha);
        r.endFrame();
    };
    Quad region = rectQuad(20, 20, 60, 40);
    for (auto& v : region.v) v.uv.x = 0.25f + v.uv.x * 0.75f;
    draw(*renderer, tex.get(), region);
    // Two copies on each tile of the frame, no triangles.
    const int tiles = (100 + SdlRenderer::kTileSize - 1) / SdlRenderer::kTileSize;
    EXPECT_EQ(renderer->getBatchCount(), 2 * tiles * tiles);
    // The same quad nudged off the axes by a hair takes the triangle path.
    auto reference = SdlRenderer::createForSurface(100, 100);
    Quad nudged = region;
    nudged.v[3].pos.x += 0.02f;
    draw(*reference, sameTex.get(), nudged);
    for (float x : {25.f, 50.f, 75.f})
        for (float y : {25.f, 40.f, 55.f}) {
            SDL_Surface* s = reference->getSurface();
            const uint32_t v = static_cast<const uint32_t*>(s->pixels)[(99 - int(y)) * (s->pitch / 4) + int(x)];
            uint8_t r, g, b, alpha;
            SDL_GetRGBA(v, s->format, &r, &g, &b, &alpha);
            expectNear(at(x, y), {r, g, b, 255}, 2);
        }
}

TEST_F(SdlRendererTest, UploadsAreFreedWithTheirTextureOrTheRenderer) {
    auto tex = solidTexture({{255, 0, 0, 255}}, 1, 1, "short-lived");
    renderer->beginFrame(Rect(0, 0, 100, 100));
    renderer->drawQuad(tex.get(), rectQuad(0, 0, 5, 5), Color4B::WHITE, BlendMode::Alpha);
    renderer->drawQuad(tex.get(), rectQuad(10, 0, 5, 5), Color4B::WHITE, BlendMode::Alpha);
    renderer->endFrame();
    EXPECT_EQ(renderer->getUploadedTextureCount(), 1u);
    EXPECT_NE(tex->getBackendHandle(), nullptr);
    tex.reset();
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(renderer->getUploadedTextureCount(), 0u);

    // A texture that outlives its renderer is uploaded again by the next one.
    auto kept = solidTexture({{0, 0, 255, 255}}, 1, 1, "long-lived");
    renderer->beginFrame(Rect(0, 0, 100, 100));
    renderer->drawQuad(kept.get(), rectQuad(0, 0, 5, 5), Color4B::WHITE, BlendMode::Alpha);
    renderer->endFrame();
    renderer.reset();
    renderer = SdlRenderer::createForSurface(100, 100);
    renderer->beginFrame(Rect(0, 0, 100, 100));
    renderer->drawQuad(kept.get(), rectQuad(0, 0, 5, 5), Color4B::WHITE, BlendMode::Alpha);
    renderer->endFrame();
    EXPECT_EQ(renderer->getUploadedTextureCount(), 1u);
    expectNear(at(2, 2), {0, 0, 255, 255}, 0);
}

// A dimmer: a tiny translucent picture stretched past every edge of the frame.
TEST_F(SdlRendererTest, AStretchedTranslucentPictureDimsTheWholeFrame) {
    auto dot = solidTexture(std::vector<Color4B>(64, Color4B(0, 0, 0, 153)), 8, 8, "dimmer");
    for (float grow : {1.f, 200.f}) {
        renderer->beginFrame(Rect(0, 0, 100, 100));
        renderer->drawQuad(nullptr, rectQuad(0, 0, 100, 100), Color4B(255, 255, 255, 255), BlendMode::Alpha);
        renderer->drawQuad(dot.get(), rectQuad(-10 * grow, -10 * grow, 100 + 20 * grow, 100 + 20 * grow),
                           Color4B(255, 255, 255, 255), BlendMode::Alpha);
        renderer->endFrame();
        expectNearAt(__LINE__, at(50, 50), Color4B(102, 102, 102, 255), 3);
        expectNearAt(__LINE__, at(2, 97), Color4B(102, 102, 102, 255), 3);
    }
}

// A large picture magnified past the frame, upright and off the axes by a hair:
// each pixel shows the texel under it, with nothing read from outside the picture.
TEST_F(SdlRendererTest, ALargePictureMagnifiedPastTheFrameSamplesItsOwnTexels) {
    constexpr int kSide = 1024;
    std::vector<Color4B> ramp;
    ramp.reserve(size_t(kSide) * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) ramp.push_back(Color4B(uint8_t(x / 4), uint8_t(y / 4), 0, 255));
    struct Case {
        const char* name;
        float nudge;
    };
    for (const Case& c : {Case{"upright", 0.f}, Case{"nudged", 0.02f}}) {
        SCOPED_TRACE(c.name);
        renderer = SdlRenderer::createForSurface(100, 100);
        auto tex = solidTexture(ramp, kSide, kSide, c.name);
        Quad big = rectQuad(-600, -600, 1300, 1300);
        big.v[3].pos.x += c.nudge;
        renderer->beginFrame(Rect(0, 0, 100, 100));
        renderer->drawQuad(tex.get(), big, Color4B::WHITE, BlendMode::Alpha);
        renderer->endFrame();
        for (float x : {0.f, 37.f, 99.f})
            for (float y : {0.f, 63.f, 99.f}) {
                // Output pixel centre -> texel, with v running down from the quad's top at y = 700.
                const float tx = (x + 0.5f + 600.f) / 1300.f * kSide;
                const float ty = (700.f - (y + 0.5f)) / 1300.f * kSide;
                expectNear(at(x, y), Color4B(uint8_t(tx / 4), uint8_t(ty / 4), 0, 255), 2);
            }
    }
}

// A quad that stays put while its clip moves, appears or goes: the partly
// redrawn frame shows the new clipped area and nothing left of the old one.
TEST_F(SdlRendererTest, AMovedClipRedrawsTheTilesOfBothAreas) {
    struct Case {
        const char* name;
        const Rect* before;
        const Rect* after;
        Vec2 shown, gone;  // red now there, black again there
        bool partly;       // the second frame leaves some tiles alone
    };
    const Rect left(10, 10, 60, 60), right(230, 230, 60, 60), outside(400, 400, 10, 10);
    const Case cases[] = {
        {"moved", &left, &right, {250, 250}, {30, 30}, true},
        {"set", nullptr, &left, {30, 30}, {250, 250}, false},
        {"cleared", &right, nullptr, {30, 30}, {-1, -1}, false},
        {"off the quad", &left, &outside, {-1, -1}, {30, 30}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renderer = SdlRenderer::createForSurface(300, 300);
        ASSERT_TRUE(renderer->usesPartialRedraw());
        for (const Rect* clip : {c.before, c.after}) {
            renderer->beginFrame(Rect(0, 0, 300, 300));
            if (clip) renderer->pushClip(*clip);
            renderer->drawQuad(nullptr, rectQuad(0, 0, 300, 300), Color4B(255, 0, 0, 255), BlendMode::Alpha);
            if (clip) renderer->popClip();
            renderer->endFrame();
        }
        SDL_Surface* s = renderer->getSurface();
        const size_t bytes = size_t(s->pitch) * size_t(s->h);
        const std::vector<uint8_t> partial(static_cast<uint8_t*>(s->pixels), static_cast<uint8_t*>(s->pixels) + bytes);
        EXPECT_EQ(c.partly, renderer->getRedrawnPixels() < 300L * 300L);
        renderer->redrawAll();
        EXPECT_EQ(0, std::memcmp(partial.data(), s->pixels, bytes));
        auto pixel = [&](Vec2 p) {
            const uint32_t v = static_cast<const uint32_t*>(s->pixels)[(299 - int(p.y)) * (s->pitch / 4) + int(p.x)];
            uint8_t r, g, b, a;
            SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
            return Color4B(r, g, b, a);
        };
        if (c.shown.x >= 0) expectNear(pixel(c.shown), Color4B(255, 0, 0, 255), 0);
        if (c.gone.x >= 0) expectNear(pixel(c.gone), Color4B(0, 0, 0, 255), 0);
    }
}

TEST_F(SdlRendererTest, A16BitPictureLooksLikeIts32BitSelfWhereverItLies) {
    // A smooth picture, so a texel's neighbour differs by little: the two
    // paths may pick neighbouring texels where a pixel falls on their border.
    constexpr int w = 64, h = 128;
    std::vector<uint8_t> rgba, rgb565;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t r = uint8_t(x * 4), g = uint8_t(y * 2), b = uint8_t(255 - x * 2);
            rgba.insert(rgba.end(), {r, g, b, 255});
            const uint16_t p = uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
            rgb565.insert(rgb565.end(), {uint8_t(p & 0xff), uint8_t(p >> 8)});
        }
    struct Case {
        const char* what;
        Quad quad;
        int tolerance;  // 5-6-5 loses up to 7 a channel; a neighbour adds up to 4
    } cases[] = {
        {"texel for pixel, past the bottom", rectQuad(10, -20, w, h), 12},
        {"shrunk as the map's pages are", rectQuad(3, 2, w * 0.63f, h * 0.63f), 12},
        {"magnified past every edge", rectQuad(-30, -60, w * 2.5f, h * 1.7f), 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto wide = RefPtr<Texture2D>(Texture2D::createWithPixels(w, h, rgba, "wide"));
        auto narrow = RefPtr<Texture2D>(Texture2D::createWithPixels(w, h, rgb565, "narrow", PixelFormat::RGB565));
        ASSERT_TRUE(wide && narrow);
        auto reference = SdlRenderer::createForSurface(100, 100);
        for (auto [r, t] : {std::pair{reference.get(), wide.get()}, std::pair{renderer.get(), narrow.get()}}) {
            r->beginFrame(Rect(0, 0, 100, 100));
            r->drawQuad(t, c.quad, Color4B(255, 255, 255, 255), BlendMode::Alpha);
            r->endFrame();
        }
        int worst = 0, onlyOne = 0;
        SDL_Surface* a = reference->getSurface();
        SDL_Surface* b = renderer->getSurface();
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                uint8_t p[3], q[3];
                SDL_GetRGB(static_cast<const uint32_t*>(a->pixels)[y * a->pitch / 4 + x], a->format, &p[0], &p[1], &p[2]);
                SDL_GetRGB(static_cast<const uint32_t*>(b->pixels)[y * b->pitch / 4 + x], b->format, &q[0], &q[1], &q[2]);
                // Blue is never 0 in the picture: black is where a path drew nothing.
                if ((p[2] == 0) != (q[2] == 0)) {
                    ++onlyOne;
                    continue;
                }
                for (int i = 0; i < 3; ++i) worst = std::max(worst, std::abs(int(p[i]) - int(q[i])));
            }
        EXPECT_LE(worst, c.tolerance);
        // The paths may round the quad's edges to pixels apart: a row and a column at most.
        EXPECT_LE(onlyOne, 200);
    }
}

namespace {

// Every texel different, so a copy sampled a texel off shows.
RefPtr<Texture2D> patternedTexture(int w, int h, uint8_t alpha, const char* key) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) rgba.insert(rgba.end(), {uint8_t(x * 7), uint8_t(y * 5), uint8_t(x ^ y), alpha});
    return RefPtr<Texture2D>(Texture2D::createWithPixels(w, h, std::move(rgba), key));
}

}  // namespace

// A dirty tile is drawn again only where its quads changed. Each frame, the
// partly redrawn picture must be the same frame drawn in full, and less than
// the dirty tiles is drawn. Tiles are 64 pixels; design y runs up from 200.
TEST_F(SdlRendererTest, ATileIsRedrawnOnlyWhereItsQuadsChangedAndStaysExact) {
    const auto sprite = patternedTexture(24, 24, 128, "sub-sprite");
    const auto big = patternedTexture(90, 70, 140, "sub-big");
    const auto opaque = patternedTexture(40, 30, 255, "sub-opaque");
    const auto wide = patternedTexture(300, 150, 255, "sub-wide");
    const auto glass = patternedTexture(200, 160, 150, "sub-glass");
    const Color4B white(255, 255, 255, 255);
    using Draw = redrawcheck::DrawFrame;
    auto fill = [](SdlRenderer& r, float x, float y, float w, float h, Color4B c) {
        r.drawQuad(nullptr, rectQuad(x, y, w, h), c, BlendMode::Alpha);
    };
    auto backdrop = [&](SdlRenderer& r) { fill(r, 0, 0, 300, 200, Color4B(20, 40, 60, 255)); };
    struct Case {
        const char* what;
        Draw draw;
        double mostRedrawn;  // share of the frame, after the first
    };
    const Case cases[] = {
        {"a sprite moves across a tile's edge and out of the tile",
         [&](SdlRenderer& r, int f) {
             backdrop(r);
             r.drawQuad(sprite.get(), rectQuad(40.f + float(f) * 9.f, 150, 24, 24), white, BlendMode::Alpha);
         },
         0.2},
        {"two still quads change places in the stack",
         [&](SdlRenderer& r, int f) {
             backdrop(r);
             const Quad a = rectQuad(70, 140, 20, 20), b = rectQuad(80, 150, 24, 24);
             fill(r, 0, 100, 200, 100, Color4B(90, 30, 10, 120));
             if (f % 2) {
                 fill(r, 70, 140, 20, 20, Color4B(0, 200, 0, 200));
                 r.drawQuad(sprite.get(), b, white, BlendMode::Alpha);
             } else {
                 r.drawQuad(sprite.get(), b, white, BlendMode::Alpha);
                 r.drawQuad(nullptr, a, Color4B(0, 200, 0, 200), BlendMode::Alpha);
             }
         },
         0.2},
        {"a still sprite changes tint, then opacity",
         [&](SdlRenderer& r, int f) {
             backdrop(r);
             const uint8_t tint = uint8_t(f % 3 * 100), alpha = uint8_t(f < 6 ? 255 : 60 + f * 10);
             r.drawQuad(sprite.get(), rectQuad(100, 30, 24, 24), Color4B(255, tint, 255, alpha), BlendMode::Alpha);
             fill(r, 200, 130, 40, 40, Color4B(200, 0, 0, 255));
         },
         0.2},
        {"quads appear and vanish right at tiles' edges",
         [&](SdlRenderer& r, int f) {
             backdrop(r);
             // Pixels 63 and 64 lie on either side of the first tile edge,
             // row 127 just above the second one down.
             if (f % 3 == 1) fill(r, 63, 72, 1, 1, Color4B(255, 255, 0, 255));
             if (f % 3 == 2) fill(r, 64, 136, 10, 1, Color4B(0, 255, 255, 200));
             if (f % 2) r.drawQuad(sprite.get(), rectQuad(104, 50, 24, 24), white, BlendMode::Additive);
         },
         0.1},
        {"a still shrunk picture under a small mover, cut by what changed",
         [&](SdlRenderer& r, int f) {
             backdrop(r);
             r.drawQuad(big.get(), rectQuad(135, 70, 55, 43), white, BlendMode::Alpha);
             r.drawQuad(opaque.get(), rectQuad(10, 10, 31, 23), white, BlendMode::Alpha);
             r.drawQuad(opaque.get(), rectQuad(200, 10, 29, 17), white, BlendMode::None);
             fill(r, 201.f + float(f % 13) * 2.f, 11.f + float(f % 7) * 2.f, 2, 2, Color4B(255, 0, 255, 255));
             fill(r, 136.f + float(f) * 4.f, 72.f + float(f) * 3.f, 3, 3, Color4B(255, 255, 255, 200));
             fill(r, 11.f + float(f) * 2.f, 11.f + float(f), 2, 2, Color4B(255, 0, 255, 255));
         },
         0.2},
        {"large still shrunk pictures, opaque and translucent, under small movers",
         [&](SdlRenderer& r, int f) {
             r.drawQuad(wide.get(), rectQuad(0, 0, 210, 105), white, BlendMode::Alpha);
             r.drawQuad(glass.get(), rectQuad(150, 90, 130, 100), white, BlendMode::Alpha);
             fill(r, 5.f + float(f) * 5.f, 10.f + float(f) * 2.f, 3, 3, Color4B(255, 0, 255, 255));
             fill(r, 155.f + float(f) * 3.f, 95.f + float(f) * 2.f, 3, 3, Color4B(0, 255, 0, 255));
         },
         0.2},
        {"a still stretched picture inside a tile under a small mover",
         [&](SdlRenderer& r, int f) {
             backdrop(r);
             r.drawQuad(sprite.get(), rectQuad(200, 140, 50, 50), white, BlendMode::Alpha);
             r.drawQuad(sprite.get(), rectQuad(70, 10, 37, 41), Color4B(255, 255, 255, 180), BlendMode::Alpha);
             fill(r, 201.f + float(f) * 4.f, 141.f + float(f) * 4.f, 3, 3, Color4B(0, 0, 0, 255));
             fill(r, 71.f + float(f) * 3.f, 11.f + float(f) * 3.f, 3, 3, Color4B(0, 0, 0, 255));
         },
         0.2},
        {"small movers far apart in one tile, and one under a translucent shrunk picture, keep small boxes",
         [&](SdlRenderer& r, int f) {
             backdrop(r);
             r.drawQuad(glass.get(), rectQuad(150, 90, 130, 100), white, BlendMode::Alpha);
             fill(r, 2.f + float(f), 2, 3, 3, Color4B(255, 0, 255, 255));
             fill(r, 80.f - float(f), 80, 3, 3, Color4B(0, 255, 0, 255));
             fill(r, 160.f + float(f), 100, 3, 3, Color4B(255, 255, 255, 160));
         },
         // One box around both movers, or one grown over the picture, is over a tenth.
         0.03},
        {"a picture drifting by a tenth of a pixel a frame is drawn again only as its pixels move",
         [&](SdlRenderer& r, int f) {
             backdrop(r);
             r.drawQuad(sprite.get(), rectQuad(100.f + float(f) * 0.1f, 60, 24, 24), white, BlendMode::Alpha);
         },
         // Drawn again every frame, it would be over 0.008.
         0.004},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        renderer = SdlRenderer::createForSurface(300, 200);
        constexpr int kFrames = 40;
        EXPECT_LE(redrawcheck::expectFramesAsIfDrawnInFull(*renderer, Rect(0, 0, 411, 274), c.draw, kFrames),
                  c.mostRedrawn);
    }
}
