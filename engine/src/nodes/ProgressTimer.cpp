/*
 * Draws part of a sprite as a progress bar. The percentage, midpoint and change rate, each clamped
 * on entry, decide a visible rectangle in content space, and the sprite cuts its quad to it. The
 * sprite is retained but not added as a child, so its own position and scale play no part in
 * drawing.
 */
#include "engine/ProgressTimer.h"

#include <algorithm>

#include "CreateWith.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"

namespace eng {

ProgressTimer::ProgressTimer() {
    m_anchorPoint = Vec2::ANCHOR_MIDDLE;
}

ProgressTimer::~ProgressTimer() {
    if (m_sprite) m_sprite->release();
}

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return createWith(new ProgressTimer(), [&](ProgressTimer* p) { return p->initWithSprite(sprite); });
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!sprite) {
        log("ProgressTimer: no sprite given");
        return false;
    }
    if (!Node::init()) return false;
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite == m_sprite) return;
    // Retain comes before release, so the new sprite survives if the old one held the last link to
    // it.
    if (sprite) sprite->retain();
    if (m_sprite) m_sprite->release();
    m_sprite = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size::ZERO);
    markDirty();
}

void ProgressTimer::setMidpoint(const Vec2& m) {
    m_midpoint = Vec2(std::clamp(m.x, 0.f, 1.f), std::clamp(m.y, 0.f, 1.f));
    markDirty();
}

void ProgressTimer::setBarChangeRate(const Vec2& r) {
    m_barChangeRate = Vec2(std::clamp(r.x, 0.f, 1.f), std::clamp(r.y, 0.f, 1.f));
    markDirty();
}

void ProgressTimer::setPercentage(float percent) {
    const float p = std::clamp(percent, 0.f, 100.f);
    // An unchanged value, after clamping, causes no redraw: going from 100 to 130 does nothing.
    if (p == m_percentage) return;
    m_percentage = p;
    markDirty();
}

Rect ProgressTimer::getVisibleArea() const {
    const float alpha = m_percentage / 100.f;
    // Per axis: the shown share of the length, grown out from the midpoint.
    const float sx = 1 - m_barChangeRate.x + alpha * m_barChangeRate.x;
    // A rate of 0 keeps the axis at full length, a rate of 1 makes it follow the percentage. At
    // 25% with rate (1, 0) and midpoint x 0.5, sx is 0.25, so x runs from 0.375 to 0.625 while y
    // stays whole.
    const float sy = 1 - m_barChangeRate.y + alpha * m_barChangeRate.y;
    const float x0 = m_midpoint.x * (1 - sx), x1 = m_midpoint.x + sx * (1 - m_midpoint.x);
    const float y0 = m_midpoint.y * (1 - sy), y1 = m_midpoint.y + sy * (1 - m_midpoint.y);
    const Size& cs = m_contentSize;
    return Rect(x0 * cs.width, y0 * cs.height, (x1 - x0) * cs.width, (y1 - y0) * cs.height);
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!m_sprite) return;
    Quad q;
    // Nothing is drawn when the cut leaves no area, as at 0% with a rate of 1.
    if (!m_sprite->makeClippedQuad(nodeToWorld, getVisibleArea(), q)) return;
    // The bar's own colour and opacity tint the sprite's.
    const Color3B& sc = m_sprite->getColor();
    // Each channel is a product scaled back to 0..255: 128 with 128 gives 64, and 255 leaves the
    // other value as it is.
    const Color4B color(uint8_t(sc.r * m_displayedColor.r / 255), uint8_t(sc.g * m_displayedColor.g / 255),
                        uint8_t(sc.b * m_displayedColor.b / 255),
                        uint8_t(m_sprite->getOpacity() * m_displayedOpacity / 255));
    renderer.drawQuad(m_sprite->getTexture(), q, color, m_sprite->getBlendMode());
}

}  // namespace eng
