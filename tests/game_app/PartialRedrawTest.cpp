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
#include "SceneTest.h"
#include "board/CandyBox.h"
#include "board/KernelGame.h"
#include "engine/Director.h"
#include "engine/SdlRenderer.h"
#include "level/Level.h"
#include "level/OpenLevel.h"
#include "level/TopGame.h"
#include "map/LevelsScene.h"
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

}  // namespace
