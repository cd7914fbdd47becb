// Colour layers, the touch-swallowing dimmer and the visible-rect helpers.
#include "NodesTest.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/VisibleRect.h"

using namespace eng;

using LayersTest = NodesTest;

TEST_F(LayersTest, LayerColorDrawsOneColourQuadOverItsSize) {
    LayerColor* layer = LayerColor::create(Color4B(10, 20, 30, 40), 100, 50);
    ASSERT_NE(layer, nullptr);
    layer->setPosition(5, 6);
    scene()->addChild(layer);
    {
        // draw() returns a reference to the fixture's own renderer, so the inner block ends before
        // the next draw() replaces what it holds.
        const HeadlessRenderer& r = draw();
        ASSERT_EQ(r.quadCount(), 1u);
        EXPECT_EQ(r.call(0).texture, "");
        EXPECT_EQ(r.call(0).texturePtr, nullptr);
        EXPECT_EQ(r.call(0).color, Color4B(10, 20, 30, 40));
        // The position is the lower-left corner here: x runs from 5 to 5 + 100, y from 6 to 6 +
        // 50. With no texture, every uv is zero.
        expectQuad(r.call(0).quad, {{5, 6}, {105, 6}, {5, 56}, {105, 56}}, {{0, 0}, {0, 0}, {0, 0}, {0, 0}});
    }
    layer->setOpacity(200);
    layer->setColor(Color3B::GREEN);
    // setOpacity() replaced the alpha of 40 given at creation, and setColor() changed red, green
    // and blue without touching that alpha.
    EXPECT_EQ(draw().call(0).color, Color4B(0, 255, 0, 200));

    // Without a size it covers the window.
    EXPECT_EQ(LayerColor::create(Color4B::BLACK)->getContentSize(), Size(720, 1280));
}

TEST_F(LayersTest, SwallowLayerKeepsTouchesFromTheButtonBeneath) {
    // A button: a sprite whose listener claims touches inside it.
    Sprite* button = Sprite::createWithTexture(texture("button", 100, 100));
    button->setPosition(360, 640);
    scene()->addChild(button, 1);
    int pressed = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [button](Touch* t, Event*) {
        // The touch is converted into the button's own coordinates, so the rectangle starts at
        // zero wherever the button stands. The tap at (360, 640) becomes (50, 50), the middle of
        // the 100 x 100 sprite.
        return Rect(Vec2::ZERO, button->getContentSize()).containsPoint(button->convertToNodeSpace(t->getLocation()));
    };
    listener->onTouchEnded = [&pressed](Touch*, Event*) { ++pressed; };
    // Ties the listener to the button's place in the scene, which is what lets a node drawn above
    // it, such as the dimmer at z-order 10, get the touch first.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, button);

    auto tap = [this] {
        touchDown(Vec2(360, 640));
        touchUp(Vec2(360, 640));
        frames(1);
    };
    tap();
    ASSERT_EQ(pressed, 1);

    SwallowLayer* dimmer = SwallowLayer::create();
    ASSERT_NE(dimmer, nullptr);
    scene()->addChild(dimmer, 10);
    frames(1);
    tap();
    EXPECT_EQ(pressed, 1);
    // It also takes touches far from anything beneath.
    touchDown(Vec2(1, 1));
    // The button's listener refuses (1, 1), so an active touch can only mean that the dimmer
    // claimed it. This has to be asked before touchUp() ends the touch.
    EXPECT_TRUE(Director::getInstance()->getEventDispatcher()->hasActiveTouch());
    touchUp(Vec2(1, 1));

    // The button at z-order 1 is call 0 and the dimmer at 10 is call 1.
    const HeadlessRenderer& r = draw();
    ASSERT_EQ(r.quadCount(), 2u);
    EXPECT_EQ(r.call(1).color, Color4B(0, 0, 0, 150));
    EXPECT_EQ(dimmer->getContentSize(), Size(720, 1280));

    dimmer->removeFromParent();
    frames(1);
    tap();
    EXPECT_EQ(pressed, 2);
}

TEST_F(LayersTest, VisibleRectFollowsTheDirectorsVisibleArea) {
    // The fixture's 720 x 1280 frame with the 800 x 1280 fixed-height design.
    EXPECT_FLOAT_EQ(VisibleRect::getScale(), 0.9f);
    // Positions are in the 720-wide visible area, not the 800-wide design, so the middle is at x =
    // 360 rather than 400.
    EXPECT_EQ(VisibleRect::center(), Vec2(360, 640));
    EXPECT_EQ(VisibleRect::leftTop(), Vec2(0, 1280));
    EXPECT_EQ(VisibleRect::rightBottom(), Vec2(720, 0));
    EXPECT_EQ(VisibleRect::top(), Vec2(360, 1280));
    EXPECT_EQ(VisibleRect::right(), Vec2(720, 640));

    Director::getInstance()->setFrameSize(Size(800, 1280));
    Director::getInstance()->setDesignResolutionSize(800, 1280, ResolutionPolicy::FIXED_HEIGHT);
    // Frame and design are now both 800 wide, where the earlier 0.9 was 720 / 800.
    EXPECT_FLOAT_EQ(VisibleRect::getScale(), 1.f);
}

TEST_F(LayersTest, SwallowLayerUnderADialogBlocksAMenuButtonBeneath) {
    int taps = 0;
    auto* item = MenuItemSprite::create(Sprite::createWithTexture(texture("play", 80, 40)), nullptr,
                                        [&taps](Ref*) { ++taps; });
    Menu* menu = Menu::create(item);
    scene()->addChild(menu, 1);
    frames(1);
    // Asks the item for its anchor point in world coordinates instead of assuming where the menu
    // put it.
    const Vec2 at = item->convertToWorldSpaceAR(Vec2::ZERO);
    auto tap = [&] {
        touchDown(at);
        touchUp(at);
        frames(1);
    };
    tap();
    ASSERT_EQ(taps, 1);

    // A dialog: the dimmer under its content, the whole at a large z-order.
    Layer* dialog = Layer::create();
    // The dimmer has no large z-order of its own; it is the dialog's 1000 that lifts it over the
    // menu at 1.
    dialog->addChild(SwallowLayer::create());
    scene()->addChild(dialog, 1000);
    frames(1);
    tap();
    EXPECT_EQ(taps, 1);

    // Only the parent is hidden, so the dimmer has to stop swallowing because of its ancestor's
    // visibility.
    dialog->setVisible(false);  // a hidden dimmer lets touches through
    tap();
    EXPECT_EQ(taps, 2);
}
