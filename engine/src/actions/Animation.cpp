/*
 * Builds an ordered list of sprite frames with timing and loop settings, holding one reference on
 * each entry from the moment it is added until the animation is destroyed.
 */
#include "engine/Animation.h"

#include "engine/SpriteFrame.h"

namespace eng {

Animation* Animation::create() { return makeRef<Animation>(); }

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    return makeRef<Animation>(frames, delayPerUnit, loops);
}

bool Animation::init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops) {
    // The whole list is checked before any frame is retained, so a null entry fails with nothing
    // added.
    for (SpriteFrame* f : frames)
        if (!f) return false;
    for (SpriteFrame* f : frames) addSpriteFrame(f);
    m_delayPerUnit = delayPerUnit > 0.f ? delayPerUnit : 0.f;
    m_loops = loops;
    return true;
}

Animation::~Animation() {
    for (SpriteFrame* f : m_frames) f->release();
}

Animation* Animation::clone() const {
    // The copy shares the same frames; the restore flag is not a create argument, so it is carried
    // over separately.
    Animation* copy = createWithSpriteFrames(m_frames, m_delayPerUnit, m_loops);
    if (copy) copy->setRestoreOriginalFrame(m_restoreOriginalFrame);
    return copy;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    frame->retain();
    m_frames.push_back(frame);
}

}  // namespace eng
