/*
 * Turns the value tree of a skeleton file into bones and animations, then works out poses from
 * them over time. parseSkeleton reads bones before animations, because tracks store bone indexes,
 * and puts parents first so that nodes can be built in one forward pass. Parsing also sorts the
 * keys by time, which the sampling searches rely on. In playback, fieldTime rounds a time down to
 * the animation's step, sampleTrack writes the keyed values over a pose, and poseChangesAt tells
 * when the pose will next differ. Parse errors go back to the caller as text.
 */
#include "skeleton/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/PlistReader.h"

namespace eng {
namespace {

// A time on a step boundary, worked out in floats, may fall a hair short.
constexpr double kStepEpsilon = 1e-6;

// A name's position is its index into BonePose::values and TrackData::fields, so the order has to
// match BoneField.
constexpr const char* kFieldNames[kBoneFieldCount] = {"x", "y", "rotation", "scaleX", "scaleY", "opacity"};

bool isArray(const Value& v) { return v.getType() == Value::Type::VECTOR; }
bool isDict(const Value& v) { return v.getType() == Value::Type::MAP; }

// asFloat alone would read an absent entry as 0, which for a scale would hide the bone.
float floatOr(const Value& v, float fallback) { return v.isNull() ? fallback : v.asFloat(); }

// Orders bones so that every parent precedes its children; false on a cycle.
bool orderParentsFirst(std::vector<BoneData>& bones, const std::vector<std::string>& parentNames, std::string& error) {
    // Names are unique by now, since parseBones refuses duplicates; parentNames runs parallel to
    // bones.
    std::map<std::string, size_t> byName;
    for (size_t i = 0; i < bones.size(); ++i) byName[bones[i].name] = i;
    std::vector<int> parentOf(bones.size(), -1);
    for (size_t i = 0; i < bones.size(); ++i) {
        if (parentNames[i].empty()) continue;
        const auto it = byName.find(parentNames[i]);
        if (it == byName.end()) {
            error = "bone \"" + bones[i].name + "\" has an unknown parent \"" + parentNames[i] + "\"";
            return false;
        }
        parentOf[i] = int(it->second);
    }
    // 0 = not placed, 1 = being placed, 2 = placed.
    std::vector<int> state(bones.size(), 0);
    std::vector<size_t> order;
    for (size_t start = 0; start < bones.size(); ++start) {
        std::vector<size_t> chain;
        // Climbs from the bone to a root or to a bone already placed. A finished chain is marked 2
        // before the next climb, so meeting a 1 means this chain has come back on itself.
        for (int b = int(start); b >= 0 && state[size_t(b)] != 2; b = parentOf[size_t(b)]) {
            if (state[size_t(b)] == 1) {
                error = "bone \"" + bones[size_t(b)].name + "\" is its own ancestor";
                return false;
            }
            state[size_t(b)] = 1;
            chain.push_back(size_t(b));
        }
        // The chain runs from child to ancestor, so it is placed backwards. With hand, arm, body
        // in the file, each the child of the next, the order becomes 2, 1, 0.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            state[*it] = 2;
            order.push_back(*it);
        }
    }
    std::vector<int> newIndex(bones.size());
    for (size_t i = 0; i < order.size(); ++i) newIndex[order[i]] = int(i);
    std::vector<BoneData> sorted;
    sorted.reserve(bones.size());
    for (size_t old : order) {
        sorted.push_back(std::move(bones[old]));
        // The parent comes from parentOf, as the moved-from entries in bones can no longer be
        // relied on. In the example above, hand's old parent index 1 maps to 1, and arm's 2 maps
        // to 0.
        sorted.back().parent = parentOf[old] < 0 ? -1 : newIndex[size_t(parentOf[old])];
    }
    bones = std::move(sorted);
    return true;
}

bool parseBones(const Value& list, SkeletonData& out, std::string& error) {
    if (!isArray(list)) {
        error = "\"bones\" is not an array";
        return false;
    }
    // Names are kept aside because a parent may come later in the file than its child.
    std::vector<std::string> parents;
    for (const Value& v : list.asValueVector()) {
        const size_t index = out.bones.size();
        if (!isDict(v)) {
            error = "bone " + std::to_string(index) + " is not a dictionary";
            return false;
        }
        BoneData bone;
        bone.name = v["name"].asString();
        if (bone.name.empty()) {
            error = "bone " + std::to_string(index) + " has no name";
            return false;
        }
        if (out.findBone(bone.name) >= 0) {
            error = "bone name \"" + bone.name + "\" is used twice";
            return false;
        }
        for (size_t f = 0; f < kBoneFieldCount; ++f)
            bone.setup.values[f] = floatOr(v[kFieldNames[f]], bone.setup.values[f]);
        bone.z = v["z"].asInt();
        bone.setupFrame = v["frame"].asString();
        if (!v["anchor"].isNull()) bone.anchor = PointFromString(v["anchor"].asString());
        parents.push_back(v["parent"].asString());
        out.bones.push_back(std::move(bone));
    }
    return orderParentsFirst(out.bones, parents, error);
}

bool parseTrack(const Value& v, const SkeletonData& skeleton, const std::string& where, TrackData& track,
                std::string& error) {
    if (!isDict(v)) {
        error = where + " is not a dictionary";
        return false;
    }
    const std::string boneName = v["bone"].asString();
    // This index is final only because the bones have already been sorted.
    track.bone = skeleton.findBone(boneName);
    if (track.bone < 0) {
        error = where + " moves an unknown bone \"" + boneName + "\"";
        return false;
    }
    const Value& keys = v["keys"];
    if (!keys.isNull() && !isArray(keys)) {
        error = where + ": \"keys\" is not an array";
        return false;
    }
    for (const Value& key : keys.asValueVector()) {
        if (!isDict(key) || key["t"].isNull()) {
            error = where + " has a key without \"t\"";
            return false;
        }
        const float t = key["t"].asFloat();
        // Each field keeps its own key list, so a key that sets only x leaves y interpolating
        // straight past it.
        for (size_t f = 0; f < kBoneFieldCount; ++f) {
            const Value& value = key[kFieldNames[f]];
            if (!value.isNull()) track.fields[f].emplace_back(t, value.asFloat());
        }
        if (!key["frame"].isNull()) track.frames.emplace_back(t, key["frame"].asString());
    }
    // Stable, so of two keys at the same time the later one in the file wins.
    const auto byTime = [](const auto& a, const auto& b) { return a.first < b.first; };
    for (auto& field : track.fields) std::stable_sort(field.begin(), field.end(), byTime);
    std::stable_sort(track.frames.begin(), track.frames.end(), byTime);
    return true;
}

bool parseAnimations(const Value& list, SkeletonData& out, std::string& error) {
    if (list.isNull()) return true;
    if (!isArray(list)) {
        error = "\"animations\" is not an array";
        return false;
    }
    for (const Value& v : list.asValueVector()) {
        const std::string where = "animation " + std::to_string(out.animations.size());
        if (!isDict(v)) {
            error = where + " is not a dictionary";
            return false;
        }
        AnimationData anim;
        anim.name = v["name"].asString();
        anim.duration = v["duration"].asFloat();
        // Written as a negation so that NaN is refused too. A missing duration reads as 0 and
        // passes; the same goes for the rate, where 0 means no stepping.
        if (!(anim.duration >= 0.f)) {
            error = where + " has a negative duration";
            return false;
        }
        anim.rate = v["rate"].asFloat();
        if (!(anim.rate >= 0.f)) {
            error = where + " has a negative rate";
            return false;
        }
        const Value& tracks = v["tracks"];
        if (!tracks.isNull() && !isArray(tracks)) {
            error = where + ": \"tracks\" is not an array";
            return false;
        }
        for (const Value& t : tracks.asValueVector()) {
            TrackData track;
            const std::string trackWhere = where + " track " + std::to_string(anim.tracks.size());
            if (!parseTrack(t, out, trackWhere, track, error)) return false;
            anim.tracks.push_back(std::move(track));
        }
        out.animations.push_back(std::move(anim));
    }
    return true;
}

// Needs at least one key, sorted by time. Outside the keys the nearest end value holds.
float sampleField(const std::vector<std::pair<float, float>>& keys, float t) {
    if (t <= keys.front().first) return keys.front().second;
    if (t >= keys.back().first) return keys.back().second;
    // First key after t; the one before it is at or before t.
    const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                       [](float time, const auto& key) { return time < key.first; });
    const auto prev = next - 1;
    const float span = next->first - prev->first;
    // Keys (0, 10) and (2, 20) at t = 0.5 give u = 0.25 and the value 12.5. Of two inner keys at
    // the same time, the search passes both, so the value jumps to the later one.
    const float u = span > 0.f ? (t - prev->first) / span : 1.f;
    return prev->second + (next->second - prev->second) * u;
}

