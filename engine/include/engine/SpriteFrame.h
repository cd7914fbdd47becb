// A named region of a texture, as sprite sheets describe it.
#pragma once

#include <cstddef>

#include "engine/Ref.h"
#include "engine/Texture2D.h"
#include "engine/Types.h"

namespace eng {

class SpriteFrame : public Ref {
public:
    // rect: the trimmed image's region in the texture in pixels, as drawn
    // (when `rotated`, the texture holds it turned 90 degrees clockwise, so it
    // covers rect.size.height x rect.size.width there); offset: centre of the
    // trimmed image relative to the centre of the original; originalSize: the
    // untrimmed size, which becomes the sprite's content size.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);
    // The whole texture, untrimmed.
    static SpriteFrame* createWithTexture(Texture2D* texture);
    ~SpriteFrame() override;

    Texture2D* getTexture() const { return m_texture; }
    const Rect& getRect() const { return m_rect; }
    bool isRotated() const { return m_rotated; }
    const Vec2& getOffset() const { return m_offset; }
    const Size& getOriginalSize() const { return m_originalSize; }

private:
    SpriteFrame() = default;
    Texture2D* m_texture = nullptr;
    Rect m_rect;
    bool m_rotated = false;
    Vec2 m_offset;
    Size m_originalSize;
};

}  // namespace eng
