/*
 * Builds reference-counted frames that describe a region of a texture. Each frame retains its
 * texture until its destructor releases it, and is handed out autoreleased, so whoever keeps one
 * must retain it; a null texture yields null.
 */
#include "engine/SpriteFrame.h"

namespace eng {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    if (!texture) return nullptr;
    auto* frame = new SpriteFrame();
    texture->retain();
    frame->m_texture = texture;
    frame->m_rect = rect;
    frame->m_rotated = rotated;
    frame->m_offset = offset;
    frame->m_originalSize = originalSize;
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture) {
    if (!texture) return nullptr;
    const Size size = texture->getContentSize();
    return create(texture, Rect(Vec2::ZERO, size), false, Vec2::ZERO, size);
}

SpriteFrame::~SpriteFrame() {
    if (m_texture) m_texture->release();
}

}  // namespace eng
