// One frame of a busy screen: 2,000 sprites, each running an action, stepped
// and drawn into the headless renderer. Time per iteration = cost per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/HeadlessRenderer.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

using namespace eng;

static void BM_FrameWithSprites(benchmark::State& state) {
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
        // Alternate kinds so the frame mixes transform and colour changes.
        if (i % 2 == 0)
            s->runAction(RepeatForever::create(RotateBy::create(1.f, 360.f)));
        else
            s->runAction(RepeatForever::create(MoveBy::create(0.5f, Vec2(3.f, 0.f))));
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
BENCHMARK(BM_FrameWithSprites)->Arg(2000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
