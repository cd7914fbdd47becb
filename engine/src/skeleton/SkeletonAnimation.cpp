#include "engine/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <tuple>

#include "engine/Action.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/PlistReader.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "skeleton/SkeletonData.h"

namespace eng {
namespace {
// Frame steps are floats summed into a double; this keeps 30 steps of 1/60 s
// from falling a hair short of 0.5 s.
constexpr double kTimeEpsilon = 1e-6;

// Every character on screen reads the same file: parse it once. Keyed by the
// file's size and time as well, so a file written anew is read anew.
std::shared_ptr<const SkeletonData> loadSkeleton(const std::string& skelFile) {
    using Key = std::tuple<std::string, uintmax_t, std::filesystem::file_time_type>;
    static std::map<Key, std::shared_ptr<const SkeletonData>> cache;
    const std::string path = FileUtils::getInstance().findFullPath(skelFile);
    std::error_code sizeError, timeError;
    const Key key{path, std::filesystem::file_size(path, sizeError), std::filesystem::last_write_time(path, timeError)};
    const bool cacheable = !path.empty() && !sizeError && !timeError;
    if (cacheable) {
        if (const auto it = cache.find(key); it != cache.end()) return it->second;
    }
    Value root;
    std::string error;
    // The reader logs a missing or unreadable file itself.
    if (!PlistReader::readFile(skelFile, root, &error)) return nullptr;
    auto skeleton = std::make_shared<SkeletonData>();
    if (!parseSkeleton(root, *skeleton, error)) {
        log("SkeletonAnimation: %s: %s", skelFile.c_str(), error.c_str());
        return nullptr;
    }
    if (cacheable) cache[key] = skeleton;
    return skeleton;
}
}  // namespace

struct SkeletonAnimation::Data {
    std::shared_ptr<const SkeletonData> skeleton;
    struct BoneNode {
        Node* node = nullptr;      // owned by its parent node
        Sprite* sprite = nullptr;  // the same node when the bone has an image
        std::string shownFrame;
    };
    std::vector<BoneNode> nodes;  // parallel to skeleton.bones
    std::vector<BonePose> poses;  // scratch, parallel to skeleton.bones
    int current = -1;
    bool playing = false;
    bool loop = false;
    double time = 0.0;
};

// Plays the skeleton's current animation on the director's clock.
class SkeletonClock : public Action {
public:
    SkeletonClock(SkeletonAnimation* skeleton, bool loop) : m_skeleton(skeleton), m_loop(loop) {}
    Action* clone() const override { return new SkeletonClock(m_skeleton, m_loop); }
    bool isDone() const override { return !m_skeleton->m_data->playing; }
    bool runsForever() const override { return m_loop; }
    double secondsUntilChange() const override { return m_skeleton->secondsUntilChange(); }
    void step(float dt) override { m_skeleton->advance(dt); }

private:
    SkeletonAnimation* m_skeleton;  // the action's target, alive while it runs
    bool m_loop;
};

SkeletonAnimation::SkeletonAnimation() : m_data(std::make_unique<Data>()) {}
SkeletonAnimation::~SkeletonAnimation() = default;

SkeletonAnimation* SkeletonAnimation::create(const std::string& name) {
    auto* p = new SkeletonAnimation();
    if (p->initWithName(name)) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

bool SkeletonAnimation::initWithName(const std::string& name) {
    if (!Node::init()) return false;
    m_data->skeleton = loadSkeleton(name + ".skel");
    if (!m_data->skeleton) return false;
    if (!SpriteFrameCache::getInstance().addSpriteFramesWithFile(name + "0.plist")) return false;

    const auto& bones = m_data->skeleton->bones;
    m_data->nodes.resize(bones.size());
    m_data->poses.resize(bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        const BoneData& bone = bones[i];
        Data::BoneNode& bn = m_data->nodes[i];
        if (!bone.setupFrame.empty()) {
            // A missing frame is logged by the cache; the bone then has no image.
            bn.sprite = Sprite::createWithSpriteFrameName(bone.setupFrame);
            bn.node = bn.sprite;
            if (bn.sprite) bn.shownFrame = bone.setupFrame;
        }
        if (!bn.node) bn.node = Node::create();
        bn.node->setName(bone.name);
        bn.node->setAnchorPoint(bone.anchor);
        Node* parent = bone.parent < 0 ? static_cast<Node*>(this) : m_data->nodes[size_t(bone.parent)].node;
        parent->addChild(bn.node, bone.z);
    }
    applyPose(0.0);
    return true;
}

int SkeletonAnimation::getAnimationCount() const { return int(m_data->skeleton->animations.size()); }

std::string SkeletonAnimation::getAnimationName(int index) const {
    if (index < 0 || index >= getAnimationCount()) return {};
    return m_data->skeleton->animations[size_t(index)].name;
}

int SkeletonAnimation::findAnimation(const std::string& name) const {
    const auto& anims = m_data->skeleton->animations;
    for (size_t i = 0; i < anims.size(); ++i) {
        if (anims[i].name == name) return int(i);
    }
    return -1;
}

float SkeletonAnimation::getAnimationDuration(int index) const {
    if (index < 0 || index >= getAnimationCount()) return 0.f;
    return m_data->skeleton->animations[size_t(index)].duration;
}

bool SkeletonAnimation::playAnimation(int index, bool loop, bool idle) {
    if (index < 0 || index >= getAnimationCount()) {
        log("SkeletonAnimation: no animation %d (there are %d)", index, getAnimationCount());
        return false;
    }
    stopActionByTag(kClockTag);
    m_data->current = index;
    m_data->loop = loop;
    m_data->playing = true;
    m_data->time = 0.0;
    applyPose(0.0);
    auto* clock = new SkeletonClock(this, loop);
    clock->autorelease();
    clock->setTag(kClockTag);
    clock->setIdleMotion(idle);
    runAction(clock);
    return true;
}

void SkeletonAnimation::stopAnimation() {
    m_data->playing = false;
    stopActionByTag(kClockTag);
}

// Removing the node's actions stops the animation too.
bool SkeletonAnimation::isPlaying() const { return m_data->playing && getActionByTag(kClockTag); }

int SkeletonAnimation::getCurrentAnimation() const { return m_data->current; }

float SkeletonAnimation::getAnimationTime() const { return float(m_data->time); }

Node* SkeletonAnimation::getBone(const std::string& name) const {
    const int i = m_data->skeleton->findBone(name);
    return i < 0 ? nullptr : m_data->nodes[size_t(i)].node;
}

void SkeletonAnimation::advance(float dt) {
    Data& d = *m_data;
    if (!d.playing) return;
    const double duration = d.skeleton->animations[size_t(d.current)].duration;
    d.time += dt;
    if (d.time + kTimeEpsilon >= duration) {
        if (d.loop && duration > 0.0) {
            d.time = std::fmod(d.time, duration);
            if (duration - d.time < kTimeEpsilon) d.time = 0.0;
        } else if (!d.loop) {
            d.time = duration;
            d.playing = false;
        } else {
            d.time = 0.0;  // a looping animation of no length holds its pose
        }
    }
    applyPose(d.time);
}

double SkeletonAnimation::secondsUntilChange() const {
    const Data& d = *m_data;
    if (!d.playing) return 1e9;
    const AnimationData& anim = d.skeleton->animations[size_t(d.current)];
    // The end changes the pose too when a loop starts over.
    return std::max(0.0, std::min(poseChangesAt(anim, d.time), double(anim.duration)) - d.time);
}

void SkeletonAnimation::applyPose(double time) {
    Data& d = *m_data;
    const auto& bones = d.skeleton->bones;
    for (size_t i = 0; i < bones.size(); ++i) {
        d.poses[i] = bones[i].setup;
        if (!bones[i].setupFrame.empty()) d.poses[i].frame = &bones[i].setupFrame;
    }
    if (d.current >= 0) {
        const AnimationData& anim = d.skeleton->animations[size_t(d.current)];
        // The final pose is the last keys' even when the duration falls between steps.
        const double fieldsAt = d.playing ? fieldTime(anim, time) : time;
        for (const TrackData& track : anim.tracks)
            sampleTrack(track, float(fieldsAt), float(time), d.poses[size_t(track.bone)]);
    }
    for (size_t i = 0; i < bones.size(); ++i) {
        const BonePose& pose = d.poses[i];
        Data::BoneNode& bn = d.nodes[i];
        const auto& v = pose.values;
        bn.node->setPosition(v[size_t(BoneField::X)], v[size_t(BoneField::Y)]);
        bn.node->setRotation(v[size_t(BoneField::Rotation)]);
        bn.node->setScaleX(v[size_t(BoneField::ScaleX)]);
        bn.node->setScaleY(v[size_t(BoneField::ScaleY)]);
        const float opacity = std::round(v[size_t(BoneField::Opacity)]);
        const auto shown = uint8_t(opacity < 0.f ? 0.f : opacity > 255.f ? 255.f : opacity);
        // Setting the same opacity still marks the scene for drawing.
        if (shown != bn.node->getOpacity()) bn.node->setOpacity(shown);
        if (bn.sprite && pose.frame && !pose.frame->empty() && *pose.frame != bn.shownFrame) {
            // Remember the name even if it fails, so a missing frame logs once.
            bn.shownFrame = *pose.frame;
            bn.sprite->setSpriteFrame(*pose.frame);
        }
    }
}

}  // namespace eng