// When a field of these keys, sampled at t, begins to change: t while it
// moves, the start of the next moving stretch while it holds, `never` when it
// holds to its last key.
double fieldMovesAfter(const std::vector<std::pair<float, float>>& keys, double t, double never) {
    const float held = sampleField(keys, float(t));
    auto next = std::upper_bound(keys.begin(), keys.end(), float(t),
                                 [](float time, const auto& key) { return time < key.first; });
    // With keys (0, 5), (1, 5), (3, 8), time 2 gives 6.5 on the way to 8, so the field is moving
    // now. At 0.5 it holds 5, and the loop below finds the move starting at 1.
    if (next != keys.begin() && next != keys.end() && next->second != held) return t;
    for (; next != keys.end(); ++next) {
        // There is a key before `next` here: ahead of the first key, `held` is that key's own
        // value, so the test fails there.
        if (next->second != held) return double((next - 1)->first);
    }
    return never;
}

}  // namespace

int SkeletonData::findBone(const std::string& name) const {
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == name) return int(i);
    }
    return -1;
}

bool parseSkeleton(const Value& root, SkeletonData& out, std::string& error) {
    // Cleared at the start and again on failure, so the caller never gets a half-read skeleton.
    // Bones are required, animations are optional.
    out = SkeletonData();
    if (!isDict(root)) {
        error = "the root is not a dictionary";
        return false;
    }
    if (root["bones"].isNull()) {
        error = "there is no \"bones\" array";
        return false;
    }
    if (!parseBones(root["bones"], out, error) || !parseAnimations(root["animations"], out, error)) {
        out = SkeletonData();
        return false;
    }
    return true;
}

