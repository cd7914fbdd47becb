/*
 * Draws a rectangle of a texture, which may be stored trimmed or turned, as a node. The create
 * functions lead through an init to either a texture with a rectangle or a sprite frame, and both
 * end up setting the texture, rectangle, rotation, offset and content size. draw and
 * makeClippedQuad place the image from those values and leave the corner work to makeQuad. The
 * sprite holds one reference to its texture.
 */
#include "engine/Sprite.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "CreateWith.h"
#include "engine/Log.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace eng {

Sprite::Sprite() {
    m_anchorPoint = Vec2::ANCHOR_MIDDLE;
}

Sprite::~Sprite() {
    if (m_texture) m_texture->release();
}

Sprite* Sprite::create() {
    return createWith(new Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& file) {
    return createWith(new Sprite(), [&](Sprite* s) { return s->initWithFile(file); });
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return createWith(new Sprite(), [&](Sprite* s) { return s->initWithFile(file, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return createWith(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return createWith(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createWith(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWith(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrameName(name); });
}

bool Sprite::init() {
    return Node::init();
}

namespace {

// Both caches log the missing name themselves.
Texture2D* loadTexture(const std::string& file) { return TextureCache::getInstance().addImage(file); }

SpriteFrame* findFrame(const std::string& name) {
    return SpriteFrameCache::getInstance().getSpriteFrameByName(name);
}

}  // namespace

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* tex = loadTexture(file);
    // A failed load ends here, before the node is set up.
    return tex && initWithTexture(tex);
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    Texture2D* tex = loadTexture(file);
    return tex && initWithTexture(tex, rect, false);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) {
        log("Sprite: no texture given");
        return false;
    }
    // The whole texture is used, sized by its content size and not turned.
    return initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture) {
        log("Sprite: no texture given");
        return false;
    }
    if (!init()) return false;
    setTexture(texture);
    // Comes after setTexture, which may fill in the whole texture as rectangle; the requested one
    // has to win. Passing the rectangle's own size as the untrimmed size means there are no
    // trimmed margins.
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Sprite: no sprite frame given");
        return false;
    }
    if (!init()) return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = findFrame(name);
    return frame && initWithSpriteFrame(frame);
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture == m_texture) return;
    // The new texture is retained before the old one is released, so the count cannot touch zero
    // in between if both depend on each other.
    if (texture) texture->retain();
    if (m_texture) m_texture->release();
    m_texture = texture;
    // Only an empty rectangle is filled in. A sprite that already shows a part of its texture
    // keeps the same rectangle after a swap, so callers wanting another part must set it
    // themselves.
    if (texture && m_rect.size == Size::ZERO) setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
    markDirty();
}

bool Sprite::setTexture(const std::string& file) {
    Texture2D* tex = loadTexture(file);
    // On a failed load the sprite keeps showing its present texture.
    if (!tex) return false;
    setTexture(tex);
    return true;
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size);
}

// The content size is that of the untrimmed image, so layout and anchor do not depend on how much
// was trimmed. The offset goes back to zero, which centres the rectangle in the content.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    m_rect = rect;
    m_rectRotated = rotated;
    m_frameOffset = Vec2::ZERO;
    setContentSize(untrimmedSize);
    markDirty();
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Must come first: on a sprite with an empty rectangle it also sets rectangle, offset and
    // size, which the frame's own values then replace.
    setTexture(frame->getTexture());
    m_rect = frame->getRect();
    m_rectRotated = frame->isRotated();
    m_frameOffset = frame->getOffset();
    setContentSize(frame->getOriginalSize());
    markDirty();
}

bool Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = findFrame(frameName);
    if (!frame) return false;
    setSpriteFrame(frame);
    return true;
}

SpriteFrame* Sprite::getSpriteFrame() const {
    if (!m_texture) return nullptr;
    // Builds a frame from the current state on each call, so compare with isFrameDisplayed and not
    // by pointer.
    return SpriteFrame::create(m_texture, m_rect, m_rectRotated, m_frameOffset, m_contentSize);
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    // Texture, rectangle and rotation decide the match; offset and original size are not compared.
    return frame && frame->getTexture() == m_texture && frame->getRect() == m_rect &&
           frame->isRotated() == m_rectRotated;
}

