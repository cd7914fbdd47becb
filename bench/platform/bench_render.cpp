// Frame cost of a busy screen on the SDL renderers: 400 rotated, scaled,
// half-transparent sprites that keep turning, plus bitmap and TrueType text.
// Once on the software renderer into a surface (what headless runs and
// screenshots use) and once on GL through SDL's offscreen video driver, when
// this machine has it.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/SdlRenderer.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"

using namespace eng;

namespace {

constexpr int kSprites = 400;
// A fixed step, so the animation advances equally per iteration however long the frame really
// took.
constexpr float kFrame = 1.f / 60.f;

Texture2D* fallbackTexture() {
    std::vector<uint8_t> rgba(64 * 64 * 4);
    // One step per RGBA pixel. Red wraps at 256 (i = 40 gives 280, stored as 24), while blue
    // climbs from 0 to 255 down the picture, by 4 for each row of 256 bytes.
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = uint8_t(i * 7);
        rgba[i + 1] = 160;
        rgba[i + 2] = uint8_t(i / 64);
        rgba[i + 3] = 255;
    }
    return Texture2D::createWithPixels(64, 64, std::move(rgba), "bench:tile");
}

// The busy screen, running in the director.
void buildScene() {
    Director::reset();
    Director* director = Director::getInstance();
    director->setFrameSize(Size(720, 1280));
    director->setDesignResolutionSize(800, 1280, ResolutionPolicy::FIXED_HEIGHT);
    FileUtils::getInstance().setSearchPaths({OSR_RESOURCES_DIR});
    FileUtils::getInstance().setSearchResolutionsOrder({"fonts", "game", "main"});
    const bool sheet = SpriteFrameCache::getInstance().addSpriteFramesWithFile("Candy.plist");
    // Without the sheet, the sprites all share one generated tile, so the sprite count stays the
    // same but the batch count may not.
    Texture2D* tile = sheet ? nullptr : fallbackTexture();

    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(40, 60, 90, 255)));
    const char* frames[] = {"Candy11.png", "Candy21.png", "Candy31.png", "Candy41.png", "Candy51.png"};
    for (int i = 0; i < kSprites; ++i) {
        Sprite* s = sheet ? Sprite::createWithSpriteFrameName(frames[i % 5]) : Sprite::createWithTexture(tile);
        // A grid of 20 by 20: x runs from 40 to 686 and y from 60 to 1162.
        s->setPosition(float(40 + (i % 20) * 34), float(60 + (i / 20) * 58));
        // Scales cycle from 0.6 to 1.0 and opacity stays between 120 and 239, so no sprite is
        // fully opaque and blending is needed throughout.
        s->setScale(0.6f + 0.05f * float(i % 9));
        s->setRotation(float(i * 13 % 360));
        s->setOpacity(uint8_t(120 + i % 120));
        // A full turn in 2 seconds is 3 degrees per frame, so the sprites have to be transformed
        // afresh each time.
        s->runAction(RepeatForever::create(RotateBy::create(2.f, 360.f)));
        scene->addChild(s);
    }
    for (int i = 0; i < 4; ++i) {
        // A label that cannot be made is left out, which lowers the quad counter instead of
        // stopping the run.
        if (Label* score = Label::createWithBMFont("font_1.fnt", "Score " + std::to_string(123450 + i))) {
            score->setPosition(360, float(1000 + i * 50));
            scene->addChild(score);
        }
    }
    if (Label* ttf = Label::createWithTTF("Level 12  Moves 25\n甜蜜果园", "w9_BG.TTF", 36.f)) {
        ttf->setPosition(360, 1220);
        scene->addChild(ttf);
    }
    director->runWithScene(scene);
    director->mainLoop(kFrame);  // the scene starts running
}

void runFrames(benchmark::State& state, SdlRenderer& renderer) {
    buildScene();
    Director* director = Director::getInstance();
    // Attached only after buildScene(), which resets the director, and detached before returning
    // because the caller owns the renderer.
    director->setRenderer(&renderer);
    for (auto _ : state) {
        director->mainLoop(kFrame);
        // Wait for the GPU as well, so the time is the frame's and not the queue's.
        Uint8 pixel[4];
        const SDL_Rect one{0, 0, 1, 1};
        // Must come before present(), after which SDL no longer guarantees the back buffer's
        // contents. One pixel keeps the copy itself small.
        SDL_RenderReadPixels(renderer.getSdlRenderer(), &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
        renderer.present();
    }
    state.counters["quads"] = double(renderer.getQuadCount());
    state.counters["batches"] = double(renderer.getBatchCount());
    director->setRenderer(nullptr);
    Director::reset();
}

void BM_FrameSoftwareSurface(benchmark::State& state) {
    auto renderer = SdlRenderer::createForSurface(720, 1280);
    runFrames(state, *renderer);
}

struct GlWindow {
    SDL_Window* window = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    // The renderer draws into the window, so it goes first; left to the member's own destructor,
    // it would go after the window.
    ~GlWindow() {
        renderer.reset();
        if (window) SDL_DestroyWindow(window);
    }
};

void BM_FrameGlOffscreen(benchmark::State& state, GlWindow* gl) { runFrames(state, *gl->renderer); }

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("BM_FrameSoftwareSurface", BM_FrameSoftwareSurface)->Unit(benchmark::kMillisecond);

    // GL needs a window; the offscreen driver gives one without any display.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // Lives until main returns, since the registered benchmark keeps a pointer to it.
    GlWindow gl;
    // SDL picks its video driver here, so the variable is set beforehand; the 0 keeps a driver the
    // user already chose.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        gl.window = SDL_CreateWindow("bench", 0, 0, 720, 1280, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        if (gl.window) gl.renderer = SdlRenderer::createForWindow(gl.window);
    }
    // An unaccelerated renderer is turned down too, as its times would not be GL's.
    if (gl.renderer && gl.renderer->isAccelerated()) {
        std::printf("GL renderer: %s\n", gl.renderer->getBackendName().c_str());
        benchmark::RegisterBenchmark("BM_FrameGlOffscreen", BM_FrameGlOffscreen, &gl)->Unit(benchmark::kMillisecond);
    } else {
        std::printf("GL through the offscreen driver is not available here: skipping its benchmark (%s)\n",
                    SDL_GetError());
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
