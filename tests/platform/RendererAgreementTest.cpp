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

TEST_F(RendererAgreementTest, BothClipToTheRectangleOfTheParentsSpace) {
    Scene* scene = Scene::create();
    Node* board = Node::create();
    board->setPosition(100, 100);
    scene->addChild(board);
    // A piece half over the clip's top edge, one wholly above it, one inside a
    // child whose own clip narrows the first.
    Sprite* half = Sprite::createWithTexture(solid(Color4B(0, 200, 0, 255), 100, 100, "green"));
    half->setPosition(200, 300);  // covers y 250..350 in the board, 350..450 on screen
    half->setClipRect(Rect(0, 0, 400, 300));
    board->addChild(half);
    Sprite* above = Sprite::createWithTexture(solid(Color4B(0, 0, 255, 255), 40, 40, "blue"));
    above->setPosition(100, 400);
    above->setClipRect(Rect(0, 0, 400, 300));
    board->addChild(above);
    Sprite* nested = Sprite::createWithTexture(solid(Color4B(255, 255, 0, 255), 100, 100, "yellow"));
    nested->setPosition(50, 50);  // right over `half`, in its node space
    nested->setClipRect(Rect(0, 0, 50, 100));
    half->addChild(nested);
    runScene(scene);

    auto sdl = SdlRenderer::createForSurface(720, 1280);
    ASSERT_TRUE(sdl);
    Director::getInstance()->setRenderer(sdl.get());
    Director::getInstance()->drawScene();
    Director::getInstance()->setRenderer(&renderer());

    // The piece wholly outside draws in neither.
    EXPECT_EQ(renderer().quadCount(), 2u);
    EXPECT_EQ(size_t(sdl->getQuadCount()), renderer().quadCount());
    ASSERT_TRUE(renderer().call(0).clipped);
    EXPECT_EQ(renderer().call(0).clip, Rect(100, 100, 400, 300));
    EXPECT_EQ(renderer().call(1).clip, Rect(250, 350, 50, 50));

    // Below the clip's top edge the piece shows, above it the background does;
    // the nested one only on its left half.
    EXPECT_EQ(pixelAt(*sdl, {320, 380}).g, 200);
    EXPECT_EQ(pixelAt(*sdl, {320, 380}).r, 0);
    EXPECT_EQ(pixelAt(*sdl, {270, 380}).r, 255);
    EXPECT_EQ(pixelAt(*sdl, {300, 420}).g, 0);
    EXPECT_EQ(pixelAt(*sdl, {100, 500}).b, 0);
    // The next frame starts unclipped again.
    half->clearClipRect();
    Director::getInstance()->drawScene();
    EXPECT_FALSE(renderer().call(0).clipped);
    EXPECT_EQ(renderer().quadCount(), 2u);  // the nested one keeps its own
}
