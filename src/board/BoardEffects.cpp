/*
 * Turns lists of sprite frame names into actions and short-lived sprites for effects. The name
 * builders feed playFrames, loopFrames and playOnceAt, which look the frames up in the shared
 * cache and cope with missing ones in different ways.
 */
#include "board/BoardEffects.h"

#include <cstdio>

#include "engine/Actions.h"
#include "engine/Animation.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

using namespace eng;

std::vector<std::string> numberedFrames(const char* pattern, int first, int last) {
    std::vector<std::string> names;
    char name[96];
    // Both ends are included, and a last below first gives an empty list. The pattern must take
    // exactly one int.
    for (int i = first; i <= last; ++i) {
        std::snprintf(name, sizeof name, pattern, i);
        names.emplace_back(name);
    }
    return names;
}

namespace {
Animation* animationOf(const std::vector<std::string>& frames, float delay) {
    std::vector<SpriteFrame*> found;
    for (const std::string& name : frames)
        if (SpriteFrame* f = SpriteFrameCache::getInstance().getSpriteFrameByName(name)) found.push_back(f);
    return found.empty() ? nullptr : Animation::createWithSpriteFrames(found, delay);
}
}  // namespace

FiniteTimeAction* playFrames(const std::vector<std::string>& frames, float delay) {
    Animation* animation = animationOf(frames, delay);
    // An incomplete set is not played but replaced by a pause of the same length, so steps that
    // follow keep their timing: 6 frames at 0.1 wait 0.6 seconds.
    if (animation && animation->getFrames().size() == frames.size()) return Animate::create(animation);
    return DelayTime::create(delay * float(frames.size()));
}

void loopFrames(Sprite* sprite, const std::vector<std::string>& frames, float delay) {
    if (!sprite) return;
    // Unlike playFrames, this loops whatever frames were found, and does nothing if there were
    // none.
    if (Animation* animation = animationOf(frames, delay))
        sprite->runAction(RepeatForever::create(Animate::create(animation)));
}

Sprite* playOnceAt(Node* parent, Vec2 at, int z, const std::vector<std::string>& frames, float delay, float wait,
                   const std::string& firstFrame) {
    if (!parent) return nullptr;
    Sprite* sprite = Sprite::createWithSpriteFrameName(firstFrame);
    if (!sprite) return nullptr;
    sprite->setPosition(at);
    parent->addChild(sprite, z);
    // The first frame is on show during the wait. The sprite then removes itself, so callers
    // should not keep the returned pointer beyond wait plus the frames' time.
    sprite->runAction(Sequence::create(DelayTime::create(wait), playFrames(frames, delay), RemoveSelf::create()));
    return sprite;
}

void runAfter(Node* node, float seconds, std::function<void()> fn) {
    if (!node) return;
    node->runAction(Sequence::create(DelayTime::create(seconds), CallFunc::create(std::move(fn))));
}

std::vector<std::string> machineFrames(int kind) {
    std::vector<std::string> names;
    char name[48];
    for (int i = 1; i <= 7; ++i) {
        // Kind 2 gives MachineEff2_1.png to MachineEff2_7.png.
        std::snprintf(name, sizeof name, "MachineEff%d_%d.png", kind, i);
        names.emplace_back(name);
    }
    return names;
}