double fieldTime(const AnimationData& anim, double t) {
    if (anim.rate <= 0.f) return t;
    // At a rate of 10, time 0.25 becomes 0.2.
    return std::floor(t * anim.rate + kStepEpsilon) / anim.rate;
}

// Fields take the stepped time and frames the true one, because frames switch at their own keys.
// Fields without keys keep what the pose already holds, so the caller fills in the setup pose
// first.
void sampleTrack(const TrackData& track, float fieldsAt, float framesAt, BonePose& pose) {
    for (size_t f = 0; f < kBoneFieldCount; ++f) {
        if (!track.fields[f].empty()) pose.values[f] = sampleField(track.fields[f], fieldsAt);
    }
    for (const auto& [time, frame] : track.frames) {
        if (time > framesAt) break;
        // Points into the track, so the pose must not outlive the skeleton data.
        pose.frame = &frame;
    }
}

// Returns a point on the animation's time line, not a delay.
double poseChangesAt(const AnimationData& anim, double t) {
    // Lies past the end, so a caller taking the minimum with the duration gets the end instead.
    const double never = double(anim.duration) + 1.0;
    const double fieldsAt = fieldTime(anim, t);
    // The interpolated fields: from the sampled time on, each stays put up to
    // the key where it starts to move again.
    double moves = never;
    for (const TrackData& track : anim.tracks) {
        for (const auto& keys : track.fields) {
            if (!keys.empty()) moves = std::min(moves, fieldMovesAfter(keys, fieldsAt, never));
        }
    }
    double at = never;
    if (moves < never) {
        // Stepped fields show the move at the first step after it begins.
        at = anim.rate > 0.f ? (std::floor(moves * anim.rate + kStepEpsilon) + 1.0) / anim.rate : moves;
    }
    // Frames switch at their own keys, when the name differs.
    for (const TrackData& track : anim.tracks) {
        // Null means no key has been reached and the setup frame may be showing, so the first
        // later key counts as a change whatever its name.
        const std::string* shown = nullptr;
        for (const auto& [time, frame] : track.frames) {
            if (double(time) <= t) {
                shown = &frame;
            } else if (!shown || frame != *shown) {
                at = std::min(at, double(time));
                break;
            }
        }
    }
    return at;
}

}  // namespace eng
