// A character's description as read from its ".skel" file (the format is
// documented in engine/SkeletonAnimation.h).
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/Types.h"
#include "engine/Value.h"

namespace eng {

// The interpolated fields of a bone, in the order of BonePose::values.
enum class BoneField { X, Y, Rotation, ScaleX, ScaleY, Opacity, Count };
inline constexpr size_t kBoneFieldCount = size_t(BoneField::Count);

struct BonePose {
    std::array<float, kBoneFieldCount> values{0.f, 0.f, 0.f, 1.f, 1.f, 255.f};
    // The picture to show, a name held by the skeleton's data (poses are
    // worked out every frame; the names never change once read).
    const std::string* frame = nullptr;
};

struct BoneData {
    std::string name;
    int parent = -1;  // index into SkeletonData::bones, -1 for a root bone
    int z = 0;
    Vec2 anchor{0.5f, 0.5f};
    BonePose setup;  // its frame is left empty: see setupFrame
    std::string setupFrame;
};

struct TrackData {
    int bone = -1;
    // Per field: (t, value), sorted by t.
    std::array<std::vector<std::pair<float, float>>, kBoneFieldCount> fields;
    std::vector<std::pair<float, std::string>> frames;
};

struct AnimationData {
    std::string name;
    float duration = 0.f;
    // Poses a second for the interpolated fields (0: every frame); frames
    // still switch at their own keys.
    float rate = 0.f;
    std::vector<TrackData> tracks;
};

struct SkeletonData {
    // Parents come before their children.
    std::vector<BoneData> bones;
    std::vector<AnimationData> animations;

    int findBone(const std::string& name) const;
};

// Answers false with a one-line `error` when the description is malformed.
bool parseSkeleton(const Value& root, SkeletonData& out, std::string& error);

// The time an animation's interpolated fields are sampled at, time t into it:
// t itself, or the last step of its rate.
double fieldTime(const AnimationData& anim, double t);

// The pose of `track`'s bone, its fields at fieldsAt and its frame at
// framesAt, starting from `pose` (its setup pose).
void sampleTrack(const TrackData& track, float fieldsAt, float framesAt, BonePose& pose);

// The first time after t at which the pose of `anim` differs from its pose at
// t, or a value past its duration when it stays as it is to the end.
double poseChangesAt(const AnimationData& anim, double t);

}  // namespace eng
