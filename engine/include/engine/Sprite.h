// A textured quad: a whole image, a rectangle of one, or a sprite-sheet frame
// (possibly trimmed and stored rotated). Its content size is the untrimmed
// size; the anchor defaults to the centre.
#pragma once

#include <string>

#include "engine/Node.h"
#include "engine/Renderer.h"

namespace eng {

class SpriteFrame;
class Texture2D;

class Sprite : public Node {
public:
    // An empty sprite (draws nothing until it gets a texture or a rect).
    static Sprite* create();
    // Each of these answers nothing (and logs the missing name) when the
    // image or frame cannot be found.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithFile(const std::string& file, const Rect& rect);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& name);
    ~Sprite() override;

    // A new texture; the rect becomes the whole texture unless one was set.
    virtual void setTexture(Texture2D* texture);
    // Answers false (and logs) when the image cannot be loaded.
    bool setTexture(const std::string& file);
    Texture2D* getTexture() const { return m_texture; }

    // Untrimmed rect of the texture; the content size follows it.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return m_rect; }
    bool isTextureRectRotated() const { return m_rectRotated; }

    virtual void setSpriteFrame(SpriteFrame* frame);
    // Answers false (and logs) when the frame cannot be found; the sprite keeps
    // showing what it showed.
    bool setSpriteFrame(const std::string& frameName);
    // A frame for the current texture, rect, rotation, offset and size.
    SpriteFrame* getSpriteFrame() const;
    // True when the sprite shows exactly this frame's region of its texture.
    bool isFrameDisplayed(const SpriteFrame* frame) const;
    // Centre of the trimmed image relative to the centre of the content.
    const Vec2& getOffsetPosition() const { return m_frameOffset; }

    void setFlippedX(bool f);
    void setFlippedY(bool f);
    bool isFlippedX() const { return m_flippedX; }
    bool isFlippedY() const { return m_flippedY; }

    void setBlendMode(BlendMode b);
    BlendMode getBlendMode() const { return m_blend; }

    // The quad of the part of the sprite inside `clip` (content space), for
    // nodes that show part of a sprite (progress bars). Answers false when
    // nothing of the image lies inside it.
    bool makeClippedQuad(const AffineTransform& nodeToWorld, const Rect& clip, Quad& out) const;
    // Where the (trimmed) image sits in content space.
    Rect getDrawRect() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    Sprite();

    Texture2D* m_texture = nullptr;
    Rect m_rect;
    bool m_rectRotated = false;
    Vec2 m_frameOffset;
    bool m_flippedX = false, m_flippedY = false;
    BlendMode m_blend = BlendMode::Alpha;
};

}  // namespace eng