void Sprite::setFlippedX(bool f) {
    if (f == m_flippedX) return;
    m_flippedX = f;
    markDirty();
}

void Sprite::setFlippedY(bool f) {
    if (f == m_flippedY) return;
    m_flippedY = f;
    markDirty();
}

void Sprite::setBlendMode(BlendMode b) {
    if (b == m_blend) return;
    m_blend = b;
    markDirty();
}

Rect Sprite::getDrawRect() const {
    // A flipped sprite mirrors the trimmed image's place inside the content too.
    const float ox = m_flippedX ? -m_frameOffset.x : m_frameOffset.x;
    const float oy = m_flippedY ? -m_frameOffset.y : m_frameOffset.y;
    const Size& rs = m_rect.size;
    // The trimmed image is centred in the content and then shifted. Content 100 by 100, image 60
    // by 40 and offset (10, -5) give an origin of (30, 25); flipped in x the origin is (10, 25).
    return Rect((m_contentSize.width - rs.width) / 2 + ox, (m_contentSize.height - rs.height) / 2 + oy, rs.width,
                rs.height);
}

// Builds the quad for the part of the sprite inside clip, given in the sprite's content space.
// Returns false and leaves out untouched when nothing is visible.
bool Sprite::makeClippedQuad(const AffineTransform& nodeToWorld, const Rect& clip, Quad& out) const {
    const Rect d = getDrawRect();
    // Also protects the fractions below from a division by zero.
    if (d.size.width <= 0 || d.size.height <= 0) return false;
    const float x0 = std::max(d.getMinX(), clip.getMinX()), x1 = std::min(d.getMaxX(), clip.getMaxX());
    const float y0 = std::max(d.getMinY(), clip.getMinY()), y1 = std::min(d.getMaxY(), clip.getMaxY());
    if (x1 <= x0 || y1 <= y0) return false;

    // Fractions of the image (x right, y up) that stay visible.
    float fx0 = (x0 - d.getMinX()) / d.size.width, fx1 = (x1 - d.getMinX()) / d.size.width;
    float fy0 = (y0 - d.getMinY()) / d.size.height, fy1 = (y1 - d.getMinY()) / d.size.height;
    // The fractions so far are measured on the drawn image, but the region is cut from the
    // unflipped one, so they are mirrored. A visible 0 to 0.25 becomes 0.75 to 1. Both new values
    // are computed before either is stored.
    if (m_flippedX) std::tie(fx0, fx1) = std::pair(1 - fx1, 1 - fx0);
    if (m_flippedY) std::tie(fy0, fy1) = std::pair(1 - fy1, 1 - fy0);

    const float rx = m_rect.origin.x, ry = m_rect.origin.y, rw = m_rect.size.width, rh = m_rect.size.height;
    Rect sub;
    // The vertical part is measured from the top, as texture y runs down. For the upper half, fy0
    // = 0.5 and fy1 = 1, so the region starts at ry and is half of rh high. In both cases the size
    // stays that of the upright image, as makeQuad expects.
    if (!m_rectRotated)
        sub = Rect(rx + fx0 * rw, ry + (1 - fy1) * rh, (fx1 - fx0) * rw, (fy1 - fy0) * rh);
    else  // stored turned clockwise: image x runs down the texture, image y runs right
        sub = Rect(rx + fy0 * rh, ry + fx0 * rw, (fx1 - fx0) * rw, (fy1 - fy0) * rh);
    // The flips are still passed on, because the region above is that of the unflipped image and
    // makeQuad does the mirroring.
    out = makeQuad(nodeToWorld, Rect(x0, y0, x1 - x0, y1 - y0), m_texture, sub, m_rectRotated, m_flippedX, m_flippedY);
    return true;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    // A sprite made without texture or rectangle has nothing to show and is skipped.
    if (m_rect.size.width <= 0 || m_rect.size.height <= 0) return;
    const Quad q =
        makeQuad(nodeToWorld, getDrawRect(), m_texture, m_rect, m_rectRotated, m_flippedX, m_flippedY);
    // Uses the displayed colour and opacity, not the sprite's own.
    renderer.drawQuad(m_texture, q, Color4B(m_displayedColor, m_displayedOpacity), m_blend);
}

}  // namespace eng
