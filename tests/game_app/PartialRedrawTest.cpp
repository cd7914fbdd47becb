// The software renderer draws again only the tiles under quads that changed.
// Whatever it skips, every frame it shows must be the frame drawn in full:
// a few hundred frames of the world map (its loops and drifting sweets, then
// a drag) and of a level in cascade, each compared pixel for pixel.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "FrontTest.h"
#include "FullRedrawCheck.h"
#include "SceneTest.h"
#include "board/CandyBox.h"
#include "board/KernelGame.h"
#include "engine/Director.h"
#include "engine/SdlRenderer.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "level/Level.h"
#include "level/OpenLevel.h"
#include "level/TopGame.h"
#include "map/LevelsScene.h"
#include "map/MapLayout.h"
#include "map/MapRewards.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// Runs `frames` frames drawn by a software renderer at half the window's
// size, `each` before every one; answers the share of pixels redrawn. The
// test's recording renderer is put back at the end.
double expectFramesAsIfDrawnInFull(eng::Renderer& testRenderer, int frames, const std::function<void(int)>& each) {
        auto sdl = eng::SdlRenderer::createForSurface(360, 640);
        EXPECT_TRUE(sdl);
        if (!sdl) return 1;
        eng::Director* director = eng::Director::getInstance();
        director->setRenderer(sdl.get());
        SDL_Surface* surface = sdl->getSurface();
        const size_t bytes = size_t(surface->pitch) * size_t(surface->h);
        std::vector<uint8_t> shown(bytes);
        double redrawn = 0;
        int differing = 0;
        for (int frame = 0; frame < frames && differing == 0; ++frame) {
            each(frame);
            director->mainLoop(kFrame);
            if (frame > 0) redrawn += double(sdl->getRedrawnPixels());
            std::memcpy(shown.data(), surface->pixels, bytes);
            sdl->redrawAll();
            if (std::memcmp(shown.data(), surface->pixels, bytes) != 0) {
                ++differing;
                ADD_FAILURE() << "frame " << frame << " differs from the same frame drawn in full";
            }
        }
        director->setRenderer(&testRenderer);
        return redrawn / (double(frames - 1) * 360.0 * 640.0);
}

// Pictures drawn straight to a 300 x 200 software frame, `frames` times, each
// frame compared with the same quads drawn in full; answers the share of
// pixels redrawn after the first frame.
using redrawcheck::DrawFrame;
double expectPicturesAsIfDrawnInFull(const DrawFrame& draw, int frames) {
    auto sdl = eng::SdlRenderer::createForSurface(300, 200);
    EXPECT_TRUE(sdl);
    if (!sdl) return 1;
    return redrawcheck::expectFramesAsIfDrawnInFull(*sdl, eng::Rect(0, 0, 300, 200), draw, frames);
}

eng::Quad rectQuad(float x, float y, float w, float h) {
    eng::Quad q;
    q.v[0] = {{x, y}, {0, 1}};
    q.v[1] = {{x + w, y}, {1, 1}};
    q.v[2] = {{x, y + h}, {0, 0}};
    q.v[3] = {{x + w, y + h}, {1, 0}};
    return q;
}

// Every texel different, so a copy sampled a texel off shows.
eng::RefPtr<eng::Texture2D> patterned(int w, int h, uint8_t alpha, const char* key) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) rgba.insert(rgba.end(), {uint8_t(x * 7), uint8_t(y * 5), uint8_t(x ^ y), alpha});
    return eng::RefPtr<eng::Texture2D>(eng::Texture2D::createWithPixels(w, h, std::move(rgba), key));
}

