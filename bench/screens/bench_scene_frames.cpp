// One whole frame of each screen as the player gets it: the scene stepped by
// 1/60 s, its node tree visited and drawn by the desktop renderer into a real
// window of the size the game opens (and of the full 720 x 1280 frame), then
// shown. Software is SDL's renderer in the window's own pixels, redrawing only
// what changed, as the game runs by default; GL is the `--gl` window.
//
// Without a display the window comes from SDL's offscreen driver (GL through
// EGL where Mesa gives it); under `xvfb-run -a` it is a real X window, shown,
// so the frame's trip to the X server counts too. Cases that get no GL
// context are skipped with the reason.
//
// The screens: the main menu and the world map left alone with their loops
// running; the map under a finger held on and swept up and down; level 12
// waiting for a swap; the same level with the lowest swap that makes a run
// swiped whenever the board waits (seed 1: three swaps, fourteen runs and the
// board moving in all but three of the 600 frames); and its end bonus, where
// the moves left become markers that go off one after another.
//
// Counters per case: mean and 95th-percentile wall time a frame and the
// slowest one (ms), process CPU a frame over all threads (ms), the share of
// frames over 16.7 ms, in software the share of the window redrawn, and for
// a level in play the swaps, runs and moves it used and how long it moved.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameBench.h"
#include "app/MainScene.h"
#include "board/CandyBox.h"
#include "board/GameRandom.h"
#include "board/KernelGame.h"
#include "board/PlayState.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "engine/SdlRenderer.h"
#include "engine/UserDefault.h"
#include "engine/View.h"
#include "level/GameScene.h"
#include "level/Level.h"
#include "level/TopGame.h"
#include "map/LevelsScene.h"
#include "map/MapRewards.h"
#include "storage/Progress.h"
#include "storage/VellumFileUtils.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr int kTouch = 0;
// Long enough for a few cascades; the same frames in every run.
constexpr int kMeasuredFrames = 600;
constexpr int kMaxLeadIn = 60 * 60;

// Level 12 has a full board of five colours; its sweets fall far and often.
constexpr int kLevel = 12;
// The map opened with this level current: halfway up, so a drag moves it both ways.
constexpr int kMapLevel = 60;

enum class Backend { Software, Gl };

// A shown window with the renderer the game would give it.
struct Output {
    SDL_Window* window = nullptr;
    std::unique_ptr<eng::SdlRenderer> renderer;
    ~Output() {
        renderer.reset();
        if (window) SDL_DestroyWindow(window);
    }
};

std::unique_ptr<Output> openOutput(Backend backend, int zoomPercent, std::string& why) {
    const eng::Size frame = eng::View::getInstance()->getFrameSize();
    const int w = int(frame.width * float(zoomPercent) / 100.f + 0.5f);
    const int h = int(frame.height * float(zoomPercent) / 100.f + 0.5f);
    auto out = std::make_unique<Output>();
    const Uint32 flags = backend == Backend::Gl ? SDL_WINDOW_OPENGL : 0;
    out->window = SDL_CreateWindow("bench", 0, 0, w, h, flags);
    if (backend == Backend::Gl) {
        if (out->window) out->renderer = eng::SdlRenderer::createForWindow(out->window);
        if (!out->renderer || !out->renderer->isAccelerated()) {
            why = std::string("no GL context here (try xvfb-run -a): ") + SDL_GetError();
            return nullptr;
        }
    } else if (!out->window) {
        why = std::string("no window: ") + SDL_GetError();
        return nullptr;
    } else {
        // The GL renderer asks for smooth scaling process-wide; the game's
        // software window never has it.
        SDL_ResetHint(SDL_HINT_RENDER_SCALE_QUALITY);
        out->renderer = eng::SdlRenderer::createForWindowSurface(out->window);
        if (!out->renderer) {
            why = std::string("no software window renderer: ") + SDL_GetError();
            return nullptr;
        }
    }
    out->renderer->setFrameSize(frame);
    return out;
}

// What the desktop loop does for a frame it draws.
void playFrame(eng::SdlRenderer& renderer, bool gl) {
    eng::Director* director = eng::Director::getInstance();
    director->setRenderer(nullptr);
    director->mainLoop(kFrame);
    director->setRenderer(&renderer);
    director->drawScene();
    if (gl) {
        // Wait for the rasteriser, so the time is the frame's and not the queue's.
        Uint8 pixel[4];
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer.getSdlRenderer(), &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
    }
    renderer.present();
}

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// A screen to measure: how it opens, what the player does before each
// measured frame, and how long it runs before measuring starts.
struct Screen {
    std::function<eng::Scene*()> open;
    std::function<void(int frame)> play = [](int) {};
    std::function<void(benchmark::State&)> finish = [](benchmark::State&) {};
    float warmUp = 3.f;
    // After the warm-up, called before each frame until it answers true.
    std::function<bool()> leadIn;
};

