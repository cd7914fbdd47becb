/*
 * Plays an animation by turning progress into a frame index and giving that frame to the target
 * sprite. Starting looks up the sprite and, when asked, holds its present frame, which stop() puts
 * back. A target that is not a sprite runs for the full time with nothing shown.
 */
#include <algorithm>
#include <cmath>

#include "actions/ActionSupport.h"
#include "engine/Animation.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"

namespace eng {

Animate* Animate::create(Animation* animation) { return makeRef<Animate>(animation); }

bool Animate::init(Animation* animation) {
    if (!animation) return false;
    m_animation = animation;
    m_animation->retain();
    return initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
}

Animate::~Animate() {
    if (m_animation) m_animation->release();
    if (m_originalFrame) m_originalFrame->release();
}

Animate* Animate::clone() const { return create(m_animation->clone()); }

Animate* Animate::reverse() const {
    std::vector<SpriteFrame*> frames(m_animation->getFrames().rbegin(), m_animation->getFrames().rend());
    Animation* backwards =
        Animation::createWithSpriteFrames(frames, m_animation->getDelayPerUnit(), m_animation->getLoops());
    // Creation does not take this flag, so it is copied by hand.
    backwards->setRestoreOriginalFrame(m_animation->getRestoreOriginalFrame());
    return create(backwards);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Matches no index, so the first update sets a frame even when it is frame 0.
    m_shownIndex = -1;
    // A restart without stop() would otherwise leak the frame held before.
    if (m_originalFrame) m_originalFrame->release();
    m_originalFrame = nullptr;
    // Looked up once: update runs every frame.
    m_sprite = dynamic_cast<Sprite*>(target);
    Sprite* sprite = m_sprite;
    if (sprite && m_animation->getRestoreOriginalFrame()) {
        m_originalFrame = sprite->getSpriteFrame();
        if (m_originalFrame) m_originalFrame->retain();
    }
}

void Animate::stop() {
    if (m_originalFrame) {
        // Done before the base stop(), as it still needs m_target.
        if (m_sprite && m_target) m_sprite->setSpriteFrame(m_originalFrame);
        m_originalFrame->release();
        m_originalFrame = nullptr;
    }
    ActionInterval::stop();
}

// Zero means no wait can be promised. With a delay of 0.1 and 0.25 elapsed, the next change is
// frame 3, about 0.05 away.
double Animate::secondsUntilChange() const {
    const double delay = m_animation->getDelayPerUnit();
    if (!m_sprite || !m_target || delay <= 0.0 || m_animation->getFrames().size() < 2) return 0.0;
    // Frame k shows from k x delay less the tolerance update() allows; the run's end shows the last one.
    const double tolerance = detail::boundaryTolerance(m_duration);
    const double nextFrame = (std::floor((m_elapsed + tolerance) / delay) + 1.0) * delay - tolerance;
    return std::max(0.0, std::min(nextFrame, double(m_duration)) - m_elapsed);
}

void Animate::update(float t) {
    Sprite* sprite = m_target ? m_sprite : nullptr;
    const std::vector<SpriteFrame*>& frames = m_animation->getFrames();
    const long count = static_cast<long>(frames.size());
    const long units = count * static_cast<long>(m_animation->getLoops());
    if (!sprite || units == 0) return;

    long index = count - 1;  // the end shows the last frame
    const double delay = m_animation->getDelayPerUnit();
    if (t < 1.f && delay > 0.0) {
        // Frame k of the run starts at k x delay; the tolerance keeps float
        // progress from showing a frame one game frame late.
        const double now = static_cast<double>(t) * m_duration + detail::boundaryTolerance(m_duration);
        // Four frames, two loops, delay 0.1: t = 0.7 is 0.56 s, unit 5, frame 1. Clamping to unit
        // 7 stops the tolerance from wrapping to frame 0 just before the end.
        index = std::clamp(static_cast<long>(std::floor(now / delay)), 0L, units - 1) % count;
    }
    if (index == m_shownIndex) return;
    m_shownIndex = index;
    sprite->setSpriteFrame(frames[static_cast<size_t>(index)]);
}

}  // namespace eng