TEST(PartialRedrawOfPictures, BackgroundsPastTheFrameAndPicturesHidingWhatIsUnderThem) {
    const auto wide = patterned(640, 150, 255, "wide");
    const auto sprite = patterned(24, 24, 128, "sprite");
    struct Case {
        const char* what;
        float width, height;  // of the background, in frame pixels
        float slide;          // pixels a frame
    };
    const Case cases[] = {
        {"wider than the frame, texel for pixel", 640, 150, 3},
        {"wider than the frame, shrunk", 448, 210, 3},
        {"wider than the frame, stretched", 960, 225, 3},
        {"inside the frame, shrunk", 224, 105, 3},
        {"still, under moving pictures", 448, 210, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectPicturesAsIfDrawnInFull(
            [&](eng::SdlRenderer& r, int frame) {
                // Slides or stays, goes away now and then (the tiles it hid
                // are cleared again), and a translucent sprite crosses it.
                if (frame % 7 != 3)
                    r.drawQuad(wide.get(), rectQuad(-float(frame) * c.slide, 20, c.width, c.height),
                               eng::Color4B(255, 255, 255, 255), eng::BlendMode::Alpha);
                // An opaque fill over one tile and part of the next.
                if (frame % 5 < 3)
                    r.drawQuad(nullptr, rectQuad(120, 0, 150, 140), eng::Color4B(30, 60, 90, 255),
                               eng::BlendMode::Alpha);
                r.drawQuad(sprite.get(), rectQuad(float(frame * 11 % 290), 100, 24, 24),
                           eng::Color4B(255, 255, 255, 255), eng::BlendMode::Alpha);
            },
            30);
    }
}

TEST(PartialRedrawOfPictures, ChangesAmongUnchangedQuadsAreRedrawnAndOnlyTheirTiles) {
    const auto sprite = patterned(24, 24, 128, "sprite");
    const eng::Color4B white(255, 255, 255, 255);
    auto fill = [](eng::SdlRenderer& r, float x, float y, float w, float h, eng::Color4B c) {
        r.drawQuad(nullptr, rectQuad(x, y, w, h), c, eng::BlendMode::Alpha);
    };
    struct Case {
        const char* what;
        DrawFrame draw;
        double mostRedrawn;  // share of the frame
    };
    const Case cases[] = {
        {"a translucent fill between two unchanged ones over it changes colour",
         [&](eng::SdlRenderer& r, int frame) {
             fill(r, 0, 0, 300, 200, eng::Color4B(10, 20, 30, 255));
             r.drawQuad(sprite.get(), rectQuad(40, 90, 24, 24), white, eng::BlendMode::Alpha);
             fill(r, 50, 100, 60, 40, eng::Color4B(uint8_t(frame * 40), 90, 10, 128));
             r.drawQuad(sprite.get(), rectQuad(90, 120, 24, 24), white, eng::BlendMode::Alpha);
             fill(r, 250, 150, 20, 20, eng::Color4B(200, 0, 0, 255));
         },
         0.3},
        {"two overlapping pictures swap places in the stack",
         [&](eng::SdlRenderer& r, int frame) {
             fill(r, 0, 0, 300, 200, eng::Color4B(10, 20, 30, 255));
             const eng::Quad a = rectQuad(140, 20, 40, 40), b = rectQuad(150, 30, 24, 24);
             r.drawQuad(nullptr, frame % 2 ? a : b, eng::Color4B(0, 200, 0, 200), eng::BlendMode::Alpha);
             r.drawQuad(sprite.get(), frame % 2 ? b : a, white, eng::BlendMode::Alpha);
             fill(r, 250, 150, 20, 20, eng::Color4B(200, 0, 0, 255));
         },
         0.3},
        {"a picture comes and goes between unchanged ones",
         [&](eng::SdlRenderer& r, int frame) {
             fill(r, 0, 0, 300, 200, eng::Color4B(10, 20, 30, 255));
             fill(r, 20, 150, 30, 30, eng::Color4B(0, 0, 200, 255));
             if (frame % 3 == 1) r.drawQuad(sprite.get(), rectQuad(30, 140, 24, 24), white, eng::BlendMode::Alpha);
             fill(r, 35, 145, 10, 10, eng::Color4B(250, 250, 0, 160));
             fill(r, 250, 20, 20, 20, eng::Color4B(200, 0, 0, 255));
         },
         0.3},
        {"the first and the last picture move, all between stays",
         [&](eng::SdlRenderer& r, int frame) {
             r.drawQuad(sprite.get(), rectQuad(float(frame % 5) * 10, 10, 24, 24), white, eng::BlendMode::Alpha);
             for (int i = 0; i < 4; ++i)
                 fill(r, 140 + float(i) * 5, 20 + float(i) * 40, 100, 30, eng::Color4B(40, uint8_t(i * 60), 90, 200));
             r.drawQuad(sprite.get(), rectQuad(260, 150 + float(frame % 3) * 5, 24, 24), white, eng::BlendMode::Alpha);
         },
         0.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_LE(expectPicturesAsIfDrawnInFull(c.draw, 12), c.mostRedrawn);
    }
}

class PartialRedraw : public FrontTest {};
class PartialRedrawInPlay : public SceneTest {};

TEST_F(PartialRedraw, TheWorldMapLooksAsIfDrawnInFullWhileItsLoopsRunAndItIsDragged) {
    storeInt("SD_CURR_LEVEL_1.0", 6);
    storeBool(LevelsScene::kWelcomeKey, false);
    LevelsScene::UnlockNewLevel_bool = false;
    MapRewards::ShowAniDialy = false;
    preloadLevelArt();
    runScene(LevelsScene::createScene());
    step(2.f);
    // The pages are 16-bit pictures, which take their own drawing path.
    const eng::Texture2D* page = eng::TextureCache::getInstance().getTextureForKey(MapLayout::pageName(1));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getPixelFormat(), eng::PixelFormat::RGB565);
    // The sweets drifting over the map reach most of it, but not every tile every frame.
    EXPECT_LT(expectFramesAsIfDrawnInFull(renderer(), 150, [](int) {}), 1.0);
    expectFramesAsIfDrawnInFull(renderer(), 60, [this](int frame) {
        if (frame == 0) drag({400, 500}, {400, 800}, 20);
    });
}

TEST_F(PartialRedrawInPlay, ALevelInCascadeLooksAsIfDrawnInFull) {
    ASSERT_NE(openScene(std::vector<std::string>(8, ". . . . . . . ."), 99, {{11, 999}}), nullptr);
    KernelGame* board = KernelGame::myKernelGame;
    int swaps = 0;
    // A swap whenever the board waits, so pieces clear and fall all the time.
    expectFramesAsIfDrawnInFull(renderer(), 300, [&](int) {
        if (KernelGame::ControlTouch) return;
        for (int r = 0; r < KernelGame::Row_InMap; ++r)
            for (int c = 0; c + 1 < KernelGame::Col_InMap; ++c) {
                CandyBox* a = KernelGame::CandyBox_Arr[r][c];
                CandyBox* b = KernelGame::CandyBox_Arr[r][c + 1];
                if (a && b && board->swapMakesRun({r, c}, {r, c + 1}) && board->SwapBox(a, b) != 0) {
                    ++swaps;
                    return;
                }
            }
    });
    EXPECT_GE(swaps, 3);
}

TEST_F(PartialRedrawInPlay, ALevelWaitingForASwapLooksAsIfDrawnInFullWhileItsHintPulses) {
    ASSERT_NE(openScene(std::vector<std::string>(8, ". . . . . . . ."), 99, {{11, 999}}), nullptr);
    // The hint comes 12 s after the board settled under the goal banner, a
    // little under 10 s after it left; its cells and pieces pulse while the
    // character sways.
    step(9.f);
    int hintFrames = 0;
    const double redrawn = expectFramesAsIfDrawnInFull(renderer(), 100, [&](int) {
        for (int r = 0; r < KernelGame::Row_InMap; ++r)
            for (int c = 0; c < KernelGame::Col_InMap; ++c) {
                const eng::Sprite* dot = KernelGame::guandianBox_Arr[r][c];
                if (dot && dot->isVisible()) {
                    ++hintFrames;
                    return;
                }
            }
    });
    EXPECT_GT(hintFrames, 30);
    EXPECT_LT(redrawn, 0.2);
}

}  // namespace