void measure(benchmark::State& state, Backend backend, const Screen& screen) {
    std::string why;
    auto out = openOutput(backend, int(state.range(0)), why);
    if (!out) {
        state.SkipWithError(why.c_str());
        return;
    }
    eng::SdlRenderer& renderer = *out->renderer;
    GameRandom::setFixedSeed(1);
    eng::Scene* scene = screen.open();
    if (!scene) {
        state.SkipWithError("the screen cannot be opened");
        return;
    }
    eng::Director* director = eng::Director::getInstance();
    director->replaceScene(scene);
    // Drawn as well, so every picture is uploaded before measuring.
    for (int i = 0; i < int(screen.warmUp * 60.f); ++i) playFrame(renderer, backend == Backend::Gl);
    for (int i = 0; screen.leadIn && !screen.leadIn(); ++i) {
        if (i == kMaxLeadIn) {
            state.SkipWithError("the screen never got ready to measure");
            return;
        }
        playFrame(renderer, backend == Backend::Gl);
    }

    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer.getSdlRenderer(), &w, &h);
    std::vector<double> ms;
    ms.reserve(kMeasuredFrames);
    double redrawn = 0;
    int frame = 0;
    const double cpuStart = processCpuSeconds();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        screen.play(frame++);
        playFrame(renderer, backend == Backend::Gl);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        redrawn += double(renderer.getRedrawnPixels());
    }
    const double cpu = processCpuSeconds() - cpuStart;
    screen.finish(state);
    director->setRenderer(nullptr);

    const double frames = double(ms.size());
    double sum = 0;
    for (double m : ms) sum += m;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    state.counters["mean_ms"] = sum / frames;
    state.counters["p95_ms"] = sorted[size_t(0.95 * (frames - 1))];
    state.counters["max_ms"] = sorted.back();
    state.counters["cpu_ms"] = cpu * 1000.0 / frames;
    state.counters["late_%"] =
        100.0 * double(std::count_if(ms.begin(), ms.end(), [](double m) { return m > kBudgetMs; })) / frames;
    if (renderer.usesPartialRedraw()) state.counters["redrawn_%"] = 100.0 * redrawn / (frames * double(w) * double(h));
    state.SetLabel(renderer.getBackendName() + " " + std::to_string(w) + "x" + std::to_string(h));
}

eng::Scene* openMap() {
    VellumFileUtils::saveIntegerDataToSD(Progress::kCurrentLevelKey, kMapLevel);
    eng::UserDefault::getInstance()->setBoolForKey(LevelsScene::kWelcomeKey, false);
    LevelsScene::UnlockNewLevel_bool = false;
    MapRewards::ShowAniDialy = false;
    return LevelsScene::createScene();
}

// Level 12 with every move it may have, so it never runs out while it is
// measured; with `target`, that is all it asks for.
eng::Scene* openLevel(const _Target* target = nullptr) {
    GameScene::setTipsDone(kLevel);
    Level* record = Level::getLevels()[size_t(kLevel - 1)];
    if (!selectLevelForPlay(kLevel)) return nullptr;
    if (target) {
        TopGame::m_targets = const_cast<_Target*>(target);
        TopGame::m_target_num = 1;
        TopGame::m_scores.assign(1, 0);
    }
    // The level's display reads its moves from the table.
    const int moves = record->move;
    record->move = Level::kMaxMoves;
    eng::Scene* scene = GameScene::createScene();
    record->move = moves;
    return scene;
}

eng::EventDispatcher* touches() { return eng::Director::getInstance()->getEventDispatcher(); }

// A finger held on the map, sweeping half a screen up and down, a second each way.
Screen scrollingMap() {
    Screen s;
    s.open = openMap;
    s.play = [](int frame) {
        constexpr float kFrom = 340.f, kStep = 20.f;
        constexpr int kSweep = 30;
        const int phase = frame % (2 * kSweep);
        const float y = kFrom + kStep * float(phase < kSweep ? phase : 2 * kSweep - phase);
        if (frame == 0) touches()->dispatchTouchBegan(kTouch, {400.f, y});
        else touches()->dispatchTouchMoved(kTouch, {400.f, y});
    };
    // Lifted well away from where it went down, so it is not a tap on a level.
    s.finish = [](benchmark::State&) { touches()->dispatchTouchCancelled(kTouch, {400.f, 940.f}); };
    return s;
}

