// Frame animation: an Animation is a list of sprite frames shown one after
// another, each for delayPerUnit seconds, `loops` times over; Animate is the
// action that plays one on a sprite.
#pragma once

#include <vector>

#include "engine/Actions.h"
#include "engine/Ref.h"

namespace eng {

class Sprite;
class SpriteFrame;

class Animation : public Ref {
public:
    static Animation* create();
    // Answers nothing when a frame is missing.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops = 1);
    bool init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops);
    bool init() { return true; }
    ~Animation() override;

    Animation* clone() const;

    void addSpriteFrame(SpriteFrame* frame);
    const std::vector<SpriteFrame*>& getFrames() const { return m_frames; }
    float getDelayPerUnit() const { return m_delayPerUnit; }
    void setDelayPerUnit(float delay) { m_delayPerUnit = delay; }
    unsigned getLoops() const { return m_loops; }
    void setLoops(unsigned loops) { m_loops = loops; }
    // Whether the sprite gets back the frame it had when the animation stops.
    bool getRestoreOriginalFrame() const { return m_restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { m_restoreOriginalFrame = restore; }
    // Length of one loop.
    float getDuration() const { return m_delayPerUnit * static_cast<float>(m_frames.size()); }

private:
    std::vector<SpriteFrame*> m_frames;
    float m_delayPerUnit = 0.f;
    unsigned m_loops = 1;
    bool m_restoreOriginalFrame = false;
};

// Plays an animation on a Sprite target: frame i of each loop from i x delay
// to (i + 1) x delay; the last frame stays at the end unless the animation
// restores the original frame.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    bool init(Animation* animation);
    ~Animate() override;

    Animate* clone() const override;
    // The frames in reverse order.
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // Until the next frame shows.
    double secondsUntilChange() const override;
    Animation* getAnimation() const { return m_animation; }

private:
    Animation* m_animation = nullptr;
    SpriteFrame* m_originalFrame = nullptr;
    // The target as a sprite (or nothing), set when the action starts on it.
    Sprite* m_sprite = nullptr;
    long m_shownIndex = -1;
};

}  // namespace eng
