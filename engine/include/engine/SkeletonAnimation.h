// A character made of bones, played from our own small format.
//
// Files for a character called <name>, all found through FileUtils:
//   "<name>0.plist" + "<name>0.png"  the texture sheet, in the sprite-sheet
//                                    format SpriteFrameCache reads;
//   "<name>.skel"                    the description, an XML property list.
//
// "<name>.skel": root dict with
//   "bones": array of dicts, one per bone:
//     "name"      text, unique
//     "parent"    name of the parent bone; empty or absent = a root bone
//     "x", "y"    position in the parent's space (default 0)
//     "rotation"  degrees, clockwise (default 0)
//     "scaleX", "scaleY"  (default 1)
//     "opacity"   0..255 (default 255)
//     "z"         z-order among the parent's children (default 0)
//     "frame"     sprite-frame name from the sheet; empty or absent = no image
//     "anchor"    "{ax,ay}", the image's anchor (default "{0.5,0.5}")
//   "animations": array of dicts (animation i = the i-th entry):
//     "name"      text
//     "duration"  seconds
//     "rate"      poses a second for the interpolated fields, for a slow
//                 motion that looks the same sampled less often (default 0:
//                 every frame); "frame" keys still switch at their own times
//     "tracks"    array of dicts:
//       "bone"    the bone it moves
//       "keys"    array of dicts: "t" (seconds from the start) and any of
//                 "x", "y", "rotation", "scaleX", "scaleY", "opacity", "frame"
//
// A bone is a child node of its parent bone (root bones are children of the
// SkeletonAnimation), a Sprite when it has a frame, otherwise a plain Node.
// As for any node, a child's position is measured in its parent's content
// space, so under an image bone it is counted from the image's lower-left
// corner; a bone turns and scales around its anchor.
//
// Key values are the bone's local values at time t. Each field is interpolated
// on its own, linearly between the two keys around t that carry it (rotation
// too, without wrapping, so 0 -> 360 is a full turn); before its first key a
// field holds the first key's value, after its last key the last one's.
// "frame" is not interpolated: the last key at or before t that names a frame
// wins, before the first such key the setup frame shows (image bones only). A
// field no key of the track carries, and every bone the animation has no
// track for, keeps its setup pose.
//
// A malformed description (no "bones" array, a bone without a name or with a
// name used twice, an unknown or circular parent, a track for an unknown
// bone, a key without "t", a negative duration) makes create() answer
// nothing. A frame missing from the sheet leaves that bone without an image.
//
// Time advances in an action the node runs while an animation plays, so the
// director's clock drives it, it pauses with the node, and a waiting window
// learns how long the pose stays as it is (held keys, the steps of "rate")
// and sleeps through that. A non-looping animation ends on the frame whose
// time reaches its duration, leaving its final pose; a looping one wraps
// around.
#pragma once

#include <memory>
#include <string>

#include "engine/Node.h"

namespace eng {

class SkeletonClock;

class SkeletonAnimation : public Node {
public:
    // Loads the sheet and the description; answers nothing (and logs the file
    // name) when a file is missing or the description is malformed.
    static SkeletonAnimation* create(const std::string& name);
    ~SkeletonAnimation() override;

    int getAnimationCount() const;
    // Empty for an index out of range.
    std::string getAnimationName(int index) const;
    // -1 when there is no animation of that name.
    int findAnimation(const std::string& name) const;
    float getAnimationDuration(int index) const;

    // Resets every bone to the setup pose, then plays animation `index` from
    // its start. Answers false (and logs) for an index out of range, leaving
    // what was playing untouched. An `idle` animation only decorates a waiting
    // screen: like a loop, it may be drawn at the window's calm rate.
    bool playAnimation(int index, bool loop, bool idle = false);
    // Stops where it is; the pose stays.
    void stopAnimation();
    bool isPlaying() const;
    // Index of the animation playing or last played; -1 before any.
    int getCurrentAnimation() const;
    // Seconds into the current animation (wrapped when looping).
    float getAnimationTime() const;

    // The node of a bone, or nothing.
    Node* getBone(const std::string& name) const;

    // The action that plays the current animation.
    static constexpr int kClockTag = 0x5ce1;

private:
    friend class SkeletonClock;
    SkeletonAnimation();
    bool initWithName(const std::string& name);
    void advance(float dt);
    double secondsUntilChange() const;
    void applyPose(double time);

    struct Data;
    std::unique_ptr<Data> m_data;
};

}  // namespace eng
