// Shows part of a sprite as a progress bar. The bar grows from `midpoint`
// (normalised content coordinates) along the axes whose change rate is 1; an
// axis with rate 0 is always shown whole. Midpoint (0, y) with rate (1, 0)
// fills from the left.
#pragma once

#include "engine/Node.h"

namespace eng {

class Sprite;

class ProgressTimer : public Node {
public:
    enum class Type { BAR };

    // Answers nothing without a sprite.
    static ProgressTimer* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);
    ~ProgressTimer() override;

    void setType(Type t) { m_type = t; }
    Type getType() const { return m_type; }
    void setMidpoint(const Vec2& m);
    const Vec2& getMidpoint() const { return m_midpoint; }
    void setBarChangeRate(const Vec2& r);
    const Vec2& getBarChangeRate() const { return m_barChangeRate; }
    // Kept within 0..100; more than 100 shows the bar full.
    void setPercentage(float percent);
    float getPercentage() const { return m_percentage; }

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return m_sprite; }
    // The shown part in content space.
    Rect getVisibleArea() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    ProgressTimer();

    Sprite* m_sprite = nullptr;
    Type m_type = Type::BAR;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_barChangeRate{1.f, 1.f};
    float m_percentage = 0.f;
};

}  // namespace eng
