/*
 * Provides a layer that fills its content box with one flat colour, and a dimming layer built on
 * it that claims touches. The shorter create and init forms funnel into the init that takes a
 * width and height, which sets colour, opacity and size for draw to use. Swallowing layers also
 * enter themselves in a shared list for as long as they exist.
 */
#include "engine/LayerColor.h"

#include <algorithm>

#include "CreateWith.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/Renderer.h"

namespace eng {

LayerColor::LayerColor() = default;

LayerColor* LayerColor::create() {
    return createWith(new LayerColor(), [](LayerColor* l) { return l->init(); });
}

LayerColor* LayerColor::create(const Color4B& color) {
    return createWith(new LayerColor(), [&](LayerColor* l) { return l->initWithColor(color); });
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createWith(new LayerColor(), [&](LayerColor* l) { return l->initWithColor(color, width, height); });
}

bool LayerColor::init() {
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color) {
    // Without an explicit size the layer takes the window size of this moment; nothing here
    // follows a later change of that size.
    const Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    // The alpha goes in as node opacity, apart from the colour, since draw combines the displayed
    // values of both.
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Rect area(Vec2::ZERO, m_contentSize);
    // With no texture, makeQuad fills in corner positions only, so the region and flip arguments
    // have no effect.
    renderer.drawQuad(nullptr, makeQuad(nodeToWorld, area, nullptr, Rect::ZERO, false, false, false),
                      Color4B(m_displayedColor, m_displayedOpacity), m_blend);
}

namespace {
// Never destroyed: a layer may outlive static destruction at exit.
std::vector<SwallowLayer*>& liveLayers() {
    static auto* layers = new std::vector<SwallowLayer*>();
    return *layers;
}
}  // namespace

SwallowLayer::SwallowLayer() { liveLayers().push_back(this); }

SwallowLayer::~SwallowLayer() { std::erase(liveLayers(), this); }

const std::vector<SwallowLayer*>& SwallowLayer::live() { return liveLayers(); }

SwallowLayer* SwallowLayer::create() {
    return createWith(new SwallowLayer(), [](SwallowLayer* l) { return l->init(); });
}

bool SwallowLayer::init() {
    if (!initWithColor(Color4B(0, 0, 0, 150))) return false;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // A hidden layer must not block input, so the touch is claimed only when the layer and its
    // ancestors are all visible. With one hidden parent it returns false and the touch passes on.
    listener->onTouchBegan = [this](Touch*, Event*) {
        for (const Node* n = this; n; n = n->getParent())
            if (!n->isVisible()) return false;
        return true;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    m_listener = listener;
    return true;
}

}  // namespace eng
