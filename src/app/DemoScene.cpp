#include "app/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "engine/VisibleRect.h"

using namespace eng;

namespace {

// A shaded disc, so the demo has something round to show before the real
// candy images are in Resources/.
Texture2D* discTexture(int size) {
    std::vector<uint8_t> rgba(size_t(size) * size * 4);
    const float r = size / 2.f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = (x + 0.5f - r) / r, dy = (y + 0.5f - r) / r;
            const float d = std::sqrt(dx * dx + dy * dy);
            uint8_t* p = &rgba[(size_t(y) * size + x) * 4];
            // Lighter towards the upper left, like a glossy sweet.
            const float light = std::clamp(1.f - 0.5f * std::hypot(dx + 0.35f, dy + 0.35f), 0.35f, 1.f);
            const uint8_t v = uint8_t(255 * light);
            p[0] = p[1] = p[2] = v;
            p[3] = uint8_t(255 * std::clamp((1.f - d) * r, 0.f, 1.f));
        }
    }
    return Texture2D::createWithPixels(size, size, std::move(rgba), "demo:disc");
}

}  // namespace

Scene* DemoScene::createScene() {
    Scene* scene = Scene::create();
    if (DemoScene* layer = DemoScene::create()) scene->addChild(layer);
    return scene;
}

DemoScene* DemoScene::create() { return makeRef<DemoScene>(); }

bool DemoScene::init() {
    if (!Layer::init()) return false;
    const Rect visible = VisibleRect::getVisibleRect();
    const Vec2 centre = VisibleRect::center();

    addChild(LayerColor::create(Color4B(38, 70, 96, 255), visible.size.width, visible.size.height), -1);

    RefPtr<Texture2D> disc(discTexture(96));
    if (!disc) return false;
    const Color3B colours[] = {{240, 70, 70}, {250, 170, 40}, {250, 230, 60}, {90, 200, 90}, {80, 150, 240},
                               {180, 90, 220}};
    const int count = int(std::size(colours));
    for (int i = 0; i < count; ++i) {
        Sprite* candy = Sprite::createWithTexture(disc.get());
        candy->setColor(colours[i]);
        candy->setPosition(centre.x + (i - (count - 1) / 2.f) * 104.f, centre.y + 220.f);
        addChild(candy);
        // Each candy hops, spins, shrinks and fades back in turn, one after the other.
        auto* hop = Sequence::create(DelayTime::create(0.25f * i), JumpBy::create(0.6f, Vec2::ZERO, 60.f, 1),
                                     RotateBy::create(0.5f, 180.f),
                                     EaseBackOut::create(ScaleTo::create(0.4f, 0.6f)), FadeTo::create(0.3f, 90),
                                     Spawn::create(ScaleTo::create(0.4f, 1.f), FadeTo::create(0.4f, 255)),
                                     DelayTime::create(0.25f * (count - 1 - i)));
        candy->runAction(RepeatForever::create(hop));
    }

    // A big translucent, additive glow that sways over the row.
    Sprite* glow = Sprite::createWithTexture(disc.get());
    glow->setScale(2.2f);
    glow->setOpacity(70);
    glow->setBlendMode(BlendMode::Additive);
    glow->setPosition(centre.x - 200.f, centre.y - 120.f);
    addChild(glow);
    glow->runAction(RepeatForever::create(Sequence::create(EaseSineInOut::create(MoveBy::create(1.5f, Vec2(400, 0))),
                                                           EaseSineInOut::create(MoveBy::create(1.5f, Vec2(-400, 0))))));
    return true;
}
