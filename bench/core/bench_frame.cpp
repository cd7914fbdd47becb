// One frame of a busy screen: 2,000 sprites, each running an action, stepped
// and drawn into the headless renderer. Time per iteration = cost per frame.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/HeadlessRenderer.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

using namespace eng;

namespace {

// Builds the scene with one action per sprite from `makeAction(i)` and times mainLoop.
void runFrames(benchmark::State& state, const std::function<Action*(int)>& makeAction) {
    const int count = int(state.range(0));
    Director::reset();
    Director* director = Director::getInstance();
    HeadlessRenderer renderer;
    director->setRenderer(&renderer);

    Texture2D* texture = Texture2D::createWithPixels(78, 78, std::vector<uint8_t>(78 * 78 * 4, 255), "candy");
    Scene* scene = Scene::create();
    for (int i = 0; i < count; ++i) {
        Sprite* s = Sprite::createWithTexture(texture);
        s->setPosition(float(i % 40) * 18.f, float(i / 40) * 25.f);
        s->runAction(makeAction(i));
        scene->addChild(s, i % 7);
    }
    director->runWithScene(scene);
    director->mainLoop(1.f / 60.f);

    for (auto _ : state) director->mainLoop(1.f / 60.f);

    state.counters["quads/frame"] = double(renderer.quadCount());
    director->setRenderer(nullptr);
    Director::reset();
    AutoreleasePool::getInstance().clear();
}

}  // namespace

static void BM_FrameWithSprites(benchmark::State& state) {
    runFrames(state, [](int i) -> Action* {
        // Alternate kinds so the frame mixes rotation and movement.
        if (i % 2 == 0) return RepeatForever::create(RotateBy::create(1.f, 360.f));
        return RepeatForever::create(MoveBy::create(0.5f, Vec2(3.f, 0.f)));
    });
}
BENCHMARK(BM_FrameWithSprites)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The board's kind of action: eased chains with a parallel part and a call-back,
// staggered so that parts start and end on different frames.
static void BM_FrameWithActionChains(benchmark::State& state) {
    static int calls = 0;
    runFrames(state, [](int i) -> Action* {
        auto* squash = Sequence::create(EaseSineIn::create(ScaleTo::create(0.1f, 1.15f, 0.85f)),
                                        EaseBounceOut::create(ScaleTo::create(0.3f, 1.f)));
        auto* drift = Spawn::create(MoveBy::create(0.2f, Vec2(0.f, -5.f)), FadeTo::create(0.2f, 128));
        return RepeatForever::create(Sequence::create(DelayTime::create(0.01f * float(i % 30)), squash, drift,
                                                      drift->reverse(), CallFunc::create([] { ++calls; })));
    });
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_FrameWithActionChains)->Arg(2000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
