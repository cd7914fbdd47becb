// Frame cost of the world map next to a level's, drawn by the software
// renderer into a surface (what headless runs and screenshots use), with the
// shipped content. The map runs with its decorations and drifting sweets at a
// current level halfway up; the level is level 12 waiting for a swipe. A frame
// must stay well below 16.7 ms for 60 frames per second.
#include <benchmark/benchmark.h>

#include <functional>

#include "GameBench.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/HeadlessRenderer.h"
#include "engine/Scene.h"
#include "engine/SdlRenderer.h"
#include "engine/UserDefault.h"
#include "level/GameScene.h"
#include "level/Level.h"
#include "map/LevelsScene.h"
#include "storage/Progress.h"
#include "storage/VellumFileUtils.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

void runFrames(benchmark::State& state, eng::Scene* scene, float warmUp) {
    auto renderer = eng::SdlRenderer::createForSurface(720, 1280);
    eng::Director* director = eng::Director::getInstance();
    director->setRenderer(nullptr);
    director->replaceScene(scene);
    for (int i = 0; i < int(warmUp * 60); ++i) director->mainLoop(kFrame);
    director->setRenderer(renderer.get());
    for (auto _ : state) director->mainLoop(kFrame);
    state.counters["quads"] = double(renderer->getQuadCount());
    director->setRenderer(nullptr);
}

void BM_WorldMapFrame(benchmark::State& state) {
    VellumFileUtils::saveIntegerDataToSD(Progress::kCurrentLevelKey, int(state.range(0)));
    eng::UserDefault::getInstance()->setBoolForKey(LevelsScene::kWelcomeKey, false);
    runFrames(state, LevelsScene::createScene(), 3.f);
}
BENCHMARK(BM_WorldMapFrame)->Arg(1)->Arg(60)->Arg(150)->Unit(benchmark::kMillisecond);

// The map left alone, without the renderer's share: its actions and timers
// stepped, the question the desktop loop asks of the actions after each step,
// and the visit of its nodes into a renderer that keeps nothing.
void runMapLogic(benchmark::State& state, const std::function<void(eng::Director*)>& frame) {
    VellumFileUtils::saveIntegerDataToSD(Progress::kCurrentLevelKey, 60);
    eng::UserDefault::getInstance()->setBoolForKey(LevelsScene::kWelcomeKey, false);
    eng::Director* director = eng::Director::getInstance();
    director->setRenderer(nullptr);
    director->replaceScene(LevelsScene::createScene());
    for (int i = 0; i < 3 * 60; ++i) director->mainLoop(kFrame);
    for (auto _ : state) frame(director);
    state.counters["actions"] = double(director->getActionManager()->getNumberOfRunningActions());
}

void BM_WorldMapStep(benchmark::State& state) {
    runMapLogic(state, [](eng::Director* director) {
        director->mainLoop(kFrame);
        benchmark::DoNotOptimize(director->getActionManager()->motion());
    });
}
BENCHMARK(BM_WorldMapStep)->Unit(benchmark::kMicrosecond);

void BM_WorldMapVisit(benchmark::State& state) {
    eng::HeadlessRenderer sink;
    runMapLogic(state, [&](eng::Director* director) {
        director->setRenderer(&sink);
        director->drawScene();
        director->setRenderer(nullptr);
    });
}
BENCHMARK(BM_WorldMapVisit)->Unit(benchmark::kMicrosecond);

void BM_LevelFrame(benchmark::State& state) {
    GameScene::setTipsDone(12);
    if (!selectLevelForPlay(12)) {
        state.SkipWithError("level 12 cannot be played");
        return;
    }
    runFrames(state, GameScene::createScene(), 3.f);
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::setUpGame();
    // A scene to replace.
    eng::Director::getInstance()->runWithScene(eng::Scene::create());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::tearDownGame();
    return 0;
}
