// The recording renderer the tests use and the SDL renderer the player sees
// must agree on what a scene draws.
#include <gtest/gtest.h>

#include <SDL.h>

#include "EngineTest.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/SdlRenderer.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

using namespace eng;

namespace {

Texture2D* solid(Color4B c, int w, int h, const char* key) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
    return Texture2D::createWithPixels(w, h, std::move(rgba), key);
}

class RendererAgreementTest : public EngineTest {
protected:
    // The SDL surface's pixel under a design-space point.
    Color4B pixelAt(const SdlRenderer& sdl, Vec2 design) const {
        const Rect vr = const_cast<RendererAgreementTest*>(this)->renderer().visibleRect();
        SDL_Surface* s = sdl.getSurface();
        const int x = int((design.x - vr.getMinX()) / vr.size.width * float(s->w));
        const int y = int((vr.getMaxY() - design.y) / vr.size.height * float(s->h));
        const uint32_t v = static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
        uint8_t r, g, b, a;
        SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
        return {r, g, b, a};
    }
};

}  // namespace

TEST_F(RendererAgreementTest, SameQuadsAndTheColoursWhereTheyLie) {
    Scene* scene = Scene::create();
    LayerColor* red = LayerColor::create(Color4B(220, 0, 0, 255), 300, 300);
    red->setPosition(100, 200);
    scene->addChild(red);
    Sprite* green = Sprite::createWithTexture(solid(Color4B(0, 200, 0, 255), 20, 20, "green"));
    green->setPosition(250, 350);
    green->setScale(3.f);
    green->setRotation(45.f);
    scene->addChild(green);
    // Half-transparent blue over the red layer.
    Sprite* blue = Sprite::createWithTexture(solid(Color4B(0, 0, 255, 255), 40, 40, "blue"));
    blue->setPosition(150, 250);
    blue->setOpacity(128);
    scene->addChild(blue);
    // Hidden nodes draw in neither.
    Sprite* hidden = Sprite::createWithTexture(solid(Color4B(255, 255, 255, 255), 40, 40, "white"));
    hidden->setPosition(350, 450);
    hidden->setVisible(false);
    scene->addChild(hidden);
    Label* text = Label::createWithBMFont("labels/test_font.fnt", "AB");
    ASSERT_TRUE(text);
    text->setPosition(500, 900);
    scene->addChild(text);
    runScene(scene);

    auto sdl = SdlRenderer::createForSurface(720, 1280);
    ASSERT_TRUE(sdl);
    Director::getInstance()->setRenderer(sdl.get());
    Director::getInstance()->drawScene();
    Director::getInstance()->setRenderer(&renderer());

    EXPECT_EQ(size_t(sdl->getQuadCount()), renderer().quadCount());
    EXPECT_EQ(renderer().quadCount(), 5u);  // layer, two sprites, two glyphs

    const Color4B layer = pixelAt(*sdl, {120, 380});
    EXPECT_EQ(layer.r, 220);
    EXPECT_EQ(layer.g, 0);
    const Color4B rotated = pixelAt(*sdl, {250, 350});
    EXPECT_EQ(rotated.g, 200);
    EXPECT_EQ(rotated.r, 0);
    // The rotated square's corner points up: just inside its top it is green,
    // where an unrotated one would end.
    EXPECT_EQ(pixelAt(*sdl, {250, 350 + 38}).g, 200);
    const Color4B mixed = pixelAt(*sdl, {150, 250});
    EXPECT_NEAR(mixed.r, 110, 3);
    EXPECT_NEAR(mixed.b, 128, 3);
    const Color4B underHidden = pixelAt(*sdl, {350, 450});
    EXPECT_EQ(underHidden.r, 220);
    EXPECT_EQ(underHidden.g, 0);
}
