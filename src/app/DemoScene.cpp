#include "app/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Button.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/ProgressActions.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/VisibleRect.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "board/BoardSound.h"
#include "level/OpenLevel.h"
#include "map/LevelsScene.h"

using namespace eng;

namespace {

// A shaded disc, so the demo still has sweets to show when the candy sheet is
// not in the resource folders.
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
            p[0] = p[1] = p[2] = uint8_t(255 * light);
            p[3] = uint8_t(255 * std::clamp((1.f - d) * r, 0.f, 1.f));
        }
    }
    return Texture2D::createWithPixels(size, size, std::move(rgba), "demo:disc");
}

// Hop, spin, shrink and fade back, each candy after the one before it.
Action* candyDance(int index, int count) {
    auto* dance = Sequence::create(DelayTime::create(0.25f * index), JumpBy::create(0.6f, Vec2::ZERO, 60.f, 1),
                                   RotateBy::create(0.5f, 180.f), EaseBackOut::create(ScaleTo::create(0.4f, 0.6f)),
                                   FadeTo::create(0.3f, 90),
                                   Spawn::create(ScaleTo::create(0.4f, 1.f), FadeTo::create(0.4f, 255)),
                                   DelayTime::create(0.25f * (count - 1 - index)));
    return RepeatForever::create(dance);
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
    FileUtils& files = FileUtils::getInstance();

    // Background: the menu picture when it is there, a plain colour otherwise.
    if (!files.findFullPath("Main_BgImage.jpg").empty()) {
        Sprite* bg = Sprite::create("Main_BgImage.jpg");
        bg->setPosition(centre);
        // Cover the whole visible area, whatever the picture's own size.
        const Size& size = bg->getContentSize();
        bg->setScale(std::max(visible.size.width / size.width, visible.size.height / size.height));
        addChild(bg, -2);
    } else {
        addChild(LayerColor::create(Color4B(38, 70, 96, 255), visible.size.width, visible.size.height), -2);
    }

    // Six sweets: frames of the candy sheet, or tinted discs without it.
    const bool sheet = !files.findFullPath("Candy.plist").empty() &&
                       SpriteFrameCache::getInstance().addSpriteFramesWithFile("Candy.plist");
    RefPtr<Texture2D> disc(sheet ? nullptr : discTexture(96));
    const Color3B tints[] = {{240, 70, 70}, {250, 170, 40}, {250, 230, 60}, {90, 200, 90}, {80, 150, 240},
                             {180, 90, 220}};
    static const char* const kCandyFrames[] = {"Candy11.png", "Candy21.png", "Candy31.png",
                                               "Candy41.png", "Candy51.png", "Candy9.png"};
    const int count = int(std::size(tints));
    for (int i = 0; i < count; ++i) {
        Sprite* candy = sheet ? Sprite::createWithSpriteFrameName(kCandyFrames[i]) : Sprite::createWithTexture(disc.get());
        if (!candy) continue;
        if (!sheet) candy->setColor(tints[i]);
        candy->setPosition(centre.x + (i - (count - 1) / 2.f) * 104.f, centre.y + 260.f);
        candy->setFlippedX(i % 2 == 1);
        addChild(candy);
        candy->runAction(candyDance(i, count));
    }

    // Text in a bitmap font and in TrueType; the second line needs the fallback font.
    if (Label* title = Label::createWithBMFont("font_1.fnt", "Orchard Sweet Rush")) {
        title->setPosition(centre.x, visible.getMaxY() - 150.f);
        addChild(title);
    }
    if (Label* text = Label::createWithTTF("Swap, match, enjoy!\n甜蜜果园 欢迎你", "w9_BG.TTF", 40.f, Size::ZERO,
                                           TextHAlignment::CENTER)) {
        text->setPosition(centre.x, centre.y + 40.f);
        text->setColor(Color3B(150, 60, 110));
        addChild(text);
    }

    // A bar that fills and starts again, like the loading screen's.
    if (!files.findFullPath("Load_pro2.png").empty()) {
        if (Sprite* frame = Sprite::create("Load_pro1.png")) {
            frame->setPosition(centre.x, centre.y - 120.f);
            addChild(frame);
        }
        ProgressTimer* bar = ProgressTimer::create(Sprite::create("Load_pro2.png"));
        bar->setType(ProgressTimer::Type::BAR);
        bar->setMidpoint(Vec2(0, 0.5f));
        bar->setBarChangeRate(Vec2(1, 0));
        bar->setPosition(centre.x, centre.y - 120.f);
        addChild(bar);
        bar->runAction(RepeatForever::create(
            Sequence::create(ProgressFromTo::create(2.5f, 0.f, 100.f), DelayTime::create(0.5f))));
    }

    // A pulsing button into the level chain (the map's place until it exists).
    if (Button* play = Button::create("Main_play1.png", "Main_play2.png")) {
        play->setPosition(centre.x, centre.y - 320.f);
        play->addClickEventListener([](Button* button) {
            button->setEnabled(false);  // one press opens one scene
            playBoardSound("btn_click.mp3");
            preloadLevelArt();
            if (Scene* next = LevelsScene::createScene())
                Director::getInstance()->replaceScene(TransitionFade::create(0.5f, next));
        });
        addChild(play);
        play->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(1.f, 0.9f), ScaleTo::create(1.f, 1.f))));
    }
    AudioEngine::getInstance()->preloadEffect("btn_click.mp3");
    return true;
}