// The swap lowest on the board that makes a run, so as much as possible falls.
bool swapLowest() {
    KernelGame* board = KernelGame::myKernelGame;
    if (!board) return false;
    bool found = false;
    eng::Vec2 from, to;
    for (int r = 0; r < KernelGame::Row_InMap; ++r)
        for (int c = 0; c < KernelGame::Col_InMap; ++c)
            for (const Cell other : {Cell{r, c + 1}, Cell{r + 1, c}}) {
                const auto [r2, c2] = other;
                if (r2 >= KernelGame::Row_InMap || c2 >= KernelGame::Col_InMap) continue;
                if (!KernelGame::CandyBox_Arr[r][c] || !KernelGame::CandyBox_Arr[r2][c2]) continue;
                if (!board->swapMakesRun({r, c}, other)) continue;
                const eng::Vec2 a = board->convertToWorldSpace(board->getPoint(r, c));
                const eng::Vec2 b = board->convertToWorldSpace(board->getPoint(r2, c2));
                if (found && std::min(a.y, b.y) >= std::min(from.y, to.y)) continue;
                found = true;
                from = a;
                to = b;
            }
    if (!found) return false;
    // The player's swipe: down on one candy, across onto its neighbour, up.
    touches()->dispatchTouchBegan(kTouch, from);
    for (int i = 1; i <= 4; ++i) touches()->dispatchTouchMoved(kTouch, from + (to - from) * (float(i) / 4.f));
    touches()->dispatchTouchEnded(kTouch, to);
    return true;
}

// A swipe whenever the board waits: candies clear, fall and refill all the
// time. With `bonus`, the level asks for one candy of its first colour and is
// measured from its win on: the 98 moves left turn into markers that go off
// all over the board.
Screen busyLevel(bool bonus) {
    struct Tally {
        int swaps = 0, moving = 0, runs = 0, ends = 0, movesAtStart = 0;
        _Target one;
    };
    auto tally = std::make_shared<Tally>();
    Screen s;
    s.open = [tally, bonus] {
        *tally = Tally{};
        const _Target* target = nullptr;
        if (bonus && selectLevelForPlay(kLevel)) {
            tally->one = {TopGame::m_targets[0].type, 1};
            target = &tally->one;
        }
        eng::Scene* scene = openLevel(target);
        KernelGame::shapeObserver = [tally](int, int, const CellList&, int) { ++tally->runs; };
        KernelGame::levelEndObserver = [tally] { ++tally->ends; };
        return scene;
    };
    if (bonus)
        s.leadIn = [] {
            if (PlayState::win) return true;
            if (!KernelGame::ControlTouch) swapLowest();
            return false;
        };
    s.play = [tally](int frame) {
        if (frame == 0) {
            tally->swaps = tally->moving = tally->runs = 0;
            tally->movesAtStart = PlayState::moves;
        }
        if (KernelGame::ControlTouch) ++tally->moving;
        else if (swapLowest()) ++tally->swaps;
    };
    s.finish = [tally](benchmark::State& state) {
        KernelGame::shapeObserver = {};
        KernelGame::levelEndObserver = {};
        state.counters["swaps"] = double(tally->swaps);
        state.counters["runs"] = double(tally->runs);
        // In the bonus, each move left becomes a marker.
        state.counters["moves_used"] = double(tally->movesAtStart - PlayState::moves);
        state.counters["board_busy_%"] = 100.0 * double(tally->moving) / double(state.iterations());
        if (tally->ends) state.SkipWithError("the level ended while it was measured");
    };
    return s;
}

void registerScreens() {
    struct Case {
        const char* name;
        std::function<Screen()> make;
    };
    const std::vector<Case> cases = {
        {"Menu/idle", [] { return Screen{[] { return MainScene::createScene(); }}; }},
        {"Map/idle", [] { return Screen{openMap}; }},
        {"Map/scrolling", scrollingMap},
        {"Level/idle", [] { return Screen{[] { return openLevel(); }}; }},
        {"Level/busy", [] { return busyLevel(false); }},
        {"Level/bonus", [] { return busyLevel(true); }},
    };
    for (const Backend backend : {Backend::Software, Backend::Gl})
        for (const Case& c : cases) {
            const std::string name = std::string(backend == Backend::Gl ? "GL/" : "Software/") + c.name;
            const Screen screen = c.make();
            benchmark::RegisterBenchmark(name.c_str(),
                                         [backend, screen](benchmark::State& state) { measure(state, backend, screen); })
                // The game's own window (70 %) and the whole frame.
                ->ArgName("zoom%")
                ->Arg(70)
                ->Arg(100)
                ->Iterations(kMeasuredFrames)
                ->UseRealTime()
                ->MeasureProcessCPUTime()
                ->Unit(benchmark::kMillisecond);
        }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The frame's own time, not the wait for a vertical blank.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    bench::setUpGame();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no video: %s\n", SDL_GetError());
        return 1;
    }
    // A scene to replace.
    eng::Director::getInstance()->runWithScene(eng::Scene::create());
    registerScreens();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::tearDownGame();
    return 0;
}
