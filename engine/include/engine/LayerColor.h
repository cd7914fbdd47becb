// A layer filled with one colour, and the touch-swallowing dimmer that every
// dialog puts under its content.
#pragma once

#include <vector>

#include "engine/Scene.h"

namespace eng {

class EventListenerTouchOneByOne;

class LayerColor : public Layer {
public:
    // Covers the window (design) size unless a size is given.
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    void setBlendMode(BlendMode b) { m_blend = b; }
    BlendMode getBlendMode() const { return m_blend; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    LayerColor();
    BlendMode m_blend = BlendMode::Alpha;
};

// Full screen, black at opacity 150; claims every touch (swallowing it) while
// it and its ancestors are visible, so nothing beneath receives touches.
class SwallowLayer : public LayerColor {
public:
    static SwallowLayer* create();
    bool init() override;
    EventListenerTouchOneByOne* getTouchListener() const { return m_listener; }
    ~SwallowLayer() override;

    // Every swallow layer alive, oldest first: lets a tool ask what covers the
    // screen without walking the whole tree each frame.
    static const std::vector<SwallowLayer*>& live();

protected:
    SwallowLayer();
    EventListenerTouchOneByOne* m_listener = nullptr;
};

}  // namespace eng
